/*
 * Draws figures through the pipeline's actions onto devices that keep their pixels in memory, and
 * compares pictures, write counts or the arguments that reach a replaced action. A test builds a
 * sheet, changes its rendition, draws, and then reads the device, which also counts writes that
 * stray outside the window. The replaced actions are lambdas without captures, so what they record
 * goes into static variables that outlive a test. A changed option or action is usually followed
 * by establish before the next draw, and some tests then take a new rendition from the device as
 * well.
 */
#include <gmock/gmock.h>

#include <functional>
#include <numbers>
#include <random>
#include <set>

#include "graphics/pipeline/clipping/clipped_triangle.h"
#include "graphics/pipeline/raster/span_lines.h"
#include "graphics/pipeline/shapes/marker_glyphs.h"
#include "graphics/pipeline/shapes/markers.h"
#include "graphics/pipeline/standard_routines.h"
#include "graphics/pipeline/tests/heap_count.h"
#include "graphics/pipeline/tests/memory_device.h"

using namespace VL_Action_Index;
using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// Which end goes depends on the direction. From (0, 0) to (10, 2) the last pixel, at column 10, is
// missing, and from (6, 4) to (2, 4) the last again, at column 2. From (11, 6) down to (11, 3) it
// is the first, in the top row. The picture lists its rows from the top, so y 0 is the last
// string.
TEST(Lines, LeaveOutOneEnd) {
    Sheet sheet(12, 7);
    sheet.draw(draw_dci_polyline, Pixels{{0, 0, 0}, {10, 2, 0}});
    sheet.draw(draw_dci_polyline, Pixels{{6, 4, 0}, {2, 4, 0}});
    sheet.draw(draw_dci_polyline, Pixels{{11, 6, 0}, {11, 3, 0}});
    EXPECT_THAT(sheet.device->picture(),
                ElementsAre("............", "...........1", "...1111....1", "...........1",
                            "........11..", "...11111....", "111........."));
}

// Pattern 1 repeats 15 pixels on and 10 off: columns 0 to 14 are drawn, 15 to 24 open, 25 to 39
// drawn. The vertices at 9 and 30 both fall inside a dash and leave no trace. Had the pattern
// begun again at vertex 9, its dash would have run on to column 23.
TEST(Lines, DashesRunOnAcrossVertices) {
    Sheet sheet(50, 1);
    sheet.rendition.modify_line().line_pattern = 1;
    const VL_Serial serial = sheet.rendition.line().serial;
    sheet.draw(draw_dci_polyline, Pixels{{0, 0, 0}, {9, 0, 0}, {30, 0, 0}, {48, 0, 0}});
    EXPECT_EQ(sheet.device->picture()[0], "111111111111111..........111111111111111..........");
    // The place reached in the pattern has to pass from one segment to the next, but not by way of
    // the caller's line data, whose serial is the same after the drawing as before.
    EXPECT_EQ(sheet.rendition.line().serial, serial);

    // A user pattern whose lengths add up to zero has no period to step through, and a user
    // pattern that was not set has no lengths of its own. Both must come out as a solid line over
    // the 50 columns, without a division by zero or an endless search for the next dash.
    const std::int16_t nothing[] = {0, 0};
    sheet.rendition.modify_line().line_pattern = VL_Line_Patterns::user;
    sheet.rendition.modify_line().dash_pattern = VL_Dash_Pattern(2, nothing, 0);
    sheet.draw(draw_dci_polyline, Pixels{{0, 0, 0}, {50, 0, 0}});
    EXPECT_EQ(sheet.device->written(), 50);

    Sheet without_dashes(50, 1);
    without_dashes.rendition.modify_line().line_pattern = VL_Line_Patterns::user;
    without_dashes.draw(draw_dci_polyline, Pixels{{0, 0, 0}, {50, 0, 0}});
    EXPECT_EQ(without_dashes.device->written(), 50);
}

// The fitted line has its dash ends at 7.5, 17.5, 32.5, 42.5, 57.5, 67.5, 82.5 and 92.5. Halves
// rounded to even make them 8, 18, 32, 42, 58, 68, 82 and 92, so the dashes hold 8, 14, 16, 14 and
// 8 pixels while the gaps between them stay at 10.
TEST(Lines, DashesOfNoLengthAreDotsAndFittedOnesHoldWholePeriods) {
    const struct {
        int pattern;
        bool fits;
        int length;
        const char* row;
    } cases[] = {
        {2, false, 48, "1.........1.........1.........1.........1......."},
        // Four periods of 25 pixels, from half a dash to half a dash, ends rounded to even.
        {1, true, 100,
         "11111111..........11111111111111..........1111111111111111.........."
         "11111111111111..........11111111"},
    };
    for (const auto& [pattern, fits, length, row] : cases) {
        Sheet sheet(length, 1);
        sheet.rendition.modify_line().line_pattern = pattern;
        sheet.rendition.modify_line().fit_pattern = fits;
        sheet.draw(draw_dci_polyline, Pixels{{0, 0, 0}, {length, 0, 0}});
        EXPECT_EQ(sheet.device->picture()[0], row) << pattern;
    }
}

// Each leg covers 40 by 10 pixels, and the two overlap in a square of 5 by 5: 800 - 25 = 775
// without a join. A miter adds the outer square of 25, a bevel half of it. Square caps add 2 * 50,
// which with the bevel makes 887.5. Round caps add a circle of radius 5, 78.5, and the round join
// a quarter of one, 19.6, which makes 873.
TEST(Lines, WideOnesHaveCapsAndJoins) {
    const Pixels corner{{10, 50, 0}, {50, 50, 0}, {50, 90, 0}};
    const struct {
        VL_Line_Cap cap;
        VL_Line_Join join;
        int area;
    } cases[] = {
        {VL_Line_Cap::butt, VL_Line_Join::miter, 800},
        {VL_Line_Cap::butt, VL_Line_Join::none, 775},
        {VL_Line_Cap::square, VL_Line_Join::bevel, 888},
        {VL_Line_Cap::round, VL_Line_Join::round, 873},
    };
    for (const auto& [cap, join, area] : cases) {
        Sheet sheet(100, 100);
        VL_Line_Data& line = sheet.rendition.modify_line();
        line.weight = 10;
        line.cap = cap;
        line.join = join;
        sheet.draw(draw_2di_polyline, corner);
        // Round caps and joins are polygons with corners on the arc, and their edges cut across
        // pixels, so their area may stray further from the sum than that of the straight shapes.
        EXPECT_NEAR(sheet.device->written(), area, cap == VL_Line_Cap::round ? 15 : 4);
    }

    // A straight one covers its length times its weight. It is outlined on a copy of the caller's
    // rendition, which is left as it was.
    Sheet sheet(100, 100);
    // The pointer, the serials and the weight are noted before the drawing and compared after it.
    // An equal pointer shows that the caller's rendition still holds the very same line data, and
    // the equal serials that neither the line nor the net was marked as changed.
    sheet.rendition.modify_line().weight = 10;
    const VL_Line_Data* line = &sheet.rendition.line();
    const VL_Serial line_serial = line->serial;
    const VL_Serial net_serial = sheet.rendition.net->serial;
    sheet.draw(draw_2di_polyline, Pixels{{10, 50, 0}, {90, 50, 0}});
    EXPECT_EQ(sheet.device->written(), 800);
    EXPECT_EQ(&sheet.rendition.line(), line);
    EXPECT_EQ(line->serial, line_serial);
    EXPECT_EQ(line->weight, 10);
    EXPECT_EQ(sheet.rendition.net->serial, net_serial);
}

