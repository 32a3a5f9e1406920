#include "database/solids/modeler/cache_skip.h"

#include "database/include/dwg_filer.h"
#include "database/solids/modeler/modeler_data.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

namespace {

constexpr uint8_t kLastWireKind = 4;  ///< a polyline, the last kind of wire record
constexpr int kMatrixEntries = 9;     ///< the 3 x 3 part of a record's transform
/// The fewest bits that a record and a silhouette take in any filer: counts bound loops by them.
constexpr int kRecordBitsAtLeast = 8 + 2 + 2 + 2 + 2 + 1;
constexpr int kSilhouetteBitsAtLeast = 2 + 1 + 1;

bool skipTransform(KxDbDwgFiler* filer) {
    if (!filer->next<bool>()) return filer->isOk();
    for (int i = 0; i < kMatrixEntries; ++i) filer->next<double>();
    filer->next<KxGeVector3d>();
    filer->next<double>();  // the scale
    filer->next<bool>();    // rotation
    filer->next<bool>();    // reflection
    filer->next<bool>();    // shear
    return filer->isOk();
}

bool skipRecord(KxDbDwgFiler* filer) {
    const uint8_t kind = filer->next<uint8_t>();
    filer->next<int32_t>();   // the marker
    filer->next<uint16_t>();  // the colour
    filer->next<int32_t>();   // the index of the kept edge
    const int32_t pointCount = filer->readCount<uint16_t>();
    if (!filer->isOk() || kind > kLastWireKind) return false;
    for (int32_t i = 0; i < pointCount; ++i) filer->next<KxGePoint3d>();
    return skipTransform(filer);
}

bool skipWireList(KxDbDwgFiler* filer) {
    if (!filer->next<bool>()) return filer->isOk();
    const int32_t recordCount = filer->readCount<int32_t>(kRecordBitsAtLeast);
    if (!filer->isOk()) return false;
    for (int32_t i = 0; i < recordCount; ++i) {
        if (!skipRecord(filer)) return false;
    }
    return true;
}

bool skipSilhouette(KxDbDwgFiler* filer) {
    filer->next<uint32_t>();  // the viewport
    filer->next<KxGePoint3d>();
    filer->next<KxGePoint3d>();
    filer->next<KxGeVector3d>();
    filer->next<bool>();  // perspective
    return filer->isOk() && skipWireList(filer);
}

/// The kept edges are a block of bodies, which is walked without the kernel only in its text
/// form.
bool skipKeptEdges(KxDbDwgFiler* filer) {
    return kxdbModelerSkipBodies(filer) == Ozra::eOk;
}

bool skipPresentCache(KxDbDwgFiler* filer) {
    if (filer->next<bool>()) filer->next<KxGePoint3d>();  // the centre, when it is valid
    filer->next<int32_t>();                               // the isoline count
    if (!filer->isOk() || !skipWireList(filer)) return false;

    const int32_t silhouetteCount = filer->readCount<int32_t>(kSilhouetteBitsAtLeast);
    if (!filer->isOk()) return false;
    for (int32_t i = 0; i < silhouetteCount; ++i) {
        if (!skipSilhouette(filer)) return false;
    }
    return skipKeptEdges(filer);
}

}  // namespace

Ozra::ErrorStatus kxdbModelerSkipCache(KxDbDwgFiler* filer) {
    const bool isPresent = filer->next<bool>();
    if (!filer->isOk()) return Ozra::eUnreadableObject;
    if (!isPresent) return Ozra::eOk;
    return skipPresentCache(filer) ? Ozra::eOk : Ozra::eUnreadableObject;
}
