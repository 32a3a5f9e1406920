#pragma once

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
    using Piece_Callback = void (*)(int count, const VL_Point* points, void* user_data);

    VL_Contour_Set_Data(int contour_count, const int* counts, const VL_Point* points)
        : contour_count(contour_count), counts(counts), points(points) {}
    VL_Contour_Set_Data(const VL_Contour_Set_Data& other);

    /// Takes copies of the arrays.
    void force_allocation();

    /// Cuts the area into simple polygons without holes. Their points live during the call only.
    void polygonize(Piece_Callback callback, void* user_data);

    int contour_count;
    int single_count = 0;  ///< what `counts` refers to in a set that was made from one contour
    const int* counts;
    const VL_Point* points;
    VL_Contour_Mode mode = Contour_Mode_Plain;
    bool owns_arrays = false;

private:
    std::vector<int> m_owned_counts;
    std::vector<VL_Point> m_owned_points;
};