TEST(Lines, RoundCapsAndJoinsTakeFourTimesTheRootOfTheirHalfWidthInSlices) {
    // Each cap or join is one polygon: three corners and the points between the arc's ends for a
    // cap, two and one for a join.
    static std::vector<int> corners;
    const struct {
        int weight;
        int slices;
    } cases[] = {{10, 8}, {2, 4}, {400, 36}};
    // Half of weight 10 is 5, and four times its root is 8.9, cut to 8 slices. Half of weight 2 is
    // 1, which gives 4. Half of weight 400 is 200, which would give 56, but the number of slices
    // stops at 36.
    for (const auto& [weight, slices] : cases) {
        Sheet sheet(10, 10);
        // The replacement notes the number of corners and draws nothing. The two straight segments
        // do not come through this action, or the list would hold more than the two caps and the
        // join between them.
        sheet.device->set_action(draw_2d_polygon, [](auto, auto, int count, auto, auto) -> void {
            corners.push_back(count);
        });
        sheet.device->establish();
        VL_Line_Data& line = sheet.rendition.modify_line();
        line.weight = weight;
        line.cap = VL_Line_Cap::round;
        line.join = VL_Line_Join::round;
        corners.clear();
        sheet.draw(draw_dci_polyline, Pixels{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
        // Both sums come to the slices plus two: 10 corners for weight 10, 6 for weight 2 and 38
        // for weight 400.
        const int cap = 3 + slices - 1;
        const int join = 2 + slices - 1 + 1;
        EXPECT_THAT(corners, ElementsAre(cap, join, cap)) << weight;
    }
}

// The first line follows y = x + 2. The differences of its ends, 2,000,000,000 each, still fit
// into 32 bits, but products of such numbers do not, so the crossing with the window needs wider
// arithmetic. It shows at (0, 2), (1, 3) and (2, 4); the pixel at (3, 5), where it leaves the
// window, is left out as the last one of a line is.
TEST(Lines, ComeFromFarAwayOnTheirTrueCourse) {
    Sheet sheet(4, 6);
    sheet.draw(draw_2di_polyline,
               Pixels{{-1'000'000'000, -999'999'998, 0}, {1'000'000'000, 1'000'000'002, 0}});
    // Both segments of this polyline touch a point without a finite position, so nothing may be
    // added to the picture, not even at the first point, which is finite and inside the window.
    sheet.draw(draw_2d_polyline, std::vector<VL_Point>{{1, 1, 0}, {NAN, 2, 0}, {INFINITY, 1, 0}});
    EXPECT_THAT(sheet.device->picture(),
                ElementsAre("....", "..1.", ".1..", "1...", "....", "...."));
}

// Both lines run along y 2 to x 3 and differ only in how far off they begin. The one from -50 is
// drawn from its outer end and leaves out column 3. The one from -1000 is drawn the other way
// round, from x 3, so column 3 is there and column 0, now the far end, is missing.
TEST(Lines, ThatEnterLateAreDrawnFromTheirInnerEnd) {
    const struct {
        float outer_x;
        const char* row;
    } cases[] = {{-50, "111..."}, {-1000, ".111.."}};
    for (const auto& [outer_x, row] : cases) {
        Sheet sheet(6, 4);
        sheet.draw(draw_2d_polyline, std::vector<VL_Point>{{outer_x, 2, 0}, {3, 2, 0}});
        EXPECT_EQ(sheet.device->picture()[1], row) << outer_x;
    }
}

// Row y of this triangle runs from column 0 up to, but not including, column 4 - y: four pixels in
// row 0, one in row 3 and none in row 4. Because the right edge and the top row are left out,
// triangles that share an edge can meet without writing a pixel twice.
TEST(Triangles, LeaveOutTheirRightEdgeAndTopRowButFillAWindowTheyCover) {
    Sheet sheet(5, 5);
    sheet.draw(draw_dci_polytriangle, Pixels{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    EXPECT_THAT(sheet.device->picture(), ElementsAre(".....", "1....", "11...", "111..", "1111."));

    // At height y the half width of this triangle is (reach - y) / 2, which for a reach of 100 is
    // still 35 at the window's top, so the 30 columns are covered. With the far reach the corners
    // lie 4,000,000,000 apart, more than 32 bits with a sign can hold, and the picture must be the
    // same.
    constexpr int far = 2'000'000'000;
    for (const int reach : {100, far}) {
        Sheet covered(30, 30);
        covered.draw(draw_2di_polytriangle,
                     Pixels{{-reach, -reach, 0}, {reach, -reach, 0}, {0, reach, 0}});
        EXPECT_THAT(covered.device->writes, Each(1)) << reach;
        EXPECT_EQ(covered.device->strays, 0) << reach;
    }
}

// Four triangles fan out from a random hub inside the window to its rim, so their shared edges
// cross the window at many slopes. A gap between two neighbours would leave a pixel at 0, and an
// overlap would make it 2. The fixed seed gives the same hubs on each run.
TEST(Triangles, AClippedMeshWritesEachPixelOnce) {
    std::mt19937 random(1);
    for (int round = 0; round < 50; ++round) {
        Sheet sheet(30, 30);
        const VL_DCI_Point hub{int(random() % 30), int(random() % 30), 0};
        // The first corner stands again at the end, so that the fourth triangle closes the fan.
        // The right and top sides lie at 30, one past the last pixel, because a triangle leaves
        // those edges out.
        const Pixels rim{{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}, {0, 0, 0}};
        for (int i = 0; i < 4; ++i)
            sheet.draw(draw_2di_polytriangle, Pixels{hub, rim[i], rim[i + 1]});
        ASSERT_THAT(sheet.device->writes, Each(1)) << round;
        ASSERT_EQ(sheet.device->strays, 0);
    }
}

// The unclipped picture goes straight to the device action, which is possible because the corners
// lie between 0 and 99, inside its window. The other passes through the clipper, which cuts the
// triangle's edges and rounds the new corners. The two may therefore differ in a few pixels along
// the edges, but in no more than 40 of the clip's 400.
TEST(Triangles, ClippingMovesNoEdgeByMoreThanAPixel) {
    std::mt19937 random(2);
    for (int round = 0; round < 300; ++round) {
        Pixels corners(3);
        for (VL_DCI_Point& corner : corners) corner = {int(random() % 100), int(random() % 100), 0};
        Sheet whole(100, 100);
        Sheet clipped(100, 100);
        // The rectangle is given as left, right, bottom and top, and its edges belong to it:
        // columns 40 to 59 and rows 45 to 64, which the test below repeats with half-open bounds.
        clipped.rendition.set_hard_clip({40, 59, 45, 64});
        whole.draw(draw_dci_polytriangle, corners);
        clipped.draw(draw_2di_polytriangle, corners);

        int differences = 0;
        for (int i = 0; i < 100 * 100; ++i) {
            const bool is_inside = i % 100 >= 40 && i % 100 < 60 && i / 100 >= 45 && i / 100 < 65;
            if (!is_inside) {
                // Outside the clip there is no tolerance: a single write there fails the round.
                ASSERT_EQ(clipped.device->writes[i], 0) << round;
            }
            differences += is_inside && whole.device->writes[i] != clipped.device->writes[i];
        }
        ASSERT_LE(differences, 40) << round;
    }
}

/// The same figure drawn whole and through a hard clip.
class Clipped_Drawing {
public:
    static constexpr int kSize = 100;
    static constexpr VL_Int_Rectangle kClip{40, 59, 45, 64};
    /// The display driver's, which lets a figure reach a pixel further right and down: the driver
    /// clips that away again.
    static constexpr VL_Float_Rectangle kDriverFudge{-0.4999f, 1.4999f, -1.4999f, 0.4999f};

    // The order matters. The fudge is set and established first, then the rendition is made anew
    // from the device, and only then does it get its hard clip, since the assignment replaces the
    // whole rendition and would drop a clip set earlier. The sheet drawn whole keeps the ordinary
    // fudge.
    explicit Clipped_Drawing(bool has_driver_fudge) : m_reach(has_driver_fudge ? 1 : 0) {
        if (has_driver_fudge) {
            clipped.device->physical_renderer_options.set_clipping_fudge(kDriverFudge);
            clipped.device->establish();
            clipped.rendition = VL_Rendition(clipped.device.data);
        }
        clipped.rendition.set_hard_clip(kClip);
    }

    /// Whether the clipped drawing keeps within the clip and takes the colours of the whole one.
    /// With `same_pixels`, also whether each pixel of either lies at or next to one of the other,
    /// also across a corner; the clip's border is left out of that, for a line that leaves there
    /// loses its last pixel.
    testing::AssertionResult is_alike(bool same_pixels) const {
        const Memory_Device& cut = *clipped.device;
        const Memory_Device& full = *whole.device;
        // The outermost rows and columns are skipped, because the search around a pixel looks one
        // further in each direction and would otherwise leave the arrays.
        for (int y = 1; y < kSize - 1; ++y) {
            for (int x = 1; x < kSize - 1; ++x) {
                // With the driver's fudge the figure may also touch column 60 and row 44, one
                // beyond the clip to the right and below. To the left and at the top the clip
                // holds exactly in both cases.
                const bool is_in_reach = x >= kClip.left && x <= kClip.right + m_reach &&
                                         y >= kClip.bottom - m_reach && y <= kClip.top;
                const bool is_within_border =
                    x > kClip.left && x < kClip.right && y > kClip.bottom && y < kClip.top;
                if (is_written(cut, x, y) && !is_in_reach) return failure("outside the clip", x, y);
                // Colours are compared only where both drawings wrote. A pixel that just one of
                // them has is a matter of position, which the tests for nearness below decide.
                if (is_written(cut, x, y) && is_written(full, x, y) &&
                    cut.at(x, y) != full.at(x, y))
                    return failure("in another colour", x, y);
                if (!same_pixels) continue;
                if (is_written(cut, x, y) && !is_near_a_write(full, x, y))
                    return failure("far from the whole drawing", x, y);
                // This looks the other way, for pixels that clipping lost. It stays strictly
                // inside the clip, in columns 41 to 58 and rows 46 to 63.
                if (is_within_border && is_written(full, x, y) && !is_near_a_write(cut, x, y))
                    return failure("missing", x, y);
            }
        }
        return testing::AssertionSuccess();
    }

    Sheet whole{kSize, kSize};
    Sheet clipped{kSize, kSize};

private:
    static bool is_written(const Memory_Device& device, int x, int y) {
        return device.writes[y * device.width + x] != 0;
    }
    // The pixel itself counts too, since both offsets pass through 0: the search covers a square
    // of three by three.
    static bool is_near_a_write(const Memory_Device& device, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (is_written(device, x + dx, y + dy)) return true;
            }
        }
        return false;
    }
    static testing::AssertionResult failure(const char* what, int x, int y) {
        return testing::AssertionFailure() << "a pixel " << what << " at " << x << ", " << y;
    }

    // How many columns to the right of the clip and rows below it the clipped figure may reach: 1
    // under the driver's fudge, otherwise 0.
    int m_reach;
};

// In each round a random line, marker and triangle are drawn twice, straight through the device
// action and through the clipping one, first with the ordinary fudge and then with the driver's. A
// line or marker must keep its pixels to within one of its unclipped place.
TEST(Clipping, LeavesLinesAndMarkersWhereTheyWereAndPatternsInStep) {
    std::mt19937 random(3);
    const auto anywhere = [&] {
        const int x = int(random() % Clipped_Drawing::kSize);
        return VL_DCI_Point{x, int(random() % Clipped_Drawing::kSize), 0};
    };
    for (int round = 0; round < 300; ++round) {
        for (const bool has_driver_fudge : {false, true}) {
            Clipped_Drawing line(has_driver_fudge);
            const Pixels ends{anywhere(), anywhere()};
            line.whole.draw(draw_dci_polyline, ends);
            line.clipped.draw(draw_2di_polyline, ends);
            ASSERT_TRUE(line.is_alike(true)) << round << " " << has_driver_fudge;

            Clipped_Drawing marker(has_driver_fudge);
            const int symbol = int(random() % 38);
            const int size = int(2 + random() % 6);
            // Both sheets need the same symbol and size: they have separate renditions, and the
            // comparison has meaning only for the same figure. The sizes run from 2 to 7.
            for (Sheet* sheet : {&marker.whole, &marker.clipped}) {
                sheet->rendition.modify_marker().symbol = symbol;
                sheet->rendition.modify_marker().size = size;
            }
            const VL_DCI_Point centre = anywhere();
            marker.whole.draw(draw_dci_polymarker, Pixels{centre});
            marker.clipped.draw(draw_2di_polymarker, Pixels{centre});
            ASSERT_TRUE(marker.is_alike(true)) << round << " " << has_driver_fudge;

            // The edges of a cut triangle move within a pixel across, which may take a sliver's
            // few pixels further along: here only the colours are compared.
            Clipped_Drawing triangle(has_driver_fudge);
            // With the opaque flag the gaps of the pattern are written too, in the contrast
            // colour. A pattern that began at the cut edge instead of keeping its place in the
            // window would then show as pixels whose colour differs from the whole drawing.
            constexpr int halftone = 20;
            for (Sheet* sheet : {&triangle.whole, &triangle.clipped}) {
                sheet->rendition.modify_face().face_pattern = halftone;
                sheet->rendition.set_contrast_color({0, 0, 255});
                sheet->rendition.modify_misc().flags = VL_Misc_Data::opaque_pattern;
            }
            const Pixels corners{anywhere(), anywhere(), anywhere()};
            triangle.whole.draw(draw_dci_polytriangle, corners);
            triangle.clipped.draw(draw_2di_polytriangle, corners);
            ASSERT_TRUE(triangle.is_alike(false)) << round << " " << has_driver_fudge;
        }
    }
}

// The triangle covers the window: at y 7 it still reaches 46 to either side. The wider fudge lets
// the cut figure pass the right and lower sides by a pixel, so two things could go wrong: writes
// outside the window, or a pattern moved along by that pixel. The set bit of the pattern is a gap,
// here at columns 1, 4 and 7 in each row.
TEST(Triangles, UnderTheDriversFudgeKeepToTheWindowAndTheirPattern) {
    Sheet sheet(8, 8);
    sheet.device->physical_renderer_options.set_clipping_fudge(Clipped_Drawing::kDriverFudge);
    sheet.device->establish();
    sheet.rendition = VL_Rendition(sheet.device.data);
    const unsigned char bits[] = {0b010};
    sheet.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
    sheet.rendition.modify_face().fill_pattern = VL_Fill_Pattern(3, 1, bits, true);
    sheet.draw(draw_2di_polytriangle, Pixels{{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}});
    EXPECT_THAT(sheet.device->picture(), Each("1.11.11."));
    EXPECT_EQ(sheet.device->strays, 0);
}

// A null colour array stands for the rendition's own colour. The strip reaches past the window on
// both sides, so the clipper makes new corners and must not try to interpolate colours for them.
// The picture has to equal that of the plain action, with the 36 pixels written.
TEST(Triangles, WithoutColoursTakeTheRenditionsOwnAlsoWhenClipped) {
    const Pixels reaching_out{{-5, 0, 0}, {8, 0, 0}, {-5, 8, 0}, {8, 8, 0}};
    Sheet plain(6, 6);
    plain.draw(draw_2di_polytriangle, reaching_out);
    Sheet colorized(6, 6);
    colorized.draw(draw_2di_colorized_polytriangle, reaching_out, nullptr, false);
    EXPECT_EQ(colorized.device->pixels, plain.device->pixels);
    EXPECT_EQ(colorized.device->written(), 36);
}

// Red grows from 0 to 255 across four columns, so column x has 255 * x / 4: 0, 63.75, 127.5 and
// 191.25, rounded to 0, 64, 128 and 191. The upper corner at y 9 lies outside the one row shown
// and only shapes the triangle.
TEST(Triangles, InterpolateColoursAndTakePatterns) {
    Sheet sheet(4, 1);
    const VL_RGB32 colors[] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 0}};
    sheet.draw(draw_dci_gouraud_polytriangle, Pixels{{0, 0, 0}, {4, 0, 0}, {0, 9, 0}}, colors);
    EXPECT_THAT(sheet.device->pixels, ElementsAre(VL_RGB32(0, 0, 0), VL_RGB32(64, 0, 0),
                                                  VL_RGB32(128, 0, 0), VL_RGB32(191, 0, 0)));

    const unsigned char bits[] = {0b010};
    sheet.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
    sheet.rendition.modify_face().fill_pattern = VL_Fill_Pattern(3, 1, bits, true);
    // The clear passes through the face pattern like a fill. The triangle wrote each pixel once;
    // the clear writes columns 0, 2 and 3 again and leaves the gap at column 1, which the digits
    // of the picture show as 2122.
    sheet.device->call(clear_drawing_buffer, &sheet.rendition);
    EXPECT_EQ(sheet.device->picture()[0], "2122");

    // Through a pattern that lets the shading show in places, those places take the front colour.
    Sheet patterned(4, 1);
    const VL_RGB32 blue{0, 0, 255};
    patterned.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
    patterned.rendition.modify_face().fill_pattern = sheet.rendition.face().fill_pattern;
    patterned.rendition.set_front_color(blue);
    patterned.draw(draw_dci_gouraud_polytriangle, Pixels{{0, 0, 0}, {4, 0, 0}, {0, 9, 0}}, colors);
    EXPECT_THAT(patterned.device->pixels, ElementsAre(blue, Memory_Device::blank, blue, blue));
}

TEST(Triangles, OfNoAreaDrawNothingAlsoWhereTheirWaysThereAndBackLeaveByDifferentSides) {
    // Each lies on the line y = x through two corners of the fudged window. Rounding lets an edge
    // and the one that comes back along it meet a corner by different sides, and the window's
    // corners between those sides once made them fill the window.
    const VL_Point_D lines[][3] = {
        {{56.500100000000053, 56.500100000000053, 0},
         {-42.499899999999947, -42.499899999999947, 0},
         {5.5001000000000548, 5.5001000000000531, 0}},
        {{-22.5001, -22.500099999999996, 0},
         {13.4999, 13.499900000000006, 0},
         {-4.5000999999999998, -4.5000999999999944, 0}},
    };
    for (const auto& [a, b, c] : lines) {
        Sheet sheet(10, 10);
        // Some of these coordinates differ only in their last digits, which would be lost in
        // single precision. The triangle is therefore filled in by hand and given to the clipper
        // directly, not through an action that takes float points.
        VL_Clip_Triangle triangle;
        triangle.corners = {{{.point = a}, {.point = b}, {.point = c}}};
        VD_Draw_Clipped_2D_Triangle(sheet.device.data, &sheet.rendition, triangle);
        EXPECT_EQ(sheet.device->written(), 0) << a.x;
    }
}

// The inverted pattern turns the meaning of its bits round: bits 0 and 2 are set, so columns 0 and
// 2 are drawn and 1 and 3 become the gaps. A flat fill leaves the gaps blank. A shaded one writes
// the contrast colour there and the shading elsewhere, which at column 2 is 255 * 2 / 4, rounded
// to 128.
TEST(Triangles, AnInvertedPatternAloneLeavesFlatFillsOpenAndShadedOnesOpaque) {
    const VL_RGB32 front{0, 0, 255};
    const VL_RGB32 contrast{0, 255, 0};
    const auto patterned_sheet = [&] {
        Sheet sheet(4, 1);
        // Static, so that the bits last beyond this call, which returns a sheet whose pattern was
        // made from them.
        static const unsigned char bits[] = {0b0101};
        sheet.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
        sheet.rendition.modify_face().fill_pattern = VL_Fill_Pattern(4, 1, bits, true);
        sheet.rendition.modify_misc().flags = VL_Misc_Data::invert_pattern;
        sheet.rendition.set_front_color(front);
        sheet.rendition.set_contrast_color(contrast);
        return sheet;
    };
    const Pixels triangle{{0, 0, 0}, {4, 0, 0}, {0, 9, 0}};

    Sheet flat = patterned_sheet();
    flat.draw(draw_dci_polytriangle, triangle);
    EXPECT_THAT(flat.device->pixels,
                ElementsAre(front, Memory_Device::blank, front, Memory_Device::blank));

    Sheet shaded = patterned_sheet();
    const VL_RGB32 colors[] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 0}};
    shaded.draw(draw_dci_gouraud_polytriangle, triangle, colors);
    EXPECT_THAT(shaded.device->pixels,
                ElementsAre(VL_RGB32(0, 0, 0), contrast, VL_RGB32(128, 0, 0), contrast));
}

// The rectangle takes its left, right, bottom and top in turn; the right one is left out and the
// top one belongs to it. So (2, 3, 0, 0) is the single pixel (2, 0), written a second time here.
// The clip's right edge belongs to the clip, and cutting 10 down to 3 instead of 4 would lose
// column 3.
TEST(Spans, ARectangleKeepsTheLastColumnOfTheClip) {
    Sheet sheet(6, 3);
    sheet.rendition.set_hard_clip({1, 3, 0, 1});
    VD_Span_DC_Rectangle(sheet.device.data, &sheet.rendition, -5, 10, -5, 10);
    VD_Span_DC_Rectangle(sheet.device.data, &sheet.rendition, 2, 3, 0, 0);
    EXPECT_THAT(sheet.device->picture(), ElementsAre("......", ".111..", ".121.."));
}

// Sixty-four rows of 64 pixels fill one block exactly. Sixty-four rows of 100 are split into 40
// and 24. A row of 4097 pixels is longer than a block and still goes out whole, in a call of its
// own, so two rows make two calls.
TEST(Spans, GoInBlocksThatFitTheirRowBuffer) {
    // A block holds 4096 pixels: 40 rows of 100, so a batch of 64 such rows takes two calls.
    const struct {
        int width;
        int height;
        int calls;
    } cases[] = {{64, 64, 1}, {100, 64, 2}, {4097, 2, 2}};
    for (const auto& [width, height, calls] : cases) {
        Sheet sheet(width, height);
        VD_Span_DC_Rectangle(sheet.device.data, &sheet.rendition, 0, width, 0, height - 1);
        EXPECT_THAT(sheet.device->writes, Each(1)) << width;
        EXPECT_EQ(sheet.device->row_calls, calls) << width;
    }
}

// Two points form no triangle, and a corner that is not finite has no edges that could be
// followed. Neither may reach the device, be it as a write or as a stray. In the last case the
// finite triangle comes first and keeps its 6 + 5 + 4 + 3 + 2 + 1 = 21 pixels.
TEST(Triangles, NeedThreeFinitePoints) {
    Sheet sheet(6, 6);
    sheet.draw(draw_2di_polytriangle, Pixels{{-5, 0, 0}, {8, 3, 0}});
    sheet.draw(draw_2d_polytriangle, std::vector<VL_Point>{{-5, 0, 0}, {8, 3, 0}});
    sheet.draw(draw_2d_polytriangle, std::vector<VL_Point>{{0, 0, 0}, {NAN, 5, 0}, {5, 0, 0}});
    sheet.draw(draw_2d_polytriangle,
               std::vector<VL_Point>{{-2, 0, 0}, {3, INFINITY, 0}, {8, 0, 0}});
    EXPECT_EQ(sheet.device->written(), 0);
    EXPECT_EQ(sheet.device->strays, 0);

    // A point that is no number takes out only the triangles that it belongs to.
    sheet.draw(draw_2d_polytriangle,
               std::vector<VL_Point>{{0, 0, 0}, {0, 6, 0}, {6, 0, 0}, {NAN, 6, 0}});
    EXPECT_EQ(sheet.device->written(), 21);
}

// The replaced image action notes the covered positions in a set, so the figure may lie outside
// the one-pixel window. The unrestricted clip is what lets it do that, from -9 to 8 in both
// directions. Two thirds of the 18 * 18 pixels remain, 216.
TEST(Triangles, PatternsRepeatLeftOfAndBelowZero) {
    static std::set<std::pair<int, int>> drawn;
    drawn.clear();
    Sheet sheet(1, 1);
    sheet.device->set_action(
        draw_dci_rgb32_image,
        [](auto, auto, const VL_DCI_Point* start, const VL_DCI_Point* end, int, auto) -> void {
            // The start is the upper left pixel and the end the lower right one, both included, so
            // y runs from the end up to the start.
            for (int y = end->y; y <= start->y; ++y) {
                for (int x = start->x; x <= end->x; ++x) drawn.insert({x, y});
            }
        });
    sheet.device->establish();
    const unsigned char bits[] = {0b001, 0b100};
    sheet.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
    sheet.rendition.modify_face().fill_pattern = VL_Fill_Pattern(3, 2, bits, true);
    sheet.rendition.set_hard_clip_unrestricted({-9, 8, -9, 8});
    sheet.draw(draw_2di_polytriangle, Pixels{{-9, -9, 0}, {9, -9, 0}, {-9, 9, 0}, {9, 9, 0}});

    // Rows of even y leave out the columns of x = 0 (mod 3), the others those of x = 2 (mod 3).
    ASSERT_EQ(drawn.size(), 18u * 18 * 2 / 3);
    for (int y = -9; y < 9; ++y) {
        for (int x = -9; x < 9; ++x) {
            // The remainder in C++ takes the sign of the dividend, so 9 is added first to keep it
            // from being negative. Since 9 is a multiple of 3 the columns keep their number: x =
            // -1 gives 8 % 3 = 2. But 9 is odd, so a remainder of 1 in the next line stands for an
            // even y.
            const int column = (x + 9) % 3;
            const bool is_gap = (y + 9) % 2 == 1 ? column == 0 : column == 2;
            EXPECT_EQ(drawn.contains({x, y}), !is_gap) << x << ", " << y;
        }
    }
}

// A vertical line shaded from black to red covers four rows of one pixel each. The rows differ in
// colour but share their columns, so they fit into a single call. Here row y has red 255 * y / 4.
TEST(Triangles, RowsAlikeGoAsOneBlockAndATransparentPatternByRuns) {
    Sheet column(1, 4);
    const VL_RGB32 ends[] = {{0, 0, 0}, {255, 0, 0}};
    column.draw(draw_dci_gouraud_polyline, Pixels{{0, 0, 0}, {0, 4, 0}}, ends);
    EXPECT_THAT(column.device->pixels, ElementsAre(VL_RGB32(0, 0, 0), VL_RGB32(64, 0, 0),
                                                   VL_RGB32(128, 0, 0), VL_RGB32(191, 0, 0)));
    EXPECT_EQ(column.device->row_calls, 1);

    Sheet sheet(8, 2);
    const unsigned char bits[] = {0b1000'0001, 0b0001'1000};
    sheet.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
    sheet.rendition.modify_face().fill_pattern = VL_Fill_Pattern(8, 2, bits, true);
    // The edge from (16, 0) to (0, 4) stands at x 12 in row 1, so both rows of the window are
    // covered in full. Row 0 has its gaps at columns 0 and 7 and is one run, columns 1 to 6. Row 1
    // has them at 3 and 4 and splits into two, which makes three calls.
    sheet.draw(draw_2di_polytriangle, Pixels{{0, 0, 0}, {16, 0, 0}, {0, 4, 0}});
    EXPECT_THAT(sheet.device->picture(), ElementsAre("111..111", ".111111."));
    EXPECT_EQ(sheet.device->row_calls, 3);

    // A device that draws dots of its own gets each one.
    static int dots;
    dots = 0;
    sheet.device->set_action(draw_dci_dot, [](auto...) -> void { ++dots; });
    sheet.device->establish();
    sheet.draw(draw_2di_polytriangle, Pixels{{0, 0, 0}, {16, 0, 0}, {0, 4, 0}});
    // Six pixels remain in each row, so twelve dots are asked for. The number of row calls stays
    // at the three from the earlier drawing, which shows that the dots take the place of the rows.
    EXPECT_EQ(dots, 12);
    EXPECT_EQ(sheet.device->row_calls, 3);
}

// The same pattern as in the test above, on a device that takes palette indices. The runs must be
// the same three: columns 1 to 6 in row 0, and 0 to 2 and 5 to 7 in row 1. The order in which they
// come is left open.
TEST(Triangles, TakeATransparentPatternByRunsOnAMappedDevice) {
    // Each run as "left-right y depth", and the indices that it was given.
    static std::vector<std::string> runs;
    static std::set<int> indices;
    runs.clear();
    indices.clear();
    Sheet sheet(8, 2);
    constexpr int red_index = 7;
    VL_Palette palette;
    palette.set_entry(red_index, {255, 0, 0});
    sheet.device->physical_renderer_options.set_color_system(VL_Color_System::mapped);
    sheet.device->physical_renderer_options.set_palette(palette);
    sheet.device->set_action(
        draw_dci_index8_image,
        [](auto, auto, const VL_DCI_Point* start, const VL_DCI_Point* end, int,
           const unsigned char* row) -> void {
            // The two depths are added, so that a single number shows whether either of them is
            // other than 0. The corners lie at depth 5, yet the runs of this flat fill are
            // expected with depths of 0.
            runs.push_back(std::to_string(start->x) + "-" + std::to_string(end->x) + " " +
                           std::to_string(start->y) + " " + std::to_string(start->z + end->z));
            // The end column belongs to the run, hence the added 1. A set is enough here, since
            // the colour is flat and one index should serve the whole figure.
            indices.insert(row, row + end->x - start->x + 1);
        });
    sheet.device->establish();
    sheet.rendition = VL_Rendition(sheet.device.data);
    const unsigned char bits[] = {0b1000'0001, 0b0001'1000};
    sheet.rendition.modify_face().face_pattern = VL_Face_Patterns::user;
    sheet.rendition.modify_face().fill_pattern = VL_Fill_Pattern(8, 2, bits, true);
    sheet.rendition.set_front_color({255, 0, 0});
    sheet.draw(draw_2di_polytriangle, Pixels{{0, 0, 5}, {16, 0, 5}, {0, 4, 5}});
    EXPECT_THAT(runs, UnorderedElementsAre("1-6 0 0", "0-2 1 0", "5-7 1 0"));
    EXPECT_THAT(indices, ElementsAre(red_index));
}

// Only the part of the L from column 0 on is visible: 20 * 10 + 10 * 10 = 300 pixels. Filling it
// as if it were convex would add the notch at its upper right. The ellipse's angles run from 0 to
// 7, more than a full turn, so it is drawn whole.
TEST(Shapes, ConcavePolygonsAndEllipsesGetTheirArea) {
    Sheet sheet(100, 100);
    const Pixels l_shape{{-20, 0, 0}, {20, 0, 0},  {20, 10, 0},
                         {10, 10, 0}, {10, 20, 0}, {-20, 20, 0}};
    sheet.draw(draw_2di_polygon, l_shape, nullptr);
    EXPECT_NEAR(sheet.device->written(), 300, 4);

    const VL_Point centre{60, 60, 0};
    const VL_Point radii{30, 20, 0};
    sheet.device->call(draw_2d_ellipse, &sheet.rendition, &centre, &radii, 0, 7, nullptr);
    // The count includes the L, which is taken off again; the two figures do not touch. The exact
    // ellipse has an area of pi * 30 * 20 = 1885, and the polygon that stands for it falls a
    // little short, so 1850 is expected.
    EXPECT_NEAR(sheet.device->written() - 300, 1850, 40);
}

// Both polygons have the edge y = x + 3 across the window and their other sides outside it, so the
// pictures must be equal. In the far one the heights span 2,999,999,997, too much for 32 bits with
// a sign. The last check keeps two blank pictures from passing as equal.
TEST(Shapes, PolygonsFromFarAwayKeepTheirTrueEdges) {
    const Pixels near{{-10, -7, 0}, {10, 13, 0}, {10, 20, 0}, {-10, 20, 0}};
    const Pixels far{{-1'000'000'000, -999'999'997, 0},
                     {1'000'000'000, 1'000'000'003, 0},
                     {1'000'000'000, 2'000'000'000, 0},
                     {-1'000'000'000, 2'000'000'000, 0}};
    Sheet expected(6, 6);
    expected.draw(draw_2di_polygon, near, nullptr);
    Sheet sheet(6, 6);
    sheet.draw(draw_2di_polygon, far, nullptr);
    EXPECT_EQ(sheet.device->picture(), expected.device->picture());
    EXPECT_GT(sheet.device->written(), 0);
}

// A polygon of n corners makes n - 2 triangles. Given float corners, the triangle and the square
// go out in one call with a single colour for the whole strip. The concave L of six corners comes
// as four separate triangles, and the square given in integers as two, each with a colour of its
// own.
TEST(Shapes, AColouredPolygonGivesItsColourToAWholeStripButToEachTriangleAlone) {
    // Each call of a colorized triangle action as "action count single_color".
    static std::vector<std::string> calls;
    // Static, so that the two replacement routines can call it without a capture.
    static const auto note = [](int action, int count, bool single_color) {
        calls.push_back(std::to_string(action) + " " + std::to_string(count) + " " +
                        std::to_string(int(single_color)));
    };
    const Pixels square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const Pixels l_shape{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}};
    const auto floats = [](const Pixels& points) {
        std::vector<VL_Point> result;
        for (const VL_DCI_Point& point : points) result.push_back(point.as<float>());
        return result;
    };
    const Pixels triangle(square.begin(), square.begin() + 3);
    const VL_RGB32 red{255, 0, 0};

    Sheet sheet(8, 8);
    sheet.device->set_action(draw_dc_colorized_polytriangle,
                             [](auto, auto, int count, auto, auto, bool single_color) -> void {
                                 note(draw_dc_colorized_polytriangle, count, single_color);
                             });
    sheet.device->set_action(draw_dci_colorized_polytriangle,
                             [](auto, auto, int count, auto, auto, bool single_color) -> void {
                                 note(draw_dci_colorized_polytriangle, count, single_color);
                             });
    sheet.device->establish();
    const struct {
        std::function<void()> draw;
        std::vector<std::string> calls;
    } cases[] = {
        {[&] { sheet.draw(draw_dc_polygon, floats(triangle), &red); }, {"12 3 1"}},
        {[&] { sheet.draw(draw_dc_polygon, floats(square), &red); }, {"12 4 1"}},
        {[&] { sheet.draw(draw_dc_polygon, floats(l_shape), &red); },
         {"12 3 0", "12 3 0", "12 3 0", "12 3 0"}},
        {[&] { sheet.draw(draw_dci_polygon, triangle, &red); }, {"14 3 0"}},
        {[&] { sheet.draw(draw_dci_polygon, square, &red); }, {"12 3 0", "12 3 0"}},
    };
    for (const auto& [draw, expected] : cases) {
        calls.clear();
        draw();
        EXPECT_EQ(calls, expected);
    }
}

// A radius of 100 gives 4 * 10 = 40 points a turn, and one of 9 gives 12. The second case ends at
// 7, past the full turn at 6.28, and gets no extra points for it. The full arc takes one point
// more than the full ellipse, for a polygon closes by itself and a polyline does not.
TEST(Shapes, EllipsesAndArcsTakeFourTimesTheRootOfTheirRadiusInPointsATurn) {
    static std::vector<int> counts;
    Sheet sheet(300, 300);
    // Ellipses arrive as one polygon and arcs as one polyline. Both replacements add to the same
    // list, so a case that used the wrong action twice, or both, would show as a second entry.
    sheet.device->set_action(draw_dc_polygon, [](auto, auto, int count, auto, auto) -> void {
        counts.push_back(count);
    });
    sheet.device->set_action(draw_dc_polyline,
                             [](auto, auto, int count, auto) -> void { counts.push_back(count); });
    sheet.device->establish();
    const VL_Point centre{150, 150, 0};
    const double quarter = std::numbers::pi / 2;
    const struct {
        VL_Action_Index::Ellipse<VL_Point> action;
        float radius;
        double end;
        int count;
    } cases[] = {
        {draw_dc_ellipse, 100, 2 * std::numbers::pi, 40},
        {draw_dc_ellipse, 9, 7, 12},
        {draw_dc_ellipse, 4, 2 * std::numbers::pi, 7},
        {draw_dc_ellipse, 100, quarter, 11},  // a slice: the end and the centre follow
        {draw_dc_elliptical_arc, 100, quarter, 10},
        {draw_dc_elliptical_arc, 100, 2 * std::numbers::pi, 41},
    };
    for (const auto& [action, radius, end, count] : cases) {
        counts.clear();
        const VL_Point radii{radius, radius, 0};
        sheet.device->call(action, &sheet.rendition, &centre, &radii, 0, end, nullptr);
        EXPECT_THAT(counts, ElementsAre(count)) << radius << " to " << end;
    }
}

// The third marker has its centre outside the window and the fourth sits in a corner, so both may
// be cut, while the first two lie well inside. The strays are read after the last of the three
// drawings and so cover them together.
TEST(Shapes, NoMarkerLeavesTheWindow) {
    for (int symbol = 0; symbol < 38; ++symbol) {
        Sheet sheet(40, 40);
        sheet.rendition.modify_marker().symbol = symbol;
        sheet.draw(draw_2di_polymarker, Pixels{{11, 11, 0}, {28, 28, 0}, {-12, 20, 0}, {39, 0, 0}});
        EXPECT_GE(sheet.device->written(), 3) << symbol;
        // Boxes that reach the edges: a circle's radii are half a pixel longer, and a float point
        // is drawn a fraction past its whole part.
        sheet.draw(draw_2di_polymarker, Pixels{{10, 10, 0}, {29, 29, 0}});
        sheet.draw(draw_2d_polymarker, std::vector<VL_Point>{{29.9f, 29.9f, 0}, {9.1f, 9.1f, 0}});
        EXPECT_EQ(sheet.device->strays, 0) << symbol;
    }
}

// The clip keeps columns and rows 20 to 39. The centres lie 1.6 pixels to the left of it, 1.6 to
// the right and 1.8 below. Judged by the outline alone such a circle would be dropped, though
// rounding to whole pixels carries part of it inside.
TEST(Shapes, AMarkerThatRoundsIntoTheClipShowsThere) {
    // Small circles whose outline ends less than half a pixel outside the clip, left, right and
    // below it, and the pixels that they put inside it.
    const struct {
        VL_Point point;
        int pixels;
    } cases[] = {{{18.4f, 30, 0}, 1}, {{40.6f, 30, 0}, 2}, {{30, 18.2f, 0}, 1}};
    for (const auto& [point, pixels] : cases) {
        Sheet sheet(60, 60);
        sheet.rendition.set_hard_clip({20, 39, 20, 39});
        sheet.rendition.modify_marker().size = 1;
        sheet.draw(draw_2d_polymarker, std::vector{point});
        EXPECT_EQ(sheet.device->written(), pixels) << point.x << ", " << point.y;
    }
}

// The replacement notes only how many points each polygon has. A list with the one entry 2 means
// that the closed figure was dropped and the open one was passed on, with no minimum of three
// points applied to it.
TEST(Shapes, AGlyphFillsAFigureThatItLeavesOpenHoweverFewItsPoints) {
    static std::vector<int> polygons;
    polygons.clear();
    Sheet sheet(20, 20);
    sheet.device->set_action(draw_dc_polygon, [](auto, auto, int count, auto, auto) -> void {
        polygons.push_back(count);
    });
    sheet.device->establish();
    // A figure of two points that is closed is no polygon; one that is left open goes as it is.
    using namespace VL_Glyph;
    const std::int8_t glyph[] = {1, 0, 0, 64, 64, start_filling, 2, 0, 0, 64, 0, close_figure, 2,
                                 0, 0, 0, 64, end};
    VD_Draw_Marker(sheet.device.data, &sheet.rendition, {10, 10, 0}, glyph, nullptr, false);
    EXPECT_THAT(polygons, ElementsAre(2));
}

/// Arcs and markers draw their parts in bundles made from the caller's, which they make again
/// only when the caller's change.
TEST(Shapes, ArcsAndMarkersFollowEachChangeOfTheLine) {
    Sheet sheet(40, 40);
    // The write counts are set back to zero first, so each result belongs to its own drawing and
    // not to those before it. The pixels keep their colours, which play no part here.
    const auto written_by = [&](auto draw) {
        std::ranges::fill(sheet.device->writes, 0);
        draw();
        return sheet.device->written();
    };
    const VL_Point centre{20, 20, 0};
    const VL_Point radii{15, 15, 0};
    const auto arc = [&] {
        sheet.device->call(draw_2d_elliptical_arc, &sheet.rendition, &centre, &radii, 0, 3,
                           nullptr);
    };
    const auto marker = [&] { sheet.draw(draw_2di_polymarker, Pixels{{20, 20, 0}}); };

    const VL_Serial caller_serial = sheet.rendition.line().serial;
    const int solid_arc = written_by(arc);
    // The second drawing finds the line unchanged and must give the same number of pixels as the
    // first.
    EXPECT_EQ(written_by(arc), solid_arc);
    EXPECT_EQ(sheet.rendition.line().serial, caller_serial);
    sheet.rendition.modify_line().line_pattern = 1;
    // Pattern 1 draws 15 pixels of each 25, about six tenths of the arc, so less than three
    // quarters must remain. A bundle kept from the solid arc would give the full number. Going
    // back to a solid line then has to bring the first number back.
    EXPECT_LT(written_by(arc), solid_arc * 3 / 4);
    sheet.rendition.modify_line().line_pattern = VL_Line_Patterns::solid;
    EXPECT_EQ(written_by(arc), solid_arc);

    const int thin_marker = written_by(marker);
    // The marker has to follow the weight in both directions: wider strokes at once after the
    // change, and the thin picture again when the weight is back at 1.
    sheet.rendition.modify_line().weight = 5;
    EXPECT_GT(written_by(marker), thin_marker * 2);
    sheet.rendition.modify_line().weight = 1;
    EXPECT_EQ(written_by(marker), thin_marker);

    // From here on the rows are no longer drawn; only the serial of the line that they were drawn
    // with is kept. Two arcs with an unchanged line must show the same single serial, since a copy
    // made afresh for the second would bring another.
    static std::set<VL_Serial> lines_of_rows;
    sheet.device->set_action(draw_dci_rgb32_image,
                             [](auto, const VL_Rendition* rendition, auto...) -> void {
                                 lines_of_rows.insert(rendition->line().serial);
                             });
    sheet.device->establish();
    sheet.rendition.modify_line().line_pattern = 1;
    arc();
    arc();
    EXPECT_EQ(lines_of_rows.size(), 1u) << "one copy serves every arc";

    lines_of_rows.clear();
    sheet.rendition.modify_line().weight = 3;
    marker();
    // A wide marker may use more than one line bundle, so the set after the first marker is kept
    // and compared. A bundle made again for the second marker would add a serial to it.
    const std::set<VL_Serial> lines_of_one_marker = lines_of_rows;
    marker();
    EXPECT_EQ(lines_of_rows, lines_of_one_marker) << "and every wide marker";
}

// The stride is 8 bytes, so the second row starts at the ninth byte. With the corner at (-5, 1)
// the window's one row shows that second row from column 5 on: bits 5, 6 and 7 of its first byte,
// 1, 0 and 1, then bit 0 of the next byte, 1. The lowest bit is the leftmost, and a set bit is
// white.
TEST(Images, ABitonalOneIsCutAtAnyBit) {
    Sheet sheet(4, 1);
    const unsigned char bits[16] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0b1010'0000, 0b1};
    const VL_Shared_Image image(9, 2, VL_Image_Format::bitonal, 8, bits);
    const VL_DCI_Point corner{-5, 1, 0};
    sheet.device->call(draw_2di_image, &sheet.rendition, &corner, &image);
    const VL_RGB32 black = VL_Color_Data::black;
    const VL_RGB32 white = VL_Color_Data::white;
    EXPECT_THAT(sheet.device->pixels, ElementsAre(white, black, white, white));
    EXPECT_EQ(sheet.device->strays, 0);
}

// Only bit 0 is set, so the leftmost of the three pixels is white. Unlike the clipped image above,
// this one goes straight to the device action, with its place already inside the window.
TEST(Images, ABitonalOneReachesTheDeviceThroughTheDCIAction) {
    Sheet sheet(3, 1);
    const unsigned char bits[] = {0x01};
    const VL_Shared_Image image(3, 1, VL_Image_Format::bitonal, 1, bits);
    const VL_DCI_Point corner{0, 0, 0};
    sheet.device->call(draw_dci_image, &sheet.rendition, &corner, &image);
    const VL_RGB32 black = VL_Color_Data::black;
    const VL_RGB32 white = VL_Color_Data::white;
    EXPECT_THAT(sheet.device->pixels, ElementsAre(white, black, black));
}

// The upper left pixel goes to (-5, 4), so the window shows columns 5 to 9 at x 0 to 4, and rows 0
// to 4 at y 4 down to 0. The image has ten rows but only five fit above the bottom, which leaves
// 25 pixels. The colours carry their own position, so a shift in either direction shows.
TEST(Images, ShowTheColumnsAndRowsThatLieInTheWindow) {
    // Red counts the columns of the image and green its rows, from the top.
    constexpr int side = 10;
    std::vector<VL_RGB32> pixels;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) pixels.emplace_back(column, row, 0);
    }
    const VL_Shared_Image image(side, side, VL_Image_Format::rgb32, 0, pixels.data());
    Sheet sheet(side, 2 * side);
    const VL_DCI_Point upper_left{-5, 4, 0};
    sheet.device->call(draw_2di_image, &sheet.rendition, &upper_left, &image);
    EXPECT_EQ(sheet.device->written(), 25);
    for (int y = 0; y <= 4; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(sheet.device->at(x, y), VL_RGB32(x + 5, 4 - y, 0));
    }
    EXPECT_EQ(sheet.device->strays, 0);
}

