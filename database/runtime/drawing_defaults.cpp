/*
 * Settles a few settings after a drawing has been read: the proxy graphics setting by the file's
 * version, then a current dimension style, then a hatch pattern name by the measurement system.
 */
#include "database/runtime/drawing_defaults.h"

#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/include/database.h"

namespace {

/// Up to this version, SAVEPROXYGRAPHICS had three values, of which the last meant "never".
constexpr int kLastOldVersion = 19;
constexpr int kLastOldMaintenanceVersion = 127;
constexpr int kOldNeverSave = 2;

void settleProxyGraphics(KxDbLegacyState& legacy, KxDbDatabase& database, int version,
                         int maintenanceVersion) {
    // Version 19 with maintenance version 127 is old, with 128 it is not.
    const bool isOld =
        version < kLastOldVersion ||
        (version == kLastOldVersion && maintenanceVersion <= kLastOldMaintenanceVersion);
    auto& setting = legacy.header.saveproxygraphics;
    if (!isOld && (setting == 0 || setting == 1)) return;

    // In an old file 2 becomes 0, and any other value, 0 included, becomes 1. A later file gets
    // here with neither 0 nor 1, and also ends up with 1.
    setting = isOld && setting == kOldNeverSave ? 0 : 1;
    database.setSaveproxygraphics(setting);
}

}  // namespace

void kxdbSetVersionDefaults(KxDbLegacyContext& context, KxDbDatabase& database, int version,
                            int maintenanceVersion) {
    KxDbLegacyState& legacy = kxdbLegacyStateOf(context);
    settleProxyGraphics(legacy, database, version, maintenanceVersion);
    kxdbEnsureCurrentDimStyle(context);
    legacy.hatchPatternName = database.measurement() == KxDb::kMetric ? "ANGLE" : "ANSI31";
}
