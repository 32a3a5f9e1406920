#pragma once

#include <array>
#include <vector>

#include "viewengine/include/vectorizers.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/vector_operators.h"

namespace tarvos {

using Quad = std::array<Vec3, 4>;

inline Quad displaced(const Quad& quad, const Vec3& by) {
    return {quad[0] + by, quad[1] + by, quad[2] + by, quad[3] + by};
}

/// The side that the edge from `a` to `b` sweeps when it is raised.
inline Quad wall(const Vec3& a, const Vec3& b, const Vec3& height) {
    return {a, b, b + height, a + height};
}

/// Where the top of a thick entity lies from its bottom.
inline Vec3 heightOf(const DwgEntHeader& header) {
    return header.extrusion * header.thickness;
}

/// The output of a vectorizer while it is made.
class VecList {
public:
    std::vector<DwgVecPoint> points;

    void add(int flags, const Vec3& point) {
        points.push_back({static_cast<uint8_t>(flags), point});
    }
    void move(const Vec3& point) { add(DWGVEC_MOVE, point); }
    void draw(const Vec3& point) { add(DWGVEC_DRAW, point); }
    void edge(const Vec3& from, const Vec3& to);
    void outline(const Quad& corners);
    /// An outline that is also a face while faces are on.
    void quad(const Quad& corners);
    /// Makes the records from `first` on a face while faces are on.
    void markFace(std::size_t first);

    /// An empty list, whose memory serves one call after the other.
    static VecList& scratch();
    /// Hands the list over by the protocol of vectorizers.h, asking room for at least `estimate`.
    int deliver(double estimate, DwgVecPoint* out, int* count) const;
};

/// Runs `fill`, which writes into a list and answers its estimate, for a caller of the C interface.
template <class Fill>
int vectorize(DwgVecPoint* out, int* count, Fill fill) {
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] {
        VecList& list = VecList::scratch();
        const double estimate = fill(list);
        return list.deliver(estimate, out, count);
    });
}

}  // namespace tarvos
