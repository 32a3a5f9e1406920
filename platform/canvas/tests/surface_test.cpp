/*
 * Draws on small white surfaces and checks which pixels are lit, mostly as text pictures with a
 * dot for white and # for the rest. Where a drawing can take a quick way, the same drawing is made
 * a second, plainer way, such as by exact arithmetic, under a clip, one call at a time or on a
 * fresh copy, and the two results must be equal. Random input comes from generators with fixed
 * seeds, so a failing round fails again. Later tests follow the order of events around a surface:
 * drawing that waits for it, and a watcher that hears of its first change.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "platform/canvas/image_surface.h"
#include "platform/canvas/qt/painter_surface.h"
#include "platform/canvas/recording.h"
#include "platform/canvas/thin_line.h"

namespace canvas {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

ImageSurface whiteSurface(int width, int height) {
    return ImageSurface(Image(width, height, kWhite));
}

/// One text for each row: a dot for white, and # for any other colour.
std::vector<std::string> pictureOf(const Image& image) {
    std::vector<std::string> rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) rows[y] += image.at(x, y) == kWhite ? '.' : '#';
    }
    return rows;
}

// The smallest rectangle around all pixels that are not white, with right and bottom one past the
// last such pixel: a lone pixel at (3, 2) gives {3, 2, 4, 3}. Rows are read from the top, so the
// latest row with ink sets the bottom. An image that is all white leaves the starting values,
// whose left lies far beyond their right.
Rect inkOf(const Image& image) {
    Rect ink{INT_MAX, INT_MAX, 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) == kWhite) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), y + 1};
        }
    }
    return ink;
}

// A point of whole pixels is its own nearest point, held within the same limits as the same
// point given as doubles.
TEST(Geometry, AWholePointIsNearestWhereItsDoublesAre) {
    // The values lie close around zero and one billion, and at both ends of int. A double holds
    // each int exactly, so the conversion adds no rounding of its own and a difference can only
    // come from how the two functions limit a point.
    const int values[] = {
        0, 1, -1, 999'999'999, 1'000'000'000, 1'000'000'001, -1'000'000'001, INT_MAX, INT_MIN};
    for (const int x : values) {
        for (const int y : values) {
            const Point whole{x, y};
            EXPECT_EQ(clampedPoint(whole), nearestPoint(PointF{double(x), double(y)}))
                << x << ", " << y;
        }
    }
}

TEST(Surface, LinesLeaveOutTheirLastPixel) {
    ImageSurface surface = whiteSurface(7, 4);
    // Six steps along x with a rise of 2: step s lies (2s + 3) / 6 rows down, rounded towards
    // zero, which gives 0, 0, 1, 1, 1, 2. The end (6, 2) stays white. The second line runs
    // leftwards from (3, 3), so the pixel it leaves out is the one at x = 0.
    surface.polyline(Figure{{0, 0}, {6, 2}});
    surface.moveTo({3, 3});
    surface.lineTo({0, 3});
    EXPECT_THAT(pictureOf(surface.image()),
                ElementsAre("##.....", "..###..", ".....#.", ".###..."));
}

TEST(Surface, ClippingDoesNotMoveALinesPixels) {
    const Rect clip{20, 25, 45, 40};
    std::mt19937 random(1);
    // A braced list is evaluated from left to right, so x takes the first number and y the second
    // with every compiler, and the seed gives the same lines everywhere. In a plain function call
    // the order of the arguments would be open.
    const auto anyPoint = [&] { return Point{int(random() % 64), int(random() % 64)}; };
    for (int round = 0; round < 200; ++round) {
        const Figure line{anyPoint(), anyPoint()};
        ImageSurface whole = whiteSurface(64, 64);
        ImageSurface clipped = whiteSurface(64, 64);
        clipped.state().clip = clip;
        whole.polyline(line);
        clipped.polyline(line);
        // Two checks are needed. The first compares only the pixels inside the clip, so it would
        // not notice ink beyond it; the check of the ink's bounds that follows catches that.
        ASSERT_EQ(pictureOf(clipped.readPixels(clip)), pictureOf(whole.readPixels(clip)));
        const Rect ink = inkOf(clipped.image());
        ASSERT_TRUE(ink.isEmpty() || ink.intersected(clip) == ink);
    }
}

/// The pixels of a thin line in `clip` as each step's own rounding gives them: at step s along
/// the longer axis, the offset across is s times the rise over the run, rounded half up.
std::vector<std::string> roundedPixelsOf(Point from, Point to, const Rect& clip, int width,
                                         int height) {
    std::vector<std::string> rows(height, std::string(width, '.'));
    // Each pair holds the start and the signed distance on one axis. The distance is taken in 64
    // bits, because from INT_MIN to INT_MAX it is 4294967295, more than an int holds. For a steep
    // line the pairs are swapped, so that the loop below can count along the longer axis in both
    // cases.
    std::int64_t along[] = {from.x, std::int64_t(to.x) - from.x};
    std::int64_t across[] = {from.y, std::int64_t(to.y) - from.y};
    const bool isSteep = std::abs(across[1]) > std::abs(along[1]);
    if (isSteep) std::swap(along, across);
    const std::int64_t run = std::abs(along[1]);
    const std::int64_t rise = std::abs(across[1]);
    const std::int64_t alongLow = isSteep ? clip.top : clip.left;
    const std::int64_t alongHigh = isSteep ? clip.bottom : clip.right;
    // Goes over the rows or columns of the clip and not over the line's steps, of which there can
    // be four billion. The step is worked out backwards from the position, and positions before
    // the start or from the end on are passed over. A line from a point to itself has a run of 0,
    // so that no step is left and nothing is divided by it.
    for (std::int64_t a = alongLow; a < alongHigh; ++a) {
        const std::int64_t step = along[1] > 0 ? a - along[0] : along[0] - a;
        if (step < 0 || step >= run) continue;
        // Step and rise can both come close to 2^32, and their product then needs more than 64
        // bits. Adding half the run rounds a half up: for a run of 2 and a rise of 1, step 1 gives
        // (1 + 1) / 2 = 1.
        const auto offset = std::int64_t((__int128(step) * rise + run / 2) / run);
        // The direction is applied after the rounding, so a line that rises bends at the same
        // steps as its mirror image that falls. With a run of 2 and a rise of 1, step 1 is one row
        // away from the start either way.
        const std::int64_t b = across[0] + (across[1] < 0 ? -offset : offset);
        const Point pixel = isSteep ? Point{int(b), int(a)} : Point{int(a), int(b)};
        if (b >= INT_MIN && b <= INT_MAX && clip.contains(pixel)) rows[pixel.y][pixel.x] = '#';
    }
    return rows;
}

TEST(Surface, AThinLineHasEachStepsRoundedPixelWhereverItsEndsAndClipLie) {
    constexpr int kWidth = 48;
    constexpr int kHeight = 40;
    std::mt19937 random(3);
    // Gives values from three sizes below zero to just under three sizes above, -144 to 143 for a
    // width of 48. Many lines therefore start or end outside the picture, cross it only in part or
    // miss it.
    const auto near = [&](int size) { return int(random() % (6 * size)) - 3 * size; };
    const auto far = [&] {
        const int ends[] = {INT_MIN,     INT_MIN + 1, -1'000'000'007,
                            999'999'937, INT_MAX - 1, INT_MAX};
        return ends[random() % std::size(ends)];
    };
    // One coordinate in eight is drawn from the far ends. The two axes choose separately, so there
    // are lines that are far out on one axis only, which are almost level or almost upright where
    // they pass the picture.
    const auto anyX = [&] { return random() % 8 == 0 ? far() : near(kWidth); };
    const auto anyY = [&] { return random() % 8 == 0 ? far() : near(kHeight); };
    for (int round = 0; round < 3000; ++round) {
        const Point from{anyX(), anyY()};
        const Point to{anyX(), anyY()};
        const int left = int(random() % kWidth);
        const int top = int(random() % kHeight);
        // The sides are at least one apart and stay within the picture: a left of 47 leaves only
        // 48 for the right. No clip here is empty, but some are a single pixel wide or high.
        const Rect clip{left, top, left + 1 + int(random() % (kWidth - left)),
                        top + 1 + int(random() % (kHeight - top))};
        ImageSurface surface = whiteSurface(kWidth, kHeight);
        if (round % 4 != 0) surface.state().clip = clip;
        // A mix other than a copy takes the stroke that counts each step along the line.
        if (round % 2 != 0) {
            // The pen must have colour for this mix: exclusive-or with black would leave the white
            // pixels white, and the picture would show no line. Only odd rounds come here, and
            // those always have the clip set above.
            surface.state().pen = {rgb(200, 0, 0)};
            surface.state().mix = Mix::Xor;
        }
        const Rect drawn = surface.clipBox();
        surface.polyline(Figure{from, to});
        ASSERT_EQ(pictureOf(surface.image()), roundedPixelsOf(from, to, drawn, kWidth, kHeight))
            << "from " << from.x << ' ' << from.y << " to " << to.x << ' ' << to.y << " clip "
            << drawn.left << ' ' << drawn.top << ' ' << drawn.right << ' ' << drawn.bottom;
    }
}

// A line along a row or a column lights each step's pixel, and counts its steps for a dashed
// pen, as the walk of its steps within a clip that leaves out its first pixel does.
TEST(Surface, ALineAlongARowOrAColumnLightsWhatItsClippedStepsLight) {
    constexpr int kSide = 41;
    constexpr int kLast = kSide - 1;
    const struct {
        Point from;
        Point step;
        // A clip that takes away the row or column of the line's first pixel and no more, such as
        // {1, 0, 41, 41} for the line that starts at x = 0 and runs to the right.
        Rect withoutFirst;
    } ways[] = {{{0, 17}, {1, 0}, {1, 0, kSide, kSide}},
                {{kLast, 17}, {-1, 0}, {0, 0, kLast, kSide}},
                {{23, 0}, {0, 1}, {0, 1, kSide, kSide}},
                {{23, kLast}, {0, -1}, {0, 0, kSide, kLast}}};
    const Pen pens[] = {{kBlack}, {kBlack, 0, PenStyle::Dot}, {rgb(200, 0, 0), 0, PenStyle::Dash}};
    for (const auto& [from, step, withoutFirst] : ways) {
        // Length 0 is a line from a point to itself, which must light nothing. The greatest length
        // ends on the last row or column of the picture, so that each line lies inside the surface
        // without a clip.
        for (int length = 0; length <= kLast; ++length) {
            const Point to{from.x + length * step.x, from.y + length * step.y};
            for (const Pen& pen : pens) {
                ImageSurface whole = whiteSurface(kSide, kSide);
                ImageSurface clipped = whiteSurface(kSide, kSide);
                clipped.state().clip = withoutFirst;
                for (ImageSurface* surface : {&whole, &clipped}) {
                    surface->state().pen = pen;
                    surface->polyline(Figure{from, to});
                }
                const std::string what = "from " + std::to_string(from.x) + "," +
                                         std::to_string(from.y) + " to " + std::to_string(to.x) +
                                         "," + std::to_string(to.y);
                // Only the pixels inside the smaller clip are compared, as the first pixel of the
                // line is missing from the clipped picture by design. For dashed pens this also
                // shows that the clipped line still counts its dashes from the true start and not
                // from the first pixel it draws.
                ASSERT_EQ(pictureOf(whole.readPixels(withoutFirst)),
                          pictureOf(clipped.readPixels(withoutFirst)))
                    << what;
                // The exact reference lights the pixel of every step and knows no gaps, so it can
                // only judge solid pens.
                if (pen.style != PenStyle::Solid) continue;
                ASSERT_EQ(pictureOf(whole.image()),
                          roundedPixelsOf(from, to, whole.bounds(), kSide, kSide))
                    << what;
            }
        }
    }
}

// The walk of a line wholly in its image, which reads each step's offset across from a
// fixed-point slope, gives the pixels and steps of the walk of its steps within a clip of the
// whole image, which carries the offset's remainder, at every slope, length and direction.
TEST(Surface, ALineWalkedWhollyInsideGivesThePixelsAndStepsOfItsClippedWalk) {
    constexpr int kSide = 301;
    constexpr int kCentre = kSide / 2;
    constexpr int kNear = 40;
    const Image image(kSide, kSide);
    const Rect whole{0, 0, kSide, kSide};
    std::vector<Point> ends;
    for (int dy = -kNear; dy <= kNear; ++dy) {
        // Every end up to 40 pixels away on either axis gives each small slope in each direction,
        // including the line of no length. The loop after it adds all pixels on the four sides of
        // the image as ends, up to 150 pixels from the centre.
        for (int dx = -kNear; dx <= kNear; ++dx) ends.push_back({kCentre + dx, kCentre + dy});
    }
    for (int i = 0; i < kSide; ++i) {
        ends.insert(ends.end(), {{i, 0}, {i, kSide - 1}, {0, i}, {kSide - 1, i}});
    }
    using Steps = std::vector<std::pair<std::ptrdiff_t, std::int64_t>>;
    // Notes each visited pixel as its distance from the image's first pixel, together with the
    // step number that the walk reports. Comparing these lists is stricter than comparing
    // pictures: the order of the visits, a pixel visited twice and a wrong step count, which would
    // shift a dash, all show.
    const auto recorder = [&image](Steps& steps) {
        return [&image, &steps](Color& pixel, std::int64_t step) {
            steps.emplace_back(&pixel - image.row(0), step);
        };
    };
    const Point from{kCentre, kCentre};
    for (const Point to : ends) {
        Steps inner;
        Steps clipped;
        walkInnerLine(image, from, to, recorder(inner));
        walkSteps(clippedLine(image, whole, from, to), recorder(clipped));
        ASSERT_EQ(inner, clipped) << "to " << to.x << "," << to.y;
    }

    // Lines up to and past the longest run read from the fixed-point slope, and lines a little
    // longer still, whose offsets a 32.32 slope would get wrong at a step near their end.
    constexpr int kLongRun = 1 << 16;
    constexpr int kLongHeight = 40;
    const std::vector<Point> farEnds = {{66414, 28}, {66430, 32}, {66525, 37}};
    // The walk for inner lines is given no clip, so the image has to hold both ends of each line.
    // The widest end is at x = 66525, which makes the image 66527 pixels wide, and the greatest
    // rise, 39, ends on the last of the 40 rows.
    const int wideSide = std::ranges::max(farEnds, {}, &Point::x).x + 2;
    const Image wide(wideSide, kLongHeight);
    const Rect wideWhole{0, 0, wideSide, kLongHeight};
    std::vector<Point> longEnds = farEnds;
    for (const int run : {kLongRun - 1, kLongRun, kLongRun + 1}) {
        for (const int rise : {1, 2, 3, 7, kLongHeight - 1}) longEnds.push_back({run, rise});
    }
    const auto wideRecorder = [&wide](Steps& steps) {
        return [&wide, &steps](Color& pixel, std::int64_t step) {
            steps.emplace_back(&pixel - wide.row(0), step);
        };
    };
    for (const Point end : longEnds) {
        const Point start{0, 0};
        Steps inner;
        Steps clipped;
        walkInnerLine(wide, start, end, wideRecorder(inner));
        walkSteps(clippedLine(wide, wideWhole, start, end), wideRecorder(clipped));
        ASSERT_EQ(inner, clipped) << "run " << end.x << " rise " << end.y;
    }
}

TEST(Surface, ALineCutAtTheClipGivesThePixelsAndStepsOfItsCarriedWalk) {
    constexpr int kWidth = 161;
    constexpr int kHeight = 123;
    const Image image(kWidth, kHeight);
    using Steps = std::vector<std::pair<std::ptrdiff_t, std::int64_t>>;
    const auto recorder = [&image](Steps& steps) {
        return [&image, &steps](Color& pixel, std::int64_t step) {
            steps.emplace_back(&pixel - image.row(0), step);
        };
    };
    std::vector<std::pair<Point, Point>> lines;
    // From inside, near each edge and outside each side and corner, to rings around each start:
    // every slope and direction, out across one edge or two, or passing through.
    const Point starts[] = {{80, 61},  {2, 60},   {158, 3},  {80, 121},  {-7, 61},
                            {80, -30}, {200, 61}, {80, 190}, {-40, -40}, {170, 130}};
    for (const Point start : starts) {
        // Each reach puts the line's end on a square ring around the start: the first two lines go
        // over the ring's top and bottom sides, the other two over its left and right sides. The
        // corners come up twice, which does no harm.
        for (const int reach : {1, 2, 5, 30, 90, 200}) {
            for (int i = -reach; i <= reach; ++i) {
                lines.push_back({start, {start.x + i, start.y - reach}});
                lines.push_back({start, {start.x + i, start.y + reach}});
                lines.push_back({start, {start.x - reach, start.y + i}});
                lines.push_back({start, {start.x + reach, start.y + i}});
            }
        }
    }
    // From far outside, up to and past the longest run read from the fixed-point slope.
    lines.insert(lines.end(), {{{-60000, 3}, {100, 90}},
                               {{-65455, 5}, {81, 100}},
                               {{20, -80000}, {30, 120}},
                               {{80, 61}, {83, 70000}},
                               {{-2000000000, 10}, {2000000000, 11}}});
    // Lines a little longer than the fixed-point slope holds, each with the one step, placed
    // inside, whose offset a 32.32 slope gets wrong.
    const struct {
        // In the first of these, step 65228 has an exact offset of 65228 * 28 / 66414, where 65228
        // * 28 = 1826384 is one short of 27.5 * 66414 = 1826385, so it rounds to 27. A slope
        // rounded up to a multiple of 1 / 2^32 has by then gained about 0.00001514, which is more
        // than the missing 1 / 66414, about 0.00001506, and would give 28.
        Point reach;
        int wrongStep;
    } tooLong[] = {{{66414, 28}, 65228}, {{66430, 32}, 65392}, {{66525, 37}, 65626}};
    for (const auto& [reach, wrongStep] : tooLong) {
        // Puts the sensitive step at x = 80. For the first line the start is at x = -65148 and
        // that step lies in row 10 + 27 = 37, well inside the image, so a wrong offset would be
        // recorded and not cut away.
        const Point from{80 - wrongStep, 10};
        lines.push_back({from, {from.x + reach.x, from.y + reach.y}});
    }

    // After the whole image and a slightly smaller area come a clip one column wide, one that is
    // one row high, and one of three by three pixels around the first start. In the narrow ones a
    // line can enter and leave within a step or two, where an error of one in the first or last
    // step shows.
    const Rect clips[] = {{0, 0, kWidth, kHeight}, {7, 3, 150, 120}, {30, 41, 31, 90},
                          {10, 50, 140, 51},       {79, 60, 82, 63}, {}};
    for (const Rect& clip : clips) {
        for (const auto& [from, to] : lines) {
            Steps walked;
            Steps carried;
            // The first call is given the clip and works out by itself which steps fall inside.
            // The second walks the steps that `clippedLine` has already cut. Neither may number
            // its steps from the clip's edge, as the lists hold the steps counted from the line's
            // start.
            walkLine(image, clip, from, to, recorder(walked));
            walkSteps(clippedLine(image, clip, from, to), recorder(carried));
            ASSERT_EQ(walked, carried)
                << from.x << "," << from.y << " to " << to.x << "," << to.y << " in " << clip.left
                << "," << clip.top << "," << clip.right << "," << clip.bottom;
        }
    }
}

TEST(Surface, TakesAnyCoordinates) {
    ImageSurface surface = whiteSurface(3, 3);
    // The line's run is 4294967295, more than an int can hold, and it passes through every point
    // with x = y. A sum that overflowed on the way would move the three visible pixels off the
    // diagonal or lose them.
    surface.polyline(Figure{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}});
    EXPECT_THAT(pictureOf(surface.image()), ElementsAre("#..", ".#.", "..#"));

    surface.state().brush = {kBlack};
    // The triangle's three sides all pass far to the left, far to the right or above the picture,
    // so its outline adds nothing to what is seen. All nine pixels must come from the fill.
    surface.polygon(Figure{{INT_MIN, -5}, {INT_MAX, -5}, {0, INT_MAX}});
    EXPECT_THAT(pictureOf(surface.image()), ElementsAre("###", "###", "###"));
}

TEST(Surface, ExclusiveOrTwiceRestoresEachPixel) {
    ImageSurface surface = whiteSurface(40, 40);
    surface.fillRect({5, 5, 30, 20}, {rgb(10, 200, 30)});
    const Image before = surface.readPixels(surface.bounds());
    const auto isAsBefore = [&] {
        // Compares all 40 rows in one go, as the rows follow each other in memory. `row(40)` is
        // one past the last row and serves only as the end of the range.
        return std::equal(before.row(0), before.row(40), surface.image().row(0));
    };
    const auto draw = [&] {
        surface.state().pen = {rgb(255, 0, 255), 0, PenStyle::Dot};
        surface.rectangle({2, 3, 33, 30});
        surface.ellipse({8, 8, 38, 25});
        surface.state().pen = {rgb(1, 2, 3), 5};
        surface.polyline(Figure{{-10, 0}, {30, 30}, {35, 2}});
    };
    // Set only after the coloured background is in place and copied, as that fill has to go on as
    // a plain copy. The drawing then covers thin dotted outlines, filled areas and a wide line,
    // and lies partly outside the surface.
    surface.state().mix = Mix::Xor;
    draw();
    // Without this check a drawing that changes nothing at all would pass the test, since it too
    // leaves the surface as it was.
    EXPECT_FALSE(isAsBefore());
    draw();
    EXPECT_TRUE(isAsBefore());
}

TEST(Surface, FiguresThatShareAnEdgeShareNoPixel) {
    ImageSurface surface = whiteSurface(6, 4);
    surface.state().pen = Pen::none();
    surface.state().mix = Mix::Xor;
    // The two triangles together make the rectangle from (1, 0) to (5, 3). Under exclusive-or a
    // pixel that both fill would turn white again and show as a dot, and a pixel that neither
    // fills would be a dot as well, so the full block of four by three proves both. Column 5 and
    // row 3 stay white, as a fill leaves out its right and bottom edges.
    surface.polygon(Figure{{1, 0}, {5, 0}, {1, 3}});
    surface.polygon(Figure{{5, 0}, {5, 3}, {1, 3}});
    EXPECT_THAT(pictureOf(surface.image()), ElementsAre(".####.", ".####.", ".####.", "......"));
}

TEST(Surface, TheFillRuleDecidesAboutHoles) {
    // Both figures run in the same direction, so the pixels in columns 1 and 2 lie inside two
    // turns. Two is even, which makes a hole under the alternate rule, and it is not zero, which
    // makes them filled under the winding rule.
    const Path nested{{{0, 0}, {5, 0}, {5, 1}, {0, 1}}, {{1, 0}, {3, 0}, {3, 1}, {1, 1}}};
    for (const auto& [rule, row] :
         {std::pair{FillRule::Alternate, "#..##"}, std::pair{FillRule::Winding, "#####"}}) {
        ImageSurface surface = whiteSurface(5, 1);
        surface.state().brush = {kBlack};
        surface.state().fillRule = rule;
        surface.fillPath(nested);
        EXPECT_THAT(pictureOf(surface.image()), ElementsAre(row));
    }
}

TEST(Surface, DrawsWideAndDottedPensAndPatterns) {
    ImageSurface surface = whiteSurface(10, 6);
    surface.state().pen = {kBlack, 3, PenStyle::Solid, PenCap::Flat};
    surface.polyline(Figure{{2, 1}, {6, 1}});
    surface.state().pen = {kBlack, 0, PenStyle::Dot};
    // The dots go on across the corner at (2, 4): three pixels on, three off, three on, and x = 9
    // falls in the next gap. If the count began again at each corner, the pixel at x = 3 would be
    // lit.
    surface.polyline(Figure{{0, 4}, {2, 4}, {10, 4}});
    // The row y = 5 takes the entry at index 5, and its bits are read from the highest down: 0x3D
    // is 00111101. A clear bit shows as # here and a set bit as a dot, which gives ##....#. and,
    // as the pattern repeats after eight pixels, ## again.
    surface.fillRect({0, 5, 10, 6}, Brush::patterned({0, 0, 0, 0, 0, 0x3D, 0, 0}));
    EXPECT_THAT(pictureOf(surface.image()), ElementsAre("..####....", "..####....", "..####....",
                                                        "..........", "###...###.", "##....#.##"));
}

TEST(Surface, AWideLineIsCutToWhatCanBeSeenWithoutChangingIt) {
    const Rect clip{250, 250, 330, 320};
    std::mt19937 random(2);
    const auto anyPoint = [&] { return Point{int(random() % 600), int(random() % 600)}; };
    for (int round = 0; round < 100; ++round) {
        const Figure line{anyPoint(), anyPoint(), anyPoint(), anyPoint()};
        // Widths run from 2 to 7, since a width of 1 would not be a wide line. The line of four
        // points has two corners, so the joins are drawn too, and the clip lies in the middle of
        // the picture, where many of the lines pass through it or end in it.
        const Pen pen{kBlack, int(random() % 6) + 2,
                      random() % 2 ? PenStyle::Dash : PenStyle::Solid, PenCap(random() % 3),
                      PenJoin(random() % 3)};
        ImageSurface whole = whiteSurface(600, 600);
        ImageSurface clipped = whiteSurface(600, 600);
        clipped.state().clip = clip;
        for (ImageSurface* surface : {&whole, &clipped}) {
            surface->state().pen = pen;
            surface->polyline(line);
        }
        ASSERT_EQ(pictureOf(clipped.readPixels(clip)), pictureOf(whole.readPixels(clip))) << round;
    }

    // A whole number of dots lies before the window, and billions of them beyond it.
    ImageSurface far = whiteSurface(8, 3);
    far.state().pen = {kBlack, 3, PenStyle::Dot, PenCap::Flat};
    // A dot and its gap are three pixels each, so 3000000 pixels hold exactly 500000 pairs and a
    // dot begins at x = 0. The picture shows that the part left of the window is counted, not
    // simply dropped. Beyond it the line goes on for two billion pixels, which are too many to
    // draw dot by dot.
    far.polyline(Figure{{-3'000'000, 1}, {2'000'000'000, 1}});
    EXPECT_THAT(pictureOf(far.image()), ElementsAre("###...##", "###...##", "###...##"));
}

TEST(Surface, StretchesPixelsAndKeepsThinLinesWhenMixing) {
    // Pixels of one bit each, four to a row, with the bottom row first in memory. The top row is
    // therefore the second byte, and a step of -1 leads from it to the row below. A set bit is
    // black, so the picture is ##.. above ...#.
    const std::uint8_t bottomUp[] = {0b0001'0000, 0b1100'0000};
    const Color colors[] = {kWhite, kBlack};
    const PixelRows pixels{1, 4, 2, bottomUp + 1, -1, colors};

    ImageSurface surface = whiteSurface(8, 3);
    surface.drawPixels({0, 0, 8, 2}, pixels, pixels.bounds());
    // Four by two pixels shrink to two by one. The black pair at the top left falls on the first
    // pixel, and the lone black pixel at the bottom right on the second. Both come out black,
    // although the second also receives three white ones.
    surface.drawPixels({0, 2, 2, 3}, pixels, pixels.bounds(), Mix::And);
    // The source begins one pixel to the left of the picture. Each of its four columns gets one
    // target pixel: column -1 has nothing to give and leaves x = 4 as it was, columns 0 and 1 are
    // black, and column 2 is white.
    surface.drawPixels({4, 2, 8, 3}, pixels, {-1, 0, 3, 1});
    EXPECT_THAT(pictureOf(surface.image()), ElementsAre("####....", "......##", "##...##."));
}

// A plain copy makes every pixel of a row opaque, also the last of an odd row, and leaves the
// pixels beside it; a copy of the surface's own pixels along their row moves them.
TEST(Surface, AnImageLargerThanALargePageHoldsItsOwnPixels) {
    constexpr int kSide = 1030;  // a little over four large pages of pixels
    Image image(kSide, kSide, kWhite);
    ASSERT_FALSE(image.isEmpty());
    // Taken before the two writes below, so the copy's corners must still be white afterwards. The
    // writes go to the very first and the very last pixel, the places where a wrongly sized block
    // of memory would show first.
    const Image copy = image.copy(image.bounds());
    image.row(kSide - 1)[kSide - 1] = kBlack;
    image.row(0)[0] = kBlack;
    EXPECT_EQ(image.at(kSide - 1, kSide - 1), kBlack);
    EXPECT_EQ(image.at(kSide / 2, kSide / 2), kWhite);
    EXPECT_EQ(copy.at(0, 0), kWhite);
    EXPECT_EQ(copy.at(kSide - 1, kSide - 1), kWhite);
}

TEST(Surface, CopiesRowsOfPixelsOpaqueAndMovesItsOwn) {
    const Color pixels[] = {0x00102030, 0x00405060, 0x7f708090, 0x00a0b0c0, 0x00d0e0f0};
    constexpr int kCount = 5;
    const PixelRows rows{.width = kCount,
                         .height = 1,
                         .topRow = reinterpret_cast<const std::uint8_t*>(pixels),
                         .rowStep = sizeof(pixels)};
    ImageSurface surface = whiteSurface(kCount + 2, 1);
    surface.drawPixels({1, 0}, rows);
    const Image& image = surface.image();
    EXPECT_EQ(image.at(0, 0), kWhite);
    for (int x = 0; x < kCount; ++x) EXPECT_EQ(image.at(x + 1, 0), pixels[x] | kOpaque) << x;
    EXPECT_EQ(image.at(kCount + 1, 0), kWhite);

    // These rows point into the surface's own image, so source and target overlap: six pixels move
    // one place to the right. Copied one by one from the left, the white pixel at x = 0 would be
    // written to x = 1, read again from there and spread over the whole row.
    PixelRows own = image.rows();
    own.width = kCount + 1;
    surface.drawPixels({1, 0, kCount + 2, 1}, own, own.bounds());
    EXPECT_EQ(image.at(1, 0), kWhite);
    for (int x = 0; x < kCount; ++x) EXPECT_EQ(image.at(x + 2, 0), pixels[x] | kOpaque) << x;
}

TEST(Surface, CopiesRowsOfEveryLengthFromAnyPixelOpaque) {
    // Lengths around the copy's blocks of pixels, from sources that start between blocks.
    constexpr int kMostPixels = 13;
    constexpr int kMostSkipped = 3;
    std::array<Color, kMostPixels + kMostSkipped> pixels{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The top byte takes the values 0, 0x7f and 0xfe in turn, so that a copy has to set it
        // whatever it holds. The lower bytes differ from pixel to pixel: the factor is at most 16,
        // and 3 * 16 = 0x30 does not carry into the next byte.
        const Color alpha = Color(i % 3) * 0x7f000000u;
        pixels[i] = alpha | Color(0x010203 * (i + 1));
    }
    for (int count = 1; count <= kMostPixels; ++count) {
        for (int skipped = 0; skipped <= kMostSkipped; ++skipped) {
            const PixelRows rows{.width = count,
                                 .height = 1,
                                 .topRow = reinterpret_cast<const std::uint8_t*>(&pixels[skipped]),
                                 .rowStep = std::ptrdiff_t(pixels.size() * sizeof(Color))};
            // Two pixels wider than the longest row, so that there is a white pixel on each side
            // of what is copied. A copy that works in blocks and writes too far would change one
            // of them.
            ImageSurface surface = whiteSurface(kMostPixels + 2, 1);
            surface.drawPixels({1, 0}, rows);
            const Image& image = surface.image();
            const std::string place = std::to_string(count) + " from " + std::to_string(skipped);
            EXPECT_EQ(image.at(0, 0), kWhite) << place;
            for (int x = 0; x < count; ++x) {
                EXPECT_EQ(image.at(x + 1, 0), pixels[skipped + x] | kOpaque) << place << ": " << x;
            }
            EXPECT_EQ(image.at(count + 1, 0), kWhite) << place;
        }
    }
}

TEST(Surface, FillsEachSpanFromItsFirstPixelUpToItsEnd) {
    constexpr int kWidth = 16;
    constexpr Color kRed = 0xffff0000;
    for (int left = 0; left < 5; ++left) {
        // Begins with right equal to left, an empty span, in which no pixel may change.
        for (int right = left; right <= kWidth; ++right) {
            ImageSurface surface = whiteSurface(kWidth, 1);
            surface.fillRect({left, 0, right, 1}, Brush{kRed});
            for (int x = 0; x < kWidth; ++x) {
                const bool isInSpan = x >= left && x < right;
                EXPECT_EQ(surface.image().at(x, 0), isInSpan ? kRed : kWhite)
                    << left << " to " << right << " at " << x;
            }
        }
    }
}

/// The pixels that a drawing onto a white picture leaves, drawn onto an image or a painter.
using DrawOnto = std::function<void(Surface&)>;

Image drawnOnImage(int width, int height, const DrawOnto& draw) {
    ImageSurface surface = whiteSurface(width, height);
    draw(surface);
    return surface.image();
}

Image drawnByPainter(int width, int height, const DrawOnto& draw) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The block ends the surface first and then the painter, in the reverse of the order in
        // which they are made. The painter has to be finished before the picture is read below,
        // since the surface draws through it.
        QPainter painter(&picture);
        PainterSurface surface(painter, SurfaceKind::Printer);
        draw(surface);
    }
    Image pixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.row(y)[x] = picture.pixel(x, y) | kOpaque;
    }
    return pixels;
}

TEST(Surface, ClearPixelsLeaveWhatLiesUnderThem) {
    // Black where the top byte is 0, grey where it is 1: only the grey is drawn, also when the
    // rows are stretched or mixed.
    constexpr Color kClearBlack = 0x00000000;
    constexpr Color kGrey = 0x01808080;
    const Color pixels[] = {kClearBlack, kGrey, kGrey, kClearBlack};
    const PixelRows rows{.width = 4,
                         .height = 1,
                         .topRow = reinterpret_cast<const std::uint8_t*>(pixels),
                         .rowStep = sizeof(pixels),
                         .leavesClearPixels = true};
    const DrawOnto draw = [&](Surface& surface) {
        surface.drawPixels({0, 0}, rows);
        surface.drawPixels({0, 1, 8, 2}, rows, rows.bounds());
        surface.drawPixels({0, 2, 4, 3}, rows, rows.bounds(), Mix::And);
    };
    // The same drawing goes through both kinds of surface, whose code for putting pixels is
    // separate. In the stretched row each source pixel covers two target pixels, so the two grey
    // ones fill x = 2 to 5.
    for (const auto& drawn : {drawnOnImage, drawnByPainter}) {
        EXPECT_THAT(pictureOf(drawn(8, 3, draw)), ElementsAre(".##.....", "..####..", ".##....."));
    }
    // The same pixels without the flag: the black ones now cover the white, so that the whole row
    // is lit. This shows that it is the flag, and not the top byte alone, that leaves a pixel out.
    PixelRows opaque = rows;
    opaque.leavesClearPixels = false;
    const Image whole = drawnOnImage(4, 1, [&](Surface& surface) {
        surface.drawPixels({0, 0}, opaque);
    });
    EXPECT_THAT(pictureOf(whole), ElementsAre("####"));
}

TEST(Surface, TextLiesWhereItsMeasuresSay) {
    ImageSurface surface = whiteSurface(200, 200);
    surface.state().font = Font({.family = "Courier New", .height = -40, .isFixedPitch = true});
    surface.state().verticalAlign = VerticalAlign::Baseline;
    const Font& font = surface.state().font;
    const GlyphMetrics glyph = font.glyphMetrics(u'H');
    ASSERT_THAT(surface.textExtents(u"Hi"), ElementsAre(glyph.advance, 2 * glyph.advance));
    // The letter O has two closed outlines, the outer edge and the edge of its hole. U+FFFE is a
    // code that Unicode reserves as no character, so a font should have no glyph for it.
    EXPECT_EQ(font.glyphOutline(u'O').size(), 2u);
    EXPECT_FALSE(font.hasGlyph(u'\uFFFE'));

    surface.text({50, 100}, u"HH");
    // The left edge of the ink is that of the first H, and the right edge that of the second,
    // which begins one advance later. The letter stands on the baseline, so its ink ends at the
    // anchor's y of 100. One pixel of difference is allowed for rounding.
    const Rect ink = inkOf(surface.image());
    EXPECT_NEAR(ink.left, 50 + glyph.left, 1);
    EXPECT_NEAR(ink.right, 50 + 2 * glyph.advance - glyph.rightBearing(), 1);
    EXPECT_NEAR(ink.top, 100 - glyph.top, 1);
    EXPECT_NEAR(ink.bottom, 100, 1);

    FontRequest upwards = font.request();
    // A quarter turn, so that the text runs up the picture from the same anchor. What was the
    // height above the baseline now reaches to the left of x = 50, and what was the length to the
    // right now reaches upwards from y = 100. The last two checks swap the axes of the first ink
    // in this way.
    upwards.escapement = 900;
    surface.state().font = Font(upwards);
    surface.setImage(Image(200, 200, kWhite));
    // A path is filled with the brush and gets no outline, so the brush has to be dark for the
    // outlines of the text to leave ink on the white image.
    surface.state().brush = {kBlack};
    surface.fillPath(surface.textPath({50, 100}, u"HH"));
    EXPECT_NEAR(inkOf(surface.image()).left, 50 - glyph.top, 1);
    EXPECT_NEAR(inkOf(surface.image()).top, 100 - (ink.right - 50), 1);
}

TEST(Surface, TextsDrawnOneAfterAnotherLookAsEachDrawnByAFreshPainter) {
    // Each step on `kept` keeps its painter open; each on `fresh` draws through a copy of the
    // surface, which shares the pixels but opens a painter of its own.
    const std::vector<std::function<void(ImageSurface&)>> steps = {
        [](ImageSurface& surface) {
            surface.text({5, 30}, u"Ab");
        },
        [](ImageSurface& surface) {
            surface.polyline(Figure{{0, 20}, {79, 35}});
        },
        [](ImageSurface& surface) {
            surface.text({8, 34}, u"Cd");
        },
        [](ImageSurface& surface) {
            // The clip changes between two texts, then is taken away again, and later the
            // transform changes. A painter that stays open between texts has to follow each of
            // these changes, while one opened afresh starts with them.
            surface.state().clip = Rect{0, 0, 40, 40};
        },
        [](ImageSurface& surface) {
            surface.text({25, 50}, u"Ef");
        },
        [](ImageSurface& surface) { surface.state().clip.reset(); },
        [](ImageSurface& surface) {
            surface.text({40, 60}, u"Gh");
        },
        [](ImageSurface& surface) { surface.state().transform = {.dx = 7, .dy = -3}; },
        [](ImageSurface& surface) {
            surface.text({40, 30}, u"Ij");
        },
    };
    const auto prepared = [] {
        ImageSurface surface = whiteSurface(80, 64);
        surface.state().font = Font({.family = "Courier New", .height = -20});
        surface.state().verticalAlign = VerticalAlign::Baseline;
        return surface;
    };
    ImageSurface kept = prepared();
    ImageSurface fresh = prepared();
    for (const auto& step : steps) {
        step(kept);
        ImageSurface copy = fresh;
        step(copy);
        // A step may change the clip or the transform of the copy alone, as state is not shared.
        // It is handed back here so that the next step starts from it, as it does on `kept`.
        fresh.state() = copy.state();
    }
    // Guards against two pictures that agree only because no text was drawn on either.
    EXPECT_NE(pictureOf(kept.image()), pictureOf(whiteSurface(80, 64).image()));
    EXPECT_EQ(pictureOf(kept.image()), pictureOf(fresh.image()));

    // New pixels take the next text, and the old ones keep what they had.
    const Image old = kept.image();
    const std::vector<std::string> oldPicture = pictureOf(old);
    // The surface is given other pixels while its painter may still be open on the old ones. The
    // text that follows must not reach `old`, which still holds those pixels.
    kept.setImage(Image(80, 64, kWhite));
    kept.text({5, 30}, u"Kl");
    EXPECT_EQ(pictureOf(old), oldPicture);
    EXPECT_NE(pictureOf(kept.image()), pictureOf(whiteSurface(80, 64).image()));
}

TEST(Surface, ATextSlantedAlmostFlatIsDrawnFromItsOutlines) {
    // As a drawing's text with an oblique angle a hair short of a right angle.
    ImageSurface surface = whiteSurface(64, 24);
    surface.state().font = Font({.family = "Courier New", .height = -13});
    // The centres of row 5 of the text stay in place, and all else moves far sideways.
    constexpr double kShear = -1e4;
    constexpr int kRow = 5;
    constexpr double kCentre = 0.5;
    // A point moves sideways by -10000 * y + 55000. At y = 5.5, the centre of row 5, that is 0,
    // but at the centres of rows 4 and 6 it is 10000 one way or the other, far outside the 64
    // columns. Only row 5 can therefore show ink.
    surface.state().transform = {.m21 = kShear, .dx = -kShear * (kRow + kCentre)};
    surface.text({0, 0}, u"Hg");
    EXPECT_EQ(inkOf(surface.image()).top, kRow);
    EXPECT_EQ(inkOf(surface.image()).bottom, kRow + 1);
}

TEST(Surface, AFontOfAnySizeHasTheMeasuresOfItsShape) {
    constexpr int kSmall = 300;
    const FontMetrics small = Font({.family = "Courier New", .height = -kSmall}).metrics();
    for (const int size : {3000, 20000, 32767}) {
        const FontMetrics large = Font({.family = "Courier New", .height = -size}).metrics();
        const double scale = double(size) / kSmall;
        // The measures of the small font are whole numbers, and any rounding in them grows with
        // the scale. At a size of 3000 the scale is 10, so the ascent may be off by 10 units,
        // which is one unit of the small font.
        EXPECT_NEAR(large.ascent, small.ascent * scale, scale) << size;
        EXPECT_NEAR(large.descent, small.descent * scale, scale) << size;
        EXPECT_NEAR(large.averageWidth, small.averageWidth * scale, scale) << size;
        EXPECT_EQ(large.height, large.ascent + large.descent) << size;
    }
}

TEST(Surface, DrawingsFontNamesResolveToInstalledFaces) {
    // Drawings name these faces; an installed face with the same measures stands in for each.
    const Font courier({.family = "Courier New", .height = -40});
    EXPECT_TRUE(courier.metrics().isFixedPitch) << courier.family();
    const Font arial({.family = "Arial", .height = -40});
    EXPECT_FALSE(arial.metrics().isFixedPitch) << arial.family();
    EXPECT_NE(courier.family(), arial.family());
}

/// A black line across row 1 that waits until the surface wants it.
class WaitingLine : public PendingDrawing {
public:
    explicit WaitingLine(Surface& surface) : m_surface(&surface) { surface.setPending(*this); }
    ~WaitingLine() {
        // The holder must leave the surface before it is destroyed, or the surface would keep a
        // pointer to it. If the surface went first, `surfaceGone` has cleared the pointer and
        // nothing is called.
        if (m_surface) m_surface->releasePending(*this);
    }

    void drawPending() override {
        ++drawn;
        // This drawing happens in the middle of another call, whose pen has already been set. The
        // guard puts that state back at the end, so that the black pen used here does not leak
        // into the caller's own drawing.
        const StateGuard guard(*m_surface);
        m_surface->state().pen = {kBlack};
        m_surface->polyline(Figure{{0, 1}, {4, 1}});
    }
    void surfaceGone(Surface&) override { m_surface = nullptr; }

    bool hasSurface() const { return m_surface != nullptr; }

    int drawn = 0;

private:
    Surface* m_surface;
};

TEST(Surface, DrawsWhatWaitsBeforeItsOwnDrawingAndItsReadings) {
    const Brush grey{rgb(128, 128, 128)};
    const struct {
        const char* what;
        std::function<void(ImageSurface&)> use;
        const char* row;
    } cases[] = {
        {"a fill",
         [&](ImageSurface& surface) {
             surface.fillRect({1, 0, 3, 3}, grey);
         },
         "#gg#"},
        {"a pixel",
         [&](ImageSurface& surface) {
             surface.setPixel({2, 1}, grey.color);
         },
         "##g#"},
        {"pixels set together",
         [&](ImageSurface& surface) {
             const Point pixels[] = {{2, 1}, {1, 1}};
             surface.setPixels(pixels, grey.color);
         },
         "#gg#"},
        {"a line",
         [&](ImageSurface& surface) {
             // The grey pen is set while the black line still waits. The waiting line has to come
             // out black all the same, and the line drawn after it grey.
             surface.state().pen = {grey.color};
             surface.polyline(Figure{{1, 1}, {3, 1}});
         },
         "#gg#"},
        {"pixels",
         [&](ImageSurface& surface) {
             surface.drawPixels(Point{1, 1}, Image(1, 1, grey.color).rows());
         },
         "#g##"},
        {"reading", [](ImageSurface& surface) { surface.readPixels(surface.bounds()); }, "####"},
        {"the image", [](ImageSurface& surface) { surface.image(); }, "####"},
    };
    for (const auto& [what, use, row] : cases) {
        ImageSurface surface = whiteSurface(4, 3);
        // Declared after the surface, so it is destroyed before it and can still release itself.
        WaitingLine line(surface);
        use(surface);
        // A second call that draws nothing of its own. By now nothing may be waiting, so the count
        // of drawings has to stay at one.
        surface.fillRect({0, 0, 0, 0}, grey);
        EXPECT_EQ(line.drawn, 1) << what;
        std::string shown;
        for (int x = 0; x < 4; ++x) {
            const Color pixel = surface.image().at(x, 1);
            // The letters tell the order of the two drawings: the black line covers all of row 1,
            // so a g shows only where the grey came later. Had the waiting line been drawn last,
            // each row would read ####.
            shown += pixel == kBlack ? '#' : pixel == grey.color ? 'g' : '.';
        }
        EXPECT_EQ(shown, row) << what;
    }
}

TEST(Surface, ForgetsWhatWaitsOnceItIsReleasedOrAnotherTakesItsPlace) {
    ImageSurface surface = whiteSurface(4, 3);
    WaitingLine released(surface);
    surface.releasePending(released);
    WaitingLine first(surface);
    // Taking the place of `first` draws it at once, before anything is asked of the surface. The
    // copy made next has the state and the pixels but no holder, so reading from it leaves
    // `second` waiting.
    WaitingLine second(surface);
    EXPECT_EQ(first.drawn, 1);
    const ImageSurface copy = surface;
    copy.image();
    EXPECT_EQ(second.drawn, 0);
    surface.image();
    EXPECT_EQ(released.drawn, 0);
    EXPECT_EQ(second.drawn, 1);
}

TEST(Surface, TellsWhatWaitsThatTheSurfaceIsGone) {
    auto surface = std::make_unique<ImageSurface>(Image(4, 3, kWhite));
    WaitingLine line(*surface);
    surface.reset();
    EXPECT_FALSE(line.hasSurface());
    EXPECT_EQ(line.drawn, 0);
}

/// Draws the polylines of `counts` on `together` in one call, and on `alone` one call each in their
/// order, up to the first count that runs past the points left; true when the two images are the
/// same.
bool drawnTogetherAsAlone(ImageSurface& together, ImageSurface& alone,
                          std::span<const Point> points, std::span<const std::uint32_t> counts) {
    together.polylines(points, counts);
    std::span<const Point> rest = points;
    for (const std::uint32_t count : counts) {
        // A count that asks for more points than are left ends the whole batch, also for the
        // counts behind it. The check comes before `first`, which may not be asked for more than
        // the span holds.
        if (count > rest.size()) break;
        alone.polyline(rest.first(count));
        rest = rest.subspan(count);
    }
    const Image& image = together.image();
    return std::equal(image.row(0), image.row(image.height()), alone.image().row(0));
}

// Polylines given together light the pixels that each lights when it is given alone, in their
// order, with each kind of pen, in a clip or not; a count longer than the points left ends them.
TEST(Surface, PolylinesDrawnTogetherLightWhatEachLightsAlone) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    std::mt19937 random(11);
    const auto anyPoint = [&] {
        return Point{int(random() % (kWidth + 20)) - 10, int(random() % (kHeight + 20)) - 10};
    };
    const Pen pens[] = {{kBlack}, {rgb(0, 90, 0), 0, PenStyle::Dot}, {rgb(0, 0, 200), 3}};
    for (int round = 0; round < 300; ++round) {
        std::vector<Point> points;
        std::vector<std::uint32_t> counts;
        const int polylines = 1 + int(random() % 6);
        for (int made = 0; made < polylines; ++made) {
            // From 0 to 4 points. A polyline of none or of one has no segment and lights nothing,
            // but its points must still be used up, or all later polylines would start at the
            // wrong point.
            counts.push_back(std::uint32_t(random() % 5));
            for (std::uint32_t i = 0; i < counts.back(); ++i) points.push_back(anyPoint());
        }
        // One more than all points together, so it is too long whatever the counts before it have
        // used.
        if (round % 7 == 0) counts.push_back(std::uint32_t(points.size() + 1));
        const Pen& pen = pens[round % std::size(pens)];
        ImageSurface together = whiteSurface(kWidth, kHeight);
        ImageSurface alone = whiteSurface(kWidth, kHeight);
        for (ImageSurface* surface : {&together, &alone}) {
            surface->state().pen = pen;
            // Each colour in turn, so that the order of the polylines shows where they cross.
            surface->state().pen.color = rgb(round % 256, 40, 90);
            if (round % 3 == 0) surface->state().clip = Rect{5, 4, 31, 22};
            if (round % 5 == 0) surface->state().mix = Mix::Xor;
        }
        ASSERT_TRUE(drawnTogetherAsAlone(together, alone, points, counts)) << "round " << round;
    }
}

// A batch of long thin solid lines, walked in the order of their rows, leaves out a segment that
// is the one before again, from the same pixel to the same pixel: what it lights is what each
// polyline lights alone, and a segment reversed, sharing one end, going on from the last, drawn
// again in another batch's colour, or followed by more segments of its polyline is drawn. A batch
// of short ones, walked as they come, lights the same.
TEST(Surface, PolylinesThatRepeatASegmentLightWhatEachLightsAlone) {
    constexpr int kWidth = 50;
    constexpr int kHeight = 60;
    using Polylines = std::vector<std::vector<Point>>;
    // Each inner list is one polyline and each group of them one batch. The point c lies one pixel
    // beside b at both scales, so the segments from a to b and from a to c run almost alike. If
    // only one end were compared before a segment is left out, the few pixels in which they differ
    // would be missing.
    const auto batches = [](Point a, Point b, Point c) {
        return std::vector<Polylines>{
            {{a, b}, {a, b}, {a, b}},
            {{a, b, a, b}, {b, a}},
            {{a, b}, {b, a}},
            {{a, b}, {a, c}},
            {{a, b}, {c, b}},
            {{a, b}, {b, c}, {b, c}},
            {{a, b}, {a}, {}, {a, b}, {c, a}, {a, b}},
            {{c, a, b}, {a, b, c}, {b, c}},
            {{a, b, b, c}, {b, c, c, a}},
            {{c, b}, {a, b}},
            {{a, b}, {c, a}},
        };
    };
    const struct {
        std::vector<Polylines> batches;
        bool isLong;
    } scales[] = {{batches({3, 2}, {40, 55}, {41, 55}), true},
                  {batches({3, 2}, {7, 5}, {8, 5}), false}};
    const Color colors[] = {kBlack, rgb(200, 0, 0)};
    for (const auto& [scaleBatches, isLong] : scales) {
        for (std::size_t first = 0; first < scaleBatches.size(); ++first) {
            // Each batch and then the next, in the next colour, over it.
            ImageSurface together = whiteSurface(kWidth, kHeight);
            ImageSurface alone = whiteSurface(kWidth, kHeight);
            // After the last batch comes the first again, so each batch is drawn once on a white
            // surface and once over another. The second one uses a new colour on the same pixels,
            // which shows if a segment of the batch before is still remembered and wrongly passed
            // over.
            const std::size_t second = (first + 1) % scaleBatches.size();
            for (const std::size_t batch : {first, second}) {
                std::vector<Point> points;
                std::vector<std::uint32_t> counts;
                for (const std::vector<Point>& polyline : scaleBatches[batch]) {
                    points.insert(points.end(), polyline.begin(), polyline.end());
                    counts.push_back(std::uint32_t(polyline.size()));
                }
                // Makes sure that the points really take the way this scale is meant to test.
                // Should the limit between long and short lines move, this fails instead of the
                // test quietly covering one way twice.
                ASSERT_EQ(areLongLines(points, counts, together.clipBox()), isLong) << batch;
                for (ImageSurface* surface : {&together, &alone}) {
                    surface->state().pen = {colors[batch == first ? 0 : 1]};
                }
                ASSERT_TRUE(drawnTogetherAsAlone(together, alone, points, counts))
                    << (isLong ? "long" : "short") << " batch " << batch << " after " << first;
            }
        }
    }
}

TEST(Surface, LongPolylinesDrawnTogetherOverAWholeFrameLightWhatEachLightsAlone) {
    constexpr int kWidth = 1100;
    constexpr int kHeight = 700;
    std::mt19937 random(3);
    // Batches of long lines, which are walked in the order of their rows, more of them than wait
    // at once, and of short ones; with a clip, and each batch in its own colour over the others.
    const struct {
        int polylines;
        int reach;
        bool isClipped;
    } rounds[] = {{500, 150, false}, {500, 150, true}, {9000, 60, false},
                  {3000, 200, true}, {2000, 4, false}, {300, 40000, true}};
    // These two surfaces are kept for all rounds, so each round draws over the pixels of those
    // before it, and a line drawn in the wrong order or left out can be told by its colour.
    ImageSurface together(Image(kWidth, kHeight, kWhite));
    ImageSurface alone(Image(kWidth, kHeight, kWhite));
    for (std::size_t round = 0; round < std::size(rounds); ++round) {
        const auto& [polylines, reach, isClipped] = rounds[round];
        const auto offset = [&] { return int(random() % (2 * reach + 1)) - reach; };
        std::vector<Point> points;
        std::vector<std::uint32_t> counts;
        for (int made = 0; made < polylines; ++made) {
            counts.push_back(std::uint32_t(random() % 5));
            // Starts up to 100 pixels outside each side, and each further point lies up to `reach`
            // away from the one before on either axis. With a reach of 40000 most lines leave the
            // frame, with a reach of 4 they are only a few pixels long.
            Point point{int(random() % (kWidth + 200)) - 100,
                        int(random() % (kHeight + 200)) - 100};
            for (std::uint32_t i = 0; i < counts.back(); ++i) {
                points.push_back(point);
                point = {point.x + offset(), point.y + offset()};
            }
        }
        const int shade = int(round) * 40;
        for (ImageSurface* surface : {&together, &alone}) {
            surface->state().pen = {rgb(shade, 255 - shade, 90)};
            // Takes away the clip of the round before. The new clip's top moves with the shade, to
            // 34, 44 and 54 in the three clipped rounds.
            surface->state().clip.reset();
            if (isClipped) surface->state().clip = Rect{37, 29 + shade / 8, 1050, 640};
        }
        ASSERT_TRUE(drawnTogetherAsAlone(together, alone, points, counts)) << "round " << round;
    }
}

// Pixels set together are set as each set in its turn: those outside the clip or the image are
// left out, a pixel set twice is mixed twice, and the transform moves each.
TEST(Surface, PixelsSetTogetherAreSetAsEachInItsTurn) {
    constexpr int kSide = 24;
    std::mt19937 random(20270105);
    std::vector<Point> pixels;
    for (int pixel = 0; pixel < 400; ++pixel) {
        // Coordinates run from -4 to 27 on a surface of 24 pixels, so some lie outside on every
        // side. The 400 points fall on 1024 places, so repeats are to be expected, and under
        // exclusive-or a repeated pixel has to be mixed each time.
        pixels.push_back({int(random() % (kSide + 8)) - 4, int(random() % (kSide + 8)) - 4});
    }
    const struct {
        const char* what;
        Mix mix;
        std::optional<Rect> clip;
        Transform transform;
    } cases[] = {
        {"copied", Mix::Copy, {}, {}},
        {"clipped", Mix::Copy, Rect{3, 5, 17, 20}, {}},
        {"exclusive-or", Mix::Xor, {}, {}},
        {"moved and clipped", Mix::Xor, Rect{0, 2, 30, 11}, {.dx = 3, .dy = -2}},
    };
    const Color color = rgb(30, 140, 200);
    for (const auto& each : cases) {
        ImageSurface together = whiteSurface(kSide, kSide);
        ImageSurface inTurn = whiteSurface(kSide, kSide);
        for (ImageSurface* surface : {&together, &inTurn}) {
            surface->state().mix = each.mix;
            surface->state().clip = each.clip;
            surface->state().transform = each.transform;
        }
        together.setPixels(pixels, color);
        for (const Point pixel : pixels) inTurn.setPixel(pixel, color);
        const Image& expected = inTurn.image();
        const Image& image = together.image();
        // The end of the range is one past the last pixel of the last row. As the rows lie one
        // after the other, this compares the whole picture, top bytes included.
        EXPECT_TRUE(std::equal(image.row(0), image.row(kSide - 1) + kSide, expected.row(0)))
            << each.what;
    }
}

/// Keeps the pixels of the surface that it watches as they were when it heard of a change.
class PixelKeeper : public PixelWatcher {
public:
    void pixelsChanging(ImageSurface& surface) override {
        ++told;
        // The surface calls this before it changes anything, so its image still has the old
        // pixels. They have to be copied here, as the change follows as soon as this returns.
        kept = surface.image().copy(surface.bounds());
    }

    int told = 0;
    Image kept;
};

TEST(Surface, PolylinesThatDrawNothingTellNoWatcher) {
    ImageSurface surface = whiteSurface(4, 3);
    PixelKeeper keeper;
    surface.setWatcher(keeper);
    const Point points[] = {{0, 0}, {1, 1}};
    // Three polylines that have one point, none and one point: no segment, so no pixel would
    // change and the watcher must not be told. The single polyline of both points below then
    // lights (0, 0).
    const std::uint32_t counts[] = {1, 0, 1};
    surface.polylines(points, counts);
    EXPECT_EQ(keeper.told, 0);
    const std::uint32_t drawn[] = {2};
    surface.polylines(points, drawn);
    EXPECT_EQ(keeper.told, 1);
}

TEST(Surface, TellsItsWatcherOnceBeforeItsPixelsFirstChange) {
    const Brush grey{rgb(128, 128, 128)};
    // Lives outside the loop because one of the changes makes it the watcher of a surface, which
    // is drawn on and destroyed later in the same turn.
    PixelKeeper other;
    const struct {
        const char* what;
        std::function<void(std::unique_ptr<ImageSurface>&)> change;
    } changes[] = {
        {"a fill",
         [&](auto& surface) {
             surface->fillRect({1, 0, 3, 3}, grey);
         }},
        {"a pixel",
         [&](auto& surface) {
             surface->setPixel({2, 1}, grey.color);
         }},
        {"pixels set together",
         [&](auto& surface) {
             // The first point lies outside the surface of four by three and changes nothing. The
             // watcher must still hear of the change before the second point is set, and not once
             // more for the third.
             const Point pixels[] = {{9, 9}, {2, 1}, {1, 1}};
             surface->setPixels(pixels, grey.color);
         }},
        {"a line",
         [&](auto& surface) {
             surface->state().pen = {grey.color};
             surface->polyline(Figure{{1, 1}, {3, 1}});
         }},
        {"a wide line",
         [&](auto& surface) {
             surface->state().pen = {.color = grey.color, .width = 3};
             surface->polyline(Figure{{1, 1}, {3, 1}});
         }},
        {"a polygon",
         [&](auto& surface) {
             surface->polygon(Figure{{0, 0}, {3, 0}, {3, 3}});
         }},
        {"polylines",
         [&](auto& surface) {
             surface->state().pen = {grey.color};
             const Point points[] = {{0, 0}, {1, 1}, {3, 1}, {0, 2}, {3, 2}};
             const std::uint32_t counts[] = {1, 2, 2};
             surface->polylines(points, counts);
         }},
        {"pixels",
         [&](auto& surface) {
             surface->drawPixels(Point{1, 1}, Image(1, 1, grey.color).rows());
         }},
        {"a text",
         [&](auto& surface) {
             surface->text({0, 2}, u"W");
         }},
        {"its own writing", [&](auto& surface) { surface->imageToChange().row(1)[1] = kBlack; }},
        {"other pixels", [&](auto& surface) { surface->setImage(Image(4, 3, kBlack)); }},
        {"another surface's pixels", [&](auto& surface) { *surface = whiteSurface(2, 2); }},
        {"its end", [&](auto& surface) { surface.reset(); }},
        {"another watcher", [&](auto& surface) { surface->setWatcher(other); }},
    };
    for (const auto& [what, change] : changes) {
        auto surface = std::make_unique<ImageSurface>(Image(4, 3, kWhite));
        // A black corner, made before the watcher is set, marks the old picture. If the watcher
        // were told too late, the picture it keeps would have more ink than this one pixel, or
        // other ink.
        surface->fillRect({0, 0, 1, 1}, {kBlack});
        PixelKeeper keeper;
        surface->setWatcher(keeper);
        // Reading the pixels leaves them as they are.
        surface->image();
        surface->readPixels(surface->bounds());
        // Copying the surface only reads it, so like the two readings above it must not count as a
        // change.
        const ImageSurface copy = *surface;
        EXPECT_EQ(keeper.told, 0) << what;

        change(surface);
        EXPECT_EQ(keeper.told, 1) << what;
        EXPECT_THAT(pictureOf(keeper.kept), ElementsAre("#...", "....", "....")) << what;
        // One of the changes destroys the surface, and there is nothing left to draw on. In all
        // other cases the fill below is a further change, of which the keeper must hear nothing:
        // it is told of the first one only.
        if (!surface) continue;
        surface->fillRect({0, 0, 4, 3}, grey);
        EXPECT_EQ(keeper.told, 1) << what;
    }
}

TEST(Surface, TellsNoWatcherThatLeftOrWatchesAnother) {
    ImageSurface surface = whiteSurface(4, 3);
    PixelKeeper left;
    surface.setWatcher(left);
    surface.releaseWatcher(left);
    PixelKeeper watching;
    surface.setWatcher(watching);
    // Setting the same watcher again does not replace it by another, so it must not be told as if
    // it were leaving. The release that follows names one that no longer watches, and so must
    // leave the present one in place.
    surface.setWatcher(watching);
    surface.releaseWatcher(left);
    ImageSurface copy = surface;
    // The copy has no watcher of its own. Drawing on it leaves the original's watcher untold, and
    // the fill on the original below is the first change it hears of.
    copy.fillRect({0, 0, 1, 1}, {kBlack});
    EXPECT_EQ(watching.told, 0);
    surface.fillRect({0, 0, 1, 1}, {kBlack});
    EXPECT_EQ(left.told, 0);
    EXPECT_EQ(watching.told, 1);
}

TEST(Recording, KeepsWhatIsInItsAreaAsVectors) {
    Recording recording({10, 10, 110, 60});
    Surface& surface = recording.surface();
    surface.state().pen = {rgb(255, 0, 0)};
    surface.polyline(Figure{{20, 20}, {90, 50}});
    // Lies wholly to the right of the recorded area, which ends at x = 110, so none of its numbers
    // may be in the document.
    surface.polyline(Figure{{777, 20}, {888, 50}});
    const std::string document = recording.finish();
    EXPECT_THAT(document, HasSubstr("viewBox=\"10 10 100 50\""));
    EXPECT_THAT(document, HasSubstr("#ff0000"));
    // Points are written at the centres of their pixels, half a unit on from the whole
    // coordinates: (20, 20) becomes 20.5,20.5. The view box above gives the corner and then the
    // size, 110 - 10 = 100 by 60 - 10 = 50.
    EXPECT_THAT(document, HasSubstr("20.5,20.5 90.5,50.5"));
    EXPECT_THAT(document, Not(HasSubstr("777")));
}

}  // namespace
}  // namespace canvas
