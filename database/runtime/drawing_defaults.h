#pragma once

class KxDbDatabase;

/// Gives a drawing that has just been read the settings that a file of its version cannot hold.
void kxdbSetVersionDefaults(KxDbDatabase* database, int version, int maintenanceVersion);
