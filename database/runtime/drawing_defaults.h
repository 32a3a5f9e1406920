#pragma once

class KxDbDatabase;
class KxDbLegacyContext;

/// Gives a drawing that has just been read, and is current in the context, the settings that a file
/// of its version cannot hold.
void kxdbSetVersionDefaults(KxDbLegacyContext& context, KxDbDatabase& database, int version,
                            int maintenanceVersion);
