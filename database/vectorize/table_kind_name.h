#pragma once

#include <cstdint>

/// The name of a kind of release-12 table, for messages: 1 is blocks and 9 dimension styles. It is
/// empty for 10, null outside 0 to 14, and lasts as long as the library.
const char* kxdbLegacyTableKindName(int32_t kind);
