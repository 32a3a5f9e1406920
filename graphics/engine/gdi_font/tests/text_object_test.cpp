/*
 * Runs the engine's text objects on in-memory surfaces and checks what arrives there: pixels,
 * contours, metrics, recorded text runs or the surface's state. The TextObject fixture supplies a
 * device without output, an engine over it, a rendition with a font of height 40 and a surface of
 * the window's size. Two surface subclasses record filled figures and text runs where pixels would
 * tell too little. The state tests fill the surface with distinct_state, let the engine work and
 * compare with expect_same_state. The last two tests need no engine and check the attribute
 * arithmetic alone.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <span>

#include "graphics/core/foundation/plug_in.h"
#include "graphics/engine/gdi_font/cad_text.h"
#include "graphics/engine/gdi_font/engine.h"
#include "graphics/engine/gdi_font/font_rendition.h"
#include "graphics/engine/gdi_font/plain_text.h"
#include "platform/system/fonts.h"

namespace {

constexpr float text_height = 40;

/// A device that keeps no pixels: the text objects draw on a surface of their own.
class Silent_Device : public VL_Device_Data {
public:
    VL_Counted* copy() const override { return nullptr; }
    int establish_renderer() override { return 0; }
    void begin_picture() override {}
    void end_picture() override {}
    void update_rectangle(const VL_Int_Rectangle&) override {}
    void realize_palette() override {}
};

/// An engine over a device that draws nothing, and a surface of its window's size to draw on.
class TextObject : public testing::Test {
protected:
    TextObject() {
        // The extent is inclusive and runs left, right, bottom, top, so 200 by 150 pixels end at
        // 199 and 149.
        device->user_renderer_options.set_window_extent({0, width - 1, 0, height - 1});
        device->establish_all();
        VL_Font_Descriptor wanted;
        wanted.name = "Courier New";
        wanted.set_fields = VL_Font_Descriptor::name_field;
        rendition.modify_text().font = engine.find_font(wanted);
        rendition.modify_text().height = text_height;
    }

    struct Glyph {
        Outline outline;
        VL_Glyph_Metrics metrics;
    };

    // The font is asked for without the rendition's rotation, so the matrix alone moves the glyph.
    // At the default resolution of 0 only control points are kept, which makes the outlines of one
    // character under different matrices comparable point by point.
    Glyph glyph_of(char16_t character, const VL_Matrix& matrix, int resolution = 0) {
        const GDI_Text text(engine, {}, std::u16string(1, character), text_height);
        Glyph glyph;
        const canvas::Font font = GDI_Font_Rendition::font_for(rendition, false);
        glyph.outline = text.current_outline(font, 0, resolution, matrix, &glyph.metrics);
        return glyph;
    }

    // The engine's option outlives the call, so a test that runs through several modes sets it
    // anew on each pass, 0 included.
    void set_mapping_mode(long mode) {
        engine.options.find(GDI_Font_Option::mapping_mode)->set(mode);
    }

public:
    // These are public because the recording surfaces below take the size from outside the
    // fixture, and because a test's lambdas reach the members through a TextObject&, which
    // protected access from a derived test class does not allow.
    static constexpr int width = 200;
    static constexpr int height = 150;
    // Members are initialised in the order of declaration. The device must stay ahead of the
    // engine and the rendition, since both are built from its data.
    VL_Pointer<Silent_Device> device = new Silent_Device;
    GDI_Font_Engine_Data engine{VL_Renderer(device.data)};
    VL_Rendition rendition{device.data};
    canvas::ImageSurface surface{canvas::Image(width, height, canvas::kWhite),
                                 canvas::SurfaceKind::Window};
};

/// A page, which takes a drawing's text character by character, that counts the corners of what
/// it fills.
class Counting_Page : public canvas::ImageSurface {
public:
    Counting_Page()
        : ImageSurface(canvas::Image(TextObject::width, TextObject::height, canvas::kWhite),
                       canvas::SurfaceKind::Printer) {}

    // Adds up over all fills and is not reset, so a count for one text needs a page of its own.
    std::size_t corners = 0;

protected:
    // Each point of a figure counts as one corner, so a finer flattening of a curve shows as a
    // larger sum. The figures then go on to the base class, which still paints them.
    void fillFigures(std::span<const std::span<const canvas::Point>> figures,
                     const canvas::Brush& brush, canvas::Mix mix, canvas::FillRule rule) override {
        for (const std::span<const canvas::Point> figure : figures) corners += figure.size();
        ImageSurface::fillFigures(figures, brush, mix, rule);
    }
};

/// A surface state that nothing in the engine would choose, so that any part it keeps shows.
canvas::DrawState distinct_state() {
    // The text and background colours differ, as do pen and brush, so that a restore which mixes
    // two of them up shows too. A field that is added to the state is watched only once it gets an
    // odd value here and a comparison in expect_same_state.
    canvas::DrawState state;
    state.pen = {canvas::rgb(7, 8, 9)};
    state.brush = {canvas::rgb(10, 11, 12)};
    state.mix = canvas::Mix::Xor;
    state.backgroundColor = canvas::rgb(4, 5, 6);
    state.isBackgroundOpaque = true;
    state.font = canvas::Font(canvas::FontRequest{.height = -13});
    state.textColor = canvas::rgb(1, 2, 3);
    state.horizontalAlign = canvas::HorizontalAlign::Right;
    state.verticalAlign = canvas::VerticalAlign::Bottom;
    state.characterExtra = 3;
    state.transform = {.dx = 1};
    // Lies inside the 200 by 150 surface but touches none of its edges, so it differs from a clip
    // to the whole surface.
    state.clip = canvas::Rect{1, 2, 190, 140};
    return state;
}

// Compares field by field so that a failure names the field, and prints the label to name the
// case. Fonts are compared by their requests: a font made again from the same request passes.
void expect_same_state(const canvas::DrawState& after, const canvas::DrawState& before,
                       const char* label) {
    EXPECT_EQ(after.pen, before.pen) << label;
    EXPECT_EQ(after.brush, before.brush) << label;
    EXPECT_EQ(after.mix, before.mix) << label;
    EXPECT_EQ(after.fillRule, before.fillRule) << label;
    EXPECT_EQ(after.backgroundColor, before.backgroundColor) << label;
    EXPECT_EQ(after.isBackgroundOpaque, before.isBackgroundOpaque) << label;
    EXPECT_EQ(after.font.request(), before.font.request()) << label;
    EXPECT_EQ(after.textColor, before.textColor) << label;
    EXPECT_EQ(after.horizontalAlign, before.horizontalAlign) << label;
    EXPECT_EQ(after.verticalAlign, before.verticalAlign) << label;
    EXPECT_EQ(after.characterExtra, before.characterExtra) << label;
    EXPECT_EQ(after.transform, before.transform) << label;
    EXPECT_EQ(after.clip, before.clip) << label;
}

/// A window that keeps the text runs that it is given, and draws none of them.
class Run_Keeping_Window : public canvas::ImageSurface {
public:
    Run_Keeping_Window()
        : ImageSurface(canvas::Image(TextObject::width, TextObject::height, canvas::kWhite),
                       canvas::SurfaceKind::Window) {}

    // The offsets stay in the units of the run, while the start is already in pixels. A test that
    // compares the two must know the placement's scale.
    struct Run {
        std::u16string text;
        canvas::PointF start;  ///< in pixels
        std::vector<double> offsets;
    };
    std::vector<Run> runs;

protected:
    void putText(const canvas::TextRun& run) override {
        // The first offset goes through the placement with the baseline, so a run that begins part
        // of the way along reports the place of its first character and not that of the text.
        const canvas::PointF start = run.placement.map(canvas::PointF{run.offsets.front(), 0});
        runs.push_back({std::u16string(run.text), start, run.offsets});
    }
};

TEST_F(TextObject, TheBaseTextDrawsAndOutlinesInTheSurfacesFontAsItIs) {
    // The position truncates to column 20 and row 30. The y is taken as a row of the surface,
    // without the flip that GDI_Text::draw makes from the engine's flip_base.
    Generic_Text text(engine, {20.7f, 30.2f, 0}, u"H", text_height);
    // The base text chooses no font and no alignment itself. Both must be on the surface before
    // the draw, and the outline call further down relies on the same font.
    surface.state().font = GDI_Font_Rendition::font_for(rendition, false);
    surface.state().verticalAlign = canvas::VerticalAlign::Baseline;
    text.draw(rendition, surface, engine.memory_context);

    // The baseline lies on the row of the truncated position, and the ink sits on it.
    const canvas::Image& image = surface.image();
    const auto row_has_ink = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) != canvas::kWhite) return true;
        }
        return false;
    };
    // Row 30 is left unasked, as the edge of the ink may fall on either side of it. An "H" has no
    // descender, so row 31 must stay white.
    EXPECT_TRUE(row_has_ink(29));
    EXPECT_FALSE(row_has_ink(31));
    // Starts one past the last column. A picture without ink leaves it at 200, and the comparison
    // with the glyph's origin then fails.
    int left = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) != canvas::kWhite) left = std::min(left, x);
        }
    }
    // The resolution must equal that of the outline call below, because the test compares the two
    // numbers of points.
    const Glyph glyph = glyph_of(u'H', VL_Matrix(), 96);
    EXPECT_NEAR(left, 20 + glyph.metrics.origin_x, 1);

    VL_Glyph_Metrics metrics{};
    const VL_Contour_Set outline = text.outline(rendition, surface, 96, &metrics);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->mode, Contour_Mode_Unwind);
    // The outline stores its points in one array, and counts says how many belong to each contour.
    // The sum is therefore the length of that array.
    EXPECT_EQ(std::accumulate(outline->counts, outline->counts + outline->contour_count, 0),
              int(glyph.outline.points.size()));
    EXPECT_EQ(metrics.advance_x, glyph.metrics.advance_x);
}

TEST_F(TextObject, AnUprightBoxHoldsThePositionWhereverTheTurnedTextLies) {
    const VL_Point position{100, 75, 0};
    GDI_Text text(engine, position, u"Hg", text_height);
    // Past 0, the angles reach all four quadrants: 0.6 lies in the first, 2.0 and 3.1 in the
    // second, 4.0 in the third and 5.5 in the fourth. A wrong choice of corners in one quadrant
    // thus shows.
    for (const float angle : {0.0f, 0.6f, 2.0f, 3.1f, 4.0f, 5.5f}) {
        rendition.modify_text().rotation = angle;
        const Text_Box upright = text.extents(rendition, surface, angle, false, nullptr);
        // Corner 0 is the bottom left and corner 2 the top right, so these two give all four
        // limits of a box that is not turned.
        EXPECT_LE(upright[0].x, position.x) << angle;
        EXPECT_GE(upright[2].x, position.x) << angle;
        EXPECT_LE(upright[0].y, position.y) << angle;
        EXPECT_GE(upright[2].y, position.y) << angle;

        // The exact box is the upright text's box turned about the position.
        const Text_Box unturned = text.extents(rendition, surface, 0, true, nullptr);
        const Text_Box exact = text.extents(rendition, surface, angle, true, nullptr);
        for (std::size_t i = 0; i < exact.size(); ++i) {
            const VL_Vector from_position = unturned[i] - position;
            // Turns the corner counterclockwise about the position, with y upwards. At angle 2.0
            // the cosine is -0.416 and the sine 0.909, so a corner 10 to the right of (100, 75)
            // goes to about (95.84, 84.09).
            const float x = from_position.x * std::cos(angle) - from_position.y * std::sin(angle);
            const float y = from_position.x * std::sin(angle) + from_position.y * std::cos(angle);
            // The narrow tolerance leaves room for float error only: a box asked for as exact must
            // not be cut to whole units.
            EXPECT_NEAR(exact[i].x, position.x + x, 1e-3) << angle << " " << i;
            EXPECT_NEAR(exact[i].y, position.y + y, 1e-3) << angle << " " << i;
        }
    }
}

TEST_F(TextObject, AQuarterTurnMatrixTurnsTheGlyph) {
    VL_Matrix turn;
    turn.rotate_z(std::numbers::pi_v<float> / 2);
    const Glyph upright = glyph_of(u'R', VL_Matrix());
    const Glyph turned = glyph_of(u'R', turn);

    ASSERT_EQ(turned.outline.counts, upright.outline.counts);
    for (std::size_t i = 0; i < upright.outline.points.size(); ++i) {
        const VL_Point& point = upright.outline.points[i];
        // A quarter turn takes (x, y) to (-y, x). The points of both glyphs are in whole units,
        // hence the allowance of one.
        EXPECT_NEAR(turned.outline.points[i].x, -point.y, 1) << i;
        EXPECT_NEAR(turned.outline.points[i].y, point.x, 1) << i;
    }
    // The box turns with the glyph, and so does the advance.
    const VL_Glyph_Metrics& before = upright.metrics;
    const VL_Glyph_Metrics& after = turned.metrics;
    EXPECT_EQ(after.black_box_width, before.black_box_height);
    EXPECT_EQ(after.black_box_height, before.black_box_width);
    // The origin is the top-left corner of the black box. Take a box 20 wide and 26 high with its
    // origin at (2, 26): it spans x from 2 to 22 and y from 0 to 26. Turned, it spans x from -26
    // to 0 and y from 2 to 22, so the new origin is (-26, 22), which is -origin_y and origin_x +
    // width.
    EXPECT_EQ(after.origin_x, -before.origin_y);
    EXPECT_EQ(after.origin_y, before.origin_x + before.black_box_width);
    EXPECT_EQ(after.advance_x, 0);
    EXPECT_EQ(after.advance_y, before.advance_x);
}

TEST_F(TextObject, ACharactersOutlineTurnsWithTheTextAsItsFontDoes) {
    for (const long attributes : {0L, GDI_Font_Option::default_attributes}) {
        // The option is set before both outlines are made, so each pass compares an upright and a
        // turned glyph under the same attributes. The turn must come out alike for either value.
        engine.options.find(GDI_Font_Option::attributes)->set(attributes);
        VL_Glyph_Metrics before;
        const VL_Contour_Set upright = engine.get_char_outline(rendition, u'R', 0, &before);
        VL_Rendition turned_text = rendition;
        // Here the rotation is in the rendition and not in a matrix, so this checks that
        // get_char_outline applies it to the points and to the advance. The rendition is a copy,
        // which keeps the fixture's own one upright for the next pass.
        turned_text.modify_text().rotation = std::numbers::pi_v<float> / 2;
        VL_Glyph_Metrics after;
        const VL_Contour_Set turned = engine.get_char_outline(turned_text, u'R', 0, &after);

        ASSERT_TRUE(upright && turned) << attributes;
        ASSERT_EQ(turned->contour_count, upright->contour_count) << attributes;
        // The contour counts were only compared in number, so the points are summed from the
        // upright outline and then walked in step through both arrays.
        const int count =
            std::accumulate(upright->counts, upright->counts + upright->contour_count, 0);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(turned->points[i].x, -upright->points[i].y, 1) << attributes << " " << i;
            EXPECT_NEAR(turned->points[i].y, upright->points[i].x, 1) << attributes << " " << i;
        }
        EXPECT_EQ(after.advance_x, 0) << attributes;
        EXPECT_EQ(after.advance_y, before.advance_x) << attributes;
    }
}

TEST_F(TextObject, AShearMatrixSlantsTheGlyph) {
    // x grows by half of y.
    VL_Matrix slant;
    // The tangent of atan(0.5) is 0.5, which gives the factor of y: a point at (10, 20) moves to
    // (20, 20).
    slant.shear_y(std::atan(0.5f), 0.0f);
    const Glyph upright = glyph_of(u'R', VL_Matrix());
    const Glyph slanted = glyph_of(u'R', slant);

    ASSERT_EQ(slanted.outline.counts, upright.outline.counts);
    for (std::size_t i = 0; i < upright.outline.points.size(); ++i) {
        const VL_Point& point = upright.outline.points[i];
        EXPECT_NEAR(slanted.outline.points[i].x, point.x + point.y / 2, 1) << i;
        // The slant adds nothing to y, so the heights must match exactly, while x may round by
        // one.
        EXPECT_EQ(slanted.outline.points[i].y, point.y) << i;
    }
    // The advance lies on the baseline, where y is 0, and a slant that adds a share of y leaves it
    // as it is.
    EXPECT_EQ(slanted.metrics.advance_x, upright.metrics.advance_x);
    EXPECT_EQ(slanted.metrics.advance_y, 0);
}

// Turning the box of a round glyph and boxing the result would be too large. A circle 30 wide has
// a square box, which needs about 42 after an eighth turn, while the circle itself still measures
// 30.
TEST_F(TextObject, AGlyphIsMeasuredByItsPointsAsTheMatrixMovesThem) {
    // The box of the moved glyph, not the moved box of the glyph.
    VL_Matrix eighth_turn;
    eighth_turn.rotate_z(std::numbers::pi_v<float> / 4);
    VL_Matrix slant;
    slant.shear_y(std::atan(0.5f), 0.0f);
    VL_Matrix mirror;
    // The mirror has a negative determinant. The right edge becomes the left one, so the origin
    // must be found from the moved points and not by moving the old origin.
    mirror.scale(-1.0f, 1.0f, 1.0f);
    // The control points of a curve can lie outside it, and a coarse flattening can miss its
    // extremes. A high resolution brings the points close enough to the true edges to be measured
    // against the box.
    constexpr int fine = 960;
    // The points and the box are rounded on their own, so an edge may differ by a unit without a
    // fault in either.
    constexpr float tolerance = 1.5f;
    for (const char16_t character : {u'O', u'R'}) {
        for (const VL_Matrix& matrix : {VL_Matrix(), eighth_turn, slant, mirror}) {
            const Glyph glyph = glyph_of(character, matrix, fine);
            float left = INFINITY;
            float right = -INFINITY;
            float bottom = INFINITY;
            float top = -INFINITY;
            for (const VL_Point& point : glyph.outline.points) {
                left = std::min(left, point.x);
                right = std::max(right, point.x);
                bottom = std::min(bottom, point.y);
                top = std::max(top, point.y);
            }
            const VL_Glyph_Metrics& box = glyph.metrics;
            const float at[] = {box.origin_x, box.origin_y, box.black_box_width,
                                box.black_box_height};
            // In the order of the metrics: the origin is left and top, as y runs upwards, and the
            // sizes follow.
            const float from_points[] = {left, top, right - left, top - bottom};
            EXPECT_THAT(at, testing::Pointwise(testing::FloatNear(tolerance), from_points))
                << char(character) << " " << matrix->elements(0, 0) << " "
                << matrix->elements(1, 0);
        }
    }
}

TEST_F(TextObject, AScaleMatrixScalesTheGlyphAndItsMeasures) {
    VL_Matrix twice;
    twice.scale(2.0f, 2.0f, 1.0f);
    const Glyph plain = glyph_of(u'H', VL_Matrix());
    const Glyph doubled = glyph_of(u'H', twice);

    ASSERT_EQ(doubled.outline.counts, plain.outline.counts);
    for (std::size_t i = 0; i < plain.outline.points.size(); ++i) {
        // The doubled glyph is rounded after the scaling and the plain one before it, so the
        // points may part by one.
        EXPECT_NEAR(doubled.outline.points[i].x, 2 * plain.outline.points[i].x, 1) << i;
        EXPECT_NEAR(doubled.outline.points[i].y, 2 * plain.outline.points[i].y, 1) << i;
    }
    const VL_Glyph_Metrics& before = plain.metrics;
    const VL_Glyph_Metrics& after = doubled.metrics;
    // The measures must double exactly, unlike the points. The advance keeps to the x axis, since
    // the scale does not turn it.
    EXPECT_EQ(after.black_box_width, 2 * before.black_box_width);
    EXPECT_EQ(after.black_box_height, 2 * before.black_box_height);
    EXPECT_EQ(after.origin_x, 2 * before.origin_x);
    EXPECT_EQ(after.origin_y, 2 * before.origin_y);
    EXPECT_EQ(after.advance_x, 2 * before.advance_x);
    EXPECT_EQ(after.advance_y, 0);
}

TEST_F(TextObject, TwipsModeIsSetDirectlyAndTakenFromTheMappingModeBeforeEachUse) {
    const VL_Point box[] = {{20, 50, 0}, {180, 50, 0}, {180, 140, 0}, {20, 140, 0}};
    const Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::outlined, .box = box};
    // The block travels as an address in a long. The block and the box that it points to are
    // locals of the test and outlive each text that is made from them.
    const long attributes = reinterpret_cast<long>(&block);
    {
        Ozra_Text text(engine, {20, 60, 0}, u"Hi", text_height, attributes);
        text.set_twips_mode(true);
        EXPECT_TRUE(text.twips_mode());
        text.set_twips_mode(false);
        EXPECT_FALSE(text.twips_mode());
    }

    using Use = void (*)(Ozra_Text&, TextObject&);
    // None of these lambdas captures anything, which lets them convert to plain function pointers.
    // The fixture therefore comes in as an argument.
    const Use uses[] = {
        [](Ozra_Text& text, TextObject& test) {
            text.draw(test.rendition, test.surface, test.engine.memory_context);
        },
        [](Ozra_Text& text, TextObject& test) {
            text.extents(test.rendition, test.surface, 0, false, nullptr);
        },
        [](Ozra_Text& text, TextObject& test) {
            text.outline(test.rendition, test.surface, 0, nullptr);
        },
    };
    for (const Use use : uses) {
        for (const bool is_in_twips : {false, true}) {
            set_mapping_mode(is_in_twips ? GDI_Font_Option::twips : 0);
            Ozra_Text text(engine, {20, 60, 0}, u"Hi", text_height, attributes);
            // The text starts with the opposite of what the mapping mode says. A use that did not
            // ask the mode would leave this value in place and fail the check.
            text.set_twips_mode(!is_in_twips);
            use(text, *this);
            EXPECT_EQ(text.twips_mode(), is_in_twips);
        }
    }
}

TEST_F(TextObject, CadOutlineWarpsThePathIntoTheBoxOnlyWhenAskedTo) {
    constexpr float left = 1000;
    constexpr float box_width = 400;
    constexpr float top = 600;
    constexpr float box_height = 100;
    // The corners run bottom left, bottom right, top right, top left, the order of Text_Box. The
    // box lies far from where the text would stand by itself, so mapped and unmapped points cannot
    // be taken for each other.
    const VL_Point box[] = {{left, top - box_height, 0},
                            {left + box_width, top - box_height, 0},
                            {left + box_width, top, 0},
                            {left, top, 0}};
    const Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::outlined, .box = box};
    Ozra_Text text(engine, {}, u"Hb", text_height, reinterpret_cast<long>(&block));
    const Text_Box own_box = text.extents(rendition, surface, 0, false, nullptr);
    const float text_width = own_box[1].x - own_box[0].x;
    const float text_height_on_surface = own_box[3].y - own_box[0].y;

    // The outline is taken from the font that is selected on the surface, so the text rendition is
    // set first. It is asked for without rotation, to match the own box measured at angle 0.
    GDI_Font_Rendition selection(engine, surface);
    selection.new_text_rendition(rendition, false);
    const VL_Contour_Set mapped = text.cad_outline(rendition, surface, nullptr, true);
    const VL_Contour_Set laid_out = text.cad_outline(rendition, surface, nullptr, false);
    ASSERT_TRUE(mapped);
    ASSERT_TRUE(laid_out);
    // Mapping moves points but adds and drops none. Only with equal counts can the two arrays be
    // compared index by index below.
    ASSERT_EQ(mapped->contour_count, laid_out->contour_count);
    ASSERT_TRUE(
        std::equal(mapped->counts, mapped->counts + mapped->contour_count, laid_out->counts));

    // Unmapped, the points lie from the text's top-left corner, y downwards; mapped, each lies
    // as far into the box.
    const int point_count =
        std::accumulate(mapped->counts, mapped->counts + mapped->contour_count, 0);
    for (int i = 0; i < point_count; ++i) {
        const VL_Point& from = laid_out->points[i];
        EXPECT_GE(from.x, 0) << i;
        EXPECT_LE(from.x, text_width) << i;
        EXPECT_GE(from.y, 0) << i;
        EXPECT_LE(from.y, text_height_on_surface) << i;
        // Both coordinates are taken as shares of the text's own box. If that were 50 wide and 45
        // high, a point at (25, 9) would go to x = 1000 + 400 * 25 / 50 = 1200 and y = 600 - 100 *
        // 9 / 45 = 580.
        EXPECT_NEAR(mapped->points[i].x, left + box_width * from.x / text_width, 1) << i;
        EXPECT_NEAR(mapped->points[i].y, top - box_height * from.y / text_height_on_surface, 1)
            << i;
    }
}

TEST_F(TextObject, APrintedCharacterIsFlattenedAtTheDesignSize) {
    // In twips the pieces of each glyph go straight onto the page. Flattened for the text's own
    // height in place of the design size, the curves of "O" would take forty times the points.
    const VL_Point box[] = {{20, 20, 0}, {180, 20, 0}, {180, 140, 0}, {20, 140, 0}};
    const Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::outlined, .box = box};
    set_mapping_mode(GDI_Font_Option::twips);
    rendition.set_hard_clip({0, width - 1, 0, height - 1});
    Counting_Page page;
    Ozra_Text text(engine, {20, 20, 0}, u"O", text_height, reinterpret_cast<long>(&block));
    text.draw(rendition, page, engine.memory_context);

    VL_Font_Metrics design;
    engine.get_font_design_metrics(rendition, &design);
    VL_Rendition at_design_size = rendition;
    // The design height is the em square, so the reference outline below is flattened for the size
    // that the printed glyph should use.
    at_design_size.modify_text().height = design.em_square;
    constexpr int resolution = 96;
    const GDI_Text glyph(engine, {}, u"O", design.em_square);
    const Outline outline = glyph.current_outline(
        GDI_Font_Rendition::font_for(at_design_size, false), 0, resolution, VL_Matrix(), nullptr);
    // Without this check a page that received no figures would pass the upper limit.
    EXPECT_GT(page.corners, 0u);
    // Twice the reference leaves room for small differences in how the figures are built, yet is
    // far below the forty times that the text's own height would cost.
    EXPECT_LE(page.corners, 2 * outline.points.size());
}

TEST_F(TextObject, CadOutlineOfBlanksIsTheBoxEitherWay) {
    // Blanks have no path, and their first character no glyph: the box stands for them.
    const VL_Point box[] = {{1000, 500, 0}, {1400, 500, 0}, {1400, 600, 0}, {1000, 600, 0}};
    const Ozra_Attribute_Block block{.flags = Ozra_Attribute_Block::outlined, .box = box};
    Ozra_Text text(engine, {}, u"  ", text_height, reinterpret_cast<long>(&block));
    GDI_Font_Rendition selection(engine, surface);
    selection.new_text_rendition(rendition, false);
    // The box already holds its final coordinates, so it must come out unchanged whether or not
    // mapping is asked for.
    for (const bool map : {true, false}) {
        const VL_Contour_Set outline = text.cad_outline(rendition, surface, nullptr, map);
        ASSERT_TRUE(outline) << map;
        ASSERT_EQ(outline->contour_count, 1) << map;
        // The count has to be checked first, because the span below reads four points from a bare
        // pointer.
        ASSERT_EQ(outline->counts[0], 4) << map;
        EXPECT_THAT(std::span(outline->points, 4), testing::ElementsAreArray(box)) << map;
    }
}

TEST_F(TextObject, TheEngineDrawsOnTheSurfaceOfTheFirstRendererThatTellsWhetherItShares) {
    using namespace VL_Surface_Option;
    // The gdi_compatible option is added only further down, so this engine has to fall back on the
    // desktop surface for both its context and its window.
    const VL_Pointer<VL_Font_Engine_Data> on_screen = VD_Font_Engine(VL_Renderer(device.data));
    ASSERT_TRUE(on_screen);
    EXPECT_EQ(static_cast<GDI_Font_Engine_Data&>(*on_screen).context, &desktop_surface());
    EXPECT_EQ(static_cast<GDI_Font_Engine_Data&>(*on_screen).window, &desktop_surface());

    // The value of the option is not asked.
    device->current_options.add({gdi_compatible, VL_Option_Enum::local, false});
    // The surface is handed over as an address in the option's long value. It is the fixture's
    // own, so it outlives the engine made from it.
    device->current_options.find(context_id)->set(reinterpret_cast<long>(&surface));
    const VL_Pointer<VL_Font_Engine_Data> shared = VD_Font_Engine(VL_Renderer(device.data));
    ASSERT_TRUE(shared);
    EXPECT_EQ(static_cast<GDI_Font_Engine_Data&>(*shared).context, &surface);

    // A renderer that tells so but has no surface yet leaves the engine on the screen.
    device->current_options.find(context_id)->set(0L);
    const VL_Pointer<VL_Font_Engine_Data> unbound = VD_Font_Engine(VL_Renderer(device.data));
    ASSERT_TRUE(unbound);
    EXPECT_EQ(static_cast<GDI_Font_Engine_Data&>(*unbound).context, &desktop_surface());
    // Without a renderer the factory returns an empty handle and not an engine on the screen.
    EXPECT_FALSE(VD_Font_Engine(VL_Renderer()));
}

TEST_F(TextObject, EnginesAliveAtOneTimeShareTheListOfInstalledFontsWhicheverAsksFirst) {
    // The fixture's engine already exists at this point, and neither of the two has asked for the
    // list yet.
    const VL_Pointer<VL_Font_Engine_Data> later = VD_Font_Engine(VL_Renderer(device.data));
    ASSERT_TRUE(later);
    // The engine made later asks first; the one made before it takes the same list.
    VL_HandleList<VL_Font>& fonts = later->font_list();
    EXPECT_EQ(&engine.font_list(), &fonts);
    EXPECT_EQ(&engine.dir_list(), &later->dir_list());
    std::size_t listed = 0;
    // The walk ends when the position no longer yields a font handle. The list itself need not
    // tell its length.
    for (void* position = fonts.first(); VL_HandleList<VL_Font>::at(position);
         position = VL_HandleList<VL_Font>::after(position)) {
        ++listed;
    }
    EXPECT_EQ(listed, platform::installedFonts().size());

    // A copy made before its original has asked shares the list as well.
    const GDI_Font_Engine_Data unasked{VL_Renderer(device.data)};
    // The copy is taken while its original has no list, so there is no pointer to inherit. The
    // copy asks first and the original second, and both must arrive at the list that the other
    // engines hold.
    const VL_Pointer<VL_Counted> copy = unasked.copy();
    EXPECT_EQ(&static_cast<GDI_Font_Engine_Data&>(*copy).font_list(), &fonts);
    EXPECT_EQ(&unasked.font_list(), &fonts);
}

TEST_F(TextObject, FontMetricsInTwipsLeaveTheSurfaceAsItWas) {
    using namespace VL_Surface_Option;
    device->current_options.add({gdi_compatible, VL_Option_Enum::local, true});
    // The engine was made before this option was set, so the call below has to pick the surface
    // up; the check of engine.context confirms that it did.
    device->current_options.find(context_id)->set(reinterpret_cast<long>(&surface));
    set_mapping_mode(GDI_Font_Option::twips);
    const canvas::DrawState before = surface.state();
    VL_Font_Metrics metrics;
    engine.get_font_metrics(rendition, &metrics);
    EXPECT_EQ(engine.context, &surface);
    // The twips mapping scales the surface, so a scale left behind would show in m11.
    EXPECT_EQ(surface.state().transform.m11, before.transform.m11);
    EXPECT_EQ(surface.state().font.request(), before.font.request());
    const canvas::FontMetrics font = GDI_Font_Rendition::font_for(rendition, true).metrics();
    // The font to compare with is made from the rendition alone, with no mapping involved. Twips
    // must therefore not scale the reported height.
    EXPECT_EQ(metrics.height, float(font.height));
    EXPECT_EQ(metrics.default_character, font.defaultCharacter);
    EXPECT_EQ(metrics.last_character, font.lastCharacter);
}

TEST_F(TextObject, ARenditionGivesItsFontACharacterHeightWithinRangeItsTurnAndItsSpacing) {
    // The size is rounded and then held between 1 and 32767: 0.4 gives 1, 1.5 gives 2 and 40000
    // gives 32767. Half a radian is 286.48 tenths of a degree, of which 286 remain, and the sign
    // follows the turn.
    const struct {
        float size;
        float rotation;
        bool rotate;
        int height;      // of the character, which the request gives below 0
        int escapement;  // in tenths of a degree
    } cases[] = {
        {0.4f, 0, true, -1, 0},       {0.5f, 0, true, -1, 0},         {1.5f, 0, true, -2, 0},
        {40000, 0, true, -32767, 0},  {32767.4f, 0, true, -32767, 0}, {20, 0.5f, true, -20, 286},
        {20, -0.5f, true, -20, -286}, {20, 0.5f, false, -20, 0},
    };
    for (const auto& [size, rotation, rotate, height, escapement] : cases) {
        rendition.modify_text().height = size;
        rendition.modify_text().rotation = rotation;
        const canvas::FontRequest request =
            GDI_Font_Rendition::font_for(rendition, rotate).request();
        EXPECT_EQ(request.height, height) << size;
        EXPECT_EQ(request.escapement, escapement) << rotation;
    }

    // What the spacing adds to the average width, cut to whole units, goes between characters.
    rendition.modify_text().height = text_height;
    const canvas::Font font = GDI_Font_Rendition::font_for(rendition, false);
    const int average = font.metrics().averageWidth;
    // With an average width of 1, a spacing of 1.5 would add nothing and the check would tell
    // little.
    ASSERT_GT(average, 1);
    for (const auto& [spacing, extra] : {std::pair{1.0f, 0},
                                         {2.0f, average},
                                         {1.5f, int(average * 1.5f) - average},
                                         {0.5f, int(average * 0.5f) - average}}) {
        rendition.modify_text().spacing = spacing;
        EXPECT_EQ(GDI_Font_Rendition::character_extra(rendition, font), extra) << spacing;
    }

    // The surface gets the extra of a spacing other than 1, and keeps its own for a spacing of 1.
    constexpr int own_extra = 3;
    for (const auto& [spacing, extra] : {std::pair{1.0f, own_extra}, {2.0f, average}}) {
        rendition.modify_text().spacing = spacing;
        surface.state().characterExtra = own_extra;
        GDI_Font_Rendition selection(engine, surface);
        selection.new_text_rendition(rendition, true);
        EXPECT_EQ(surface.state().characterExtra, extra) << spacing;
        // Changes the value between set and restore. With a spacing of 1 the set left the extra
        // alone, so the restore must leave this 4 alone too; with 2 it has to bring back the 3
        // that it found.
        surface.state().characterExtra = extra + 1;
        selection.restore_text_rendition();
        EXPECT_EQ(surface.state().characterExtra, spacing == 1 ? extra + 1 : own_extra) << spacing;
    }
}

TEST_F(TextObject, EveryDrawOfADrawingsTextLeavesTheSurfaceStateAsItFoundIt) {
    constexpr int patterned = 3;
    const float width_factor = 2;
    const float oblique_angle = 0.3f;
    const int underlines[] = {1, 3};
    // One advance for each of the four characters, and then the text height in the same units.
    const float advances[] = {1, 1, 1, 1, 1};
    const VL_Point inside[] = {{20, 50, 0}, {180, 50, 0}, {180, 90, 0}, {20, 90, 0}};
    // Reaches to x = 400, past both the clip's edge at 190 and the surface's at 200, so some of
    // the characters are cut away.
    const VL_Point cut[] = {{120, 50, 0}, {400, 50, 0}, {400, 90, 0}, {120, 90, 0}};
    using Block = Ozra_Attribute_Block;
    const struct {
        const char* label;
        Block block;
        int face_pattern;
        bool is_in_twips;
    } cases[] = {
        {"plain", {.box = inside}, VL_Face_Patterns::solid, false},
        {"stretched, slanted and mirrored",
         {.flags = Block::backwards | Block::upside_down,
          .width_factor = &width_factor,
          .oblique_angle = &oblique_angle,
          .box = inside},
         VL_Face_Patterns::solid,
         false},
        {"greeked", {.flags = Block::greeked, .box = inside}, VL_Face_Patterns::solid, false},
        {"outlined", {.flags = Block::outlined, .box = inside}, VL_Face_Patterns::solid, false},
        {"hollow", {.flags = Block::hollow, .box = inside}, VL_Face_Patterns::solid, false},
        {"scored",
         {.flags = Block::scored,
          .underline_count = 2,
          .underlines = underlines,
          .advances = advances,
          .box = inside},
         VL_Face_Patterns::solid,
         false},
        {"patterned", {.box = inside}, patterned, false},
        {"in twips", {.box = inside}, VL_Face_Patterns::solid, true},
        {"cut by the clip", {.advances = advances, .box = cut}, VL_Face_Patterns::solid, false},
    };
    for (const auto& [label, block, face_pattern, is_in_twips] : cases) {
        set_mapping_mode(is_in_twips ? GDI_Font_Option::twips : 0);
        rendition.modify_face().face_pattern = face_pattern;
        // Set anew for each case, so that a value left behind by one cannot make the next one fail
        // or pass.
        surface.state() = distinct_state();
        Ozra_Text text(engine, {20, 60, 0}, u"HHHH", text_height, reinterpret_cast<long>(&block));
        text.draw(rendition, surface, engine.memory_context);
        expect_same_state(surface.state(), distinct_state(), label);
    }
}

TEST_F(TextObject, TwipsScaleTheSurfaceAboutTheOriginThatItHas) {
    constexpr int twips_per_inch = 1440;
    set_mapping_mode(GDI_Font_Option::twips);
    surface.state().transform = {.dx = 5, .dy = 7};
    // The flip below is reckoned from this height of 150.
    engine.window_size = {width, height};
    GDI_Font_Rendition selection(engine, surface);
    selection.set_map_rendition();
    const canvas::Transform& twips = surface.state().transform;
    EXPECT_EQ(twips.map(canvas::Point{0, 0}), (canvas::Point{5, 7}));
    const int inch = surface.resolution();
    // At 96 pixels to the inch, 1440 twips land 96 pixels from the origin, at (101, 103).
    EXPECT_EQ(twips.map(canvas::Point{twips_per_inch, twips_per_inch}),
              (canvas::Point{5 + inch, 7 + inch}));
    // Below the origin at row 7 there are 143 rows. At 96 pixels to the inch they make 143 * 1440
    // / 96 = 2145 twips, so the base is 2144. A y of 0 then maps to 7 + 2144 / 15, about 149.9,
    // which is within the last row, 149.
    EXPECT_EQ(engine.flip_base, (height - 7) * twips_per_inch / inch - 1);
    selection.restore_map_rendition();
    EXPECT_EQ(surface.state().transform, (canvas::Transform{.dx = 5, .dy = 7}));
}

TEST_F(TextObject, EachRestorePutsBackOnlyWhatItsOwnSetFound) {
    set_mapping_mode(GDI_Font_Option::twips);
    rendition.modify_face().face_pattern = 3;
    const canvas::DrawState before = distinct_state();
    surface.state() = before;
    GDI_Font_Rendition selection(engine, surface);
    selection.set_map_rendition();
    selection.new_text_rendition(rendition, true);
    selection.new_color_rendition(rendition);
    selection.set_clip_rendition(rendition);
    // Kept to show that each restore leaves the values of the pairs that are still set. The two
    // checks that follow make sure that there is a change to undo.
    const canvas::DrawState set = surface.state();
    ASSERT_NE(set.transform, before.transform);
    ASSERT_NE(set.clip, before.clip);

    // The pairs are undone from the innermost outwards: clip, colours, text, mapping. After each
    // step the test checks what came back and also one value that must not have moved yet.
    selection.restore_clip_rendition();
    EXPECT_EQ(surface.state().clip, before.clip);
    EXPECT_EQ(surface.state().pen, set.pen);
    selection.restore_color_rendition();
    EXPECT_EQ(surface.state().pen, before.pen);
    EXPECT_EQ(surface.state().brush, before.brush);
    EXPECT_EQ(surface.state().mix, before.mix);
    EXPECT_EQ(surface.state().textColor, before.textColor);
    EXPECT_EQ(surface.state().isBackgroundOpaque, before.isBackgroundOpaque);
    EXPECT_EQ(surface.state().font.request(), set.font.request());
    selection.restore_text_rendition();
    EXPECT_EQ(surface.state().font.request(), before.font.request());
    EXPECT_EQ(surface.state().verticalAlign, before.verticalAlign);
    EXPECT_EQ(surface.state().characterExtra, before.characterExtra);
    // The text pair is gone, but the mapping is still set, so the twips transform must remain
    // until its own restore.
    EXPECT_EQ(surface.state().transform, set.transform);
    selection.restore_map_rendition();
    expect_same_state(surface.state(), before, "after the outer pairs");

    // The pattern box takes no part in the background mode.
    selection.set_pattern_box_rendition(rendition);
    // Written between set and restore. A restore that put the background mode back would overwrite
    // it with the true that was found.
    surface.state().isBackgroundOpaque = false;
    selection.restore_pattern_box_rendition();
    EXPECT_FALSE(surface.state().isBackgroundOpaque);
    // Brings back the value of the saved state, which the full comparison at the end of the inner
    // pairs relies on.
    surface.state().isBackgroundOpaque = true;
    selection.select_checker_brush();
    EXPECT_NE(surface.state().brush, before.brush);
    selection.restore_checker_brush();
    EXPECT_TRUE(selection.set_text_transform(2, 0, true, false, {5, 5, 0}));
    selection.restore_text_transform();
    // A second set keeps what the first found.
    selection.new_text_rendition(rendition, true);
    // This second set runs while the first is still open. If it saved the state again, the single
    // restore would return to the font of the first set and not to the surface's own.
    selection.new_text_rendition(rendition, false);
    selection.restore_text_rendition();
    expect_same_state(surface.state(), before, "after the inner pairs");

    // A set that did nothing leaves its restore nothing to do: what was put there meanwhile stays.
    set_mapping_mode(0);
    // Mode 0 and clipping turned off give the two sets nothing to do. The transform and clip are
    // then changed by hand, and a restore that wrote back saved values would undo that.
    engine.clipping_off = true;
    selection.set_map_rendition();
    selection.set_clip_rendition(rendition);
    surface.state().transform = {.dx = 7};
    surface.state().clip = canvas::Rect{3, 3, 9, 9};
    selection.restore_clip_rendition();
    selection.restore_map_rendition();
    EXPECT_EQ(surface.state().clip, (canvas::Rect{3, 3, 9, 9}));
    EXPECT_EQ(surface.state().transform, (canvas::Transform{.dx = 7}));
}

TEST_F(TextObject, PairsLeftSetArePutBackWhenTheRenditionGoes) {
    set_mapping_mode(GDI_Font_Option::twips);
    surface.state() = distinct_state();
    {
        // The inner scope ends with seven pairs still set, and the destructor has to undo them.
        // The mapping and the text transform both change the surface's transform, so they must be
        // unwound in such a way that the value found first is the one that stays.
        GDI_Font_Rendition selection(engine, surface);
        selection.set_map_rendition();
        selection.new_text_rendition(rendition, true);
        selection.new_color_rendition(rendition);
        selection.set_clip_rendition(rendition);
        selection.set_pattern_box_rendition(rendition);
        selection.select_checker_brush();
        selection.set_text_transform(2, 0.3f, true, true, {5, 5, 0});
    }
    expect_same_state(surface.state(), distinct_state(), "left set");
}

TEST_F(TextObject, ATextThatTheClipCutsIsDrawnWithTheAdvancesOfTheCharactersThatItKeeps) {
    // At height 10 the advances are 10, 20, 30 and 40: the box's bottom edge is 100 long.
    const float advances[] = {1, 2, 3, 4, 1};
    const VL_Point box[] = {{20, 50, 0}, {120, 50, 0}, {120, 90, 0}, {20, 90, 0}};
    const Ozra_Attribute_Block block{.advances = advances, .box = box};
    rendition.modify_text().height = 10;
    // Left, right, bottom and top. The vertical limits lie far outside the surface, so the left
    // edge at 60 does all the cutting.
    rendition.set_hard_clip_unrestricted({60, width - 1, -100000, 100000});
    Run_Keeping_Window window;
    Ozra_Text text(engine, box[0], u"ABCD", 10, reinterpret_cast<long>(&block));
    text.draw(rendition, window, engine.memory_context);

    // The clip's left edge lies in "C", which starts 30 along the text.
    ASSERT_EQ(window.runs.size(), 1u);
    // From x = 20, "A" ends at 30 and "B" at 50, both left of the clip. "C" covers 50 to 80, so it
    // holds the edge and is kept whole.
    EXPECT_EQ(window.runs[0].text, u"CD");
    // There is one offset more than characters: the last is the end of "D", 30 + 40. They begin at
    // 0 again, and the start takes up the 30 of the two dropped characters.
    EXPECT_THAT(window.runs[0].offsets, testing::ElementsAre(0, 30, 70));
    EXPECT_NEAR(window.runs[0].start.x, 50, 1);
}

TEST_F(TextObject, AnEightBitTextLongerThanOneRunIsDrawnInPiecesAlongItsBaseline) {
    constexpr int characters = 4;
    const float advances[characters + 1] = {1, 1, 1, 1, 1};
    // Two characters at 16000 take up 32000 units and stay in one run, while a third would make
    // 48000. Four at 8191 come to 32764 and still fit. Only eight-bit text is split: the wide text
    // is as long as the first case and goes out whole.
    const struct {
        const char* label;
        float height;
        float turn;
        bool is_eight_bit;
        std::vector<std::u16string> runs;
    } cases[] = {
        {"scaled past one run", 16000, 0, true, {u"HH", u"HH"}},
        {"turned past one run", 16000, 0.5f, true, {u"HH", u"HH"}},
        {"just within one run", 8191, 0, true, {u"HHHH"}},
        {"wide text", 16000, 0, false, {u"HHHH"}},
    };
    // The clip holds even the longest text of 64000, so a split can only come from the length of
    // the run.
    rendition.set_hard_clip_unrestricted({-100000, 100000, -100000, 100000});
    for (const auto& [label, height, turn, is_eight_bit, runs] : cases) {
        const float length = characters * height;
        const VL_Vector along{std::cos(turn), std::sin(turn), 0};
        // The direction along the baseline turned by a quarter, which keeps the box a true
        // rectangle at either angle.
        const VL_Vector up{-along.y, along.x, 0};
        const VL_Point start{20, 60, 0};
        const VL_Point box[] = {start, start + along * length, start + along * length + up * height,
                                start + up * height};
        const Ozra_Attribute_Block block{.advances = advances, .box = box};
        rendition.modify_text().height = height;
        rendition.modify_text().rotation = turn;
        Run_Keeping_Window window;
        Ozra_Text text(engine, start, u"HHHH", height, reinterpret_cast<long>(&block));
        text.set_eight_bit(is_eight_bit);
        text.draw(rendition, window, engine.memory_context);

        ASSERT_EQ(window.runs.size(), runs.size()) << label;
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(window.runs[i].text, runs[i]);
        if (runs.size() < 2) continue;
        // The second piece starts where the first ends, on the baseline of the turned font, whose
        // turn is in whole tenths of a degree. y runs downwards.
        const double tenths = GDI_Font_Rendition::font_for(rendition, true).request().escapement;
        // The 0.5 radians become 286 tenths, or 28.6 degrees, in place of 28.65. Over the 32000
        // units of the first piece that moves its end by about 27, far more than the tolerance, so
        // the font's turn has to be used here.
        const double font_turn = tenths * std::numbers::pi / 1800;
        const double reach = 2 * height;
        EXPECT_NEAR(window.runs[1].start.x - window.runs[0].start.x, reach * std::cos(font_turn), 1)
            << label;
        // The sine is negated because the text climbs while pixel rows count downwards.
        EXPECT_NEAR(window.runs[1].start.y - window.runs[0].start.y, -reach * std::sin(font_turn),
                    1)
            << label;
    }
}

}  // namespace

namespace {

TEST(TextAttribute, IntegerAdvancesShareWhatTruncationLosesFromTheFirstCharacterOn) {
    // In the second row 3 * 1.4 = 4.2 allows a total of 4, but cutting each advance gives 3, and
    // the first character gets the missing one. In the third the total is 7 and the cut advances
    // give 5: the two missing units go to the first and third characters. A height of 0 leaves no
    // integer advances, and advances that sum to 0 leave no fractions.
    const struct {
        std::vector<float> advances;  // and then the height in the same units
        float text_height;
        std::vector<int> expected;
        std::vector<float> fractions;
    } cases[] = {
        {{2, 2, 4, 8}, 16, {4, 4, 8}, {0, 0.25f, 0.5f, 1}},
        {{1.4f, 1.4f, 1.4f, 1}, 1, {2, 1, 1}, {0, 1 / 3.0f, 2 / 3.0f, 1}},
        {{1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1}, 1, {2, 1, 2, 1, 1}, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}},
        {{1, 1, 0}, 10, {}, {0, 0.5f, 1}},
        {{0, 0, 1}, 10, {0, 0}, {}},
    };
    for (const auto& [advances, text_height, expected, fractions] : cases) {
        const Ozra_Attribute_Block block{.advances = advances.data()};
        // The last element is the height and not a character, hence the one less.
        const Ozra_Text_Attribute attribute(block, advances.size() - 1);
        EXPECT_EQ(attribute.integer_advances(text_height), expected) << advances[0];
        const std::vector<float> found = attribute.cumulative_fractions();
        // There is one fraction more than characters, from 0 up to 1. The sizes must agree before
        // the loop indexes both.
        ASSERT_EQ(found.size(), fractions.size()) << advances[0];
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i], fractions[i], 1e-6) << advances[0] << " " << i;
        }
    }
}

TEST(TextAttribute, TheBaselineLengthIsTheBottomEdgeCutToWholeUnitsUntilTheBoxChanges) {
    constexpr float turn = std::numbers::pi_v<float> / 6;
    const VL_Vector along{std::cos(turn), std::sin(turn), 0};
    const VL_Point start{10, 20, 0};
    const auto box_of = [&](float length) {
        // The sides go straight up although the bottom edge is turned, so the length can only come
        // from the bottom edge. It is measured along that edge: at 30 degrees its extent in x
        // would be just 87 of the 100.9.
        return Text_Box{start, start + along * length, start + along * length + VL_Vector{0, 5, 0},
                        start + VL_Vector{0, 5, 0}};
    };
    // A named box, since the block holds only a pointer to its corners.
    const Text_Box turned = box_of(100.9f);
    const Ozra_Attribute_Block block{.box = turned.data()};
    Ozra_Text_Attribute attribute(block, 4);
    EXPECT_EQ(attribute.baseline_length(), 100);

    // A text scaled by 2.5: the length is measured anew for the new box.
    attribute.set_bbox(box_of(100.9f * 2.5f));
    // 100.9 * 2.5 is 252.25, which is cut to 252. Scaling the length that had already been cut to
    // 100 would give 250.
    EXPECT_EQ(attribute.baseline_length(), 252);
    attribute.set_bbox(box_of(0.6f));
    // An edge shorter than one unit is cut to 0 and not raised to 1.
    EXPECT_EQ(attribute.baseline_length(), 0);
}

}  // namespace
