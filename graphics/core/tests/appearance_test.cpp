#include <gtest/gtest.h>

#include <climits>

#include "graphics/core/render/rendition.h"

namespace {

using enum VL_Image_Format;

TEST(ColorCube, LatticeColorsAndMatches) {
    const VL_Color_Cube cube({6, 6, 6}, 1, 40);
    EXPECT_EQ(cube.color(159), VL_RGB32(153, 51, 255));
    EXPECT_EQ(cube.closest_match({42, 43, 214}), 40 + 6 + 5);
    EXPECT_EQ(VL_Color_Cube({5, 1, 1}, 2, 0).color(1), VL_RGB32(127, 0, 0));
}

TEST(ColorCube, DitherWalksTheCornersByFraction) {
    const struct {
        VL_RGB32 color;
        std::vector<int> indices;
        std::vector<int> patterns;
    } cases[] = {
        {{0, 0, 0}, {0}, {}},
        {{51, 0, 0}, {0, 36}, {252}},
        {{10, 30, 20}, {0, 6, 7, 43}, {148, 100, 48}},
        {{20, 20, 62}, {1, 43, 44}, {100, 52}},
    };
    for (const auto& [color, expected_indices, expected_patterns] : cases) {
        int indices[4];
        VL_Face_Pattern patterns[3];
        const int count = VL_Color_Cube({6, 6, 6}, 1, 0).dithered_match(color, indices, patterns);
        EXPECT_EQ(std::vector(indices, indices + count), expected_indices);
        EXPECT_EQ(std::vector(patterns, patterns + count - 1), expected_patterns);
    }
}

TEST(Palette, InstallsAreCountedAndConflictsChangeNothing) {
    VL_Palette palette;
    EXPECT_EQ(palette.closest_match({1, 2, 3}), VL_Palette::no_index);
    VL_Palette lattice;
    ASSERT_TRUE(lattice.install(VL_Color_Cube({6, 6, 6}, 1, 10)));
    EXPECT_TRUE(palette.install(lattice));
    EXPECT_TRUE(palette.install(lattice));
    EXPECT_EQ(palette.first_available_block(11), 226);
    EXPECT_EQ(palette.first_available_block(31), VL_Palette::no_index);
    EXPECT_EQ(palette.closest_match({0, 0, 60}), 11);

    const VL_Serial serial = palette->serial;
    EXPECT_FALSE(palette.install(VL_Color_Cube({6, 6, 6}, 1, 0)));
    EXPECT_FALSE(palette.install(VL_Color_Cube({6, 6, 6}, 1, 226)));
    EXPECT_EQ(palette->serial, serial);

    EXPECT_TRUE(palette.remove(lattice));
    EXPECT_TRUE(palette.remove(lattice));
    EXPECT_FALSE(palette.remove(lattice));
    EXPECT_FALSE(palette->cube);
    EXPECT_EQ(palette.first_available_block(256), 0);
}

TEST(Image, RowBytesAndImpossibleSizes) {
    const struct {
        int width, height;
        VL_Image_Format format;
        int alignment, row_bytes;
    } cases[] = {
        {100, 2, bitonal, 0, 16},           {100, 2, rgb32, 4, 400}, {3, 2, index8, 13, 13},
        {16777217, 1, index8, 1, 16777217}, {-1, 2, rgb32, 0, 0},    {INT_MAX, 2, rgb32, 0, 0},
        {1 << 20, 1 << 20, rgb32, 0, 0},    {4, 4, native, 0, 0},
    };
    for (const auto& [width, height, format, alignment, row_bytes] : cases) {
        const VL_Shared_Image image(width, height, format, alignment);
        EXPECT_EQ(image->row_bytes, row_bytes) << width;
        EXPECT_EQ(std::ssize(image->rows), row_bytes > 0 ? height : 0) << width;
    }
}

TEST(Image, CopiesOwnedPixelsAndKeepsBorrowedOnes) {
    const unsigned char pixels[] = {1, 2, 3, 4};
    for (const bool borrow : {false, true}) {
        const VL_Shared_Image image(2, 2, index8, 1, pixels, borrow);
        VL_Shared_Image copy = image;
        copy.modify();
        EXPECT_EQ(image->pixels == pixels, borrow);
        EXPECT_EQ(copy->pixels == image->pixels, borrow);
        EXPECT_EQ(copy->rows_bottom_up[0], copy->pixels + 2);
        EXPECT_EQ(copy->rows[1][1], 4);
    }
}

struct Ramp_Texture : VL_Copyable<Ramp_Texture, VL_Texture_Data> {
    VL_RGBA evaluate(const VL_Parameter* at, const void*, const void*, const void*) override {
        return {at->u, at->v, 0, 1};
    }
    VL_Shared_Image source_image() override { return {}; }
};

TEST(Texture, Tiling) {
    using enum VL_Tiling_Mode;
    const struct {
        VL_Tiling_Mode mode;
        float in, out;
    } cases[] = {
        {none, 7.3f, 7.3f}, {clamp, 1.5f, 1},       {clamp, -0.5f, 0},       {wrap, -0.25f, 0.75f},
        {wrap, -1, 0},      {mirror, 1.25f, 0.75f}, {mirror, -2.25f, 0.25f}, {clamp, INFINITY, 1},
        {clamp, NAN, 1},    {clamp, -INFINITY, 0},  {clamp, -NAN, 0},
    };
    const Ramp_Texture texture;
    for (const auto& [mode, in, out] : cases) EXPECT_EQ(texture.tile_value(in, mode), out) << in;
    EXPECT_EQ(texture.tile_parameter({0, 1.25f, 0}).v, 0.75f);
}

TEST(Texture, ImageIsSampledFromTheTopAndKept) {
    Ramp_Texture texture;
    EXPECT_EQ(texture.image(0, 0)->height, 64);
    const VL_Shared_Image image = texture.image(3, 2);
    EXPECT_EQ(image->row<VL_RGB32>(0)[1], VL_RGB32(127, 255, 0));
    EXPECT_EQ(image->row<VL_RGB32>(1)[2], VL_RGB32(255, 0, 0));
    EXPECT_EQ(texture.image(0, 0).data, image.data);
}

struct Grey_Light : VL_Copyable<Grey_Light, VL_Light_Data> {
    explicit Grey_Light(VL_Vector direction) : direction(direction) {
        set_color({0.5f, 0.5f, 0.5f});
    }
    VL_Illumination illuminate(const VL_Rendition*, const VL_Vector*, const VL_Point*,
                               const VL_Parameter*) const override {
        return {color(), direction};
    }
    VL_Vector direction;
};

TEST(BasicMaterial, AmbientDiffuseAndSpecular) {
    const VL_RGB base{1, 0.5f, 0};
    const VL_Vector away_from_viewer{0, 0, 1};
    const struct {
        std::vector<VL_Vector> lights;
        const VL_Vector* normal;
        VL_RGB expected;
    } cases[] = {
        {{}, &away_from_viewer, base},
        {{{0, 0, 0}}, nullptr, base},
        {{{0, 0, 0}}, &away_from_viewer, {0.5f, 0.25f, 0}},
        {{{0, 0, 1}}, &away_from_viewer, {0, 0, 0}},
        {{{0.6f, 0, -0.8f}}, &away_from_viewer, {0.56384f, 0.36384f, 0.16384f}},
        {{{0, 0, 0}, {0, 0, -1}}, &away_from_viewer, {1, 1, 0.5f}},
    };
    for (const auto& [directions, normal, expected] : cases) {
        VL_Rendition rendition;
        VL_Light_Set& lights = rendition.modify_color().lights;
        for (const VL_Vector& to : directions) lights = VL_Light_Set(new Grey_Light(to), lights);
        const VL_RGBA color =
            rendition.color().front_shader->shade(&rendition, normal, nullptr, &base, nullptr);
        EXPECT_NEAR(color.red, expected.red, 1e-5);
        EXPECT_NEAR(color.green, expected.green, 1e-5);
        EXPECT_NEAR(color.blue, expected.blue, 1e-5);
    }
}

TEST(Patterns, DashArraysAddUpToTheirPeriods) {
    for (int i = 1; i < VL_Line_Patterns::table_size; ++i) {
        const std::int16_t* words = VD_Standard_Line_Patterns()[i];
        const VL_Dash_Pattern summed(words[1], words + 2, 0);
        EXPECT_EQ(summed->words, std::vector(words, words + words[1] + 3)) << i;
    }
    EXPECT_EQ(VD_Standard_Face_Patterns()[66][4], 0xFF);
}

TEST(Patterns, CopyOfAFillPatternOutlivesItsSource) {
    const unsigned char bits[] = {1, 2, 3, 4};
    VL_Fill_Pattern pattern(10, 2, bits, true);
    VL_Fill_Pattern copy = pattern;
    EXPECT_NE(copy.modify()->bits, pattern->bits);
    pattern.release();
    EXPECT_EQ(copy->bits[copy->row_bytes], 3);
}

}  // namespace
