#pragma once

// Questions that several classes ask of a filer.

#include "database/include/dwg_filer.h"

/// Whether the filer also takes what an object knows only while it is in memory.
inline bool kxdbFilesMemoryState(const KxDbDwgFiler* filer) {
    return filer->filerType() == KxDb::kFilerUndo || filer->filerType() == KxDb::kFilerAddress;
}

/// Whether a drawing or DXF filer holds a format from before the last revisions of release 13, or
/// one that it cannot name.
template <class Filer>
bool kxdbIsEarlyFormat(const Filer* filer) {
    constexpr int kLastEarlyMaintenance = 127;
    KxDbDwgVersion version;
    KxDb::MaintenanceReleaseVersion maintenance;
    if (filer->dwgVersion(version, maintenance) != Ozra::eOk) return true;
    return version < kDwgVersionR13 ||
           (version == kDwgVersionR13 && maintenance <= kLastEarlyMaintenance);
}