// One anchor has no valid x and the other no finite y. Neither can be turned into a pixel
// position, so the image has to be dropped before the conversion to integers.
TEST(Images, ThoseAnchoredAtNoNumberAreLeftOut) {
    Sheet sheet(4, 4);
    const VL_RGB32 pixels[4] = {};
    const VL_Shared_Image image(2, 2, VL_Image_Format::rgb32, 8, pixels);
    for (const VL_Point anchor : {VL_Point{NAN, 1, 0}, VL_Point{1, -INFINITY, 0}}) {
        sheet.device->call(draw_2d_image, &sheet.rendition, &anchor, &image);
    }
    EXPECT_EQ(sheet.device->written(), 0);
}

// The cube has six levels for each channel and begins at index 40, so a colour has the index 40 +
// 36 * red + 6 * green + blue with levels from 0 to 5. Red is then 40 + 180 = 220, black 40, white
// 40 + 215 = 255 and green 40 + 30 = 70.
TEST(Images, ReachAMappedDeviceAsIndicesOfItsCubeAndWithAlphaAsOpaqueRuns) {
    // Each call of the index action as "columns row depths: indices".
    static std::vector<std::string> calls;
    Sheet sheet(8, 4);
    constexpr int base = 40;
    VL_Palette palette;
    ASSERT_TRUE(palette.install(VL_Color_Cube({6, 6, 6}, 1, base)));
    sheet.device->physical_renderer_options.set_color_system(VL_Color_System::mapped);
    sheet.device->physical_renderer_options.set_palette(palette);
    sheet.device->set_action(draw_dci_index8_image,
                             [](auto, auto, const VL_DCI_Point* start, const VL_DCI_Point* end,
                                int stride, const unsigned char* row) -> void {
                                 std::string call =
                                     std::to_string(start->x) + "-" + std::to_string(end->x) + " " +
                                     std::to_string(start->y) + " " + std::to_string(start->z) +
                                     "-" + std::to_string(end->z) + ":";
                                 // The rows come from the top down, so y falls while the pointer
                                 // moves on by the stride. The stride of a single row is 0 here
                                 // and has no effect.
                                 for (int y = start->y; y >= end->y; --y, row += stride) {
                                     for (int x = 0; x <= end->x - start->x; ++x) {
                                         call += " " + std::to_string(row[x]);
                                     }
                                 }
                                 calls.push_back(call);
                             });
    sheet.device->establish();

    // The device draws indices alone: the standard routine converts rows of colours for it.
    // Full and empty channels dither to the cube's top and bottom levels everywhere.
    const VL_RGB32 clear{0, 0, 0, 0};
    const VL_RGB32 row[] = {{255, 0, 0}, {0, 0, 0}, clear, {255, 255, 255}, {0, 255, 0}};
    const VL_DCI_Point start{0, 1, 0};
    const VL_DCI_Point end{4, 1, 40};
    VD_Call_Standard(draw_dci_rgb32_image, sheet.device.data, &sheet.rendition, &start, &end, 0,
                     row);
    // Without alpha blending the clear pixel is drawn like any other, as black, and the depths go
    // through as they were given.
    EXPECT_THAT(calls, ElementsAre("0-4 1 0-40: 220 40 40 255 70"));

    // With alpha blending a clear pixel cuts its row, and the depths of each run's ends follow
    // the row's.
    calls.clear();
    sheet.device->physical_renderer_options.set_alpha_blending(true);
    sheet.device->establish();
    VD_Call_Standard(draw_dci_rgb32_image, sheet.device.data, &sheet.rendition, &start, &end, 0,
                     row);
    // The depth rises by 40 over five columns, 8 for each, so the given end depth belongs to the
    // right side of the last pixel and not to its centre. Column 1 has 8, column 3 has 24 and
    // column 4 has 32.
    EXPECT_THAT(calls, ElementsAre("0-1 1 0-8: 220 40", "3-4 1 24-32: 255 70"));

    // Rows without a clear pixel go together.
    calls.clear();
    const VL_RGB32 block[] = {{255, 0, 0}, {0, 0, 0}, {0, 0, 0}, clear, {0, 255, 0}, {0, 0, 0}};
    const VL_DCI_Point top{0, 3, 0};
    const VL_DCI_Point bottom{1, 1, 0};
    VD_Call_Standard(draw_dci_rgb32_image, sheet.device.data, &sheet.rendition, &top, &bottom,
                     int(2 * sizeof *block), block);
    // The middle row has a clear pixel and keeps only column 0. It also parts the rows above and
    // below it, which are whole but not neighbours, so each of them takes a call of its own.
    EXPECT_THAT(calls, ElementsAre("0-1 3 0-0: 220 40", "0-0 2 0-0: 40", "0-1 1 0-0: 70 40"));
}

