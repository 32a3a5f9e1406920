#pragma once

#include <utility>

#include "database/include/filer_types.h"
#include "geometry/foundation/error_status.h"

/// A drawing version with its maintenance version. They compare in that order.
using KxDbFormatVersion = std::pair<int, int>;

/// The format of a drawing filer or a DXF filer; zeros for one that cannot tell.
template <class Filer>
KxDbFormatVersion kxdbFormatVersion(const Filer& filer) {
    KxDbDwgVersion version{};
    KxDb::MaintenanceReleaseVersion maintenance{};
    if (filer.dwgVersion(version, maintenance) != Ozra::eOk) return {};
    return {version, maintenance};
}

template <class Filer>
bool kxdbIsRelease13(const Filer& filer) {
    return kxdbFormatVersion(filer).first == kDwgVersionR13;
}
