/*
 * Builds outlines and faces out of single records, and hands the finished list to the caller if
 * its buffer has the room asked for.
 */
#include "viewengine/model/vectors/vec_list.h"

#include <algorithm>

#include "viewengine/model/vectors/vec_settings.h"

namespace tarvos {
namespace {

/// An estimate this far above the true count comes from absurd figures, and is not passed on.
constexpr double kMaxSpareRecords = 1 << 20;

}  // namespace

void VecList::edge(const Vec3& from, const Vec3& to) {
    move(from);
    draw(to);
}

void VecList::outline(const Quad& corners) {
    add(DWGVEC_MOVE | DWGVEC_CLOSE, corners[0]);
    for (const Vec3& corner : std::span(corners).subspan(1)) draw(corner);
}

void VecList::quad(const Quad& corners) {
    const std::size_t first = points.size();
    outline(corners);
    markFace(first);
}

// Needs at least one record from `first` on, since it flags the first and the last of them.
void VecList::markFace(std::size_t first) {
    if (!vecSettings().faces) return;
    points[first].flags |= DWGVEC_QUAD;
    points.back().flags |= DWGVEC_QUAD_END;
}

// There is one list for all callers, and each call empties it. A `fill` must therefore not run
// another vectorizer, which would wipe its records.
VecList& VecList::scratch() {
    static VecList list;
    list.points.clear();
    return list;
}

int VecList::deliver(double estimate, DwgVecPoint* out, int* count) const {
    const int written = static_cast<int>(points.size());
    // A NaN or infinite estimate fails one of these comparisons, so the cast to int is never given
    // one.
    const bool asksMore = estimate > written && estimate < written + kMaxSpareRecords;
    const int needed = asksMore ? static_cast<int>(estimate) : written;
    // A null `out` counts as no room, which lets a caller ask for the size first. With 10 written,
    // an estimate of 16 and room for 12, the call fails and asks for 16; with room for 16 it
    // reports 10.
    if ((out ? *count : 0) < needed) {
        *count = needed;
        return DWG_ERR_ARGUMENT;
    }
    std::ranges::copy(points, out);
    *count = written;
    return DWG_OK;
}

}  // namespace tarvos