// A device of direct colours receives indices, which have to be looked up in its palette. The
// alpha of 128 in entry 7 must come through with the colour.
TEST(Images, OfIndicesTakeThePaletteColoursOnADirectDevice) {
    Sheet sheet(3, 1);
    const VL_RGB32 half_clear_blue{0, 0, 255, 128};
    VL_Palette palette;
    palette.set_entry(7, half_clear_blue);
    palette.set_entry(9, {10, 20, 30});
    sheet.device->physical_renderer_options.set_palette(palette);
    sheet.device->establish();
    const unsigned char indices[] = {9, 7, 9};
    const VL_DCI_Point start{0, 0, 0};
    const VL_DCI_Point end{2, 0, 0};
    sheet.device->call(draw_dci_index8_image, &sheet.rendition, &start, &end, 0, indices);
    EXPECT_THAT(sheet.device->pixels,
                ElementsAre(VL_RGB32(10, 20, 30), half_clear_blue, VL_RGB32(10, 20, 30)));
}

// The first image is held in a second variable while the action puts a new one in its place. The
// data must differ, and the old image's count of 1 shows that the call let go of it and that this
// variable alone keeps it.
TEST(FrameBuffers, AreImagesOfTheirOwnShownWithinTheCornersInTheWindow) {
    Sheet sheet(6, 5);
    const VL_Image_Format format = VL_Image_Format::rgb32;
    VL_Shared_Image image;
    sheet.device->call(create_frame_buffer, 2, 1, &format, &image);
    const VL_Shared_Image first = image;
    sheet.device->call(create_frame_buffer, 3, 2, &format, &image);
    EXPECT_NE(image.data, first.data);
    EXPECT_EQ(first->reference_count, 1);
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    const VL_RGB32 pixels[2][3] = {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                   {{4, 0, 0}, {5, 0, 0}, {6, 0, 0}}};
    for (int row = 0; row < 2; ++row) std::ranges::copy(pixels[row], image->row<VL_RGB32>(row));

    // The corners are cut toward zero and kept to the window; the top-left pixel lands at the
    // first; the offsets given go to devices that keep frame buffers of their own.
    const VL_Serial caller = sheet.rendition.net->serial;
    // Cut toward zero, the corners become (0, 3) and (1, -5), and the window raises the last row
    // to 0. Columns 0 and 1 and rows 3 down to 0 are left. The image is three wide and two high,
    // so its third column is cut off and its two rows land on y 3 and 2: four pixels.
    const VL_Point upper_left{-0.7f, 3.9f, 0};
    const VL_Point lower_right{1.9f, -5, 0};
    sheet.device->call(display_frame_buffer, &upper_left, &lower_right, &image, 2, 1);
    EXPECT_EQ(sheet.device->at(0, 3), pixels[0][0]);
    EXPECT_EQ(sheet.device->at(1, 3), pixels[0][1]);
    EXPECT_EQ(sheet.device->at(0, 2), pixels[1][0]);
    EXPECT_EQ(sheet.device->at(1, 2), pixels[1][1]);
    EXPECT_EQ(sheet.device->written(), 4);
    EXPECT_EQ(sheet.rendition.net->serial, caller);

    // A clear fills the hard clip, one pixel here, with the background colour.
    const VL_RGB32 background{9, 9, 9};
    sheet.rendition.set_background_color(background);
    sheet.rendition.set_hard_clip({4, 4, 0, 0});
    sheet.device->call(clear_drawing_buffer, &sheet.rendition);
    // The clear adds one write to the four of the image. It would be 30 more if the clip were
    // ignored.
    EXPECT_EQ(sheet.device->written(), 5);
    EXPECT_EQ(sheet.device->at(4, 0), background);
}

