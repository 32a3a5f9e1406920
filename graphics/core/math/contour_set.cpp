/*
 * Cuts planar contours into triangles or simple pieces, and tests points against them. Both
 * cutting methods decide in the same order: one convex contour is handled directly, the unwinding
 * mode passes the work to a second set that holds the traced boundary, oriented contours that wind
 * alike are taken one by one, and what remains goes to the sweep. The second set and the sweep
 * context are made on first use and kept in the data, so tracing and sweeping share one choice of
 * axes. Arrays are borrowed until force_allocation copies them.
 */
#include "graphics/core/math/contour_set.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "graphics/core/math/polygon_rank.h"
#include "graphics/core/math/sweep/sweep_context.h"
#include "graphics/core/math/sweep/unwinding.h"

namespace {

constexpr std::size_t least_corners = 3;

template <class Coordinates>
bool is_finite(const Coordinates& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

}  // namespace

VL_Contour_Set::VL_Contour_Set(int contour_count, const int* counts, const VL_Point* points,
                               bool copy)
    : VL_Pointer(new VL_Contour_Set_Data(contour_count, counts, points)) {
    if (copy) data->force_allocation();
}

VL_Contour_Set::VL_Contour_Set(int count, const VL_Point* points, bool copy)
    : VL_Pointer(new VL_Contour_Set_Data(1, nullptr, points)) {
    // The count lives inside the data object, and counts must refer to it before force_allocation
    // reads it, having been null until here.
    data->single_count = count;
    data->counts = &data->single_count;
    if (copy) data->force_allocation();
}

void VL_Contour_Set::set_mode(VL_Contour_Mode mode) {
    modify()->mode = mode;
}

VL_Contour_Set_Data::VL_Contour_Set_Data(int contour_count, const int* counts,
                                         const VL_Point* points)
    : contour_count(contour_count), counts(counts), points(points) {}

// The other set's counts may point at its own single_count, so they cannot stay borrowed. As
// owns_arrays is still false here, force_allocation rebinds both pointers to arrays of this
// object.
VL_Contour_Set_Data::VL_Contour_Set_Data(const VL_Contour_Set_Data& other)
    : VL_Contour_Set_Data(other.contour_count, other.counts, other.points) {
    mode = other.mode;
    unwound = other.unwound;
    force_allocation();
}

// Defaulted here, where Sweep_Context is a complete type, which the unique_ptr needs to delete it.
VL_Contour_Set_Data::~VL_Contour_Set_Data() = default;

void VL_Contour_Set_Data::force_allocation() {
    if (owns_arrays) return;
    m_owned_counts.assign(counts, counts + std::max(contour_count, 0));
    std::size_t total = 0;
    // A negative count adds no points, just as in contours(), so both agree on the offsets: counts
    // 3, -1, 4 take 7 points, with contours starting at 0, 3 and 3.
    for (const int count : m_owned_counts) total += std::size_t(std::max(count, 0));
    m_owned_points.assign(points, points + total);
    counts = m_owned_counts.data();
    points = m_owned_points.data();
    owns_arrays = true;
}

void VL_Contour_Set_Data::triangulate(Triangle_Callback callback, void* user_data) {
    if (contour_count < 1) return;
    if (is_one_convex_contour()) {
        VD_Zig_Zag_Triangles(counts[0], [&](int a, int b, int c) {
            callback(points + a, points + b, points + c, user_data);
        });
    } else if (mode == Contour_Mode_Unwind) {
        unwind();
        // The unwound set is in plain or oriented mode, so this call cannot come back to this
        // branch.
        unwound->triangulate(callback, user_data);
    } else if (mode == Contour_Mode_Oriented && all_wind_alike()) {
        for (const Contour contour : contours()) {
            // Borrows the points and starts in plain mode, so a contour that is not convex gets a
            // sweep of its own.
            VL_Contour_Set one(int(contour.size()), contour.data(), false);
            one->triangulate(callback, user_data);
        }
    } else if (mode != Contour_Mode_Oriented || has_winding_contour()) {
        sweep_context().triangulate(*this, callback, user_data);
    }
}

void VL_Contour_Set_Data::polygonize(Piece_Callback callback, void* user_data) {
    if (contour_count < 1) return;
    if (is_one_convex_contour()) {
        callback(counts[0], points, user_data);
    } else if (mode == Contour_Mode_Unwind) {
        unwind();
        unwound->polygonize(callback, user_data);
    } else if (mode == Contour_Mode_Oriented && all_wind_alike()) {
        // Each contour is handed over as it stands, concave ones included.
        for (const Contour contour : contours())
            callback(int(contour.size()), contour.data(), user_data);
    } else if (mode != Contour_Mode_Oriented || has_winding_contour()) {
        sweep_context().polygonize(*this, callback, user_data);
    }
}

void VL_Contour_Set_Data::unwind() {
    if (unwound) return;
    const Sweep_Context& context = sweep_context();
    Unwound_Contours traced = unwind_contours(*this, context.minor_axis, context.sweep_axis);
    if (traced.keeps_every_segment) {
        unwound = VL_Contour_Set(contour_count, counts, points, true);
    } else if (traced.is_traced) {
        // Copied, because the traced arrays end with this function.
        unwound = VL_Contour_Set(int(traced.counts.size()), traced.counts.data(),
                                 traced.points.data(), true);
    } else {
        // Contours that wind alike are then filled each on its own, and the others by the
        // even-odd rule.
        unwound = VL_Contour_Set(contour_count, counts, points, true);
        unwound.set_mode(Contour_Mode_Oriented);
    }
}

// Counts the edges that cross a ray from the point toward +x; each crossing flips the answer.
bool VL_Contour_Set_Data::point_inside(const VL_Point& point) const {
    const VL_Point_D p = point.as<double>();
    bool is_inside = false;
    for (const Contour contour : contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const VL_Point_D a = contour[i > 0 ? i - 1 : contour.size() - 1].as<double>();
            const VL_Point_D b = contour[i].as<double>();
            const bool ends_above = b.y >= p.y;
            // An end level with the point counts as above, so a corner on the ray is not counted
            // twice where the outline passes through it, and horizontal edges drop out.
            if ((a.y >= p.y) == ends_above) continue;
            // For p = (0, 0), the edge from (1, -1) to (1, 1) gives z = 2 and ends above, so it
            // flips; the same edge at x = -1 gives -2 and does not.
            if (((a - b).cross(b - p).z >= 0) == ends_above) is_inside = !is_inside;
        }
    }
    return is_inside;
}

