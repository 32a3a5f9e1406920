#pragma once

/// Registers the classes of the symbol tables and their records, and the block markers.
void kxdbRegisterSymbolTableClasses();