// The quad covers the 64 pixels of the sheet. A grey of 128 is about half of 255, so dithering
// should turn 32 of them white.
TEST(Images, MidGreyIsHalfWhiteOnABitonalDevice) {
    static int white_pixels;
    white_pixels = 0;
    Sheet sheet(8, 8);
    sheet.device->user_renderer_options.set_color_system(VL_Color_System::bitonal);
    sheet.device->set_action(draw_dci_bitonal_image,
                             [](auto, auto, auto, auto, int, auto bits) -> void {
                                 // The sheet is eight pixels wide, so a row is one byte, and the
                                 // bits set in it are the row's white pixels.
                                 white_pixels += std::popcount(*bits);
                             });
    // Puts the standard routine into the action's slot, so that rows of colours are converted and
    // handed on to the bitonal action that counts them.
    sheet.device->actions[draw_dci_rgb32_image].routine =
        VD_Standard_Routines()[draw_dci_rgb32_image];
    sheet.device->establish();
    sheet.rendition.set_color({128, 128, 128});
    sheet.draw(draw_dci_polytriangle, Pixels{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}});
    EXPECT_EQ(white_pixels, 32);
}

// A row of 1280 pixels is converted from colours to indices, from colours to bits, and from
// indices to bits. The count of heap allocations is taken after the setup, which may allocate, and
// compared right after the call.
TEST(Images, RowsOfAWindowsWidthConvertWithoutTheHeap) {
    constexpr int width = 1280;
    static int rows_drawn;
    const std::vector<VL_RGB32> colors(width, VL_RGB32(200, 100, 50));
    const std::vector<unsigned char> indices(width, 3);
    VL_Palette cube;
    ASSERT_TRUE(cube.install(VL_Color_Cube({6, 6, 6}, 1, 40)));
    const struct {
        VL_Color_System system;
        decltype(draw_dci_index8_image) native_action;
        bool from_indices;
    } cases[] = {
        {VL_Color_System::mapped, draw_dci_index8_image, false},
        {VL_Color_System::bitonal, draw_dci_bitonal_image, false},
        {VL_Color_System::bitonal, draw_dci_bitonal_image, true},
    };
    for (const auto& [system, native_action, from_indices] : cases) {
        Sheet sheet(width, 1);
        sheet.device->physical_renderer_options.set_color_system(system);
        sheet.device->physical_renderer_options.set_palette(cube);
        sheet.device->set_action(native_action,
                                 [](auto, auto, auto, auto, int, auto) -> void { ++rows_drawn; });
        sheet.device->establish();
        const VL_DCI_Point start{0, 0, 0};
        const VL_DCI_Point end{width - 1, 0, 0};

        rows_drawn = 0;
        const long before = heap_allocations();
        if (from_indices) {
            // The standard routine is called by itself, whatever the device has installed for the
            // action, since it is the conversion in it that is measured.
            VD_Call_Standard(draw_dci_index8_image, sheet.device.data, &sheet.rendition, &start,
                             &end, 0, indices.data());
        } else {
            VD_Call_Standard(draw_dci_rgb32_image, sheet.device.data, &sheet.rendition, &start,
                             &end, 0, colors.data());
        }
        EXPECT_EQ(heap_allocations(), before) << int(system) << " " << from_indices;
        // Shows that the conversion did take place: a routine that returned early would allocate
        // nothing either.
        EXPECT_EQ(rows_drawn, 1);
    }
}