std::vector<VL_Contour_Set_Data::Contour> VL_Contour_Set_Data::contours() const {
    std::vector<Contour> contours;
    const VL_Point* first = points;
    for (int i = 0; i < contour_count; ++i) {
        first += contours.emplace_back(first, std::max(counts[i], 0)).size();
    }
    return contours;
}

bool VL_Contour_Set_Data::is_one_convex_contour() const {
    // A contour with a point that is not finite has no shape: the sweep leaves it out.
    if (contour_count != 1) return false;
    const auto is_finite_point = [](const VL_Point& point) { return is_finite(point); };
    // Checked before ranking, so the rank only sees finite coordinates.
    if (!std::all_of(points, points + std::max(counts[0], 0), is_finite_point)) return false;
    return VD_Rank_Polygon(counts[0], points).is_convex();
}

bool VL_Contour_Set_Data::has_winding_contour() const {
    const std::vector<Contour> all = contours();
    return std::ranges::any_of(all,
                               [](Contour contour) { return contour.size() >= least_corners; });
}

bool VL_Contour_Set_Data::all_wind_alike() const {
    std::vector<VL_Vector_D> normals;
    for (const Contour contour : contours()) {
        if (contour.size() >= least_corners) normals.push_back(VD_Newell_Normal(contour));
    }
    // A normal that is not finite agrees with none, its own contour being left out by the sweep.
    if (normals.empty() || !is_finite(normals.front())) return false;
    // Strictly positive, so a contour whose normal is zero or perpendicular to the first one also
    // counts as disagreeing.
    const auto agrees = [&](const VL_Vector_D& normal) { return normal.dot(normals.front()) > 0; };
    return std::all_of(normals.begin() + 1, normals.end(), agrees);
}

Sweep_Context& VL_Contour_Set_Data::sweep_context() {
    if (!sweep) {
        sweep = std::make_unique<Sweep_Context>();
        std::size_t total = 0;
        for (const Contour contour : contours()) total += contour.size();
        // The axes are chosen once, from the points of all contours together, and later calls
        // reuse them.
        sweep->choose_axes({points, total});
    }
    return *sweep;
}
