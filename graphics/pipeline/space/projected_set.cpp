/*
 * Projects a set's points, splits its connectivity into strips, and carries its points and normals
 * to the world to be lit. A drawing routine first builds a VL_Projected_Set, whose codes and
 * summary tell it what can be seen. For a lit set it also builds a VL_Lit_Set, which starts again
 * from the object points and not from the projected ones. The vertex and primitive indices from
 * VD_Read_Strips then pick the points, colours and normals of each segment or triangle.
 */
#include "graphics/pipeline/space/projected_set.h"

#include <numeric>

namespace {

std::vector<VL_Vector> world_normals(const VL_Matrix& modelling,
                                     std::span<const VL_Vector> normals) {
    std::vector<VL_Vector> world(normals.size());
    modelling.adjoint().transform(int(normals.size()), normals.data(), world.data());
    return world;
}

/// The normals of the planes through the points, one for each normal: the last point serves for
/// normals beyond the points.
template <class Point>
std::vector<VL_Vector> world_plane_normals(const VL_Matrix& modelling,
                                           std::span<const VL_Vector> normals, const Point* points,
                                           int point_count) {
    std::vector<VL_Plane_D> planes;
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const VL_Vector_D normal = normals[i].as<double>();
        const VL_Point_D point =
            points[std::min<std::size_t>(i, point_count - 1)].template as<double>();
        // The offset puts the point on the plane: normal (0, 0, 1) through (1, 2, 3) gives -3. It
        // takes part in the transform and is dropped afterwards, when the normal alone is kept.
        const double offset = -(normal.x * point.x + normal.y * point.y + normal.z * point.z);
        planes.push_back({normal.x, normal.y, normal.z, offset});
    }
    std::vector<VL_Plane> world(planes.size());
    modelling.adjoint().transform(int(planes.size()), planes.data(), world.data());
    std::vector<VL_Vector> normals_in_world;
    for (const VL_Plane& plane : world) normals_in_world.push_back({plane.a, plane.b, plane.c});
    return normals_in_world;
}

// For 5 vertices and a lead of 2 this gives vertices 0 to 4 and primitives 0 to 2. The sizes are
// held at zero, so a count below the lead gives no primitives.
VL_Strip natural_strip(int count, int lead) {
    VL_Strip strip{std::vector<int>(std::max(count, 0)),
                   std::vector<int>(std::max(count - lead, 0))};
    std::iota(strip.vertices.begin(), strip.vertices.end(), 0);
    std::iota(strip.primitives.begin(), strip.primitives.end(), 0);
    return strip;
}

// The complement, unlike a minus sign, can mark index 0 too: -1 stands for 0 and -3 for 2.
int uncomplemented(int entry) {
    return entry < 0 ? ~entry : entry;
}

}  // namespace

VL_Projected_Set::VL_Projected_Set(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                   const VL_Point_Set_Data& set)
    : count(set.count), points(count), w(count), codes(count) {
    const auto project = [&](const auto* object_points) {
        return VD_Transform_And_Clip(rendition, renderer->current_renderer_options.clipping_fudge(),
                                     count, object_points, points.data(), w.data(), codes.data());
    };
    summary = set.points ? project(set.points.get()) : project(set.points_d.get());
}

std::vector<VL_Strip> VD_Read_Strips(int count, const int* list, int length, int lead) {
    if (!list) return {natural_strip(count, lead)};
    std::vector<VL_Strip> strips(1);
    for (int i = 0; i < length;) {
        // Fetched anew for each entry, since emplace_back() may move the strips.
        VL_Strip& strip = strips.back();
        const int vertex = list[i++];
        const bool completes_one = lead > 0 && std::ssize(strip.vertices) >= lead;
        // The whole list ends here, also when a completing vertex has no primitive entry after it.
        // Strips read so far are kept. Primitive indices are not checked; VD_Entry_For() holds
        // them to the last entry.
        if (uncomplemented(vertex) >= count || (completes_one && i == length)) break;

        strip.vertices.push_back(uncomplemented(vertex));
        if (completes_one) strip.primitives.push_back(uncomplemented(list[i++]));
        if (vertex >= 0) continue;
        // A complemented vertex ends its strip, and a complemented primitive with it ends the
        // list. With a lead of 1, the list 0, ~2, 5, 3, ~1, ~6 gives vertices 0, 2 with segment 5,
        // then vertices 3, 1 with segment 6. A complemented lead vertex ends the list at once.
        if (!completes_one || list[i - 1] < 0) break;
        strips.emplace_back();
    }
    return strips;
}

VL_Lit_Set::VL_Lit_Set(const VL_Rendition* rendition, const VL_Segment_Set_Data& set,
                       VL_Normal_Form form)
    : points(set.count), m_rendition(rendition) {
    const VL_Matrix& modelling = rendition->transform().modelling_matrix;
    if (set.points) {
        modelling.transform(set.count, set.points.get(), points.data());
    } else {
        modelling.transform(set.count, set.points_d.get(), points.data());
    }
    const auto carry = [&](std::span<const VL_Vector> normals, bool as_planes) {
        if (!as_planes) return world_normals(modelling, normals);
        if (set.points) return world_plane_normals(modelling, normals, set.points.get(), set.count);
        return world_plane_normals(modelling, normals, set.points_d.get(), set.count);
    };
    // Primitive normals stay empty when there are vertex normals, so lit_primitives() is for sets
    // without them.
    if (set.vertex_normals) {
        vertex_normals =
            carry(VD_Entries(set.vertex_normals, set.count), form != VL_Normal_Form::vectors);
    } else {
        primitive_normals = carry(VD_Entries(set.segment_normals, set.segment_normal_count),
                                  form == VL_Normal_Form::planes);
    }
}

VL_RGB32 VL_Lit_Set::shade(const VL_Vector& normal, const VL_Point* point,
                           const VL_RGB* base) const {
    return VL_RGB32(
        m_rendition->color().front_shader->shade(m_rendition, &normal, point, base, nullptr));
}

std::vector<VL_RGB32> VL_Lit_Set::lit_vertices(std::span<const VL_RGB> bases) const {
    std::vector<VL_RGB32> colors;
    for (std::size_t i = 0; i < vertex_normals.size(); ++i) {
        const VL_RGB* base = bases.empty() ? nullptr : &VD_Entry_For(int(i), bases);
        colors.push_back(shade(vertex_normals[i], &points[i], base));
    }
    return colors;
}

std::vector<VL_RGB32> VL_Lit_Set::lit_primitives(std::span<const VL_RGB> bases) const {
    // One for each normal, also where fewer colours serve: a single colour of all the set's
    // segments or faces is lit by each one's own normal, and not by the first one's alone.
    std::vector<VL_RGB32> colors;
    // The longer of the two decides: 1 normal with 6 colours gives 6 results, as do 6 normals with
    // 1 colour. There must be at least one normal if there are colours, since the lookup needs an
    // entry to fall back on.
    for (int i = 0; i < std::max(std::ssize(primitive_normals), std::ssize(bases)); ++i) {
        const VL_RGB* base = bases.empty() ? nullptr : &VD_Entry_For(i, bases);
        colors.push_back(shade(VD_Entry_For<VL_Vector>(i, primitive_normals), nullptr, base));
    }
    return colors;
}
