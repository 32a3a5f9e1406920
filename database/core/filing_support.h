#pragma once

#include <utility>

#include "database/include/dwg_filer.h"

/// A soft pointer that a drawing file holds relative to the handle of the object being filed.
Ozra::ErrorStatus kxdbWriteRelativeId(KxDbDwgFiler* filer, KxDbObjectId id);
Ozra::ErrorStatus kxdbReadRelativeId(KxDbDwgFiler* filer, KxDbObjectId& id);

/// A drawing version with its maintenance version. They compare in that order.
using KxDbFormatVersion = std::pair<int, int>;

/// The format of a drawing filer or a DXF filer; release 13 for one that cannot tell.
template <class Filer>
KxDbFormatVersion kxdbFormatVersion(const Filer& filer) {
    KxDbDwgVersion version{};
    KxDb::MaintenanceReleaseVersion maintenance{};
    if (filer.dwgVersion(version, maintenance) != Ozra::eOk) return {kDwgVersionR13, 0};
    return {version, maintenance};
}

template <class Filer>
KxDbDwgVersion kxdbFilerVersion(const Filer* filer) {
    return KxDbDwgVersion(kxdbFormatVersion(*filer).first);
}
