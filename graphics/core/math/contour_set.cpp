#include "graphics/core/math/contour_set.h"

#include <numeric>

VL_Contour_Set::VL_Contour_Set(int contour_count, const int* counts, const VL_Point* points,
                               bool copy)
    : VL_Pointer(new VL_Contour_Set_Data(contour_count, counts, points)) {
    if (copy) data->force_allocation();
}

VL_Contour_Set::VL_Contour_Set(int count, const VL_Point* points, bool copy)
    : VL_Pointer(new VL_Contour_Set_Data(1, nullptr, points)) {
    data->single_count = count;
    data->counts = &data->single_count;
    if (copy) data->force_allocation();
}

void VL_Contour_Set::set_mode(VL_Contour_Mode mode) {
    modify()->mode = mode;
}

VL_Contour_Set_Data::VL_Contour_Set_Data(const VL_Contour_Set_Data& other)
    : VL_Contour_Set_Data(other.contour_count, other.counts, other.points) {
    mode = other.mode;
    force_allocation();
}

void VL_Contour_Set_Data::force_allocation() {
    if (owns_arrays) return;
    m_owned_counts.assign(counts, counts + std::max(contour_count, 0));
    const int total = std::accumulate(m_owned_counts.begin(), m_owned_counts.end(), 0);
    m_owned_points.assign(points, points + std::max(total, 0));
    counts = m_owned_counts.data();
    points = m_owned_points.data();
    owns_arrays = true;
}
