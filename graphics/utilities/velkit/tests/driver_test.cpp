/*
 * Draws through a stack's top renderer and compares the pixels that reach a surface. Two setups
 * recur: the buffered stack draws in a frame buffer and shows it on an update, while the driver
 * alone draws on the surface itself but may let lines wait in a batch. Several tests run the same
 * drawing through both and expect one picture. Drawing coordinates have y upwards and images count
 * rows from the top, so in a window of height h the row for y is h - 1 - y. A last test covers the
 * selector, which counts hits in place of drawing.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>

#include "graphics/utilities/velkit/tests/window_stack.h"
#include "platform/canvas/recording.h"

using namespace VL_Action_Index;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// The pixel at `to` stays blank, so a line to x = 6 is what fills columns 0 to 5 of a window 6
// wide.
void draw_line(Window_Stack& stack, VL_DCI_Point from, VL_DCI_Point to) {
    const VL_DCI_Point ends[] = {from, to};
    stack.top->call(draw_2di_polyline, &stack.rendition, 2, ends);
}

TEST(Driver, ShowsTheFrameBufferOnlyOnUpdateWithYUpwards) {
    Window_Stack stack(6, 3);
    draw_line(stack, {0, 0, 0}, {5, 0, 0});
    const VL_DCI_Point dot{4, 2, 0};
    stack.top->call(draw_dci_dot, &stack.rendition, &dot, nullptr);
    // The line already covers this pixel in the frame buffer, so white here means that the window
    // has not been touched yet.
    EXPECT_EQ(stack.window.image().at(0, 2), canvas::kWhite);

    // The rectangle is given as left, right, bottom, top: columns 0 and 1 of y = 0, which is image
    // row 2. Column 2 of the same line stays white until `picture` shows the rest.
    VelithUpdate(stack.top, {0, 1, 0, 0});
    EXPECT_EQ(stack.window.image().at(1, 2), canvas::kBlack);
    EXPECT_EQ(stack.window.image().at(2, 2), canvas::kWhite);
    EXPECT_THAT(stack.picture(), ElementsAre("....#.", "......", "#####."));
}

TEST(Driver, ClipsExactlyAlsoWhatComesFromFarAway) {
    for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
        Window_Stack stack(7, 5, modules);
        stack.rendition.set_hard_clip({1, 5, 0, 3});
        // The line follows y = x - 1, so within columns 1 to 5 and y from 0 to 3 it has to light
        // (1, 0), (2, 1), (3, 2) and (4, 3). Its extents of 2'000'000'000 still fit in 32 bits,
        // but their products do not, and a small error in the cut would shift the pixels.
        draw_line(stack, {-1'000'000'000, -1'000'000'001, 0}, {1'000'000'000, 999'999'999, 0});
        // The strip spans x from 4 to 7 and ends at y = 1. The clip's right edge at 5 leaves
        // columns 4 and 5 of the two lowest rows.
        const VL_DCI_Point strip[] = {{4, -9, 0}, {7, -9, 0}, {4, 1, 0}, {7, 1, 0}};
        stack.top->call(draw_2di_polytriangle, &stack.rendition, 4, strip);
        EXPECT_THAT(stack.picture(),
                    ElementsAre(".......", "....#..", "...#...", "..#.##.", ".#..##."));
    }
}

TEST(Driver, InksAllThatReachesTheHardClipAndNothingBeyond) {
    // As a strip, these points make two triangles that together cover the whole window of 12 by
    // 10, so all four sides of the clip cut them.
    const std::vector<VL_Point> beyond_all_sides{
        {-2, -2, 0}, {-2, 12, 0}, {14, -2, 0}, {14, 12, 0}};
    const VL_RGB32 colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    const struct {
        const char* what;
        bool covers_the_clip;
        std::function<void(Window_Stack&)> draw;
    } cases[] = {
        {"a wide line, whose pen reaches past its points", true,
         [](Window_Stack& stack) {
             // Half of the weight, 3.5, on each side of y = 4 reaches from 0.5 to 7.5, past the
             // clip's edges at 2 and 6.
             stack.rendition.modify_line().weight = 7;
             const VL_Point ends[] = {{-3, 4, 0}, {15, 4, 0}};
             stack.top->call(draw_2d_polyline, &stack.rendition, 2, ends);
         }},
        {"a thin line that comes in past the lower right corner", false,
         [](Window_Stack& stack) {
             // At x = 8 this line is at y = 1.375, still below the clip, and it reaches y = 2 near
             // x = 7.3. It thus enters through the lower edge, and cutting it at the right edge
             // alone would leave ink outside.
             const VL_Point ends[] = {{13, -3, 0}, {5, 4, 0}};
             stack.top->call(draw_2d_polyline, &stack.rendition, 2, ends);
         }},
        {"dots that the fudge lets past the right and lower edges", false,
         [](Window_Stack& stack) {
             // Neither dot lies in the clip: 9.3 is 1.3 past the right edge at 8, and 0.6 is 1.4
             // below the lower edge at 2.
             for (const VL_Point& dot : {VL_Point{9.3f, 4, 0}, VL_Point{5, 0.6f, 0}}) {
                 stack.top->call(draw_2d_dot, &stack.rendition, &dot, nullptr);
             }
         }},
        {"triangles of one colour cut at every side", true,
         [&](Window_Stack& stack) {
             // None of the four colours is white, nor is a blend of them, so a covered pixel reads
             // as '#' here and in the shaded case.
             stack.top->call(draw_2d_colorized_polytriangle, &stack.rendition, 4,
                             beyond_all_sides.data(), colours, true);
         }},
        {"shaded triangles cut at every side", true,
         [&](Window_Stack& stack) {
             stack.top->call(draw_2d_gouraud_polytriangle, &stack.rendition, 4,
                             beyond_all_sides.data(), colours);
         }},
    };
    const VL_Int_Rectangle clip{3, 8, 2, 6};
    for (const auto& [what, covers_the_clip, draw] : cases) {
        for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
            Window_Stack stack(12, 10, modules);
            stack.rendition.set_hard_clip(clip);
            draw(stack);
            const std::vector<std::string> rows = stack.picture();
            for (int y = 0; y < int(rows.size()); ++y) {
                const int up = int(rows.size()) - 1 - y;
                for (int x = 0; x < int(rows[y].size()); ++x) {
                    const bool is_inside =
                        x >= clip.left && x <= clip.right && up >= clip.bottom && up <= clip.top;
                    const char pixel = rows[y][x];
                    // Ink outside the clip fails in each case. The 6 by 5 pixels inside are
                    // checked just for the shapes that must fill them.
                    if (!is_inside) {
                        EXPECT_EQ(pixel, '.') << what << " at " << x << ", " << up;
                    } else if (covers_the_clip) {
                        EXPECT_EQ(pixel, '#') << what << " at " << x << ", " << up;
                    }
                }
            }
        }
    }
}

/// One text for each row, top first: a dot for white, r for red, g for green and # for the rest.
std::vector<std::string> colours(Window_Stack& stack) {
    // `picture` comes first because it brings the window up to date, and the window's image is
    // read after that.
    std::vector<std::string> rows = stack.picture();
    for (int y = 0; y < int(rows.size()); ++y) {
        for (int x = 0; x < int(rows[y].size()); ++x) {
            const canvas::Color pixel = stack.window.image().at(x, y);
            if (pixel == canvas::rgb(255, 0, 0)) rows[y][x] = 'r';
            if (pixel == canvas::rgb(0, 255, 0)) rows[y][x] = 'g';
        }
    }
    return rows;
}

TEST(Driver, DrawsWaitingLinesBeforeWhatComesAfterThem) {
    const VL_RGB32 white{255, 255, 255};
    const VL_DCI_Point corners[] = {{1, 0, 0}, {4, 0, 0}, {1, 3, 0}, {4, 3, 0}};
    // The triangles take the corners in strip order, while a polygon needs them in order around
    // the rectangle, so the last two change places.
    const VL_DCI_Point outline[] = {corners[0], corners[1], corners[3], corners[2]};
    const VL_DCI_Point on_the_line{1, 1, 0};
    const struct {
        const char* what;
        std::function<void(Window_Stack&)> draw;
        const char* middle_row;
    } cases[] = {
        {"a dot",
         [&](Window_Stack& stack) {
             stack.top->call(draw_dci_dot, &stack.rendition, &on_the_line, &white);
         },
         "#.####"},
        {"a polygon",
         [&](Window_Stack& stack) {
             stack.top->call(draw_2di_polygon, &stack.rendition, 4, outline, nullptr);
         },
         "#...##"},
        {"triangles",
         [&](Window_Stack& stack) {
             stack.top->call(draw_2di_polytriangle, &stack.rendition, 4, corners);
         },
         "#...##"},
        {"an image",
         [&](Window_Stack& stack) {
             stack.top->call(draw_dci_rgb32_image, &stack.rendition, &on_the_line, &on_the_line, 0,
                             &white);
         },
         "#.####"},
        {"a clear",
         [&](Window_Stack& stack) { stack.top->call(clear_drawing_buffer, &stack.rendition); },
         "......"},
    };
    for (const auto& [what, draw, middle_row] : cases) {
        for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
            Window_Stack stack(6, 3, modules);
            // This black line fills the middle row, and what follows it is white. Were the waiting
            // line drawn last, the row would read "######" without the expected gap. The rectangle
            // from x = 1 to 4 whitens columns 1 to 3, as its right edge is left out.
            draw_line(stack, {0, 1, 0}, {6, 1, 0});
            stack.rendition.set_color(white);
            draw(stack);
            EXPECT_EQ(stack.picture()[1], middle_row) << what << " on " << modules.size();
        }
    }
}

TEST(Driver, ReadingTheSurfaceSeesTheWaitingLines) {
    Window_Stack stack(4, 3, {"gdidrv5.vpk"});
    draw_line(stack, {0, 1, 0}, {4, 1, 0});
    // The picture is neither ended nor updated before this, so reading the surface must itself
    // bring out the line at y = 1.
    const canvas::Image pixels = stack.window.readPixels(stack.window.bounds());
    EXPECT_EQ(pixels.at(2, 1), canvas::kBlack);
    EXPECT_EQ(pixels.at(2, 0), canvas::kWhite);
}

TEST(Driver, LinesThatWaitForASurfaceOutliveNeitherIt) {
    // The surface goes first.
    {
        auto window = std::make_unique<canvas::ImageSurface>(canvas::Image(4, 3, canvas::kWhite),
                                                             canvas::SurfaceKind::Window);
        VL_Renderer top = VD_Create_Renderer(Window_Stack::module("gdidrv5.vpk").data, {});
        VelithConnect(top, window.get(), window.get());
        VelithEstablish(top);
        const VL_Rendition rendition(top);
        VelithBeginPicture(top);
        const VL_DCI_Point ends[] = {{0, 1, 0}, {4, 1, 0}};
        top->call(draw_2di_polyline, &rendition, 2, ends);
        // The surface goes while the first line may still wait for it. The second line, the end of
        // the picture and the release of the stack must then manage without it. No pixels are left
        // to compare, so the check is that all this runs through.
        window.reset();
        top->call(draw_2di_polyline, &rendition, 2, ends);
        VelithEndPicture(top);
        VelithDestroyStack(top);
    }
    // The stack goes first.
    canvas::ImageSurface window(canvas::Image(4, 3, canvas::kWhite), canvas::SurfaceKind::Window);
    VL_Renderer top = VD_Create_Renderer(Window_Stack::module("gdidrv5.vpk").data, {});
    VelithConnect(top, &window, &window);
    VelithEstablish(top);
    const VL_Rendition rendition(top);
    VelithBeginPicture(top);
    const VL_DCI_Point ends[] = {{0, 1, 0}, {4, 1, 0}};
    top->call(draw_2di_polyline, &rendition, 2, ends);
    // The picture is still open and its line may still wait when the stack goes. The fill that
    // follows shows that the surface can be drawn on without its former driver.
    VelithDestroyStack(top);
    window.fillRect({0, 0, 1, 1}, {canvas::kBlack});
    EXPECT_EQ(window.image().at(0, 0), canvas::kBlack);
}

TEST(Driver, EndsTheBatchOfLinesWhereTheRenditionChanges) {
    const struct {
        const char* what;
        std::function<void(VL_Rendition&)> change;
        int second_row;
        std::vector<std::string> picture;
    } cases[] = {
        {"the colour",
         [](VL_Rendition& rendition) {
             rendition.set_color({0, 255, 0});
         },
         1,
         {"......", "rrrrrr", "......", "gggggg", "......"}},
        {"the hard clip",
         [](VL_Rendition& rendition) {
             rendition.set_hard_clip({0, 2, 0, 4});
         },
         1,
         {"......", "rrrrrr", "......", "rrr...", "......"}},
        {"the drawing mode",
         [](VL_Rendition& rendition) {
             // The second line lies on the first, at y = 3. Exclusive-or with (0, 255, 255) turns
             // white into red and red into white, so the red line vanishes and the picture ends
             // blank.
             rendition.modify_misc().drawing_mode = VL_Drawing_Mode::exclusive_or;
         },
         3,
         {"......", "......", "......", "......", "......"}},
    };
    for (const auto& [what, change, second_row, picture] : cases) {
        for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
            Window_Stack stack(6, 5, modules);
            stack.rendition.set_color({255, 0, 0});
            draw_line(stack, {0, 3, 0}, {6, 3, 0});
            // The first line may still wait when the rendition changes. Drawn with the later
            // state, it would come out green, or cut to three columns.
            change(stack.rendition);
            draw_line(stack, {0, second_row, 0}, {6, second_row, 0});
            EXPECT_EQ(colours(stack), picture) << what << " on " << modules.size();
        }
    }
}

TEST(Driver, DotsAmongTheWaitingLinesLightWhatTheyWouldInTheirTurn) {
    const VL_RGB32 red{255, 0, 0};
    const VL_RGB32 green{0, 255, 0};
    const VL_Point dot{2, 1, 0};
    const auto draw_dot = [&](Window_Stack& stack, const VL_RGB32& colour, const VL_Point& at) {
        stack.rendition.set_color(colour);
        stack.top->call(draw_2d_dot, &stack.rendition, &at, nullptr);
    };
    const struct {
        const char* what;
        std::function<void(Window_Stack&)> after_the_dot;
        std::vector<std::string> picture;
    } cases[] = {
        {"nothing", [](Window_Stack&) {}, {"......", "rrrrrr", "......", "..r...", "......"}},
        {"a line of another colour over it",
         [](Window_Stack& stack) {
             stack.rendition.set_color({0, 255, 0});
             draw_line(stack, {0, 1, 0}, {6, 1, 0});
         },
         {"......", "rrrrrr", "......", "gggggg", "......"}},
        {"a dot of another colour on it",
         [&](Window_Stack& stack) { draw_dot(stack, green, dot); },
         {"......", "rrrrrr", "......", "..g...", "......"}},
        {"a line of its colour, then a dot of another colour on it",
         [&](Window_Stack& stack) {
             // This red line may join the red ones that wait, but the green dot has to come after
             // it: column 2 ends green and the rest of the row red.
             draw_line(stack, {0, 1, 0}, {6, 1, 0});
             draw_dot(stack, green, dot);
         },
         {"......", "rrrrrr", "......", "rrgrrr", "......"}},
    };
    for (const auto& [what, after_the_dot, picture] : cases) {
        for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
            Window_Stack stack(6, 5, modules);
            stack.rendition.set_color(red);
            draw_line(stack, {0, 3, 0}, {6, 3, 0});
            // The dot has the colour of the line before it and falls on column 2 of image row 3.
            // It may wait along with that line, but whatever is drawn later must still cover it.
            draw_dot(stack, red, dot);
            after_the_dot(stack);
            EXPECT_EQ(colours(stack), picture) << what << " on " << modules.size();
        }
    }

    // A dot that waits with the lines is kept within their hard clip.
    Window_Stack stack(6, 5, {"gdidrv5.vpk"});
    stack.rendition.set_color(red);
    stack.rendition.set_hard_clip({0, 2, 0, 4});
    draw_line(stack, {0, 3, 0}, {6, 3, 0});
    // The clip ends at column 2, so the dot at column 1 is lit and the one at column 4 is not.
    for (const VL_DCI_Point at : {VL_DCI_Point{1, 1, 0}, VL_DCI_Point{4, 1, 0}}) {
        stack.top->call(draw_dci_dot, &stack.rendition, &at, nullptr);
    }
    EXPECT_THAT(colours(stack), ElementsAre("......", "rrr...", "......", ".r....", "......"));
}

TEST(Driver, SelectsThePenAgainInEachPicture) {
    for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
        Window_Stack stack(4, 3, modules);
        stack.rendition.set_color({255, 0, 0});
        draw_line(stack, {0, 2, 0}, {4, 2, 0});
        // The rendition stays the same over both pictures, so no change in it prompts the driver
        // to select the red pen again. The start of the new picture has to do so.
        VelithEndPicture(stack.top);
        VelithBeginPicture(stack.top);
        draw_line(stack, {0, 0, 0}, {4, 0, 0});
        EXPECT_THAT(colours(stack), ElementsAre("rrrr", "....", "rrrr")) << modules.size();
    }
}

TEST(Driver, LinesOfTooFewPointsLeaveTheOthersAlone) {
    Window_Stack stack(4, 3, {"gdidrv5.vpk"});
    const VL_Point dc_ends[] = {{0, 2, 0}, {4, 2, 0}};
    const VL_DCI_Point ends[] = {{0, 0, 0}, {4, 0, 0}};
    // The counts that draw nothing come before the good one, so one that spoilt the batch would
    // show in the line of 2 points. In the second loop they also follow the line at y = 2, which
    // may still wait and must survive them.
    for (const int count : {-1, 1, 0, 2}) {
        stack.top->call(draw_dc_polyline, &stack.rendition, count, dc_ends);
    }
    for (const int count : {-1, 1, 0, 2}) {
        stack.top->call(draw_2di_polyline, &stack.rendition, count, ends);
    }
    EXPECT_THAT(stack.picture(), ElementsAre("####", "....", "####"));
}

TEST(Driver, LeavesTheCuttingOfWhatARecordingGetsToTheStandardRoutines) {
    canvas::Recording recording({0, 0, 100, 100});
    VL_Renderer top = VD_Create_Renderer(Window_Stack::module("gdidrv5.vpk").data, {});
    VelithConnect(top, &recording.surface(), &recording.surface());
    VelithEstablish(top);
    VL_Rendition rendition(top);
    rendition.set_hard_clip({10, 20, 10, 20});
    VelithBeginPicture(top);
    const VL_DCI_Point across[] = {{0, 15, 0}, {90, 15, 0}};
    const VL_DCI_Point inside[] = {{12, 12, 0}, {14, 12, 0}};
    top->call(draw_2di_polyline, &rendition, 2, across);
    top->call(draw_2di_polyline, &rendition, 2, inside);
    VelithEndPicture(top);
    VelithDestroyStack(top);

    // The recording's y runs down from its top row, and a pixel's middle is half a unit in.
    const std::string picture = recording.finish();
    // The y is 99 - 15 + 0.5 = 84.5. The clip's last column is 20, yet the cut line runs to 21.5,
    // because a line leaves out its last pixel and column 20 must still be inked. The line inside
    // the clip keeps its ends, at 99 - 12 + 0.5 = 87.5.
    EXPECT_THAT(picture, HasSubstr("points=\"10.5,84.5 21.5,84.5 \""));
    EXPECT_THAT(picture, HasSubstr("points=\"12.5,87.5 14.5,87.5 \""));
    // The lines arrive already cut to the hard clip, so the recording needs no clip of its own.
    EXPECT_THAT(picture, Not(HasSubstr("clip")));
}

/// A window that keeps the pen of every line that it is given.
class Pen_Keeping_Window : public canvas::ImageSurface {
public:
    using ImageSurface::ImageSurface;
    std::vector<canvas::Pen> pens;

protected:
    // The pen is read from the state at the moment of the stroke, so a line that arrives in pieces
    // leaves one pen for each piece.
    void strokeLines(std::span<const canvas::Point> points, bool is_closed) override {
        pens.push_back(state().pen);
        ImageSurface::strokeLines(points, is_closed);
    }
};

TEST(Driver, GivesTheSurfaceOnlyTheLinesThatItsPensDraw) {
    constexpr int dashed = 1;
    constexpr int dotted = 2;
    constexpr int other_pattern = 3;
    const struct {
        int pattern;
        int weight;
        VL_Line_Cap cap;
        VL_Line_Join join;
        // The pen that the surface must get for the whole line. It is empty where the line must
        // reach the surface, if at all, in thin solid strokes.
        std::optional<canvas::Pen> pen;
    } cases[] = {
        {dashed, 1, VL_Line_Cap::butt, VL_Line_Join::miter,
         canvas::Pen{.style = canvas::PenStyle::Dash,
                     .cap = canvas::PenCap::Flat,
                     .join = canvas::PenJoin::Miter}},
        {dotted, 1, VL_Line_Cap::round, VL_Line_Join::bevel,
         canvas::Pen{.style = canvas::PenStyle::Dot, .join = canvas::PenJoin::Bevel}},
        {dashed, 2, VL_Line_Cap::butt, VL_Line_Join::miter, std::nullopt},
        {other_pattern, 1, VL_Line_Cap::butt, VL_Line_Join::miter, std::nullopt},
        {VL_Line_Patterns::solid, 3, VL_Line_Cap::square, VL_Line_Join::miter,
         canvas::Pen{.width = 3, .cap = canvas::PenCap::Square, .join = canvas::PenJoin::Miter}},
    };
    for (const auto& [pattern, weight, cap, join, pen] : cases) {
        Pen_Keeping_Window window(canvas::Image(20, 5, canvas::kWhite),
                                  canvas::SurfaceKind::Window);
        VL_Renderer top = VD_Create_Renderer(Window_Stack::module("gdidrv5.vpk").data, {});
        VelithConnect(top, &window, &window);
        VelithEstablish(top);
        VL_Rendition rendition(top);
        VL_Line_Data& line = rendition.modify_line();
        line.line_pattern = pattern;
        line.weight = weight;
        line.cap = cap;
        line.join = join;
        VelithBeginPicture(top);
        const VL_DCI_Point ends[] = {{0, 2, 0}, {19, 2, 0}};
        top->call(draw_2di_polyline, &rendition, 2, ends);
        VelithEndPicture(top);
        VelithDestroyStack(top);

        const auto patterned = [](const canvas::Pen& kept) {
            return kept.style != canvas::PenStyle::Solid || kept.width > 1;
        };
        // The pens are looked at after the picture has ended, because the line may wait until
        // then. An expected pen must have been used for exactly one stroke. Without one, any
        // number of plain strokes may arrive, but none with a pattern or a width above 1.
        if (pen) {
            EXPECT_THAT(window.pens, ElementsAre(*pen)) << pattern << " " << weight;
        } else {
            EXPECT_EQ(std::ranges::count_if(window.pens, patterned), 0) << pattern << " " << weight;
        }
    }
}

TEST(Driver, RefreshingTheContextDrawsEachPictureOnTheWindow) {
    for (const bool refreshes : {false, true}) {
        canvas::ImageSurface context(canvas::Image(4, 1, canvas::kWhite),
                                     canvas::SurfaceKind::Offscreen);
        canvas::ImageSurface window(canvas::Image(4, 1, canvas::kWhite),
                                    canvas::SurfaceKind::Window);
        VL_Renderer top = VD_Create_Renderer(Window_Stack::module("gdidrv5.vpk").data, {});
        VelithConnect(top, &window, &context);
        // The option is set between connecting and establishing, so that the establish takes it up
        // together with the surfaces. The same line then goes to the context when it is off and to
        // the window when it is on.
        top->user_options.find("Refresh Context")->set(refreshes);
        VelithEstablish(top);
        const VL_Rendition rendition(top);
        VelithBeginPicture(top);
        const VL_DCI_Point ends[] = {{0, 0, 0}, {3, 0, 0}};
        top->call(draw_dci_polyline, &rendition, 2, ends);
        VelithEndPicture(top);
        VelithDestroyStack(top);

        const canvas::Surface& drawn = refreshes ? window : context;
        const canvas::Surface& untouched = refreshes ? context : window;
        EXPECT_EQ(static_cast<const canvas::ImageSurface&>(drawn).image().at(1, 0), canvas::kBlack)
            << refreshes;
        EXPECT_EQ(static_cast<const canvas::ImageSurface&>(untouched).image().at(1, 0),
                  canvas::kWhite)
            << refreshes;
    }
}

TEST(Driver, LeavesAFrameBufferThatAClientTookOverToTheClient) {
    canvas::Image* bitmap = nullptr;
    {
        Window_Stack stack(8, 4);
        VL_Renderer_Data& offscreen = *stack.top->below->below.data;
        // The option carries the address of the frame buffer's image as a long.
        const long handle =
            offscreen.current_options.find("GDI Frame Buffer Handle")->value.as_long();
        ASSERT_NE(handle, 0);
        bitmap = reinterpret_cast<canvas::Image*>(handle);
        VelithEndPicture(stack.top);
        // Setting the handle to 0 gives the bitmap up. The establish that follows must leave it
        // undeleted, and so must the end of the stack, or the `delete` below would be the second
        // one.
        offscreen.user_options.find("GDI Frame Buffer Handle")->set(0L);
        VelithEstablish(stack.top);
        VelithBeginPicture(stack.top);
    }
    // The stack is gone, and the bitmap is the client's to use and delete.
    EXPECT_EQ(bitmap->width(), 8);
    delete bitmap;
}

TEST(Driver, GivesAClientsContextItsOwnPixelsBackWhenTheFrameBufferGoes) {
    canvas::ImageSurface client(canvas::Image(3, 3, canvas::kWhite));
    // The address of the first row is kept rather than its colours, so the last check proves that
    // the same storage is back and not a copy of it.
    const canvas::Color* own_pixels = client.image().row(0);
    {
        Window_Stack stack(8, 4);
        VL_Renderer_Data& offscreen = *stack.top->below->below.data;
        VelithEndPicture(stack.top);
        // While the stack lives, the client's 3 by 3 pixels give way to the frame buffer of 8 by
        // 4. The client stands outside the block because it must outlive the stack, which hands
        // the pixels back as it goes.
        offscreen.user_options.find("Context ID")->set(reinterpret_cast<long>(&client));
        VelithEstablish(stack.top);
        VelithBeginPicture(stack.top);
        // The renderer draws through the client's context into its frame buffer.
        EXPECT_EQ(client.image().width(), 8);
    }
    EXPECT_EQ(client.image().row(0), own_pixels);
}

/// One text for each row of what the window holds now, top first: a dot for white, r for red, #
/// for black and ? for the rest.
std::vector<std::string> window_picture(const canvas::ImageSurface& window) {
    // The window is read as it stands, without the update that `picture` brings, so a step that
    // failed to show something is caught.
    const canvas::Image& image = window.image();
    std::vector<std::string> rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const canvas::Color pixel = image.at(x, y);
            const bool is_red = pixel == canvas::rgb(255, 0, 0);
            rows[y] += pixel == canvas::kWhite   ? '.'
                       : pixel == canvas::kBlack ? '#'
                       : is_red                  ? 'r'
                                                 : '?';
        }
    }
    return rows;
}

/// The off-screen renderer that keeps the frame buffer of the viewer's own stack.
VL_Renderer_Data& offscreen_of(Window_Stack& stack) {
    return *stack.top->below->below.data;
}

/// Clears as a client does who draws and shows the whole picture at once: where `whole` is set,
/// the renderer may draw that picture in the window's pixels.
void clear_whole(Window_Stack& stack, bool whole) {
    VL_Option& next = *offscreen_of(stack).user_options.find("Whole Picture Next");
    // The option is on just for the clear, which is what acts on it. Left on, it would also apply
    // to the next clear.
    next.set(whole);
    stack.top->call(clear_drawing_buffer, &stack.rendition);
    next.set(false);
}

TEST(Driver, APictureDrawnInTheWindowsPixelsShowsAsOneCopiedThereFromTheFrameBuffer) {
    const canvas::Color red = canvas::rgb(255, 0, 0);
    const auto whole_picture = [](VL_DCI_Point from, VL_DCI_Point to) {
        // The points are captured by value, since the function returned here is called after they
        // have gone out of scope.
        return [=](Window_Stack& stack, bool whole) {
            clear_whole(stack, whole);
            draw_line(stack, from, to);
            VelithUpdate(stack.top);
        };
    };
    // Each step ends where the window may be read: a picture is shown whole before that. The
    // lines reach every row and the window's first and last pixels.
    const struct {
        const char* what;
        std::function<void(Window_Stack&, bool)> step;
    } steps[] = {
        {"a whole picture", whole_picture({0, 4, 0}, {8, 4, 0})},
        {"a line drawn after it, shown in part",
         [](Window_Stack& stack, bool) {
             draw_line(stack, {0, 0, 0}, {8, 0, 0});
             // The rectangle takes columns 2 to 4 of y from 0 to 3, so of the line at y = 0 the
             // bottom row shows "..###...". The top row, which holds the picture before, lies
             // outside the rectangle and stays.
             VelithUpdate(stack.top, {2, 4, 0, 3});
         }},
        {"shown whole", [](Window_Stack& stack, bool) { VelithUpdate(stack.top); }},
        {"a picture cleared whole and drawn in the frame buffer",
         [](Window_Stack& stack, bool) {
             clear_whole(stack, false);
             draw_line(stack, {4, 0, 0}, {4, 5, 0});
             VelithUpdate(stack.top);
         }},
        {"a whole picture after a clear of the frame buffer",
         [&](Window_Stack& stack, bool whole) {
             whole_picture({1, 4, 0}, {8, 4, 0})(stack, whole);
             // This clear is meant for the frame buffer and comes between two whole pictures, so
             // drawing has to leave the window's pixels and return to them. The last line follows
             // y = 5 - x and lights (1, 4) to (5, 0), though it starts above the window and ends
             // below it.
             clear_whole(stack, false);
             whole_picture({0, 5, 0}, {8, -3, 0})(stack, whole);
         }},
        {"shown again", [](Window_Stack& stack, bool) { VelithUpdate(stack.top); }},
        {"inverted on the window",
         [](Window_Stack& stack, bool) {
             // Something other than the renderer now changes the window, in columns 1 to 3 of the
             // top three rows. If the picture was drawn in the window's pixels, the frame buffer
             // must get it before that, or the next update could not restore it.
             stack.window.invertRect({1, 0, 4, 3});
         }},
        {"shown over that", [](Window_Stack& stack, bool) { VelithUpdate(stack.top); }},
        {"the next whole picture", whole_picture({0, 0, 0}, {0, 5, 0})},
        {"the one after it", whole_picture({7, 0, 0}, {7, 5, 0})},
        {"a pixel set in the window's image",
         [&](Window_Stack& stack, bool) { stack.window.imageToChange().row(4)[0] = red; }},
        {"shown over it", [](Window_Stack& stack, bool) { VelithUpdate(stack.top); }},
        {"a whole picture down", whole_picture({0, -1, 0}, {8, 7, 0})},
        {"shown while another device's line waits for the window",
         [](Window_Stack& stack, bool) {
             // A second driver draws on the same window, and its line at y = 2 may still wait when
             // this stack updates. How the two end up must not depend on where this stack drew its
             // picture.
             VL_Renderer other = VD_Create_Renderer(Window_Stack::module("gdidrv5.vpk").data, {});
             VelithConnect(other, &stack.window, &stack.window);
             VelithEstablish(other);
             const VL_Rendition rendition(other);
             VelithBeginPicture(other);
             const VL_DCI_Point ends[] = {{0, 2, 0}, {8, 2, 0}};
             other->call(draw_2di_polyline, &rendition, 2, ends);
             VelithUpdate(stack.top);
             VelithEndPicture(other);
             VelithDestroyStack(other);
         }},
        {"the window given other pixels",
         [](Window_Stack& stack, bool) { stack.window.setImage(canvas::Image(8, 5, red)); }},
        {"shown on them", [](Window_Stack& stack, bool) { VelithUpdate(stack.top); }},
        {"a whole picture drawn over a mark on the window",
         [](Window_Stack& stack, bool whole) {
             clear_whole(stack, whole);
             // The mark falls between the clear and the line, when the picture may already be
             // under way in the window's pixels. The result must be the same as when the finished
             // picture comes from the frame buffer.
             stack.window.fillRect({5, 0, 8, 2}, {red});
             draw_line(stack, {0, 4, 0}, {8, 0, 0});
             VelithUpdate(stack.top);
         }},
        {"a picture whose clear leaves the corner",
         [](Window_Stack& stack, bool whole) {
             stack.window.fillRect({0, 4, 1, 5}, {red});
             // With column 0 outside the hard clip, this clear leaves part of the old picture in
             // the frame buffer, such as the pixel at (0, 4) where the line of the step before
             // began. The window cannot stand in for that, as its lower left corner is now red.
             stack.rendition.set_hard_clip({1, 7, 0, 4});
             clear_whole(stack, whole);
             stack.rendition.set_hard_clip({0, 7, 0, 4});
             draw_line(stack, {0, 2, 0}, {8, 2, 0});
             VelithUpdate(stack.top);
         }},
        {"a whole picture after the stack is established again",
         [&](Window_Stack& stack, bool whole) {
             VelithEndPicture(stack.top);
             VelithEstablish(stack.top);
             VelithBeginPicture(stack.top);
             whole_picture({1, 0, 0}, {6, 5, 0})(stack, whole);
         }},
        {"a line drawn after it, shown whole",
         [](Window_Stack& stack, bool) {
             draw_line(stack, {0, 4, 0}, {8, 4, 0});
             VelithUpdate(stack.top);
         }},
    };
    std::vector<std::vector<std::string>> copied;
    // The run without whole pictures comes first and fills `copied` with one picture for each
    // step. The second run is held against it at the same index, so both must take the same steps
    // in the same order.
    for (const bool whole : {false, true}) {
        Window_Stack stack(8, 5);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            steps[i].step(stack, whole);
            const std::vector<std::string> shown = window_picture(stack.window);
            if (!whole) {
                copied.push_back(shown);
            } else {
                EXPECT_EQ(shown, copied[i]) << steps[i].what;
            }
        }
    }
}

TEST(Driver, DrawsAWholePictureInTheWindowsPixelsAndGivesItBackToTheFrameBuffer) {
    Window_Stack stack(8, 5);
    VL_Renderer_Data& offscreen = offscreen_of(stack);
    const auto* bitmap = reinterpret_cast<const canvas::Image*>(
        offscreen.current_options.find("GDI Frame Buffer Handle")->value.as_long());
    ASSERT_NE(bitmap, nullptr);
    clear_whole(stack, true);
    draw_line(stack, {0, 1, 0}, {7, 1, 0});
    VelithUpdate(stack.top);
    // Nothing was drawn in the bitmap, and nothing copied to the window.
    EXPECT_EQ(stack.window.image().at(1, 3), canvas::kBlack);
    EXPECT_EQ(bitmap->at(1, 3), canvas::kWhite);

    // A change to the window from outside makes it give the picture back first. The bitmap then
    // has the black line, and its corner at (0, 0) is white because the copy was made before the
    // inversion.
    stack.window.invertRect({0, 0, 1, 1});
    EXPECT_EQ(bitmap->at(1, 3), canvas::kBlack);
    EXPECT_EQ(bitmap->at(0, 0), canvas::kWhite);

    // A clear of the whole frame buffer for a picture of its own leaves the window as it is.
    clear_whole(stack, true);
    draw_line(stack, {0, 2, 0}, {8, 2, 0});
    VelithUpdate(stack.top);
    clear_whole(stack, false);
    EXPECT_EQ(stack.window.image().at(1, 2), canvas::kBlack);
    EXPECT_EQ(bitmap->at(1, 2), canvas::kWhite);
    VelithUpdate(stack.top);
    EXPECT_EQ(stack.window.image().at(1, 2), canvas::kWhite);

    // A window that goes while it holds the picture gives it back first.
    auto window = std::make_unique<canvas::ImageSurface>(canvas::Image(8, 5, canvas::kWhite),
                                                         canvas::SurfaceKind::Window);
    // Surfaces change between pictures: the open one ends first, and the next begins once the new
    // options are established. The window passed first is also 8 by 5, and `bitmap` is read below
    // as the frame buffer still in use.
    const auto connect = [&](canvas::ImageSurface& to) {
        VelithEndPicture(stack.top);
        VelithConnect(stack.top, &to, &to);
        VelithEstablish(stack.top);
        VelithBeginPicture(stack.top);
    };
    connect(*window);
    clear_whole(stack, true);
    draw_line(stack, {0, 2, 0}, {7, 2, 0});
    VelithUpdate(stack.top);
    EXPECT_EQ(bitmap->at(1, 2), canvas::kWhite);
    VelithEndPicture(stack.top);
    window.reset();
    // The bitmap was white here a moment ago and nothing has been drawn since, so the black comes
    // from the window handing its picture over as it is destroyed.
    EXPECT_EQ(bitmap->at(1, 2), canvas::kBlack);
    VelithConnect(stack.top, &stack.window, &stack.window);
    VelithEstablish(stack.top);
    VelithBeginPicture(stack.top);
    // The picture drawn for the window that is gone now shows on the first one: the line from 0 to
    // 7 lights columns 0 to 6.
    EXPECT_EQ(stack.picture()[2], "#######.");
}

TEST(Driver, ExclusiveOrShowsTheColourAndUndoesItself) {
    Window_Stack stack(8, 2);
    stack.rendition.set_color({255, 0, 0});
    stack.rendition.modify_misc().drawing_mode = VL_Drawing_Mode::exclusive_or;
    draw_line(stack, {0, 0, 0}, {8, 0, 0});
    // Called for its effect: it brings the line from the frame buffer to the window, which is read
    // next.
    stack.picture();
    EXPECT_EQ(stack.window.image().at(3, 1), canvas::rgb(255, 0, 0));
    draw_line(stack, {0, 0, 0}, {8, 0, 0});
    EXPECT_THAT(stack.picture(), Each("........"));
}

TEST(Driver, ReadsBackTheRowsThatItWasGiven) {
    Window_Stack stack(6, 4);
    // A row takes 12 bytes, three pixels of 4 bytes, while the image is 2 wide, so the `{}` that
    // ends each row is skipped. The second row starts at pixels[3], and pixels[4] is its second
    // pixel.
    const VL_RGB32 pixels[] = {{1, 2, 3}, {4, 5, 6}, {}, {7, 8, 9}, {10, 11, 12}, {}};
    const VL_DCI_Point start{2, 3, 0};
    const VL_DCI_Point end{3, 2, 0};
    stack.top->call(draw_dci_rgb32_image, &stack.rendition, &start, &end, 12, pixels);

    VL_Shared_Image image;
    VL_Image_Format format = VL_Image_Format::native;
    stack.top->call(read_dci_color_image, &stack.rendition, &start, &end, &format, &image);
    EXPECT_EQ(image->row<VL_RGB32>(1)[1], pixels[4]);
    EXPECT_THAT(stack.picture(), ElementsAre("..##..", "..##..", "......", "......"));

    // A request for this format must empty the handle, which still holds the image from the call
    // before.
    format = VL_Image_Format::bitonal;
    stack.top->call(read_dci_color_image, &stack.rendition, &start, &end, &format, &image);
    EXPECT_FALSE(image);
}

TEST(Driver, ReadsBackTheLinesThatStillWait) {
    const VL_RGB32 red{255, 0, 0};
    const VL_DCI_Point start{0, 1, 0};
    const VL_DCI_Point end{3, 0, 0};
    for (const auto& modules : {Window_Stack::buffered(), {"gdidrv5.vpk"}}) {
        Window_Stack stack(4, 2, modules);
        stack.rendition.set_color(red);
        draw_line(stack, {0, 1, 0}, {4, 1, 0});

        VL_Shared_Image image;
        VL_Image_Format format = VL_Image_Format::native;
        // The area starts at y = 1 and runs downwards, so row 0 of the image is the line. It is
        // read before an update or the end of the picture could bring it out.
        stack.top->call(read_dci_color_image, &stack.rendition, &start, &end, &format, &image);
        ASSERT_TRUE(image) << modules.size();
        EXPECT_EQ(image->row<VL_RGB32>(0)[2], red) << modules.size();
    }
}

TEST(Driver, FollowsTheWindowsSize) {
    Window_Stack stack(2, 2);
    // The window grows from 2 to 4 columns. The line from 3 to 9 starts beyond the old width and
    // ends beyond the new one, so column 3 alone shows that the new size is in force.
    stack.window.setImage(canvas::Image(4, 1));
    VelithConnect(stack.top, &stack.window, &stack.window);
    VelithEstablish(stack.top);
    stack.rendition = VL_Rendition(stack.top);
    stack.top->call(clear_drawing_buffer, &stack.rendition);
    draw_line(stack, {3, 0, 0}, {9, 0, 0});
    EXPECT_THAT(stack.picture(), ElementsAre("...#"));
}

TEST(Driver, TakesTheDesktopsColoursAgainAtEachEstablish) {
    Window_Stack stack(2, 1, {"gdidrv5.vpk"});
    // Mapped colours are forced on the device, and the next establish must put direct ones back.
    // The native read at the end then yields rgb32 pixels.
    stack.top->bottom->physical_renderer_options.set_color_system(VL_Color_System::mapped);
    VelithEstablish(stack.top);
    EXPECT_EQ(stack.top->current_renderer_options.color_system(), VL_Color_System::direct);

    VL_Shared_Image image;
    const VL_DCI_Point corner{0, 0, 0};
    VL_Image_Format format = VL_Image_Format::native;
    stack.top->call(read_dci_color_image, &stack.rendition, &corner, &corner, &format, &image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, VL_Image_Format::rgb32);
}

TEST(Selector, ReportsWhatTouchesItsArea) {
    const VL_Pointer<VL_Selector_Data> selector =
        VD_Create_Selector(Window_Stack::module("pickmere5.vpk").data);
    selector->user_options.find("Selection Area")->set({10, 20, 30, 40});
    selector->establish();
    const VL_Rendition rendition(selector.data);

    // The area spans x from 10 to 20 and y from 30 to 40. The first line has an extent of
    // 4'000'000'000, too much for 32 signed bits, and crosses the area near y = 35.5. The second
    // follows y = x + 35 and is at y = 40 when x = 5, so it misses although its bounding box
    // overlaps. In the area x + y is at most 60, hence it lies inside the triangle below 99, which
    // hits when filled but not as an outline, and outside the one above 99.
    const struct {
        bool is_filled;
        std::vector<VL_DCI_Point> points;
        bool is_hit;
    } cases[] = {
        {false, {{-2'000'000'000, 35, 0}, {2'000'000'000, 36, 0}}, true},
        {false, {{0, 35, 0}, {15, 50, 0}}, false},
        {false, {{0, 0, 0}, {99, 0, 0}, {0, 99, 0}, {0, 0, 0}}, false},
        {true, {{0, 0, 0}, {99, 0, 0}, {0, 99, 0}}, true},
        {true, {{99, 99, 0}, {99, 0, 0}, {0, 99, 0}}, false},
    };
    for (const auto& [is_filled, points, is_hit] : cases) {
        // The count starts afresh with each picture, so a hit in one case does not carry over to
        // the next.
        selector->begin_picture();
        const int count = int(points.size());
        if (is_filled) {
            selector->call(draw_2di_polygon, &rendition, count, points.data(), nullptr);
        } else {
            selector->call(draw_2di_polyline, &rendition, count, points.data());
        }
        EXPECT_EQ(selector->item_count, is_hit) << points[0].x << " " << count;
    }
}

}  // namespace
