#pragma once

#include <memory>
#include <span>
#include <vector>

#include "graphics/core/foundation/counted.h"
#include "graphics/core/math/value_types.h"

/// How the area of contours that overlap is decided.
enum VL_Contour_Mode : int {
    Contour_Mode_Plain = 0,     ///< by the even-odd rule
    Contour_Mode_Unwind = 1,    ///< by the non-zero winding rule
    Contour_Mode_Oriented = 2,  ///< contours that all wind alike are filled each on its own
};

class VL_Contour_Set_Data;
struct Sweep_Context;

/// Closed, planar contours: each one's last point joins its first. Without `copy`, the caller keeps
/// the arrays alive.
class VL_Contour_Set : public VL_Pointer<VL_Contour_Set_Data> {
public:
    VL_Contour_Set() = default;
    VL_Contour_Set(int contour_count, const int* counts, const VL_Point* points, bool copy);
    VL_Contour_Set(int count, const VL_Point* points, bool copy);

    void set_mode(VL_Contour_Mode mode);
};

class VL_Contour_Set_Data : public VL_Copyable<VL_Contour_Set_Data> {
public:
    using Triangle_Callback = void (*)(const VL_Point*, const VL_Point*, const VL_Point*,
                                       void* user_data);
    using Piece_Callback = void (*)(int count, const VL_Point* points, void* user_data);

    VL_Contour_Set_Data(int contour_count, const int* counts, const VL_Point* points);
    /// A deep copy, with arrays of its own and no sweep context yet.
    VL_Contour_Set_Data(const VL_Contour_Set_Data& other);
    ~VL_Contour_Set_Data() override;

    /// Takes copies of the arrays.
    void force_allocation();

    /// These cut the area into triangles, and into simple polygons without holes. A single convex
    /// contour is cut into a strip, or handed over whole; everything else is swept, and filled by
    /// the even-odd rule. The points live during the callback only.
    void triangulate(Triangle_Callback callback, void* user_data);
    void polygonize(Piece_Callback callback, void* user_data);

    /// Makes `unwound`, unless it exists: the boundary of the area by the non-zero winding rule.
    void unwind();

    /// By the even-odd rule, in x and y.
    bool point_inside(const VL_Point& point) const;

    int contour_count;
    int single_count = 0;  ///< what `counts` refers to in a set that was made from one contour
    const int* counts;
    const VL_Point* points;
    VL_Contour_Mode mode = Contour_Mode_Plain;
    bool owns_arrays = false;
    std::unique_ptr<Sweep_Context> sweep;  ///< made by the first sweep, with its axes
    VL_Contour_Set unwound;

private:
    using Contour = std::span<const VL_Point>;

    std::vector<Contour> contours() const;
    bool is_one_convex_contour() const;
    /// Whether every contour of three points or more winds as the first one does. False when
    /// there is none.
    bool all_wind_alike() const;
    bool has_winding_contour() const;
    Sweep_Context& sweep_context();

    std::vector<int> m_owned_counts;
    std::vector<VL_Point> m_owned_points;
};
