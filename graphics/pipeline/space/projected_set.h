#pragma once

// What the routines for primitives in object coordinates share.

#include "graphics/pipeline/clipping/classify.h"

/// The points of a set on the device.
struct VL_Projected_Set {
    VL_Projected_Set(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     const VL_Point_Set_Data& set);

    bool is_in_front(int i) const {
        return !(codes[i] & (VL_Clip_Bits::behind | VL_Clip_Bits::not_finite));
    }

    int count;
    VL_Work_Array<VL_Point> points;
    VL_Work_Array<float> w;
    VL_Work_Array<VL_Clip_Code> codes;
    int summary;  ///< as VD_Transform_And_Clip answers it
};

/// Vertices in a row, and for each one after the first few, the segment or face that it completes.
struct VL_Strip {
    std::vector<int> vertices;
    std::vector<int> primitives;
};

/// The strips of a connectivity list, in which `lead` vertices come before the first that completes
/// a primitive. A null list is one strip through all `count` vertices. The list ends at an entry
/// that names no vertex.
std::vector<VL_Strip> VD_Read_Strips(int count, const int* list, int length, int lead);

/// The entry of an array of colours or normals for a segment or face. The last entry serves for
/// those beyond it, so that a single one serves for all.
template <class T>
const T& VD_Entry_For(int primitive, std::span<const T> entries) {
    return entries[std::min<std::size_t>(primitive, entries.size() - 1)];
}

template <class T>
std::span<const T> VD_Entries(const VL_Attached_Array<T>& array, int count) {
    return {array.get(), array.get() && count > 0 ? std::size_t(count) : 0};
}

/// How normals reach the world through the adjoint of the modelling matrix: as vectors, or as the
/// planes with those normals through object points, which follow a projective matrix too.
enum class VL_Normal_Form {
    vectors,
    vertex_planes,  ///< a vertex normal as the plane through its vertex
    planes,         ///< also the normal of segment or face k, as the plane through vertex k
};

/// A set in world coordinates, under the rendition's lights.
class VL_Lit_Set {
public:
    VL_Lit_Set(const VL_Rendition* rendition, const VL_Segment_Set_Data& set, VL_Normal_Form form);

    /// Null for `point`, or for `base`, leaves it to the shader.
    VL_RGB32 shade(const VL_Vector& normal, const VL_Point* point, const VL_RGB* base) const;

    /// By the vertex normals, and by the normals of the segments or faces. `bases` may be empty,
    /// and its last entry serves for those beyond it.
    std::vector<VL_RGB32> lit_vertices(std::span<const VL_RGB> bases) const;
    std::vector<VL_RGB32> lit_primitives(std::span<const VL_RGB> bases) const;

    std::vector<VL_Point> points;
    std::vector<VL_Vector> vertex_normals;
    std::vector<VL_Vector> primitive_normals;  ///< only without vertex normals

private:
    const VL_Rendition* m_rendition;
};

inline bool VD_Is_Lit(const VL_Rendition* rendition, const VL_Segment_Set_Data& set) {
    const bool has_normals =
        set.vertex_normals || (set.segment_normals && set.segment_normal_count > 0);
    return has_normals && rendition->color().lights && rendition->color().front_shader;
}