/// Black where u is below a half, and red from there on.
class Two_Tone : public VL_Copyable<Two_Tone, VL_Shader_Data> {
public:
    VL_RGBA shade(const VL_Rendition*, const VL_Vector*, const VL_Point*, const VL_RGB*,
                  const VL_Parameter* parameter) const override {
        return {parameter->u < 0.5f ? 0.0f : 1.0f, 0, 0, 1};
    }
    VL_Texture texture() const override { return {}; }
};

/// Squares of black and red, a half each way.
class Checker : public VL_Copyable<Checker, VL_Shader_Data> {
public:
    VL_RGBA shade(const VL_Rendition*, const VL_Vector*, const VL_Point*, const VL_RGB*,
                  const VL_Parameter* parameter) const override {
        // Red where exactly one of the two parameters lies below a half, so crossing either middle
        // line changes the colour.
        const bool is_red = (parameter->u < 0.5f) != (parameter->v < 0.5f);
        return {is_red ? 1.0f : 0.0f, 0, 0, 1};
    }
    VL_Texture texture() const override { return {}; }
};

// At width 101 the quad lies inside the window, and at 90 its right end, at x 100, is cut off. The
// samples lie to the left of that cut and must not change. They stand in pairs around the middle
// lines, x 74 and 76 for u, and y 4 and 6 for v.
TEST(Textures, FollowThePerspectiveAlsoWhenClipped) {
    // Parameters over w, and 1 / w, run linearly across each triangle. u is a half where
    // (t / 3) / (1 - t + t / 3) = 1 / 2 for x = 100 t, that is at x 75. v, which is 1 along the
    // top, is a half near y 4.8 at x 74 and 4.9 at x 76: with equal w along each side the quad is
    // no flat square seen in perspective, and v is linear in y only along the sides.
    const struct {
        int x, y;
        bool is_red;
    } samples[] = {{74, 4, false}, {76, 4, true},  {74, 6, true},
                   {76, 6, false}, {74, 17, true}, {76, 17, false}};
    for (const int width : {101, 90}) {
        Sheet sheet(width, 20);
        sheet.rendition.modify_color().front_shader = new Checker;
        sheet.rendition.modify_misc().perspective_textures = VL_Misc_Data::perspective_parameters;
        const VL_Parameter parameters[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
        const float w[] = {1, 1, 3, 3};
        sheet.draw(draw_2di_textured_polytriangle,
                   Pixels{{0, 0, 0}, {0, 19, 0}, {100, 0, 0}, {100, 19, 0}}, nullptr, parameters, w,
                   nullptr);
        for (const auto& [x, y, is_red] : samples) {
            EXPECT_EQ(sheet.device->at(x, y).red, is_red ? 255 : 0) << x << ", " << y;
        }
    }
}

// The corner at x -5 is cut off, so the clipper builds new corners. It was given no w values, but
// the device's routine must still receive an array with one entry for each corner. The replacement
// reads that array without asking whether it is there.
TEST(Textures, ACutTriangleWithoutWValuesPassesOnZeros) {
    static std::vector<float> weights;
    weights.clear();
    Sheet sheet(10, 10);
    sheet.device->set_action(draw_dc_textured_polytriangle,
                             [](auto, auto, int count, auto, auto, auto, const float* w,
                                auto) -> void { weights.insert(weights.end(), w, w + count); });
    sheet.device->establish();
    const VL_Parameter parameters[3] = {};
    sheet.draw(draw_2di_textured_polytriangle, Pixels{{-5, 0, 0}, {5, 9, 0}, {5, 0, 0}}, nullptr,
               parameters, nullptr, nullptr);
    EXPECT_THAT(weights, testing::AllOf(testing::SizeIs(testing::Ge(3)), Each(0.0f)));
}

/// The normals that the device's textured triangles are given from now on, in the order given.
const std::vector<VL_Vector>& textured_normals_of(Sheet& sheet) {
    static std::vector<VL_Vector> received;
    // Cleared by each call, so a test that asks again for a new sheet starts from an empty list.
    // The returned reference stays valid, because the list is static, but it is the same list for
    // each caller.
    received.clear();
    sheet.device->set_action(
        draw_dc_textured_polytriangle,
        [](auto, auto, int count, auto, auto, auto, auto, const VL_Vector* normals) -> void {
            // Normals are optional: a null array is passed over, and the test then sees too few
            // entries.
            if (normals) received.insert(received.end(), normals, normals + count);
        });
    sheet.device->establish();
    return received;
}

// The three corners have the same normal, of length 1, since 0.36 + 0.64 = 1. Wherever an edge is
// cut, the mixture of its ends is that normal again, so the corners on the cut can be compared
// exactly.
TEST(Textures, ACutTriangleKeepsItsNormals) {
    Sheet sheet(10, 10);
    const std::vector<VL_Vector>& received = textured_normals_of(sheet);
    const VL_Parameter parameters[3] = {};
    const VL_Vector up{0, 0.6f, 0.8f};
    const VL_Vector normals[] = {up, up, up};
    sheet.draw(draw_2di_textured_polytriangle, Pixels{{-5, 0, 0}, {5, 9, 0}, {5, 0, 0}}, nullptr,
               parameters, nullptr, normals);
    EXPECT_THAT(received, testing::AllOf(testing::SizeIs(testing::Ge(3)), Each(up)));
}

TEST(Textures, AWindowCornerOnTheRowOfTheTopCornerTakesThePlanesOfTheTexture) {
    // In perspective the texture at a window corner is found along its row, between the two edges
    // that the row crosses. The row y 0 meets both edges only at the top corner (0.3, 0), so the
    // window's corner (0, 0) just beside it takes the planes: u = x / 100 and w = 1 - 3y, which
    // give 0 and 1 there. In perspective it would have u 0.0023 and w 1.0022.
    static std::vector<std::pair<VL_Point, std::pair<VL_Parameter, float>>> received;
    received.clear();
    Sheet sheet(10, 10);
    sheet.device->set_action(draw_dc_textured_polytriangle,
                             [](auto, auto, int count, const VL_Point* points, auto,
                                const VL_Parameter* parameters, const float* w, auto) -> void {
                                 for (int i = 0; i < count; ++i)
                                     received.push_back({points[i], {parameters[i], w[i]}});
                             });
    sheet.device->establish();
    sheet.rendition.modify_misc().perspective_textures = VL_Misc_Data::perspective_parameters;
    VL_Clip_Triangle triangle;
    triangle.has_parameters = true;
    triangle.corners = {{{.point = {0.3, 0, 0}, .parameter = {0.003f, 0, 0}, .w = 1},
                         {.point = {-100, -1, 0}, .parameter = {-1, 0, 0}, .w = 4},
                         {.point = {100, -100, 0}, .parameter = {1, 0, 0}, .w = 301}}};
    VD_Draw_Clipped_2D_Triangle(sheet.device.data, &sheet.rendition, triangle);
    const auto corner = std::ranges::find_if(
        received, [](const auto& entry) { return entry.first.x == 0 && entry.first.y == 0; });
    // The search must succeed before the iterator is followed, so a missing corner ends the test
    // here.
    ASSERT_NE(corner, received.end());
    const auto& [parameter, w] = corner->second;
    EXPECT_NEAR(parameter.u, 0, 1e-6);
    EXPECT_NEAR(w, 1, 1e-6);
}

TEST(Textures, CornersOfTheWindowLieOnTheTrianglesPlanesAndInItsPerspective) {
    // The long edge cuts off the window's top right corner, so its three other corners become
    // corners of the polygon. Depth, colour and normal there lie on the planes through the
    // triangle's corners. In perspective, parameters over w and 1 / w lie on such planes.
    struct Received {
        VL_Point point;
        VL_RGB32 color;
        VL_Parameter parameter;
        float w;
        VL_Vector normal;
    };
    static std::vector<Received> received;
    received.clear();
    Sheet sheet(10, 10);
    sheet.device->set_action(
        draw_dc_textured_polytriangle,
        [](auto, auto, int count, const VL_Point* points, const VL_RGB32* colors,
           const VL_Parameter* parameters, const float* w, const VL_Vector* normals) -> void {
            for (int i = 0; i < count; ++i) {
                received.push_back({points[i], colors[i], parameters[i], w[i], normals[i]});
            }
        });
    sheet.device->establish();
    sheet.rendition.modify_misc().perspective_textures = VL_Misc_Data::perspective_parameters;
    VL_Clip_Triangle triangle;
    triangle.colors = VL_Triangle_Attributes::per_corner;
    triangle.has_parameters = true;
    triangle.has_normals = true;
    // The long edge runs from (23, -6) to (-6, 23), where x + y is 17. The window's corner (10,
    // 10) has 20 and is outside, while (0, 0), (10, 0) and (0, 10) are inside. The w values of 1,
    // 2 and 4 differ, so that the weights on the screen and in space differ as well.
    triangle.corners = {{{{-5, -4, 0}, {0, 200, 40}, {0, 0, 0.5f}, 1, {1, 0, 0}},
                         {{23, -6, 1}, {140, 60, 40}, {1, 0, 0.25f}, 2, {0, 1, 0}},
                         {{-6, 23, 0.5}, {0, 0, 250}, {0, 1, 1}, 4, {0, 0, 1}}}};
    VD_Draw_Clipped_2D_Triangle(sheet.device.data, &sheet.rendition, triangle);

    const auto& [a, b, c] = triangle.corners;
    const auto area = [](const VL_Point_D& p, const VL_Point_D& q, const VL_Point_D& r) {
        // Twice the signed area. Factor and sign cancel out below, where one such area is divided
        // by another.
        return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    };
    for (const VL_Point_D at : {VL_Point_D{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}) {
        const auto found = std::ranges::find_if(received, [&](const Received& entry) {
            return entry.point.x == at.x && entry.point.y == at.y;
        });
        ASSERT_NE(found, received.end()) << at.x << ", " << at.y;

        // The weights of the triangle's corners on the screen, and in space.
        const double whole = area(a.point, b.point, c.point);
        const double on_screen[] = {area(at, b.point, c.point) / whole,
                                    area(a.point, at, c.point) / whole,
                                    area(a.point, b.point, at) / whole};
        // What is linear on the screen is 1 / w, not w. At (0, 0) it is 0.654 / 1 + 0.184 / 2 +
        // 0.162 / 4 = 0.786, which gives a w of 1.27. Dividing by this sum makes the weights in
        // space add up to 1 again.
        const double inverse_w = on_screen[0] / a.w + on_screen[1] / b.w + on_screen[2] / c.w;
        const double in_space[] = {on_screen[0] / a.w / inverse_w, on_screen[1] / b.w / inverse_w,
                                   on_screen[2] / c.w / inverse_w};
        const auto mix = [&](const double(&weights)[3], auto value) {
            return weights[0] * value(a) + weights[1] * value(b) + weights[2] * value(c);
        };
        const VL_Vector normal{
            float(mix(on_screen, [](const VL_Clip_Corner& k) { return k.normal.x; })),
            float(mix(on_screen, [](const VL_Clip_Corner& k) { return k.normal.y; })),
            float(mix(on_screen, [](const VL_Clip_Corner& k) { return k.normal.z; }))};
        // A mixture of unit normals is shorter than 1, so the expected one is brought back to unit
        // length, as the clipper's is.
        const VL_Vector unit_normal = normal.normalized();

        const Received& corner = *found;
        // Depth, colour and normal take the screen weights, and the texture parameters those in
        // space. The colours may be off by 1, since the device receives them as whole numbers.
        const struct {
            const char* name;
            double value;
            double expected;
            double tolerance;
        } checks[] = {
            {"z", corner.point.z, mix(on_screen, [](auto& k) { return k.point.z; }), 1e-6},
            {"red", double(corner.color.red), mix(on_screen, [](auto& k) { return k.color.red; }),
             1},
            {"green", double(corner.color.green),
             mix(on_screen, [](auto& k) { return k.color.green; }), 1},
            {"blue", double(corner.color.blue),
             mix(on_screen, [](auto& k) { return k.color.blue; }), 1},
            {"u", corner.parameter.u, mix(in_space, [](auto& k) { return k.parameter.u; }), 1e-6},
            {"v", corner.parameter.v, mix(in_space, [](auto& k) { return k.parameter.v; }), 1e-6},
            {"parameter w", corner.parameter.w,
             mix(in_space, [](auto& k) { return k.parameter.w; }), 1e-6},
            {"w", corner.w, 1 / inverse_w, 1e-5},
            {"nx", corner.normal.x, unit_normal.x, 1e-6},
            {"ny", corner.normal.y, unit_normal.y, 1e-6},
            {"nz", corner.normal.z, unit_normal.z, 1e-6},
        };
        for (const auto& [name, value, expected, tolerance] : checks) {
            EXPECT_NEAR(value, expected, tolerance) << name << " at " << at.x << ", " << at.y;
        }
    }
}

// The first two triangles make up the square from (0, 0) to (10, 10). The third has area too, but
// the last has its corners at (10, 10), (20, 10) and (30, 10), on one line, and must add nothing.
// No pixel may be written twice along the shared edges.
TEST(Textures, AStripSharesItsEdgesAndSkipsFlatTriangles) {
    Sheet sheet(30, 12);
    sheet.rendition.modify_color().front_shader = new Two_Tone;
    // With u at 1 everywhere the shader gives red at each pixel, so the picture depends on the
    // shape alone.
    const VL_Parameter parameters[6] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0},
                                        {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    sheet.draw(draw_dci_textured_polytriangle,
               Pixels{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}, {30, 10, 0}},
               nullptr, parameters, nullptr, nullptr);
    EXPECT_THAT(sheet.device->writes, Each(testing::Le(1)));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(sheet.device->at(x, y), VL_RGB32(255, 0, 0));
    }
    // The picture's first rows are y 11 and 10: the bottom row of a triangle is never drawn.
    EXPECT_EQ(sheet.device->picture()[1], std::string(30, '.'));
    EXPECT_EQ(sheet.device->strays, 0);
}

