#pragma once

#include "graphics/core/appearance/color.h"
#include "graphics/core/appearance/texture.h"
#include "graphics/core/foundation/counted.h"
#include "graphics/core/math/attached_array.h"
#include "graphics/core/math/value_types.h"

// The geometry of the 3D actions. Every array is copied when `copy` is true, and otherwise referred
// to. Call `modify` on a handle before changing its data.

class VL_Point_Set_Data : public VL_Copyable<VL_Point_Set_Data> {
public:
    /// With a null array the set owns `count` points, for the caller to fill.
    VL_Point_Set_Data(int count, const VL_Point* points, bool copy);
    VL_Point_Set_Data(int count, const VL_Point_D* points, bool copy);

    // Only one of the two is present.
    VL_Attached_Array<VL_Point> points;
    VL_Attached_Array<VL_Point_D> points_d;
    int count;
};

class VL_Polygon_Data : public VL_Copyable<VL_Polygon_Data, VL_Point_Set_Data> {
public:
    using VL_Copyable<VL_Polygon_Data, VL_Point_Set_Data>::VL_Copyable;
};

class VL_Vertex_Set_Data : public VL_Point_Set_Data {
public:
    using VL_Point_Set_Data::VL_Point_Set_Data;

    /// The copy has no connectivity when this set's is natural.
    VL_Counted* copy() const override;

    // One entry for each vertex. A null array clears the attribute, or with `copy` gives zeros.
    void set_vertex_colors(const VL_RGB* colors, bool copy);
    void set_vertex_colors(const VL_RGB32* colors, bool copy);
    void set_vertex_normals(const VL_Vector* normals, bool copy);
    void set_vertex_parameters(const VL_Parameter* parameters, bool copy);
    void set_vertex_homogeneous(const float* weights, bool copy);

    /// Vertex indices, interleaved with primitive indices; a complemented entry ends a run.
    void set_connectivity(int length, const int* indices, bool copy);
    /// One run through all vertices, in which every vertex after the first `step` is followed by
    /// the primitive that ends at it: 0 for markers, 1 for segments, 2 for triangles. With too few
    /// vertices for one primitive the list is empty.
    void set_natural_connectivity(int step);

    // Each makes its colour form from the other, if it is missing.
    void validate_vertex_rgb();
    void validate_vertex_rgb32();

    VL_Attached_Array<VL_RGB> vertex_rgb;
    VL_Attached_Array<VL_RGB32> vertex_rgb32;
    VL_Attached_Array<VL_Vector> vertex_normals;
    VL_Attached_Array<VL_Parameter> vertex_parameters;
    VL_Attached_Array<float> vertex_homogeneous;
    VL_Attached_Array<int> connectivity;
    int connectivity_length = 0;
    bool natural = false;

protected:
    void drop_natural_connectivity();
};

class VL_Segment_Set_Data : public VL_Vertex_Set_Data {
public:
    using VL_Vertex_Set_Data::VL_Vertex_Set_Data;

    VL_Counted* copy() const override;

    // One entry for each segment or triangle. A null array gives zeros.
    void set_segment_colors(int length, const VL_RGB* colors, bool copy);
    void set_segment_colors(int length, const VL_RGB32* colors, bool copy);
    void set_segment_normals(int length, const VL_Vector* normals, bool copy);

    void validate_segment_rgb();
    void validate_segment_rgb32();

    VL_Attached_Array<VL_RGB> segment_rgb;
    VL_Attached_Array<VL_RGB32> segment_rgb32;
    VL_Attached_Array<VL_Vector> segment_normals;
    int segment_color_count = 0;
    int segment_normal_count = 0;
};

/// A handle on a new set of points in either precision.
template <class Data>
class VL_Set_Handle : public VL_Pointer<Data> {
public:
    VL_Set_Handle(int count, const VL_Point* points, bool copy)
        : VL_Pointer<Data>(new Data(count, points, copy)) {}
    VL_Set_Handle(int count, const VL_Point_D* points, bool copy)
        : VL_Pointer<Data>(new Data(count, points, copy)) {}
};

using VL_Point_Set = VL_Set_Handle<VL_Point_Set_Data>;
using VL_Vertex_Set = VL_Set_Handle<VL_Vertex_Set_Data>;
using VL_Segment_Set = VL_Set_Handle<VL_Segment_Set_Data>;
using VL_Polygon = VL_Set_Handle<VL_Polygon_Data>;

using VL_Tristrip = VL_Segment_Set;
using VL_Linestrip = VL_Segment_Set;
using VL_Markerstrip = VL_Vertex_Set;
using VL_Polytriangle = VL_Point_Set;
using VL_Polyline = VL_Point_Set;
using VL_Polymarker = VL_Point_Set;

class VL_Ellipse_Data : public VL_Copyable<VL_Ellipse_Data> {
public:
    VL_Point first_point{};
    VL_Point second_point{};
    float first_value = 0;
    float second_value = 0;
};

class VL_Ellipse : public VL_Pointer<VL_Ellipse_Data> {
public:
    VL_Ellipse(const VL_Point& first_point, const VL_Point& second_point, float first_value,
               float second_value);
};
