/*
 * Draws text through a font engine and checks the pixels, extents and outlines that result. Most
 * fixtures pair an engine with the device it draws on; a rendition carries the font, height,
 * rotation, colours and clip, and an attribute block, passed by address through an engine option,
 * adds boxes, mirroring and scores. Many tests draw the same text twice, directly on the surface
 * and as dots sent through the renderer, and compare the ink. Coordinates run upwards from the
 * bottom left while image rows run downwards, so pixel checks flip y. The later tests draw on a
 * page through a painter, and read it once the painter has ended.
 */
#include <gmock/gmock.h>

#include <numbers>
#include <numeric>
#include <set>
#include <utility>

#include <QImage>
#include <QPainter>

#include "graphics/engine/gdi_font/attribute_block.h"
#include "graphics/utilities/velkit/tests/window_stack.h"
#include "platform/canvas/qt/painter_surface.h"
#include "platform/system/fonts.h"

namespace {

class FontEngine : public testing::Test {
protected:
    // Each test starts with Courier New at height 40. The expected numbers lean on that: in this
    // fixed-pitch font a character advances 0.6 of the height, which is 24.
    FontEngine() {
        VL_Font_Descriptor wanted;
        wanted.name = "Courier New";
        wanted.set_fields = VL_Font_Descriptor::name_field;
        stack.rendition.modify_text().font = engine->find_font(wanted);
        stack.rendition.modify_text().height = 40;
    }

    void clear() { stack.top->call(VL_Action_Index::clear_drawing_buffer, &stack.rendition); }

    /// The ink of "Hg" drawn on the surface, and then drawn as dots.
    std::pair<VL_Int_Rectangle, VL_Int_Rectangle> ink_on_both_roads(const VL_Point& at) {
        // The loop visits the first rectangle with "GDI Compatible" on, which draws on the
        // surface, and the second with it off, which draws dots. The option is left off when the
        // function returns.
        std::pair<VL_Int_Rectangle, VL_Int_Rectangle> inks;
        for (VL_Int_Rectangle* ink : {&inks.first, &inks.second}) {
            stack.top->current_options.find("GDI Compatible")->set(ink == &inks.first);
            clear();
            engine->draw_2d_text(stack.rendition, at, "Hg");
            *ink = stack.ink();
        }
        return inks;
    }

    /// Dots land within two pixels of where the surface draws.
    static void expect_alike(const VL_Int_Rectangle& direct, const VL_Int_Rectangle& dots,
                             float rotation) {
        // Rotation is passed along as the failure message, since callers run this in a loop over
        // several turns.
        constexpr int tolerance = 2;
        EXPECT_NEAR(dots.left, direct.left, tolerance) << rotation;
        EXPECT_NEAR(dots.right, direct.right, tolerance) << rotation;
        EXPECT_NEAR(dots.top, direct.top, tolerance) << rotation;
        EXPECT_NEAR(dots.bottom, direct.bottom, tolerance) << rotation;
    }

    // The option holds the block's address as an integer, so the block has to live until the
    // drawing is done. A temporary written in the call does, as it lasts to the end of that full
    // expression.
    void draw_with(const Ozra_Attribute_Block& block, const char* text) {
        clear();
        engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
        engine->draw_2d_text(stack.rendition, {20, 60, 0}, text);
    }

