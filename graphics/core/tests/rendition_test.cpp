/*
 * Checks how a rendition shares and copies its bundles, maps points to device pixels, trims its
 * hard clip and follows a renderer that changes or is replaced. The expected numbers rest on a 640
 * by 480 window, whose pixels run from 0 to 639 and 0 to 479. Options set on a device are followed
 * by `establish_all` before a rendition is made from it, renewed or given a colour.
 */
#include "graphics/core/tests/near.h"
#include "graphics/core/tests/recording_stack.h"

namespace {

using test::near;

constexpr VL_RGB32 kRed(255, 0, 0);

VL_Point on_device(const VL_Rendition& rendition, const VL_Point& point) {
    VL_Point result;
    rendition.transform().object_to_device.transform(point, result);
    return result;
}

// An index of 0 would overwrite the black entry, to which a black contrast colour is matched
// below.
VL_Renderer device_with_red_at(int index) {
    VL_Palette palette;
    palette.set_entry(0, {0, 0, 0});
    palette.set_entry(index, kRed);
    const VL_Renderer device = test::established_device(640, 480);
    device->user_renderer_options.set_palette(palette);
    device->establish_all();
    return device;
}

TEST(Rendition, ChangeCopiesOnlyItsBundle) {
    const VL_Rendition original;
    VL_Rendition copy = original;
    copy.set_color(kRed);
    EXPECT_EQ(original.color().back.rgb, VL_Color_Data::black);
    EXPECT_EQ(copy.color().back.value, kRed);
    EXPECT_EQ(&copy.line(), &original.line());

    copy = original;
    const VL_Serial serial = original.color().serial;
    // With true the change goes into the bundle still shared with `original`, so its colour and
    // serial change too.
    copy.set_front_color(kRed, true);
    EXPECT_EQ(original.color().front.rgb, kRed);
    EXPECT_GT(original.color().serial, serial);

    copy.modify_line().weight = 3;
    copy.modify_line().line_pattern = 2;
    copy.use_plain_form();
    // The swap must copy the colour bundle first: `original` shares it and has to keep its red
    // front.
    copy.swap_contrast_color();
    EXPECT_EQ(copy.line().weight, 3);
    EXPECT_EQ(copy.line().line_pattern, VL_Line_Patterns::solid);
    EXPECT_EQ(copy.color().contrast.rgb, kRed);
    EXPECT_EQ(original.color().front.rgb, kRed);
}

TEST(Rendition, ScreenMapping) {
    const VL_Renderer device = test::established_device(640, 480);
    VL_Rendition rendition(device);
    // The centre is (319.5, 239.5) and one unit is 239.5 pixels, half the shorter side, so x =
    // 319.5 + 239.5 = 559.
    EXPECT_TRUE(near(on_device(rendition, {1, 1, 0}), {559, 479, 0}, 1e-3));
    // At z = 5 perspective halves the offset to 119.75 pixels, while z becomes 5 * 239.5 = 1197.5.
    EXPECT_TRUE(near(on_device(rendition, {1, 1, 5}), {439.25, 359.25, 1197.5}, 1e-3));
    rendition.set_handedness(VL_Handedness::right);
    // Right-handedness mirrors x about the centre: 319.5 - 239.5 = 80.
    EXPECT_TRUE(near(on_device(rendition, {1, 1, 0}), {80, 479, 0}, 1e-3));

    device->user_renderer_options.set_buffer_depth(16);
    device->establish_all();
    rendition = VL_Rendition(device);
    EXPECT_NEAR(on_device(rendition, {0, 0, 0}).z, 0.95 * 65535, 0.01);

    VL_Camera camera;
    camera.set_projection(VL_Camera_Projection::orthographic);
    camera.set_stretched(true);
    VL_Matrix shift;
    shift.translate(1.0f, 0.0f, 20.0f);
    rendition.set_camera(camera);
    rendition.set_viewport({0, 100, 0, 50});
    rendition.set_modelling_matrix(shift);
    // The matrix moves the point to (1, 1, 20). Stretching lets x fill the wide viewport and reach
    // 100; a uniform scale would stop at 75.
    EXPECT_TRUE(near(on_device(rendition, {0, 1, 0}), {100, 50, 65535}, 0.01));
}

TEST(Rendition, HardClip) {
    const VL_Renderer device = test::established_device(640, 480);
    VL_Rendition rendition(device);
    rendition.set_hard_clip({-10, 700, 100, 200});
    EXPECT_EQ(rendition.transform().hard_clip, (VL_Int_Rectangle{0, 639, 100, 200}));
    rendition.set_hard_clip_unrestricted({-10, 700, 100, 200});
    // Restricting intersects with the clip already held, so the left edge stays at -5, outside the
    // window.
    rendition.restrict_hard_clip({-5, 100, 0, 150});
    EXPECT_EQ(rendition.transform().hard_clip, (VL_Int_Rectangle{-5, 100, 100, 150}));
    rendition.reset_hard_clip();
    EXPECT_EQ(rendition.transform().hard_clip, (VL_Int_Rectangle{0, 639, 0, 479}));
}

TEST(Rendition, RenewFollowsTheWindowButKeepsAGivenViewport) {
    const VL_Renderer device = device_with_red_at(5);
    VL_Rendition rendition(device);
    const VL_Serial serial = rendition.net->serial;
    rendition.renew_renderer(device.data);
    // Renewing with an unchanged renderer must not raise the serial.
    EXPECT_EQ(rendition.net->serial, serial);

    device->user_renderer_options.set_buffer_depth(16);
    device->establish_all();
    rendition.renew_renderer(device.data);
    EXPECT_TRUE(rendition.transform().has_depth);

    rendition.set_viewport({0, 9, 0, 9});
    device->user_renderer_options.set_window_size({800, 600});
    device->establish_all();
    rendition.renew_renderer(device.data);
    EXPECT_EQ(rendition.transform().hard_clip.right, 799);
    EXPECT_EQ(rendition.transform().viewport.right, 9);
}

TEST(Rendition, RenewLeavesADestroyedRendererAndItsPalette) {
    VL_Rendition rendition;
    rendition.set_back_color_index(5);
    rendition.set_contrast_color(VL_RGB32{});
    VL_Renderer device = device_with_red_at(5);
    rendition.renew_renderer(device.data);
    // The palette has no such colour, so the nearest entry, red at 5, is chosen.
    rendition.set_front_color({250, 0, 0});
    EXPECT_EQ(rendition.color().back.value, kRed);
    EXPECT_EQ(rendition.color().contrast.index, 0);
    EXPECT_EQ(rendition.color().front.index, 5);

    device = device_with_red_at(9);
    rendition.renew_renderer(device.data);
    EXPECT_EQ(rendition.transform().renderer, device.data);
    // The front index is matched again in the new palette, where red lies at 9.
    EXPECT_EQ(rendition.color().front.index, 9);

    device->user_renderer_options.set_color_system(VL_Color_System::direct);
    device->establish_all();
    // Direct colour needs no palette entry, so the exact 250 survives.
    rendition.set_front_color({250, 0, 0});
    EXPECT_EQ(rendition.color().front.index, VL_Palette::no_index);
    EXPECT_EQ(rendition.color().front.value.red, 250);
}

}  // namespace