// With the same w at the four corners the division cancels out and u is x / 100 either way. It
// passes a half at x 50, between the two samples. The two pictures have to agree in each pixel, so
// taking the perspective way may not even shift the rounding.
TEST(Textures, EqualWeightsLeaveTheParametersLinear) {
    const VL_Parameter parameters[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    const float w[] = {2, 2, 2, 2};
    const Pixels quad{{0, 0, 0}, {0, 10, 0}, {100, 0, 0}, {100, 10, 0}};
    std::vector<std::vector<VL_RGB32>> pictures;
    for (const int perspective : {0, VL_Misc_Data::perspective_parameters}) {
        Sheet sheet(100, 10);
        sheet.rendition.modify_color().front_shader = new Two_Tone;
        sheet.rendition.modify_misc().perspective_textures = perspective;
        sheet.draw(draw_dci_textured_polytriangle, quad, nullptr, parameters, w, nullptr);
        EXPECT_EQ(sheet.device->at(48, 5).red, 0) << perspective;
        EXPECT_EQ(sheet.device->at(52, 5).red, 255) << perspective;
        pictures.push_back(sheet.device->pixels);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

/// A plain image that wraps both ways, read texel by texel.
class Image_Texture : public VL_Copyable<Image_Texture, VL_Texture_Data> {
public:
    explicit Image_Texture(const VL_Shared_Image& texels) : m_texels(texels) {}

    VL_RGBA evaluate(const VL_Parameter*, const void*, const void*, const void*) override {
        // Gives an empty colour with no alpha. A picture that shows the texels must have read them
        // from the image instead.
        return {};
    }
    VL_Shared_Image source_image() override { return m_texels; }
    VL_Shared_Image image(int, int) override { return m_texels; }
    // Tells the drawing that the texture is nothing more than its image, so that it may take the
    // texels without calling evaluate.
    bool is_simple_image() const override { return true; }

private:
    VL_Shared_Image m_texels;
};

/// Applies a texture, and shades blue wherever it is asked to.
class Texturing : public VL_Copyable<Texturing, VL_Shader_Data> {
public:
    explicit Texturing(const VL_Texture& texture) : m_texture(texture) {}

    VL_RGBA shade(const VL_Rendition*, const VL_Vector*, const VL_Point*, const VL_RGB*,
                  const VL_Parameter*) const override {
        // Blue is not among the four texels of the test, so a pixel that was shaded instead of
        // textured would stand out.
        return {0, 0, 1, 1};
    }
    VL_Texture texture() const override { return m_texture; }

private:
    VL_Texture m_texture;
};

TEST(Textures, APlainWrappingImageGivesTheTexelsUnderEachPixel) {
    // Rows run top-down: v in [0, 1/2) reads the lower row, [1/2, 1) the upper one.
    const VL_RGB32 red{255, 0, 0};
    const VL_RGB32 green{0, 255, 0};
    const VL_RGB32 black{0, 0, 0};
    const VL_RGB32 white{255, 255, 255};
    VL_Shared_Image texels(2, 2, VL_Image_Format::rgb32);
    texels->row<VL_RGB32>(0)[0] = red;
    texels->row<VL_RGB32>(0)[1] = green;
    texels->row<VL_RGB32>(1)[0] = black;
    texels->row<VL_RGB32>(1)[1] = white;

    const struct {
        float left_u, right_u, v, right_w;
        std::vector<std::pair<int, VL_RGB32>> samples;  // column, colour on row 5
    } cases[] = {
        {0, 1, 0.25f, 1, {{0, black}, {48, black}, {52, white}, {99, white}}},
        // Twice round: texels change every quarter.
        {0, 2, 0.25f, 1, {{20, black}, {30, white}, {60, black}, {80, white}}},
        // u is a half at x 75, where (t / 3) / (1 - t + t / 3) = 1 / 2.
        {0, 1, 0.75f, 3, {{73, red}, {77, green}}},
        // Whole parameters all land on the first column.
        {1, 1, 0.75f, 1, {{0, red}, {50, red}, {99, red}}},
        {2, 2, 0.25f, 1, {{0, black}, {50, black}, {99, black}}},
    };
    // In the second case u is 2 * 80 / 100 = 1.6 at column 80, which wraps to 0.6 and so to the
    // right texel, white in the lower row. At column 60 it is 1.2, which wraps to 0.2, the left
    // one, black. A whole u of 1 or 2 wraps to 0.
    for (const auto& [left_u, right_u, v, right_w, samples] : cases) {
        Sheet sheet(100, 10);
        sheet.rendition.modify_color().front_shader = new Texturing(new Image_Texture(texels));
        sheet.rendition.modify_misc().perspective_textures = VL_Misc_Data::perspective_parameters;
        const VL_Parameter parameters[] = {
            {left_u, v, 0}, {left_u, v, 0}, {right_u, v, 0}, {right_u, v, 0}};
        const float w[] = {1, 1, right_w, right_w};
        sheet.draw(draw_dci_textured_polytriangle,
                   Pixels{{0, 0, 0}, {0, 10, 0}, {100, 0, 0}, {100, 10, 0}}, nullptr, parameters, w,
                   nullptr);
        for (const auto& [x, color] : samples) {
            EXPECT_EQ(sheet.device->at(x, 5), color) << left_u << " to " << right_u << " at " << x;
        }
    }
}

// The floor's third corner lies behind the eye. The front edge, at z 0, appears at y 11.75, and
// from there the floor comes toward the eye and runs out of the window at the bottom. So (32, 0)
// is covered and (32, 14), above the front edge, is not.
TEST(Space, WhatReachesBehindTheEyeIsCutThere) {
    Sheet sheet(64, 48);
    const VL_Point floor[] = {{-1, -0.5f, 0}, {1, -0.5f, 0}, {0, -0.5f, -50}};
    const VL_Polygon polygon(3, floor, false);
    sheet.device->call(draw_3d_polygon, &sheet.rendition, &polygon);
    EXPECT_NE(sheet.device->at(32, 0), Memory_Device::blank);
    EXPECT_EQ(sheet.device->at(32, 14), Memory_Device::blank);

    Sheet lines(64, 48);
    // The two lines meet in the point behind the eye, so each has one end to be cut, once the last
    // and once the first.
    const VL_Point there_and_back[] = {floor[0], floor[2], floor[1]};
    const VL_Polyline polyline(3, there_and_back, false);
    lines.device->call(draw_3d_polyline, &lines.rendition, &polyline);
    EXPECT_GT(lines.device->written(), 10);
    // This string is y 27 of the 48 rows, above the middle of the window. The floor lies below the
    // eye, so nothing of it belongs there; a point projected from behind the eye without a cut
    // would turn up on that side.
    EXPECT_EQ(lines.device->picture()[20], std::string(64, '.'));
    EXPECT_EQ(sheet.device->strays + lines.device->strays, 0);
}

// The replacement copies the points out of each set that it receives. The three corners must
// arrive in the order in which they were given, with no triangulation in between.
TEST(Space, APolygonOfThreePointsGoesOnAsItIs) {
    static std::vector<std::vector<VL_Point>> triangles;
    triangles.clear();
    Sheet sheet(40, 40);
    sheet.device->set_action(draw_3d_polytriangle,
                             [](auto, auto, const VL_Polytriangle* set) -> void {
                                 const VL_Point* points = (*set)->points.get();
                                 triangles.emplace_back(points, points + (*set)->count);
                             });
    sheet.device->establish();
    // Clockwise, and on a line, where a triangulation would find no triangle.
    const std::vector<VL_Point> shapes[] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
                                            {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}};
    for (const std::vector<VL_Point>& points : shapes) {
        const VL_Polygon polygon(3, points.data(), false);
        sheet.device->call(draw_3d_polygon, &sheet.rendition, &polygon);
    }
    EXPECT_THAT(triangles, ElementsAre(shapes[0], shapes[1]));
}

// The line passes the eye's plane halfway, at z -5, where x is 1 and y is -0.25: that is the
// direction (4, -1). The other sheet draws the same course in the plane, from (-39, 35.25) to a
// point 4000 to the right and 1000 down.
TEST(Space, ALineFromBesideTheWindowToBehindTheEyeKeepsItsCourse) {
    // On the device the line starts at (-39, 35.25), left of the window, and heads for where it
    // meets the eye's plane, far off in the direction (4, -1); on its way it crosses the window.
    Sheet course(64, 48);
    course.draw(draw_2d_polyline, std::vector<VL_Point>{{-39, 35.25f, 0}, {3961, -964.75f, 0}});
    const VL_Point beside{-3, 0.5f, 0};
    const VL_Point behind{5, -1, -10};
    // Drawn from either end the line must take the same way. Up to two pixels may differ, since a
    // line leaves out one of its ends and the cut ends are rounded.
    for (const auto& ends : {std::array{beside, behind}, std::array{behind, beside}}) {
        Sheet sheet(64, 48);
        const VL_Polyline polyline(2, ends.data(), false);
        sheet.device->call(draw_3d_polyline, &sheet.rendition, &polyline);
        int differences = 0;
        for (int i = 0; i < 64 * 48; ++i) {
            differences += (sheet.device->writes[i] == 0) != (course.device->writes[i] == 0);
        }
        EXPECT_LE(differences, 2) << ends[0].z;
        EXPECT_GT(sheet.device->written(), 60) << ends[0].z;
    }
}

// At z 0 the floor begins at column 8, but closer to the eye it spreads past the window's left
// side, so (0, 5) is covered too. The cut at the eye makes new triangles out of the one face, and
// both samples show that they keep its colour.
TEST(Space, AFaceColourHoldsWhereTheFaceReachesBehindTheEye) {
    Sheet sheet(64, 48);
    const VL_Point floor[] = {{-1, -0.5f, 0}, {1, -0.5f, 0}, {0, -0.5f, -50}};
    const VL_RGB32 red{255, 0, 0};
    VL_Tristrip strip(3, floor, false);
    strip->set_segment_colors(1, &red, false);
    sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
    EXPECT_EQ(sheet.device->at(32, 0), red);
    EXPECT_EQ(sheet.device->at(0, 5), red);
    EXPECT_EQ(sheet.device->strays, 0);
}

// A triangle with one corner behind keeps four corners after the cut, which make two triangles.
// With two behind, three corners are left and make one. The replaced action notes the size of each
// strip that arrives.
TEST(Space, ATriangleCutAtTheWLimitIsTwoWithOneCornerBehindAndOneWithTwo) {
    static std::vector<int> strips;
    Sheet sheet(100, 100);
    sheet.device->set_action(draw_dc_polytriangle,
                             [](auto, auto, int count, auto) -> void { strips.push_back(count); });
    // A clip far beyond the corners of the cut leaves its triangles whole.
    constexpr int far = 1'000'000;
    sheet.rendition.set_hard_clip_unrestricted({-far, far, -far, far});
    VL_Clip_Triangle triangle;
    triangle.corners = {{{.point = {10, 10, 0}, .w = 1},
                         {.point = {50, 10, 0}, .w = 1},
                         {.point = {-30, -50, 0}, .w = -1}}};
    for (const std::vector<int>& expected : {std::vector{3, 3}, std::vector{3}}) {
        strips.clear();
        VD_Draw_Clipped_2DW_Triangle(sheet.device.data, &sheet.rendition, triangle);
        EXPECT_EQ(strips, expected);
        // Takes effect in the second round, which expects a single triangle: the second corner now
        // lies behind too.
        triangle.corners[1] = {.point = {-50, -10, 0}, .w = -1};
    }
}

class Dim_Light : public VL_Copyable<Dim_Light, VL_Light_Data> {
public:
    VL_Illumination illuminate(const VL_Rendition*, const VL_Vector*, const VL_Point*,
                               const VL_Parameter*) const override {
        // Gives the same half strength everywhere and names no direction.
        return {.color = {0.5f, 0.5f, 0.5f}};
    }
};

// The strip is larger than the window, and its two faces meet along the diagonal from the upper
// left to the lower right. The sample (5, 5) lies in the first face and (35, 35) in the second.
// Without lights the face colours appear as they are. One normal is given for both faces.
TEST(Space, ATristripTakesItsFaceColoursUnderTheLights) {
    Sheet sheet(40, 40);
    const VL_Point points[] = {{-2, -2, 0}, {-2, 2, 0}, {2, -2, 0}, {2, 2, 0}};
    const VL_RGB32 colors[] = {{255, 128, 0}, {0, 0, 255}};
    const VL_Vector normal{0, 0, -1};
    VL_Tristrip strip(4, points, false);
    strip->set_segment_colors(2, colors, false);
    strip->set_segment_normals(1, &normal, false);
    sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
    EXPECT_EQ(sheet.device->at(5, 5), colors[0]);
    EXPECT_EQ(sheet.device->at(35, 35), colors[1]);

    sheet.rendition.modify_color().lights = VL_Light_Set(new Dim_Light);
    sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
    // Half of 255 is 127.5, which arrives as 127, and half of 128 is 64.
    EXPECT_EQ(sheet.device->at(5, 5), VL_RGB32(127, 64, 0));
}

/// White light from the eye's side of the picture.
class Head_Light : public VL_Copyable<Head_Light, VL_Light_Data> {
public:
    VL_Illumination illuminate(const VL_Rendition*, const VL_Vector*, const VL_Point*,
                               const VL_Parameter*) const override {
        return {.color = {1, 1, 1}, .direction = {0, 0, -1}};
    }
};

// A single colour serves both faces, but they cannot share the lit result, because their normals
// differ. The second normal has length 1, since 0.36 + 0.64 = 1, and meets the light at a cosine
// of 0.8, so its grey comes out darker.
TEST(Space, EachFaceOfOneColourIsLitByItsOwnNormal) {
    Sheet sheet(40, 40);
    sheet.rendition.modify_color().lights = VL_Light_Set(new Head_Light);
    const VL_Point points[] = {{-2, -2, 0}, {-2, 2, 0}, {2, -2, 0}, {2, 2, 0}};
    const VL_RGB32 grey{100, 100, 100};
    const VL_Vector normals[] = {{0, 0, -1}, {0, 0.6f, -0.8f}};
    VL_Tristrip strip(4, points, false);
    strip->set_segment_colors(1, &grey, false);
    strip->set_segment_normals(2, normals, false);
    sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
    // The first faces the light, and takes its highlight; the second turns away.
    EXPECT_EQ(sheet.device->at(5, 5), VL_RGB32(255, 255, 255));
    EXPECT_LT(sheet.device->at(35, 35).red, grey.red);
}

TEST(Space, ALineLitThroughAProjectiveModellingMatrixTakesItsNormalsAsPlanes) {
    static std::vector<VL_RGB32> received;
    received.clear();
    Sheet sheet(64, 48);
    // Takes the colours of the vertices after the lighting, one for each, and draws nothing.
    sheet.device->set_action(draw_dc_gouraud_polyline,
                             [](auto, auto, int count, auto, const VL_RGB32* colors) -> void {
                                 received.insert(received.end(), colors, colors + count);
                             });
    sheet.device->establish();
    VL_Matrix modelling;
    modelling.project(2.0f, 2.0f, 10.0f, true);
    sheet.rendition.set_modelling_matrix(modelling);
    sheet.rendition.modify_color().lights = VL_Light_Set(new Head_Light);
    sheet.rendition.set_front_color(VL_Color_Data::white);

    // The plane y = 0 keeps its normal, and is seen edge on. The plane y = 0.5 is the plane
    // 2y + z = 1 in the world, which the light meets at a cosine of 1 / sqrt(5).
    const VL_Point points[] = {{-0.5f, 0, 0}, {0.5f, 0.5f, 0}};
    const VL_Vector normals[] = {{0, 1, 0}, {0, 1, 0}};
    VL_Linestrip strip(2, points, false);
    strip->set_vertex_normals(normals, false);
    sheet.device->call(draw_3d_linestrip, &sheet.rendition, &strip);
    // The first normal is at right angles to the light and gives black. For the second, 255 /
    // sqrt(5) is 114.04. Turning the normals as directions, without regard to where the points
    // lie, would light both ends alike.
    EXPECT_THAT(received, ElementsAre(VL_RGB32(0, 0, 0), VL_RGB32(114, 114, 114)));
}

/// White everywhere.
class White_Texture : public VL_Copyable<White_Texture, VL_Texture_Data> {
public:
    VL_RGBA evaluate(const VL_Parameter*, const void*, const void*, const void*) override {
        return {1, 1, 1, 1};
    }
    VL_Shared_Image source_image() override { return {}; }
};

class Textured_Shader : public VL_Copyable<Textured_Shader, VL_Shader_Data> {
public:
    VL_RGBA shade(const VL_Rendition*, const VL_Vector*, const VL_Point*, const VL_RGB*,
                  const VL_Parameter*) const override {
        return {1, 1, 1, 1};
    }
    // With a texture on the shader the strip goes to the textured action, whose normals the test
    // collects.
    VL_Texture texture() const override { return VL_Texture(new White_Texture); }
};

// The tilted normal is (0, 2, 1) brought to unit length by the root of 5. Of the four vertices the
// second and the fourth have y 0.5. Given by vertex, the normals arrive in the order of the strip,
// four in all; given by face, each triangle comes with three, six in all.
TEST(Space, ATexturedStripThroughAProjectiveModellingMatrixTakesItsNormalsAsPlanes) {
    // As in the line above: the plane y = 0 keeps its normal, and y = 0.5 becomes 2y + z = 1.
    const VL_Vector level{0, 1, 0};
    const VL_Vector tilted{0, float(2 / std::sqrt(5.0)), float(1 / std::sqrt(5.0))};
    const VL_Point points[] = {{-0.5f, 0, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}};
    const VL_Vector normals[] = {level, level, level, level};
    const VL_Parameter parameters[4] = {};
    const struct {
        bool by_vertex;
        std::vector<VL_Vector> expected;
    } cases[] = {
        {true, {level, tilted, level, tilted}},
        // Face k through vertex k, its normal at each of its corners.
        {false, {level, level, level, tilted, tilted, tilted}},
    };
    for (const auto& [by_vertex, expected] : cases) {
        Sheet sheet(64, 48);
        const std::vector<VL_Vector>& received = textured_normals_of(sheet);
        VL_Matrix modelling;
        modelling.project(2.0f, 2.0f, 10.0f, true);
        sheet.rendition.set_modelling_matrix(modelling);
        sheet.rendition.modify_color().front_shader = new Textured_Shader;
        VL_Tristrip strip(4, points, false);
        strip->set_vertex_parameters(parameters, false);
        if (by_vertex) {
            strip->set_vertex_normals(normals, false);
        } else {
            // Only the first two normals are read as face normals. A face does not have a single
            // place, so the vertex through which its plane is taken decides the result.
            strip->set_segment_normals(2, normals, false);
        }
        sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
        ASSERT_EQ(received.size(), expected.size()) << by_vertex;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The length of the difference covers the three components in one comparison. The
            // sizes were checked before, so the index stays inside both lists.
            EXPECT_NEAR((received[i] - expected[i]).length(), 0, 1e-6) << by_vertex << i;
        }
    }
}

/// Green where it is given no colour to start from.
class Base_Or_Green : public VL_Copyable<Base_Or_Green, VL_Shader_Data> {
public:
    VL_RGBA shade(const VL_Rendition*, const VL_Vector*, const VL_Point*, const VL_RGB* base,
                  const VL_Parameter*) const override {
        // A null base colour stands for none given, and green then marks the pixel, since the
        // test's colours hold no green.
        return base ? VL_RGBA{base->red, base->green, base->blue, 1} : VL_RGBA{0, 1, 0, 1};
    }
    VL_Texture texture() const override { return {}; }
};

// The strip has no colours of its own, so the lighting has to hand the shader the front colour as
// its base. The shader returns that base without asking the lights, which is why red appears at
// full strength even under the dim light. Green would mean that no base came through.
TEST(Space, ATristripWithoutColoursIsLitInTheFrontColour) {
    const VL_Point points[] = {{-2, -2, 0}, {-2, 2, 0}, {2, -2, 0}, {2, 2, 0}};
    const VL_Vector normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const VL_RGB32 red{255, 0, 0};
    for (const bool by_vertex : {true, false}) {
        Sheet sheet(40, 40);
        sheet.rendition.set_front_color(red);
        sheet.rendition.modify_color().front_shader = new Base_Or_Green;
        sheet.rendition.modify_color().lights = VL_Light_Set(new Dim_Light);
        VL_Tristrip strip(4, points, false);
        if (by_vertex) {
            strip->set_vertex_normals(normals, false);
        } else {
            strip->set_segment_normals(2, normals, false);
        }
        sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
        EXPECT_EQ(sheet.device->at(5, 5), red) << by_vertex;
        EXPECT_EQ(sheet.device->at(35, 35), red) << by_vertex;
    }
}

// Five vertices make three triangles. If they lie in the window they go out in one call with one
// colour. With the sixth vertex the strip needs the clipper, so its visible part comes with a
// colour for each triangle, three times the same, and more calls follow for the cut one.
TEST(Space, ATristripOfOneFaceColourPassesItOncePerTriangleButOnceForAllInOneCall) {
    struct Call {
        int count;
        bool single_color;
        std::vector<VL_RGB32> colors;
        bool operator==(const Call&) const = default;
    };
    static std::vector<Call> calls;
    Sheet sheet(40, 40);
    sheet.device->set_action(
        draw_dc_colorized_polytriangle,
        [](auto, auto, int count, auto, const VL_RGB32* colors, bool single_color) -> void {
            // The flag decides how many colours may be read: one if it is set, otherwise one for
            // each triangle, two fewer than the vertices. Reading further would pass the end of
            // the array.
            const int color_count = single_color ? 1 : count - 2;
            calls.push_back({count, single_color, {colors, colors + color_count}});
        });
    sheet.device->establish();
    const VL_RGB32 red{255, 0, 0};
    // Five vertices in the window; a sixth far to the right leaves the last triangle to the
    // clipper.
    const VL_Point points[] = {{-0.8f, -0.5f, 0}, {-0.8f, 0.5f, 0}, {-0.4f, -0.5f, 0},
                               {-0.4f, 0.5f, 0},  {0, -0.5f, 0},    {9, 0.5f, 0}};
    const struct {
        int count;
        Call first;
    } cases[] = {{5, {5, true, {red}}}, {6, {5, false, {red, red, red}}}};
    for (const auto& [count, first] : cases) {
        calls.clear();
        VL_Tristrip strip(count, points, false);
        strip->set_segment_colors(1, &red, false);
        sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
        ASSERT_FALSE(calls.empty()) << count;
        EXPECT_EQ(calls[0], first) << count;
        EXPECT_EQ(calls.size() > 1, count == 6);
    }
}

// A second handle shares the strip's data before the drawing. Drawing computes the connectivity
// and keeps it with the strip, but the data that the holder still sees must stay without it, so
// the strip has to part from the shared data first.
TEST(Space, ATristripGainsItsConnectivityForItselfAlone) {
    Sheet sheet(40, 40);
    const VL_Point points[] = {{-2, -2, 0}, {-2, 2, 0}, {2, -2, 0}, {2, 2, 0}};
    VL_Tristrip strip(4, points, false);
    const VL_Tristrip holder = strip;
    sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
    const std::vector<VL_RGB32> first = sheet.device->pixels;
    EXPECT_TRUE(strip->connectivity);
    EXPECT_FALSE(holder->connectivity);
    EXPECT_GT(sheet.device->written(), 0);

    // The pixels are wiped in between, so the second picture cannot be what was left of the first.
    // The strip now has its connectivity from the start and must draw the same.
    sheet.device->pixels.assign(first.size(), Memory_Device::blank);
    sheet.device->call(draw_3d_tristrip, &sheet.rendition, &strip);
    EXPECT_EQ(sheet.device->pixels, first);
}

// Two points leave the sheet blank. The third one, drawn on the same sheet, shows that it was the
// number of points and not their place that kept it so.
TEST(Space, APolytriangleNeedsThreePoints) {
    Sheet sheet(40, 40);
    const VL_Point points[] = {{-2, -2, 0}, {-2, 2, 0}, {2, -2, 0}};
    const VL_Polytriangle two(2, points, false);
    sheet.device->call(draw_3d_polytriangle, &sheet.rendition, &two);
    EXPECT_EQ(sheet.device->written(), 0);
    const VL_Polytriangle three(3, points, false);
    sheet.device->call(draw_3d_polytriangle, &sheet.rendition, &three);
    EXPECT_GT(sheet.device->written(), 0);
    EXPECT_EQ(sheet.device->strays, 0);
}

}  // namespace