    // The engine is made from this stack's module and top renderer, so the stack has to be
    // declared first. Members are destroyed in reverse, which releases the engine before the
    // stack.
    Window_Stack stack{200, 150};
    VL_Font_Engine engine = VD_Create_Font_Engine(stack.module("fontwin5.vpk").data, stack.top);
};

TEST_F(FontEngine, InkLiesWithinTheExtentAtAnyRotation) {
    for (const float rotation : {0.0f, 0.6f, 2.0f, 4.0f}) {
        stack.rendition.modify_text().rotation = rotation;
        VL_Point box[4];
        engine->get_text_extent(stack.rendition, {100, 75, 0}, "Hg", box, false, nullptr);
        clear();
        engine->draw_2d_text(stack.rendition, {100, 75, 0}, "Hg");

        const VL_Int_Rectangle ink = stack.ink();
        EXPECT_GT(ink.right - ink.left, 20) << rotation;
        // Corner 0 serves as the left and bottom limit and corner 2 as the right and top one, at
        // each of these turns. The extra pixel allows for fractional corners becoming whole
        // pixels.
        EXPECT_GE(ink.left, box[0].x - 1) << rotation;
        EXPECT_LE(ink.right, box[2].x + 1) << rotation;
        EXPECT_GE(ink.bottom, box[0].y - 1) << rotation;
        EXPECT_LE(ink.top, box[2].y + 1) << rotation;
    }
}

TEST_F(FontEngine, DrawsTextOverTheLinesDrawnBeforeIt) {
    const VL_Point at{20, 60, 0};
    engine->draw_2d_text(stack.rendition, at, "Hg");
    // The text drawn alone is kept as a mask. It later tells, pixel by pixel, where black must
    // have covered the red rows.
    const std::vector<std::string> text_alone = stack.picture();
    clear();

    // Red rows across the text, which wait in the driver's batch while the text is drawn.
    const int band_top = 70;
    const int band_bottom = 55;
    // The lines get a copy of the rendition, so the text keeps its own black when it is drawn over
    // them.
    VL_Rendition red = stack.rendition;
    red.set_color({255, 0, 0});
    for (int y = band_bottom; y <= band_top; ++y) {
        const VL_DCI_Point ends[] = {{0, y, 0}, {200, y, 0}};
        stack.top->call(VL_Action_Index::draw_2di_polyline, &red, 2, ends);
    }
    engine->draw_2d_text(stack.rendition, at, "Hg");

    const std::vector<std::string> both = stack.picture();
    const int height = int(both.size());
    int text_in_band = 0;
    for (int row = 0; row < height; ++row) {
        // Row 0 is the top of the picture. With 150 rows it is y 149, and the band from y 55 to 70
        // lies on rows 94 down to 79.
        const int y = height - 1 - row;
        const bool is_in_band = y >= band_bottom && y <= band_top;
        for (int x = 0; x < int(both[row].size()); ++x) {
            const bool is_text = text_alone[row][x] == '#';
            const canvas::Color pixel = stack.window.image().at(x, row);
            const canvas::Color wanted = is_text      ? canvas::kBlack
                                         : is_in_band ? canvas::rgb(255, 0, 0)
                                                      : canvas::kWhite;
            ASSERT_EQ(pixel, wanted) << x << ", " << y;
            if (is_text && is_in_band) ++text_in_band;
        }
    }
    // Without this count the comparison could pass with text that misses the band, and the order
    // of drawing would go untested.
    EXPECT_GT(text_in_band, 20);
}

TEST_F(FontEngine, ARendererWithNoSurfaceGetsTheSameTextAsDots) {
    // A turn below 0 or beyond a whole one points as the same turn within the first does.
    const float whole_turn = 2 * std::numbers::pi_v<float>;
    // Turning by -0.5 points like 2π - 0.5, and 2π + 0.5, about 6.78, points like 0.5.
    for (const float rotation : {0.0f, -0.5f, whole_turn + 0.5f}) {
        stack.rendition.modify_text().rotation = rotation;
        const auto [direct, dots] = ink_on_both_roads({90, 70, 0});
        expect_alike(direct, dots, rotation);
    }
}

TEST_F(FontEngine, DotsOnAnOpaqueBackgroundFillTheTextsBoxAndNoMore) {
    const VL_Point at{90, 70, 0};
    stack.top->current_options.find("GDI Compatible")->set(false);
    // This copy keeps the white background for clearing. The fixture's clear() passes the stack's
    // own rendition, whose background turns red on the next line.
    const VL_Rendition white = stack.rendition;
    stack.rendition.set_background_color({255, 0, 0});
    for (const int flags : {0, int(VL_Misc_Data::opaque_pattern)}) {
        stack.rendition.modify_misc().flags = flags;
        // The corner and the width of this box are truncated separately below. A corner at 90.6
        // with a width of 48.7 gives 90 and 90 + 48 = 138, whereas truncating the sum 139.3 would
        // give 139.
        VL_Point box[4];
        engine->get_text_extent(stack.rendition, at, "Hg", box, false, nullptr);
        stack.top->call(VL_Action_Index::clear_drawing_buffer, &white);
        engine->draw_2d_text(stack.rendition, at, "Hg");
        stack.picture();

        // The picture's bottom-left pixel lies at the box's corner, cut to whole pixels.
        const VL_Int_Rectangle filled{int(box[0].x), int(box[0].x) + int(box[1].x - box[0].x),
                                      int(box[0].y), int(box[0].y) + int(box[3].y - box[0].y)};
        const canvas::Image& image = stack.window.image();
        int black = 0;
        int red = 0;
        for (int row = 0; row < image.height(); ++row) {
            const int y = image.height() - 1 - row;
            for (int x = 0; x < image.width(); ++x) {
                const canvas::Color pixel = image.at(x, row);
                const bool is_inside =
                    x >= filled.left && x <= filled.right && y >= filled.bottom && y <= filled.top;
                black += pixel == canvas::kBlack;
                red += pixel == canvas::rgb(255, 0, 0);
                if (!is_inside) {
                    EXPECT_EQ(pixel, canvas::kWhite) << flags << " at " << x << ", " << y;
                } else if (flags != 0) {
                    EXPECT_NE(pixel, canvas::kWhite) << flags << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(black, 100) << flags;
        // Red has to show exactly when the pattern is opaque. With no flags the dots are drawn
        // alone and the box stays white between them.
        EXPECT_EQ(red > 0, flags != 0) << flags;
    }
}

TEST_F(FontEngine, AFontOfAnotherKindIsTurnedByQuartersAsDots) {
    // Kind 4 is what the engine gives a family that is not listed as TrueType; a TrueType one has
    // kind 2. Changing the descriptor sends the same font down the other road.
    constexpr int vector_kind = 4;
    VL_Font font = stack.rendition.text().font;
    font.modify()->descriptor.font_type = vector_kind;
    stack.rendition.modify_text().font = font;
    for (const float quarters : {0.0f, 1.0f, 2.0f, 3.0f}) {
        const float rotation = quarters * std::numbers::pi_v<float> / 2;
        stack.rendition.modify_text().rotation = rotation;
        const auto [direct, dots] = ink_on_both_roads({100, 75, 0});
        expect_alike(direct, dots, rotation);
    }
}

TEST_F(FontEngine, DotsTurnedByQuartersStartWhereTheRendererRoundsTheCorner) {
    // Upright, the text starts at its corner truncated; turned, the renderer rounds each dot.
    constexpr int vector_kind = 4;
    VL_Font font = stack.rendition.text().font;
    font.modify()->descriptor.font_type = vector_kind;
    stack.rendition.modify_text().font = font;
    stack.top->current_options.find("GDI Compatible")->set(false);
    const auto ink_at = [&](float x) {
        clear();
        engine->draw_2d_text(stack.rendition, {x, 75, 0}, "Hg");
        return stack.ink();
    };
    for (const int quarters : {0, 1, 2, 3}) {
        stack.rendition.modify_text().rotation = float(quarters) * std::numbers::pi_v<float> / 2;
        // The corner at 100.6 must give the same ink as a whole one: 100 when upright, where it is
        // truncated, and 101 when turned, where it is rounded.
        const float same_pixel = quarters == 0 ? 100 : 101;
        EXPECT_EQ(ink_at(100.6f), ink_at(same_pixel)) << quarters;
    }
}

TEST_F(FontEngine, ATallTextAsDotsCostsOnlyWhatTheWindowShows) {
    // Far more dots than a window has; only those within the clip are drawn. The left edge of the
    // H goes through the middle of the window.
    stack.rendition.modify_text().height = 30000;
    stack.rendition.modify_misc().flags = VL_Misc_Data::opaque_pattern;
    // The opaque box is filled with white, the colour of the empty window, so that the ink
    // measured is that of the letters.
    stack.rendition.set_background_color({255, 255, 255});
    VL_Glyph_Metrics glyph;
    engine->get_char_outline(stack.rendition, u'H', 0, &glyph);
    constexpr int far = 1'000'000'000;
    // The restricted run has to come first, because the second one widens the clip and nothing
    // sets it back.
    for (const bool is_restricted : {true, false}) {
        // A clip beyond the window holds there all the same.
        if (!is_restricted) stack.rendition.set_hard_clip_unrestricted({-far, far, -far, far});
        // Subtracting the glyph's origin puts the left edge of the H's ink at x 100. The baseline
        // lies 1000 below the window, so the stem of so tall a letter crosses its full height, and
        // the ink is columns 100 to 199 on rows 0 to 149.
        const auto [direct, dots] = ink_on_both_roads({100 - glyph.origin_x, -1000, 0});
        EXPECT_EQ(dots, (VL_Int_Rectangle{100, 199, 0, 149})) << is_restricted;
        EXPECT_EQ(direct, dots) << is_restricted;
    }
}

TEST_F(FontEngine, FindsAFamilyAsTheKindThatItIsListedAs) {
    for (const platform::InstalledFont& installed : platform::installedFonts()) {
        VL_Font_Descriptor wanted;
        wanted.name = installed.family.c_str();
        wanted.set_fields = VL_Font_Descriptor::name_field;
        // The list of installed fonts decides the expected kind, so the test holds on machines
        // with different fonts.
        const int listed_kind = installed.isTrueType ? 2 : 4;
        EXPECT_EQ(engine->find_font(wanted)->descriptor.font_type, listed_kind) << installed.family;
    }
}

TEST_F(FontEngine, ScalesADrawingsGlyphsBySixteenFractionalBits) {
    // Two sizes whose scales from the em square agree to 16 fractional bits take one outline.
    VL_Font_Metrics design;
    engine->get_font_design_metrics(stack.rendition, &design);
    constexpr float fixed_one = 65536;
    constexpr float scale_in_fixed = 1280;
    // The block is declared out here because the option keeps its address through both calls of
    // the lambda below.
    const Ozra_Attribute_Block block;
    engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
    const auto outline_at = [&](float size) {
        // The height is chosen so that height / em square * 65536 gives the size back. With an em
        // square of 2048, a size of 1280 is a height of 40 and 1280.9 is about 40.03.
        stack.rendition.modify_text().height = size * design.em_square / fixed_one;
        VL_Glyph_Metrics glyph;
        const VL_Contour_Set outline = engine->get_char_outline(stack.rendition, u'@', 0, &glyph);
        std::vector<float> values{glyph.black_box_width, glyph.black_box_height, glyph.origin_x,
                                  glyph.origin_y, glyph.advance_x};
        // Each contour has its own count, while the points of all contours follow one another in a
        // single array, so the sum of the counts is the length of that array.
        const int point_count =
            std::accumulate(outline->counts, outline->counts + outline->contour_count, 0);
        for (int i = 0; i < point_count; ++i) {
            values.insert(values.end(), {outline->points[i].x, outline->points[i].y});
        }
        return values;
    };
    // 1280.9 has to be cut to 1280. Rounding would make it 1281 and could give another outline,
    // which is why the fraction is 0.9 and not a small one.
    EXPECT_EQ(outline_at(scale_in_fixed + 0.9f), outline_at(scale_in_fixed));
}

TEST_F(FontEngine, MeasuresAndOutlinesGlyphs) {
    VL_Glyph_Metrics glyph;
    const VL_Contour_Set outline = engine->get_char_outline(stack.rendition, u'O', 96, &glyph);
    // An O has two contours, its outer rim and its inner one.
    EXPECT_EQ(outline->contour_count, 2);
    EXPECT_EQ(glyph.advance_x, 24);
    // A blank has no outline, and still its measures.
    glyph = {};
    EXPECT_FALSE(engine->get_char_outline(stack.rendition, u' ', 96, &glyph));
    EXPECT_EQ(glyph.advance_x, 24);
    // U+FFFE is a noncharacter in Unicode, so no font should have a glyph for it.
    EXPECT_FALSE(engine->find_glyph(stack.rendition, u'\uFFFE'));

    // The array has one entry for each of the two characters in "ig". Spacing 2 doubles the
    // advance of 24, which gives 48 for both.
    float advances[2];
    VL_Extent_Metrics metrics{.advances = advances};
    VL_Point box[4];
    stack.rendition.modify_text().spacing = 2;
    engine->get_text_extent(stack.rendition, {}, "ig", box, true, &metrics);
    EXPECT_THAT(advances, testing::Each(48));
    // The g reaches below the baseline, so the depth cannot be zero.
    EXPECT_GT(metrics.greatest_depth, 3);

    // No text measures nothing, and leaves the depths alone.
    std::ranges::fill(box, VL_Point{5, 6, 7});
    engine->get_text_extent(stack.rendition, {10, 20, 0}, "", box, false, &metrics);
    // Each corner's x and y become 0, not the point 10, 20 that was passed in, while z keeps the 7
    // it held before the call.
    EXPECT_THAT(box, testing::Each(VL_Point{0, 0, 7}));
    EXPECT_EQ(metrics.greatest_height, 0);
}

TEST_F(FontEngine, ADrawingsTextFillsItsBox) {
    // Corners go bottom left, bottom right, top right, top left. The boxes in the later tests keep
    // this order too.
    const VL_Point box[] = {{20, 50, 0}, {180, 50, 0}, {180, 140, 0}, {20, 140, 0}};
    draw_with({.flags = Ozra_Attribute_Block::outlined, .box = box}, "HH");
    // The box runs from 20 to 180, so 28 and 172 leave the same margin of 8 on both sides, give or
    // take 6.
    EXPECT_NEAR(stack.ink().left, 28, 6);
    EXPECT_NEAR(stack.ink().right, 172, 6);
    EXPECT_GT(stack.ink().top - stack.ink().bottom, 45);

    // Two spaces in a row make a word of nothing, which shows nothing.
    draw_with({.flags = Ozra_Attribute_Block::greeked, .box = box}, "ab  c");
    EXPECT_EQ(stack.ink(), (VL_Int_Rectangle{20, 180, 59, 131}));
    // Five characters share the 160 pixels of the box, 32 each: "ab" ends at 84 and "c" starts at
    // 148. Columns 85 to 147 are the 63 between them. Row 50 is y 99, well inside the bars' height
    // of 59 to 131.
    EXPECT_EQ(stack.picture()[50].substr(85, 63), std::string(63, '.'));
}

TEST_F(FontEngine, MirroredTextTurnsAboutItsOwnOrigin) {
    const VL_Point origin{60, 60, 0};
    const VL_Point box[] = {{60, 50, 0}, {120, 50, 0}, {120, 90, 0}, {60, 90, 0}};
    const auto ink_of = [&](int flags) {
        const Ozra_Attribute_Block block{.flags = flags, .box = box};
        clear();
        engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
        engine->draw_2d_text(stack.rendition, origin, "HH");
        return stack.ink();
    };
    const VL_Int_Rectangle upright = ink_of(0);
    ASSERT_GT(upright.right - upright.left, 20);

    // Within a pixel of the upright text's ink, mirrored about the origin.
    constexpr int tolerance = 1;
    // Mirroring sends x to 2 * 60 - x, so ink at 65 lands at 55. The edges swap roles, and the new
    // left edge comes from the old right one.
    const int mirrored_x = 2 * int(origin.x);
    const int mirrored_y = 2 * int(origin.y);
    const VL_Int_Rectangle backwards = ink_of(Ozra_Attribute_Block::backwards);
    EXPECT_NEAR(backwards.left, mirrored_x - upright.right, tolerance);
    EXPECT_NEAR(backwards.right, mirrored_x - upright.left, tolerance);
    EXPECT_EQ(backwards.bottom, upright.bottom);
    EXPECT_EQ(backwards.top, upright.top);

    const VL_Int_Rectangle upside_down = ink_of(Ozra_Attribute_Block::upside_down);
    EXPECT_EQ(upside_down.left, upright.left);
    EXPECT_EQ(upside_down.right, upright.right);
    EXPECT_NEAR(upside_down.bottom, mirrored_y - upright.top, tolerance);
    EXPECT_NEAR(upside_down.top, mirrored_y - upright.bottom, tolerance);
}

TEST_F(FontEngine, OutlinesAndScoresTakeTheTextsColour) {
    const VL_Point box[] = {{20, 50, 0}, {180, 50, 0}, {180, 140, 0}, {20, 140, 0}};
    const float advances[] = {1, 1, 1};
    // A single position of 0 opens the underline at the start of the text, and it stays open to
    // the end.
    const int toggles[] = {0};
    stack.rendition.set_color({255, 0, 0});
    for (const int outline : {Ozra_Attribute_Block::outlined, Ozra_Attribute_Block::hollow}) {
        draw_with({.flags = outline | Ozra_Attribute_Block::scored,
                   .underline_count = 1,
                   .underlines = toggles,
                   .advances = advances,
                   .box = box},
                  "HH");
        stack.picture();
        const canvas::Image& image = stack.window.image();
        std::set<canvas::Color> inks;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) inks.insert(image.at(x, y));
        }
        // The set holds each colour once, so exactly red and white means that neither glyph edges
        // nor scores brought in black or a blend.
        EXPECT_THAT(inks, testing::ElementsAre(canvas::rgb(255, 0, 0), canvas::kWhite)) << outline;
    }
}

TEST_F(FontEngine, ScoresFollowTheAdvancesAndTheClip) {
    const VL_Point box[] = {{20, 50, 0}, {180, 50, 0}, {180, 90, 0}, {20, 90, 0}};
    // Equal advances split the box's 160 pixels evenly, 40 for each of the four spaces. Position 1
    // is then x 60 and position 3 is x 140.
    const float advances[] = {1, 1, 1, 1, 1};
    const int toggles[] = {1, 3};
    Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::scored,
                               .underline_count = 2,
                               .underlines = toggles,
                               .advances = advances,
                               .box = box};
    draw_with(block, "    ");
    // The spaces leave no ink, so what is measured is the score alone: open from 60 up to but not
    // including 140, on the bottom edge of the box.
    EXPECT_EQ(stack.ink(), (VL_Int_Rectangle{60, 139, 50, 50}));

    block.underline_count = 1;
    draw_with(block, "    ");
    // With one position left, nothing closes the line, and it runs on to the box's right edge,
    // ending on pixel 179.
    EXPECT_EQ(stack.ink(), (VL_Int_Rectangle{60, 179, 50, 50}));

    clear();
    stack.rendition.set_hard_clip({110, 150, 0, 149});
    draw_with(block, "    ");
    // The clip includes both of its edges, so the line from 60 to 179 is cut to 110 to 150.
    EXPECT_EQ(stack.ink(), (VL_Int_Rectangle{110, 150, 50, 50}));
}

/// A window that counts the lines it is given.
class Line_Counting_Surface : public canvas::ImageSurface {
public:
    using ImageSurface::ImageSurface;
    int lines = 0;

protected:
    // The call is passed on after counting, so the surface still draws as it otherwise would.
    void strokeLines(std::span<const canvas::Point> points, bool is_closed) override {
        ++lines;
        ImageSurface::strokeLines(points, is_closed);
    }
};

TEST(FontEngineScores, DrawNoLineWhereAPositionClosesWhatItOpened) {
    Line_Counting_Surface window(canvas::Image(200, 100, canvas::kWhite),
                                 canvas::SurfaceKind::Window);
    VL_Renderer device = VD_Create_Device(Window_Stack::module("gdidrv5.vpk").data);
    VelithConnect(device, &window, &window);
    VelithEstablish(device);
    const VL_Font_Engine engine =
        VD_Create_Font_Engine(Window_Stack::module("fontwin5.vpk").data, device);
    VL_Rendition rendition(device);
    rendition.modify_text().height = 40;

    const VL_Point box[] = {{20, 50, 0}, {180, 50, 0}, {180, 90, 0}, {20, 90, 0}};
    const float advances[] = {1, 1, 1, 1, 1};
    // The overline opens and closes at 1, and opens again at 3; the underline opens at 2. Both
    // that are left open close at the end of the text.
    const int overlines[] = {1, 1, 3};
    // Four characters, so position 2 is the middle of the text.
    const int underlines[] = {2};
    const Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::scored,
                                     .overline_count = 3,
                                     .overlines = overlines,
                                     .underline_count = 1,
                                     .underlines = underlines,
                                     .advances = advances,
                                     .box = box};
    engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
    VelithBeginPicture(device);
    engine->draw_2d_text(rendition, {20, 60, 0}, "    ");
    VelithEndPicture(device);
    // One line is the overline from 3 to the end and the other the underline from 2 to the end.
    // The pair at 1 has no length, and a third line would mean that it was drawn.
    EXPECT_EQ(window.lines, 2);
    VelithDestroyStack(device);
}

