#pragma once

#include "database/include/dwg_filer.h"

/// A soft pointer that a drawing file holds relative to the handle of the object being filed.
Ozra::ErrorStatus kxdbWriteRelativeId(KxDbDwgFiler* filer, KxDbObjectId id);
Ozra::ErrorStatus kxdbReadRelativeId(KxDbDwgFiler* filer, KxDbObjectId& id);

/// The format of a drawing or DXF filer. One that cannot tell is taken for release 13.
template <class Filer>
KxDbDwgVersion kxdbFilerVersion(const Filer* filer) {
    KxDbDwgVersion version = kDwgVersionCurrent;
    KxDb::MaintenanceReleaseVersion maintenance = KxDb::kMaintenanceCurrent;
    return filer->dwgVersion(version, maintenance) == Ozra::eOk ? version : kDwgVersionR13;
}
