/*
 * Fills sets of points, vertices and segments with arrays that are either owned copies or
 * references to the caller's memory, which must then outlive its use here. Two helpers make that
 * choice and differ in what a null array means. Colours exist in two forms: setting one clears the
 * other, and the validate methods later derive the missing form from the one present. Connectivity
 * is either given by the caller or generated as a natural run, which is dropped when a set is
 * copied.
 */
#include "graphics/core/math/point_sets.h"

#include <vector>

namespace {

/// A null source that is not copied leaves the array absent.
template <class T>
void attach_optional(VL_Attached_Array<T>& array, int count, const T* source, bool copy) {
    if (copy) {
        array.own(count, source);
    } else {
        array.refer(count, source);
    }
}

/// A null source gives zeros.
template <class T>
void attach(VL_Attached_Array<T>& array, int count, const T* source, bool copy) {
    // With count 5, a null source is owned as five zeros even when `copy` is false. With count 0
    // nothing is owned, whatever the other arguments say.
    attach_optional(array, count, source, count > 0 && (copy || !source));
}

template <class Wanted, class Present>
void derive_colors(VL_Attached_Array<Wanted>& wanted, const VL_Attached_Array<Present>& present,
                   int count) {
    // Does nothing when the wanted form is already there or when there are no colours at all, so
    // repeated calls are cheap.
    if (wanted || !present) return;
    Wanted* colors = wanted.own(count, nullptr);
    for (int i = 0; i < count; ++i) colors[i] = static_cast<Wanted>(present[i]);
}

std::vector<int> natural_list(int count, int step) {
    std::vector<int> list;
    if (count <= step) return list;

    for (int vertex = 0; vertex < count; ++vertex) {
        const bool ends_run = vertex == count - 1;
        // The end is marked by complement, not by a minus sign, so that index 0 can be marked too:
        // ~0 is -1. Four vertices with step 2 give 0, 1, 2, 0, ~3, ~1.
        list.push_back(ends_run ? ~vertex : vertex);
        const int primitive = vertex - step;
        if (step > 0 && primitive >= 0) list.push_back(ends_run ? ~primitive : primitive);
    }
    return list;
}

}  // namespace

VL_Point_Set_Data::VL_Point_Set_Data(int count, const VL_Point* source, bool copy) : count(count) {
    attach(points, count, source, copy);
}

VL_Point_Set_Data::VL_Point_Set_Data(int count, const VL_Point_D* source, bool copy)
    : count(count) {
    attach(points_d, count, source, copy);
}

VL_Counted* VL_Vertex_Set_Data::copy() const {
    auto* set = new VL_Vertex_Set_Data(*this);
    // Only a generated list is dropped; connectivity given by the caller stays in the copy.
    set->drop_natural_connectivity();
    return set;
}

void VL_Vertex_Set_Data::set_vertex_colors(const VL_RGB* colors, bool copy) {
    attach_optional(vertex_rgb, count, colors, copy);
    // Without this, validate_vertex_rgb32 would find the old colours present and keep them.
    vertex_rgb32.clear();
}

void VL_Vertex_Set_Data::set_vertex_colors(const VL_RGB32* colors, bool copy) {
    attach_optional(vertex_rgb32, count, colors, copy);
    vertex_rgb.clear();
}

void VL_Vertex_Set_Data::set_vertex_normals(const VL_Vector* normals, bool copy) {
    attach_optional(vertex_normals, count, normals, copy);
}

void VL_Vertex_Set_Data::set_vertex_parameters(const VL_Parameter* parameters, bool copy) {
    attach_optional(vertex_parameters, count, parameters, copy);
}

void VL_Vertex_Set_Data::set_vertex_homogeneous(const float* weights, bool copy) {
    attach_optional(vertex_homogeneous, count, weights, copy);
}

void VL_Vertex_Set_Data::set_connectivity(int length, const int* indices, bool copy) {
    attach(connectivity, length, indices, copy);
    // The length is kept apart from `count`, since the list interleaves vertices with primitives
    // and may be longer than the vertex array.
    connectivity_length = length;
    natural = false;
}

void VL_Vertex_Set_Data::set_natural_connectivity(int step) {
    const std::vector<int> list = natural_list(count, std::max(step, 0));
    // The list is local, so it must be copied. A negative step was raised to 0 above and gives a
    // run of markers.
    set_connectivity(static_cast<int>(list.size()), list.empty() ? nullptr : list.data(), true);
    // Must come after set_connectivity, which resets the flag.
    natural = true;
}

void VL_Vertex_Set_Data::drop_natural_connectivity() {
    if (natural) set_connectivity(0, nullptr, false);
}

void VL_Vertex_Set_Data::validate_vertex_rgb() {
    derive_colors(vertex_rgb, vertex_rgb32, count);
}

void VL_Vertex_Set_Data::validate_vertex_rgb32() {
    derive_colors(vertex_rgb32, vertex_rgb, count);
}

VL_Counted* VL_Segment_Set_Data::copy() const {
    // Overridden so that the copy is a full segment set, with its segment colours and normals.
    auto* set = new VL_Segment_Set_Data(*this);
    set->drop_natural_connectivity();
    return set;
}

void VL_Segment_Set_Data::set_segment_colors(int length, const VL_RGB* colors, bool copy) {
    attach(segment_rgb, length, colors, copy);
    segment_rgb32.clear();
    // Both colour forms share this count, and the validate methods use it as the length to
    // convert.
    segment_color_count = length;
}

void VL_Segment_Set_Data::set_segment_colors(int length, const VL_RGB32* colors, bool copy) {
    attach(segment_rgb32, length, colors, copy);
    segment_rgb.clear();
    segment_color_count = length;
}

void VL_Segment_Set_Data::set_segment_normals(int length, const VL_Vector* normals, bool copy) {
    attach(segment_normals, length, normals, copy);
    segment_normal_count = length;
}

void VL_Segment_Set_Data::validate_segment_rgb() {
    derive_colors(segment_rgb, segment_rgb32, segment_color_count);
}

void VL_Segment_Set_Data::validate_segment_rgb32() {
    derive_colors(segment_rgb32, segment_rgb, segment_color_count);
}

VL_Ellipse::VL_Ellipse(const VL_Point& first_point, const VL_Point& second_point, float first_value,
                       float second_value)
    : VL_Pointer(new VL_Ellipse_Data) {
    // The data was just created and has no other handle, so it is filled in directly without
    // modify.
    data->first_point = first_point;
    data->second_point = second_point;
    data->first_value = first_value;
    data->second_value = second_value;
}