/// A device that draws on a page, which cannot take back what it was given, and its font engine.
class FontEngineOnAPrinter : public testing::Test {
protected:
    // A destructor's body runs before the members go, so the device is destroyed while the
    // surface, painter and page it draws on still exist.
    ~FontEngineOnAPrinter() override { VelithDestroyStack(device); }

    static QImage blank_page() {
        // A new QImage has undefined pixels, so it is filled before use; the tests count whatever
        // is not white as ink.
        QImage page(160, 60, QImage::Format_RGB32);
        page.fill(Qt::white);
        return page;
    }

    VL_Renderer connected_device() {
        VL_Renderer made = VD_Create_Device(Window_Stack::module("gdidrv5.vpk").data);
        VelithConnect(made, &printer, &printer);
        VelithEstablish(made);
        return made;
    }

    // The order of these members matters: the painter opens on the page, the printer wraps the
    // painter, the device connects to the printer, and the engine is made for the device.
    QImage page = blank_page();
    QPainter painter{&page};
    canvas::PainterSurface printer{painter};
    VL_Renderer device = connected_device();
    const VL_Font_Engine engine =
        VD_Create_Font_Engine(Window_Stack::module("fontwin5.vpk").data, device);
};

TEST_F(FontEngineOnAPrinter, KeepsAPatternedTextReadable) {
    constexpr int halftone = 32;
    VL_Rendition rendition(device);
    rendition.modify_text().height = 40;
    rendition.modify_face().face_pattern = halftone;
    const VL_Point box[] = {{10, 10, 0}, {150, 10, 0}, {150, 50, 0}, {10, 50, 0}};
    const Ozra_Attribute_Block block{.box = box};
    engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
    VelithBeginPicture(device);
    engine->draw_2d_text(rendition, {10, 20, 0}, "i");
    VelithEndPicture(device);
    // Ending the painter finishes the work on the page before its pixels are read.
    painter.end();

    // A page cannot take back what it was given, so the text goes on it with no pattern box.
    const auto inked = [&](int left, int right) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = left; x < right; ++x) count += page.pixel(x, y) != QColor(Qt::white).rgb();
        }
        return count;
    };
    EXPECT_GT(inked(0, 60), 0);
    // The box reaches to x 150 but the single "i" stays near its left end, so ink from column 60
    // on could come only from a pattern filling the box.
    EXPECT_EQ(inked(60, page.width()), 0);
}

