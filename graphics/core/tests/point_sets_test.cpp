/*
 * Checks the connectivity lists, colours and copies of vertex and segment sets. The sets refer to
 * one constant point array without copying it, and a copy gets arrays of its own when it is
 * modified.
 */
#include "graphics/core/math/point_sets.h"

#include <gtest/gtest.h>

namespace {

const VL_Point kPoints[5] = {{1, 2, 3}};

std::vector<int> list_of(const VL_Vertex_Set_Data& set) {
    return {set.connectivity.get(), set.connectivity.get() + set.connectivity_length};
}

// A negative entry marks vertex i as -(i + 1), which lets 0 be marked too: step -1 over four
// vertices gives 0, 1, 2 and then 3 as -4.
TEST(VertexSet, NaturalConnectivity) {
    const struct {
        int count;
        int step;
        std::vector<int> list;
    } cases[] = {
        {5, 2, {0, 1, 2, 0, 3, 1, -5, -3}},
        {4, 1, {0, 1, 0, 2, 1, -4, -3}},
        {4, -1, {0, 1, 2, -4}},
        {1, 0, {-1}},
        {2, 2, {}},
        {0, 0, {}},
    };
    for (const auto& [count, step, list] : cases) {
        VL_Vertex_Set set(count, kPoints, false);
        set->set_natural_connectivity(step);
        EXPECT_EQ(list_of(*set), list) << count << " " << step;
    }
}

TEST(SegmentSet, ColorFormsNeverDisagree) {
    const VL_RGB orange{1, 0.5f, 0};
    const VL_RGB32 blue(0, 0, 128);
    VL_Segment_Set set(1, kPoints, false);
    set->set_vertex_colors(&orange, false);
    set->validate_vertex_rgb32();
    // Floats are cut, not rounded: 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(set->vertex_rgb32[0], VL_RGB32(255, 127, 0));

    set->set_vertex_colors(&blue, true);
    // Setting the byte form drops the float form, or the old orange could still be read.
    EXPECT_FALSE(set->vertex_rgb);
    set->set_segment_colors(1, &blue, false);
    set->validate_segment_rgb();
    EXPECT_NEAR(set->segment_rgb[0].blue, 0.50196, 1e-5);
}

TEST(SegmentSet, CopyOwnsItsArraysAndDropsANaturalList) {
    const VL_Vector normal{0, 0, 1};
    VL_Segment_Set set(3, kPoints, false);
    set->set_segment_normals(1, &normal, false);
    set->set_natural_connectivity(2);
    EXPECT_EQ(set->points.get(), kPoints);

    VL_Segment_Set copy = set;
    copy.modify();
    EXPECT_EQ(copy->points.owned(), 3);
    EXPECT_EQ(copy->points[0], kPoints[0]);
    EXPECT_EQ(copy->segment_normals[0], normal);
    EXPECT_FALSE(copy->connectivity);

    // A null list of length 3 reads as three zeros. As an explicit list it survives the copy,
    // unlike the natural one above.
    set->set_connectivity(3, nullptr, false);
    copy = set;
    EXPECT_EQ(list_of(*copy.modify()), (std::vector{0, 0, 0}));
}

}  // namespace