TEST_F(FontEngineOnAPrinter, OutlinesABoxItCannotFillWhereTheBoxLies) {
    // A box of no height takes no glyph, so each character's part of it is outlined instead.
    VL_Rendition rendition(device);
    rendition.modify_text().height = 40;
    // The top corners have the same y as the bottom ones, which makes the height zero.
    const VL_Point box[] = {{10, 50, 0}, {150, 50, 0}, {150, 50, 0}, {10, 50, 0}};
    const Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::outlined, .box = box};
    engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
    VelithBeginPicture(device);
    engine->draw_2d_text(rendition, {10, 50, 0}, "H");
    VelithEndPicture(device);
    painter.end();

    // The box lies 50 up a page 60 high, so on rows 9 and the one below.
    std::set<int> rows;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != QColor(Qt::white).rgb()) rows.insert(y);
        }
    }
    // Rows count from the top, so y 50 on 60 rows is row 60 - 1 - 50 = 9.
    EXPECT_THAT(rows, testing::ElementsAre(9, 10));
}

TEST_F(FontEngineOnAPrinter, LendsItsStateNeitherToTheDriversLinesNorToItsNextBrush) {
    VL_Rendition line(device);
    line.set_color({255, 0, 0});
    VL_Rendition text(device);
    // Text this tall goes through the renderer as the outlines of its characters, fitted to the
    // box.
    text.modify_text().height = 40'000;
    // The clip starts at y 20. The red line at y 5 lies below it and would vanish if the text's
    // clip were still in force when the line reaches the page.
    text.set_hard_clip({0, 159, 20, 59});
    const VL_Point box[] = {{10, 20, 0}, {150, 20, 0}, {150, 50, 0}, {10, 50, 0}};
    const Ozra_Attribute_Block block{.box = box};
    engine->options.find(GDI_Font_Option::attributes)->set(reinterpret_cast<long>(&block));
    const VL_DCI_Point ends[] = {{0, 5, 0}, {160, 5, 0}};
    const VL_DCI_Point before[] = {{0, 8, 0}, {8, 8, 0}, {8, 14, 0}, {0, 14, 0}};
    // This shape lies right of the text's box and inside the clip, so its pixels can come from
    // nothing else drawn here.
    const VL_DCI_Point after[] = {{152, 25, 0}, {158, 25, 0}, {158, 30, 0}, {152, 30, 0}};
    VelithBeginPicture(device);
    device->call(VL_Action_Index::draw_2di_polygon, &line, 4, before, nullptr);
    device->call(VL_Action_Index::draw_2di_polyline, &line, 2, ends);
    engine->draw_2d_text(text, {10, 20, 0}, "HH");
    // The font engine's selections are gone with its text.
    device->call(VL_Action_Index::draw_2di_polygon, &text, 4, after, nullptr);
    VelithEndPicture(device);
    painter.end();

    const auto at = [&](int x, int y) { return page.pixel(x, page.height() - 1 - y); };
    // Two letters share the box from 10 to 150, 70 each. This point is near the left of the first
    // H at half its height, and shows that the text was drawn at all.
    EXPECT_EQ(at(22, 35), QColor(Qt::black).rgb());
    // Black here shows that the last polygon used its own colour, not the red of the polygon and
    // line drawn before the text.
    EXPECT_EQ(at(155, 27), QColor(Qt::black).rgb());
    // Sampling every tenth pixel from 10 to 150 finds a line that is cut short or broken off, as
    // well as one that is missing.
    for (int x = 10; x < page.width(); x += 10) {
        EXPECT_EQ(at(x, 5), QColor(Qt::red).rgb()) << x;
    }
}

}  // namespace
