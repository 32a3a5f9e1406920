#include "graphics/displaylist/display_list.h"
#include "graphics/displaylist/pixel_pen.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <ranges>
#include <sstream>
#include <typeinfo>

#include "tests/failing_heap/failing_heap.h"

namespace DL {
namespace {

using testing::ElementsAre;

/// Far beyond the pen's reach.
constexpr double kFar = 1e12;

/// Another type of point with an x and a y, as a caller's own points are.
struct Pixel {
    double x;
    double y;
};

/// Figures with a point beyond the pen's reach, or not a number, before, amid or after others.
std::vector<std::vector<Pixel>> figuresPastReach() {
    return {
        {{-kFar, 2}, {3, 3}, {kFar, -7}},
        {{2, 2}, {NAN, 0}, {10, 10}},
        {{1, 1}, {INFINITY, 1}, {5, 5}},
        {{PixelPen::reach, 1}, {-PixelPen::reach, -1}, {0.5, 0.5}},
    };
}

/// Notes the polylines, dots and filled polygons that it is given; a fill begins with "fill".
class Notebook : public VL_Device_Data {
public:
    Notebook() {
        set_action(VL_Action_Index::draw_2di_polyline, note);
        set_action(VL_Action_Index::draw_2di_polygon,
                   [](auto renderer, auto rendition, int count, auto points, auto) -> void {
                       note(renderer, rendition, count, points);
                       auto& lines = static_cast<const Notebook*>(renderer)->lines;
                       lines.back() = "fill" + lines.back();
                   });
        set_action(VL_Action_Index::draw_2di_dot,
                   [](auto renderer, auto rendition, auto point, auto) -> void {
                       note(renderer, rendition, 1, point);
                   });
    }
    int establish_renderer() override { return 0; }
    void begin_picture() override {}
    void end_picture() override {}
    void update_rectangle(const VL_Int_Rectangle&) override {}
    void realize_palette() override {}

    mutable std::vector<std::string> lines;

private:
    static void note(const VL_Renderer_Data* renderer, const VL_Rendition*, int count,
                     const VL_DCI_Point* points) {
        std::string& line = static_cast<const Notebook*>(renderer)->lines.emplace_back();
        for (const VL_DCI_Point& point : std::span(points, count)) {
            line += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
        }
    }
};

class DisplayListTest : public testing::Test {
protected:
    Drawable* file(const std::vector<Point>& points) {
        Drawable* line = list.make_points<Polyline>(&rendition, points);
        list.add(line);
        return line;
    }

    std::vector<std::string> shown(const Window& window) { return shownBy(list, window); }

    /// What `each` replays of the window on a screen of 100 by 100 pixels.
    std::vector<std::string> shownBy(DisplayList& each, const Window& window) {
        each.set_screen_bounds({0, 0, 100, 100});
        each.set_logical_bounds(window);
        each.draw();
        return std::exchange(notebook->lines, {});
    }

    VL_Pointer<Notebook> notebook = new Notebook;
    VL_Rendition rendition;
    DisplayList list{notebook};
};

TEST_F(DisplayListTest, ReplaysWhatIsVisibleInTheOrderOfFiling) {
    file({{900, 900}, {1000, 1000}});
    file({{0, 0}, {100, 200}});
    file({{500, 500}, {502, 501}});
    file({{0, 0}, {1000, 1000}})->hide();
    EXPECT_THAT(shown({0, 0, 1000, 1000}),
                ElementsAre("(90,90)(100,100)", "(0,0)(10,20)", "(50,50)"));
    EXPECT_THAT(shown({499, 499, 509, 509}), ElementsAre("(10,10)(30,20)"));
}

TEST_F(DisplayListTest, WhatIsFiledAfterAZoomIsFoundByTheNextOne) {
    file({{500, 500}, {502, 501}, {504, 500}, {506, 501}, {508, 500}});
    EXPECT_THAT(shown({499, 499, 509, 509}), ElementsAre("(10,10)(30,20)(50,10)(70,20)(90,10)"));
    file({{0, 0}, {1000, 1000}});
    file({{501, 501}, {503, 503}, {505, 501}});
    EXPECT_THAT(shown({499, 499, 509, 509}),
                ElementsAre("(10,10)(30,20)(50,10)(70,20)(90,10)", "(-4990,-4990)(5010,5010)",
                            "(20,20)(40,40)(60,20)"));
}

TEST_F(DisplayListTest, ALineKeepsItsSlopeAtADeepZoom) {
    file({{-2'000'000'000, -1'000'000'000}, {2'000'000'000, 1'000'000'000}});
    EXPECT_THAT(shown({0, 0, 1, 1}), ElementsAre("(-1000000000,-500000000)(1000000000,500000000)"));
}

TEST_F(DisplayListTest, AHiddenCloneHasPointsOfItsOwn) {
    Drawable* line = file({{1, 2}, {3, 4}, {5, 6}});
    line->tags.user = 7;
    line->hide();

    DisplayList other(notebook);
    auto* copy = static_cast<Polyline*>(line->clone(other));
    other.add(copy);
    EXPECT_TRUE(copy->is_hidden());
    EXPECT_EQ(copy->tags.user, 0u);
    EXPECT_NE(copy->points().data(), static_cast<Polyline*>(line)->points().data());

    std::ostringstream text;
    DisplayListDebug debug;
    copy->dump(text, 1, debug);
    EXPECT_THAT(text.str(), testing::HasSubstr(", points = 3, (1,2)x(5,6), this = "));
}

TEST_F(DisplayListTest, ContoursAreFilledAsOneFigureThatLeavesTheirHolesAndOutlinedEachClosed) {
    const std::vector<Point> points{{0, 0},   {100, 0}, {100, 100}, {0, 100}, {20, 20},
                                    {20, 40}, {40, 40}, {60, 60},   {60, 80}, {80, 80}};
    const std::vector<std::uint32_t> counts{4, 3, 3};
    auto* contours = list.make_points<Contours>(&rendition, points, list.keep(counts));
    list.add(contours);
    // Out from the first point to each hole and back along the same edge.
    EXPECT_THAT(shown({0, 0, 1000, 1000}),
                ElementsAre("fill(0,0)(10,0)(10,10)(0,10)(0,0)(2,2)(2,4)(4,4)(2,2)(0,0)"
                            "(6,6)(6,8)(8,8)(6,6)(0,0)",
                            "(0,0)(10,0)(10,10)(0,10)(0,0)", "(2,2)(2,4)(4,4)(2,2)",
                            "(6,6)(6,8)(8,8)(6,6)"));

    DisplayList other(notebook);
    auto* copy = static_cast<Contours*>(contours->clone(other));
    other.add(copy);
    EXPECT_NE(copy->counts().data(), contours->counts().data());
    EXPECT_TRUE(std::ranges::equal(copy->counts(), counts));
    std::ostringstream text;
    DisplayListDebug debug;
    copy->dump(text, 1, debug);
    EXPECT_THAT(text.str(), testing::HasSubstr(", points = 10, contours = 3, this = "));
}

// Polylines of one rendition and the same tags file as one drawable, which draws each as it
// would be drawn alone; any other rendition, tag or drawable between them files them apart.
TEST_F(DisplayListTest, PolylinesFiledOneAfterTheOtherAreOneDrawableOfTheirRuns) {
    VL_Rendition other;
    const std::vector<Point> first{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<Point> second{{200, 200}, {300, 300}};
    const std::vector<Point> dot{{500, 500}};
    const std::vector<Point> later{{700, 700}, {800, 700}};
    list.add_run(&rendition, first, 7, 1);
    list.add_run(&rendition, second, 7, 1);
    list.add_run(&rendition, dot, 7, 1);
    list.add_run(&rendition, later, 8, 1);
    list.add_run(&rendition, later, 8, 2);
    list.add_run(&other, later, 8, 2);
    list.add(list.make<Dot>(&rendition, Point{900, 900}));
    list.add_run(&other, later, 8, 2);
    list.add_run(&other, first, 8, 2);

    const auto drawn = list.drawables();
    ASSERT_EQ(drawn.size(), 6u);
    const auto* runs = dynamic_cast<const Runs*>(drawn[0]);
    ASSERT_TRUE(runs);
    EXPECT_THAT(runs->counts(), ElementsAre(3, 2, 1));
    EXPECT_EQ(runs->tags.user, 7u);
    EXPECT_EQ(runs->tags.view, 1);
    for (const std::size_t single : {1, 2, 3}) {
        EXPECT_TRUE(dynamic_cast<const Polyline*>(drawn[single])) << single;
    }
    EXPECT_EQ(drawn[3]->rendition, &other);
    EXPECT_TRUE(dynamic_cast<const Dot*>(drawn[4]));
    EXPECT_THAT(dynamic_cast<const Runs*>(drawn[5])->counts(), ElementsAre(2, 3));
    EXPECT_THAT(shown({0, 0, 1000, 1000}),
                ElementsAre("(0,0)(10,0)(10,10)", "(20,20)(30,30)", "(50,50)", "(70,70)(80,70)",
                            "(70,70)(80,70)", "(70,70)(80,70)", "(90,90)", "(70,70)(80,70)",
                            "(0,0)(10,0)(10,10)"));

    // What waits is filed before a replay, and a zoom finds it by its bounds.
    const std::vector<Point> far{{5000, 5000}, {5002, 5001}};
    list.add_run(&rendition, far, 9, 0);
    list.add_run(&rendition, far, 9, 0);
    EXPECT_THAT(shown({4999, 4999, 5009, 5009}), ElementsAre("(10,10)(30,20)", "(10,10)(30,20)"));
}

TEST_F(DisplayListTest, RunsHoldAFewDozenPointsAtTheMost) {
    const std::vector<Point> stroke{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    constexpr int kStrokes = 40;
    for (int i = 0; i < kStrokes; ++i) list.add_run(&rendition, stroke, 1, 0);
    std::size_t runCount = 0;
    for (const Drawable* drawable : list.drawables()) {
        const auto* runs = dynamic_cast<const Runs*>(drawable);
        ASSERT_TRUE(runs);
        EXPECT_LE(runs->points().size(), 64u);
        runCount += runs->counts().size();
    }
    EXPECT_EQ(runCount, std::size_t(kStrokes));
    EXPECT_GT(list.drawables().size(), 1u);
}

TEST_F(DisplayListTest, ACloneOfRunsHasPointsAndCountsOfItsOwn) {
    const std::vector<Point> first{{1, 2}, {3, 4}};
    const std::vector<Point> second{{5, 6}, {7, 8}, {9, 10}};
    list.add_run(&rendition, first, 3, 0);
    list.add_run(&rendition, second, 3, 0);
    const auto* runs = static_cast<const Runs*>(list.drawables().front());

    DisplayList other(notebook);
    auto* copy = static_cast<Runs*>(runs->clone(other));
    other.add(copy);
    EXPECT_NE(copy->points().data(), runs->points().data());
    EXPECT_NE(copy->counts().data(), runs->counts().data());
    EXPECT_TRUE(std::ranges::equal(copy->counts(), runs->counts()));
    EXPECT_EQ(copy->tags.user, 3u);
    std::ostringstream text;
    DisplayListDebug debug;
    copy->dump(text, 1, debug);
    EXPECT_THAT(text.str(), testing::HasSubstr("Runs: level  1, points = 5, runs = 2, this = "));
    EXPECT_EQ(debug.drawable_memory,
              sizeof(Runs) + 5 * sizeof(Point) + 2 * (sizeof(std::uint32_t) + sizeof(Bounds)));
    ASSERT_EQ(copy->run_bounds().size(), 2u);
    EXPECT_NE(copy->run_bounds().data(), runs->run_bounds().data());
    EXPECT_TRUE(std::ranges::equal(copy->run_bounds(), runs->run_bounds()));
}

// Lines of two points of one rendition and view tag, each of another entity than the one before,
// file as one drawable; each draws as it would alone, and a zoom finds each by its own bounds. An
// entity that goes on with another polyline keeps its line in its runs, as a lone line would.
TEST_F(DisplayListTest, LinesOfManyEntitiesAreOneDrawableWhoseLinesAreFoundApart) {
    VL_Rendition other;
    const std::vector<Point> near{{500, 500}, {502, 501}};
    const std::vector<Point> far{{0, 0}, {100, 200}};
    const std::vector<Point> bent{{0, 0}, {100, 0}, {100, 100}};
    list.add_run(&rendition, near, 1, 0);
    list.add_run(&rendition, far, 2, 0);
    list.add_run(&rendition, near, 3, 0);
    list.add_run(&rendition, far, 3, 0);
    list.add_run(&rendition, far, 4, 1);
    list.add_run(&rendition, far, 5, 1);
    list.add_run(&rendition, bent, 5, 1);
    list.add_run(&other, far, 6, 1);
    list.add_run(&other, bent, 7, 1);

    const auto drawn = list.drawables();
    ASSERT_EQ(drawn.size(), 6u);
    const auto* lines = dynamic_cast<const Lines*>(drawn[0]);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->lines().size(), 2u);
    EXPECT_EQ(lines->tags.user, 1u);
    EXPECT_EQ(lines->lines()[1].tags.user, 2u);
    EXPECT_EQ(lines->lines()[1].end, (Point{100, 200}));
    EXPECT_THAT(dynamic_cast<const Runs*>(drawn[1])->counts(), ElementsAre(2, 2));
    EXPECT_EQ(drawn[2]->tags.user, 4u);
    EXPECT_EQ(drawn[2]->tags.view, 1);
    EXPECT_TRUE(dynamic_cast<const Polyline*>(drawn[2]));
    EXPECT_THAT(dynamic_cast<const Runs*>(drawn[3])->counts(), ElementsAre(2, 3));
    EXPECT_TRUE(dynamic_cast<const Polyline*>(drawn[4]));
    EXPECT_TRUE(dynamic_cast<const Polyline*>(drawn[5]));

    EXPECT_THAT(
        shown({0, 0, 1000, 1000}),
        ElementsAre("(50,50)", "(0,0)(10,20)", "(50,50)", "(0,0)(10,20)", "(0,0)(10,20)",
                    "(0,0)(10,20)", "(0,0)(10,0)(10,10)", "(0,0)(10,20)", "(0,0)(10,0)(10,10)"));
    EXPECT_THAT(shown({499, 499, 509, 509}),
                ElementsAre("(10,10)(30,20)", "(10,10)(30,20)", "(-4990,-4990)(-3990,-2990)"));

    const std::vector<Point> line{{5000, 5000}, {5002, 5001}};
    list.add_run(&other, line, 8, 1);
    list.add_run(&other, far, 9, 1);
    ASSERT_TRUE(dynamic_cast<const Lines*>(list.drawables().back()));
    EXPECT_THAT(shown({4999, 4999, 5009, 5009}), ElementsAre("(10,10)(30,20)"));
}

TEST_F(DisplayListTest, LinesHoldAFewHundredAtTheMost) {
    const std::vector<Point> line{{0, 0}, {1, 1}};
    constexpr std::uint32_t kLineCount = 1000;
    for (std::uint32_t user = 1; user <= kLineCount; ++user)
        list.add_run(&rendition, line, user, 0);
    std::uint32_t next_user = 1;
    for (const Drawable* drawable : list.drawables()) {
        const auto* lines = dynamic_cast<const Lines*>(drawable);
        ASSERT_TRUE(lines);
        EXPECT_LE(lines->lines().size(), 256u);
        for (const Lines::Line& each : lines->lines()) EXPECT_EQ(each.tags.user, next_user++);
    }
    EXPECT_EQ(next_user, kLineCount + 1);
    EXPECT_GT(list.drawables().size(), 1u);
}

TEST_F(DisplayListTest, HiddenLinesDrawNothingAndTheirCloneHasLinesOfItsOwn) {
    const std::vector<Point> first{{1, 2}, {3, 4}};
    const std::vector<Point> second{{5, 6}, {7, 8}};
    list.add_run(&rendition, first, 3, 2);
    list.add_run(&rendition, second, 4, 2);
    auto* lines = static_cast<Lines*>(list.drawables().front());

    DisplayList other(notebook);
    auto* copy = static_cast<Lines*>(lines->clone(other));
    other.add(copy);
    EXPECT_NE(copy->lines().data(), lines->lines().data());
    EXPECT_EQ(copy->tags.user, 3u);
    EXPECT_EQ(copy->lines()[1].tags.user, 4u);
    EXPECT_EQ(copy->lines()[1].start, (Point{5, 6}));
    std::ostringstream text;
    DisplayListDebug debug;
    copy->dump(text, 1, debug);
    EXPECT_THAT(text.str(), testing::HasSubstr("Lines: level  1, lines = 2, this = "));
    EXPECT_EQ(debug.drawable_memory, sizeof(Lines) + 2 * sizeof(Lines::Line));

    lines->hide();
    EXPECT_EQ(lines->tags.user, 0u);
    EXPECT_EQ(lines->lines()[1].tags.user, 0u);
    EXPECT_EQ(lines->lines()[1].tags.view, 0);
    EXPECT_THAT(shown({0, 0, 1000, 1000}), testing::IsEmpty());
    EXPECT_THAT(shown({4, 5, 14, 15}), testing::IsEmpty());
    auto* hidden_copy = static_cast<Lines*>(lines->clone(other));
    EXPECT_TRUE(hidden_copy->is_hidden());
}

/// A selector that counts every polyline drawn as a hit, so that a pick reports the tags of all
/// that a replay of the area draws, in their order.
class HitEverything : public VL_Selector_Data {
public:
    HitEverything() {
        set_action(VL_Action_Index::draw_2di_polyline, [](auto renderer, auto, int, auto) -> void {
            static_cast<const VL_Selector_Data*>(renderer)->add_selection_item(0);
        });
    }
    int establish_renderer() override { return 0; }
};

/// The user and view tags of each hit, in the order of the hits.
std::vector<std::pair<std::uint32_t, std::int32_t>> hitTags(VL_Selector_Data& selector) {
    std::vector<std::pair<std::uint32_t, std::int32_t>> tags;
    VL_Selector_Item item;
    while (selector.show_next_selection_item(&item)) {
        const auto& hit = *reinterpret_cast<const Tags*>(item.key);
        tags.emplace_back(hit.user, hit.view);
    }
    return tags;
}

/// Files polylines as a list did before it kept many entities' lines together: those that follow
/// one another with one rendition and the same tags as runs of one drawable, up to a few dozen
/// points, and any other alone.
class FiledApart {
public:
    explicit FiledApart(DisplayList& list) : m_list(list) {}
    ~FiledApart() { file(); }

    void add(const VL_Rendition* rendition, std::span<const Point> points, Tags tags) {
        constexpr std::size_t kMostPointsOfRuns = 64;
        const bool joins = rendition == m_rendition && tags.user == m_tags.user &&
                           tags.view == m_tags.view &&
                           m_points.size() + points.size() <= kMostPointsOfRuns;
        if (!joins) file();
        m_rendition = rendition;
        m_tags = tags;
        m_points.insert(m_points.end(), points.begin(), points.end());
        m_counts.push_back(std::uint32_t(points.size()));
    }

    void file() {
        if (m_counts.empty()) return;
        Drawable* drawable = nullptr;
        if (m_counts.size() == 1) {
            drawable = m_list.make_points<Polyline>(m_rendition, m_points);
        } else {
            drawable = m_list.make_points<Runs>(m_rendition, m_points, m_list.keep(m_counts));
        }
        drawable->tags = m_tags;
        m_list.add(drawable);
        m_points.clear();
        m_counts.clear();
    }

private:
    DisplayList& m_list;
    const VL_Rendition* m_rendition = nullptr;
    Tags m_tags;
    std::vector<Point> m_points;
    std::vector<std::uint32_t> m_counts;
};

// Many entities' lines kept together in drawables of lines replay and pick as they did when each
// entity's polylines were a drawable of their own, whole and zoomed, wherever the area cuts the
// rows of lines, and where an entity draws more than one polyline.
TEST_F(DisplayListTest, LinesKeptTogetherReplayAndPickAsLinesKeptApart) {
    VL_Rendition other;
    DisplayList apart(notebook);
    FiledApart filer(apart);
    std::mt19937 random(20261231);
    const auto coordinate = [&] { return Scalar(random() % 10'000); };
    constexpr int kEntities = 3000;
    const VL_Rendition* current = &rendition;
    std::int32_t view = 0;
    for (std::uint32_t user = 1; user <= kEntities; ++user) {
        // An entity draws one line, mostly, or a few polylines; renditions and viewports change
        // now and then, which ends a row of lines.
        const int polylines = random() % 30 == 0 ? 1 + int(random() % 3) : 1;
        for (int drawn = 0; drawn < polylines; ++drawn) {
            if (random() % 40 == 0) current = current == &rendition ? &other : &rendition;
            if (random() % 90 == 0) view = 1 - view;
            const Point start{coordinate(), coordinate()};
            const bool isLong = random() % 20 == 0;
            const auto step = [&] { return Scalar(random() % (isLong ? 6000 : 300)) - 150; };
            std::vector<Point> points{start, {start.x + step(), start.y + step()}};
            if (random() % 40 == 0) points.push_back({start.x - step(), start.y + step()});
            list.add_run(current, points, user, view);
            filer.add(current, points, {user, view});
        }
    }
    filer.file();
    ASSERT_LT(list.drawables().size(), apart.drawables().size() / 5);

    std::vector<Window> windows{{0, 0, 10'000, 10'000}};
    for (int made = 0; made < 40; ++made) {
        const double side = double(50 + random() % 4000);
        const double x = double(coordinate());
        const double y = double(coordinate());
        windows.push_back({x, y, x + side, y + side});
    }
    // So deep that most lines reach past the pen's reach, and are cut there.
    for (const double side : {1e-3, 1e-4, 1e-5})
        windows.push_back({5000, 5000, 5000 + side, 5000 + side});
    const Bounds screen{0, 0, 100, 100};
    for (const Window& window : windows) {
        const std::vector<std::string> together = shownBy(list, window);
        EXPECT_EQ(together, shownBy(apart, window)) << window.x0 << " " << window.y0;

        for (const Bounds& pixels : {screen, Bounds{40, 40, 44, 44}, Bounds{0, 90, 100, 92}}) {
            HitEverything selector;
            list.pick(selector, pixels);
            const auto togetherHits = hitTags(selector);
            selector.begin_picture();
            apart.pick(selector, pixels);
            EXPECT_EQ(togetherHits, hitTags(selector)) << window.x0 << " " << window.y0;
        }
    }
}

// Runs filed with the bounds of each run replay and pick as runs filed without them, which map
// each point: small texts' strokes seen whole, mirrored, at fractions of a pixel, zoomed so far
// that few are found or cut by the screen's edges, and picked.
TEST_F(DisplayListTest, RunsFiledWithTheirBoundsReplayAndPickAsRunsWithout) {
    DisplayList apart(notebook);
    FiledApart filer(apart);
    std::mt19937 random(20270108);
    for (std::uint32_t user = 1; user <= 2000; ++user) {
        const Point corner{Scalar(random() % 10'000), Scalar(random() % 10'000)};
        const int strokes = 2 + int(random() % 6);
        for (int stroke = 0; stroke < strokes; ++stroke) {
            std::vector<Point> points(1 + random() % 8);
            const Scalar size = Scalar(1 + random() % (stroke % 2 == 0 ? 40 : 400));
            for (Point& point : points) {
                point = {Scalar(corner.x + Scalar(random() % size)),
                         Scalar(corner.y + Scalar(random() % size))};
            }
            list.add_run(&rendition, points, user, 0);
            filer.add(&rendition, points, {user, 0});
        }
    }
    filer.file();
    const auto hasBounds = [](const Drawable* drawable) {
        const auto* runs = dynamic_cast<const Runs*>(drawable);
        return runs && !runs->run_bounds().empty();
    };
    ASSERT_GT(std::ranges::count_if(list.drawables(), hasBounds), 1000);

    const Window windows[] = {{0, 0, 10'000, 10'000},      {10'000, 0, 0, 10'000},
                              {0, 10'000, 10'000, 0},      {-37.5, 12.25, 9962.5, 10'012.25},
                              {0, 0, 40'000, 40'000},      {2000, 3000, 2600, 3600},
                              {4950, 4950, 5050, 5050},    {9990, -10, 10'010, 10},
                              {5000, 5000, 5000.5, 5000.5}};
    for (const Window& window : windows) {
        EXPECT_EQ(shownBy(list, window), shownBy(apart, window)) << window.x0 << " " << window.y0;
        for (const Bounds& pixels : {Bounds{0, 0, 100, 100}, Bounds{40, 40, 44, 44}}) {
            HitEverything selector;
            list.pick(selector, pixels);
            const auto withBounds = hitTags(selector);
            selector.begin_picture();
            apart.pick(selector, pixels);
            EXPECT_EQ(withBounds, hitTags(selector)) << window.x0 << " " << window.y0;
        }
    }
}

/// What a list holds, drawable by drawable: its kind, rendition, tags and parts.
std::vector<std::string> contentsOf(DisplayList& list, const VL_Rendition& first) {
    std::vector<std::string> contents;
    for (const Drawable* drawable : list.drawables()) {
        std::ostringstream line;
        line << typeid(*drawable).name() << (drawable->rendition == &first ? " first" : " other")
             << " " << drawable->tags.user << " " << drawable->tags.view << " "
             << drawable->part_count();
        if (const auto* runs = dynamic_cast<const Runs*>(drawable)) {
            for (const std::uint32_t count : runs->counts()) line << " " << count;
        }
        contents.push_back(line.str());
    }
    return contents;
}

/// Polylines given to a list in one call.
struct RunsCall {
    const VL_Rendition* rendition = nullptr;
    std::uint32_t user = 0;
    std::int32_t view = 0;
    std::vector<std::uint32_t> counts;
    std::vector<Point> points;

    std::span<const Point> run(std::size_t first, std::uint32_t count) const {
        return std::span<const Point>(points).subspan(first, count);
    }
    /// Files each polyline in its turn.
    void add_each(DisplayList& list) const {
        std::size_t first = 0;
        for (const std::uint32_t count : counts) {
            list.add_run(rendition, run(first, count), user, view);
            first += count;
        }
    }
};

/// Lines of a few entities take turns, so that lines wait and are taken back, and renditions and
/// viewports change; some calls are as long as a text's strokes, which fill several drawables of
/// runs, and some are one polyline longer than the runs that are filed together.
RunsCall randomRunsCall(std::mt19937& random, const VL_Rendition& first,
                        const VL_Rendition& other) {
    const auto coordinate = [&] { return Scalar(random() % 10'000); };
    RunsCall call;
    call.user = 1 + random() % 3;
    call.view = std::int32_t(random() % 2);
    call.rendition = random() % 8 == 0 ? &other : &first;
    std::size_t runCount = random() % 2 == 0 ? 1 : random() % 12;
    if (random() % 4 == 0) runCount = 20 + random() % 40;
    for (std::size_t run = 0; run < runCount; ++run) {
        const std::uint32_t count = random() % 3 == 0 ? 2 : 1 + random() % 11;
        call.counts.push_back(count);
        for (std::uint32_t point = 0; point < count; ++point) {
            call.points.push_back({coordinate(), coordinate()});
        }
    }
    return call;
}

/// Expects `list` to replay and pick as `inTurn` does, whole and zoomed.
void expectShownAndPickedAlike(
    DisplayList& list, DisplayList& inTurn,
    const std::function<std::vector<std::string>(DisplayList&, const Window&)>& shown) {
    for (const Window& window : {Window{0, 0, 10'000, 10'000}, Window{2000, 3000, 2600, 3600}}) {
        const std::vector<std::string> together = shown(list, window);
        EXPECT_EQ(together, shown(inTurn, window)) << window.x0;

        HitEverything selector;
        list.pick(selector, Bounds{40, 40, 44, 44});
        const auto togetherHits = hitTags(selector);
        selector.begin_picture();
        inTurn.pick(selector, Bounds{40, 40, 44, 44});
        EXPECT_EQ(togetherHits, hitTags(selector)) << window.x0;
    }
}

// Polylines filed together in one call become the drawables that filing each in its turn makes:
// after lines of other entities, a lone line, runs of other tags or another rendition, and where
// they fill more than one drawable of runs, also several in one call. They replay and pick alike.
TEST_F(DisplayListTest, RunsFiledTogetherAreFiledAsEachInItsTurn) {
    VL_Rendition other;
    DisplayList inTurn(notebook);
    std::mt19937 random(20270101);
    for (int made = 0; made < 2000; ++made) {
        const RunsCall call = randomRunsCall(random, rendition, other);
        list.add_runs(call.rendition, call.counts, call.points, call.user, call.view);
        call.add_each(inTurn);
        if (random() % 50 == 0) {
            list.add(list.make<Dot>(&rendition, Point{1, 1}));
            inTurn.add(inTurn.make<Dot>(&rendition, Point{1, 1}));
        }
    }
    ASSERT_EQ(contentsOf(list, rendition), contentsOf(inTurn, rendition));
    expectShownAndPickedAlike(list, inTurn, [&](DisplayList& each, const Window& window) {
        return shownBy(each, window);
    });
}

// Polylines whose points the caller writes into the room that the list makes for them become the
// drawables that filing each in its turn makes: where they go on the runs that wait, begin runs
// of their own, fill several drawables, or a polyline is longer than the runs filed together.
// Where the list makes no room, or the caller gives it back and files each polyline on its own,
// nothing of the room stays behind.
TEST_F(DisplayListTest, RunsFiledThroughARoomAreFiledAsEachInItsTurn) {
    VL_Rendition other;
    DisplayList inTurn(notebook);
    std::mt19937 random(20270102);
    int filed = 0;
    int inPieces = 0;
    int givenBack = 0;
    int withoutRoom = 0;
    for (int made = 0; made < 3000; ++made) {
        RunsCall call = randomRunsCall(random, rendition, other);
        if (random() % 30 == 0) {
            call.counts = {100};
            call.points.assign(100, Point{Scalar(random() % 10'000), 5});
        }
        call.add_each(inTurn);
        const std::span<const std::span<Point>> room =
            list.make_room(call.rendition, call.counts, call.user, call.view);
        if (room.empty()) {
            ++withoutRoom;
            list.add_runs(call.rendition, call.counts, call.points, call.user, call.view);
            continue;
        }
        std::size_t first = 0;
        for (const std::span<Point> piece : room) {
            std::ranges::copy(call.run(first, std::uint32_t(piece.size())), piece.begin());
            first += piece.size();
        }
        ASSERT_EQ(first, call.points.size());
        if (random() % 10 == 0) {
            // As a caller whose points leave the list's range files each polyline cut off.
            ++givenBack;
            list.give_back_room();
            call.add_each(list);
            continue;
        }
        ++filed;
        inPieces += room.size() > 1;
        list.file_room();
        if (random() % 50 == 0) {
            list.add(list.make<Dot>(&rendition, Point{1, 1}));
            inTurn.add(inTurn.make<Dot>(&rendition, Point{1, 1}));
        }
    }
    EXPECT_GT(filed, 1000);
    EXPECT_GT(inPieces, 100);
    EXPECT_GT(givenBack, 100);
    EXPECT_GT(withoutRoom, 100);
    ASSERT_EQ(contentsOf(list, rendition), contentsOf(inTurn, rendition));
    expectShownAndPickedAlike(list, inTurn, [&](DisplayList& each, const Window& window) {
        return shownBy(each, window);
    });
}

// Memory that runs out at any allocation while a room is made or filed leaves the list as it
// was: made again, the room files what filing each polyline in its turn files. Lists begin anew
// now and then, so that their memory grows by blocks.
TEST_F(DisplayListTest, MemoryThatRunsOutForARoomLeavesTheListAsItWas) {
    VL_Rendition other;
    std::mt19937 random(20270103);
    int failures = 0;
    for (int round = 0; round < 20; ++round) {
        DisplayList failing(notebook);
        DisplayList inTurn(notebook);
        for (int made = 0; made < 40; ++made) {
            const RunsCall call = randomRunsCall(random, rendition, other);
            call.add_each(inTurn);
            for (long failAt = 0;; ++failAt) {
                heapFailAt(failAt);
                bool isFiled = false;
                try {
                    const std::span<const std::span<Point>> room =
                        failing.make_room(call.rendition, call.counts, call.user, call.view);
                    std::size_t first = 0;
                    for (const std::span<Point> piece : room) {
                        std::ranges::copy(call.run(first, std::uint32_t(piece.size())),
                                          piece.begin());
                        first += piece.size();
                    }
                    if (!room.empty()) failing.file_room();
                    isFiled = !room.empty();
                } catch (const std::bad_alloc&) {
                    ASSERT_TRUE(heapHasFailed());
                    ++failures;
                }
                heapFailNothing();
                if (isFiled) break;
                if (!heapHasFailed()) {
                    failing.add_runs(call.rendition, call.counts, call.points, call.user,
                                     call.view);
                    break;
                }
            }
        }
        ASSERT_EQ(contentsOf(failing, rendition), contentsOf(inTurn, rendition)) << round;
        expectShownAndPickedAlike(failing, inTurn, [&](DisplayList& each, const Window& window) {
            return shownBy(each, window);
        });
    }
    EXPECT_GT(failures, 200);
}

// Memory that runs out at any allocation as polylines are filed each on its own leaves no
// drawable of runs whose counts tell of other points than it holds.
TEST_F(DisplayListTest, MemoryThatRunsOutAsAPolylineIsFiledLeavesRunsWhole) {
    VL_Rendition other;
    std::mt19937 random(20270104);
    int failures = 0;
    int runs = 0;
    for (int round = 0; round < 40; ++round) {
        DisplayList failing(notebook);
        for (int made = 0; made < 40; ++made) {
            const RunsCall call = randomRunsCall(random, rendition, other);
            std::size_t first = 0;
            for (const std::uint32_t count : call.counts) {
                heapFailAt(long(random() % 3));
                try {
                    failing.add_run(call.rendition, call.run(first, count), call.user, call.view);
                } catch (const std::bad_alloc&) {
                    ++failures;
                }
                heapFailNothing();
                first += count;
            }
        }
        for (const Drawable* drawable : failing.drawables()) {
            const auto* filed = dynamic_cast<const Runs*>(drawable);
            if (!filed) continue;
            ++runs;
            const std::span<const std::uint32_t> counts = filed->counts();
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::size_t(0)),
                      filed->points().size());
        }
    }
    EXPECT_GT(failures, 100);
    EXPECT_GT(runs, 100);
}

/// The pixels of a figure that the notebook noted.
std::vector<Place> pixels_of(const std::string& figure) {
    std::vector<Place> pixels;
    std::istringstream text(figure.substr(figure.starts_with("fill") ? 4 : 0));
    char open, comma, close;
    Place pixel;
    while (text >> open >> pixel.x >> comma >> pixel.y >> close) pixels.push_back(pixel);
    return pixels;
}

/// Whether a point of the figure's outline, or one of many along each of its sides, lies within
/// the screen. A figure that only grazes a corner may be missed: it is then not asked for.
bool reaches_into(const std::string& figure, const Bounds& screen) {
    constexpr int kSamples = 64;
    const std::vector<Place> pixels = pixels_of(figure);
    const auto is_within = [&](Place place) {
        return place.x >= screen.x0 && place.x <= screen.x1 && place.y >= screen.y0 &&
               place.y <= screen.y1;
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Place from = pixels[i];
        const Place to = pixels[(i + 1) % pixels.size()];
        for (int step = 0; step <= kSamples; ++step) {
            const double t = double(step) / kSamples;
            if (is_within({std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)})) return true;
        }
    }
    return false;
}

// A zoom draws, in their order, those of a whole replay's figures that it must draw, and the same
// figures: it leaves out only figures that lie outside the screen. The whole replay is drawn at
// the very same scale and offset, on a screen so large that it takes every drawable in turn;
// windows of a power of two units across keep both mappings exact.
TEST_F(DisplayListTest, AZoomDrawsWhatAWholeReplayDrawsOnItsScreen) {
    VL_Rendition other;
    std::mt19937 random(20261231);
    const auto coordinate = [&] { return Scalar(random() % 10'000); };
    constexpr int kEntities = 4000;
    for (std::uint32_t user = 1; user <= kEntities; ++user) {
        const VL_Rendition* drawn = random() % 50 == 0 ? &other : &rendition;
        // Dense where most lie, a few very long ones across everything, and lines of no length.
        const bool isDense = random() % 3 == 0;
        const Point start = isDense
                                ? Point{Scalar(5000 + random() % 64), Scalar(5000 + random() % 64)}
                                : Point{coordinate(), coordinate()};
        const int kind = int(random() % 20);
        const Scalar reach = kind == 0 ? 16'000 : isDense ? 16 : 300;
        const auto step = [&] { return Scalar(random() % (2 * reach + 1)) - reach; };
        std::vector<Point> points{start,
                                  kind == 1 ? start : Point{start.x + step(), start.y + step()}};
        if (kind == 2) points.push_back({start.x - step(), start.y + step()});
        list.add_run(drawn, points, user, 0);
    }

    constexpr Scalar kScreenSide = 128;
    constexpr Scalar kWideningSides = 4096;
    const Bounds screen{0, 0, kScreenSide, kScreenSide};
    const Bounds whole_screen{-kScreenSide * kWideningSides, -kScreenSide * kWideningSides,
                              kScreenSide * (kWideningSides + 1),
                              kScreenSide * (kWideningSides + 1)};
    int reaching = 0;
    for (int made = 0; made < 40; ++made) {
        const double side = double(32 << random() % 8);
        const double x = made == 0 ? 5000 : double(coordinate()) - side / 2;
        const double y = made == 0 ? 5000 : double(coordinate()) - side / 2;
        const double widening = side * kWideningSides;
        const Window zoom{x, y, x + side, y + side};
        const Window whole{x - widening, y - widening, x + side + widening, y + side + widening};

        list.set_screen_bounds(screen);
        list.set_logical_bounds(zoom);
        const Mapping zoomed_mapping = list.transform();
        list.draw();
        const std::vector<std::string> zoomed = std::exchange(notebook->lines, {});
        list.set_screen_bounds(whole_screen);
        list.set_logical_bounds(whole);
        ASSERT_EQ(list.transform().scale.x, zoomed_mapping.scale.x);
        ASSERT_EQ(list.transform().offset.y, zoomed_mapping.offset.y);
        list.draw();
        const std::vector<std::string> all = std::exchange(notebook->lines, {});

        std::size_t matched = 0;
        for (const std::string& figure : all) {
            if (matched < zoomed.size() && figure == zoomed[matched]) {
                ++matched;
                continue;
            }
            EXPECT_FALSE(reaches_into(figure, screen)) << figure << " at " << x << " " << y;
        }
        EXPECT_EQ(matched, zoomed.size()) << x << " " << y;
        for (const std::string& figure : zoomed) reaching += reaches_into(figure, screen);
    }
    EXPECT_GT(reaching, 1000);
}

/// What a zoom to the square of `side` units at `corner` draws, beside what a whole replay at the
/// same scale and offset draws on a screen so large that it takes every drawable in turn.
struct ZoomAndWhole {
    std::vector<std::string> zoomed;
    std::vector<std::string> all;
};

ZoomAndWhole zoomAndWhole(DisplayList& list, Notebook& notebook, Point corner, Scalar side) {
    constexpr Scalar kScreenSide = 64;
    constexpr Scalar kWideningSides = 1 << 14;
    const Scalar screen_widening = kScreenSide * kWideningSides;
    const double widening = double(side) * kWideningSides;
    const Window zoom{double(corner.x), double(corner.y), double(corner.x + side),
                      double(corner.y + side)};
    list.set_screen_bounds({0, 0, kScreenSide, kScreenSide});
    list.set_logical_bounds(zoom);
    list.draw();
    ZoomAndWhole result{std::exchange(notebook.lines, {}), {}};
    list.set_screen_bounds({-screen_widening, -screen_widening, kScreenSide + screen_widening,
                            kScreenSide + screen_widening});
    list.set_logical_bounds(
        {zoom.x0 - widening, zoom.y0 - widening, zoom.x1 + widening, zoom.y1 + widening});
    list.draw();
    result.all = std::exchange(notebook.lines, {});
    return result;
}

/// The zoom's figures are those of the whole replay that reach its screen, in their order: a
/// figure of the whole that the zoom left out does not reach it.
void expectZoomDrawsWhatWholeDraws(const ZoomAndWhole& drawn, const std::string& where) {
    const Bounds screen{0, 0, 64, 64};
    std::size_t matched = 0;
    for (const std::string& figure : drawn.all) {
        if (matched < drawn.zoomed.size() && figure == drawn.zoomed[matched]) {
            ++matched;
            continue;
        }
        EXPECT_FALSE(reaches_into(figure, screen)) << figure << " " << where;
    }
    EXPECT_EQ(matched, drawn.zoomed.size()) << where;
}

// Lines of many entities at the edges and corners of small zooms, going each way, across the
// zooms from far outside, of no length and along the axes, among polylines and runs, some
// hidden, some filed after a zoom: a zoom that draws lines from the index's notes draws each line
// from its start to its end, as the drawable's own lines are drawn.
TEST_F(DisplayListTest, AZoomDrawsTheLinesAtItsEdgesAndCornersAsTheirDrawablesDo) {
    constexpr Scalar kSide = 64;
    constexpr Scalar kSpread = 4096;
    std::mt19937 random(20270101);
    const auto near = [&](Scalar at) { return Scalar(at + int(random() % 17) - 8); };
    std::vector<Point> corners;
    for (int made = 0; made < 24; ++made) {
        corners.push_back({Scalar(random() % kSpread), Scalar(random() % kSpread)});
    }
    std::uint32_t user = 0;
    const auto file_around = [&](Point corner) {
        const Scalar xs[] = {corner.x, corner.x + kSide};
        const Scalar ys[] = {corner.y, corner.y + kSide};
        for (int each = 0; each < 40; ++each) {
            const Point from{near(xs[random() % 2]), near(ys[random() % 2])};
            const int kind = int(random() % 8);
            Point to{near(xs[random() % 2]), near(ys[random() % 2])};
            if (kind == 0) to = from;
            if (kind == 1) to = {from.x, to.y};
            if (kind == 2) to = {to.x, from.y};
            if (kind == 3) to = {Scalar(from.x + 3 * kSide), Scalar(from.y - 3 * kSide)};
            std::vector<Point> points{from, to};
            if (kind == 4) points.push_back({near(corner.x), near(corner.y)});
            // The next entity's line stays the same entity's, a run of the same figure.
            if (kind != 5) ++user;
            list.add_run(&rendition, points, user, 0);
        }
    };
    for (const Point& corner : corners) file_around(corner);
    for (std::size_t each = 0; each < 60; ++each) {
        const Point far{Scalar(random() % kSpread), -kSpread};
        list.add_run(&rendition, std::vector<Point>{far, {far.x, 2 * kSpread}}, ++user, 0);
    }
    // Short lines away from every zoom, so that what a zoom meets is a small share of the list.
    for (std::size_t each = 0; each < 8000; ++each) {
        const Point away{Scalar(3 * kSpread + random() % kSpread), Scalar(random() % kSpread)};
        list.add_run(&rendition, std::vector<Point>{away, {away.x + 5, away.y - 3}}, ++user, 0);
    }

    const auto check_all = [&](const std::string& round) {
        for (const Point& corner : corners) {
            const std::string where =
                round + " at " + std::to_string(corner.x) + "," + std::to_string(corner.y);
            const ZoomAndWhole drawn = zoomAndWhole(list, *notebook, corner, kSide);
            EXPECT_FALSE(drawn.zoomed.empty()) << where;
            expectZoomDrawsWhatWholeDraws(drawn, where);
        }
    };
    check_all("filed");

    const std::span<Drawable* const> drawables = list.drawables();
    for (std::size_t each = 0; each < drawables.size(); each += 3) drawables[each]->hide();
    check_all("a third hidden");
    for (std::size_t each = 0; each < drawables.size(); each += 3) drawables[each]->show();

    for (std::size_t each = 0; each < corners.size(); each += 2) file_around(corners[each]);
    check_all("filed after a zoom");
}

TEST_F(DisplayListTest, AZoomOfAnEmptyListDrawsNothing) {
    EXPECT_THAT(shown({0, 0, 64, 64}), testing::IsEmpty());
    list.add_run(&rendition, std::vector<Point>{{1000, 1000}, {1010, 1010}}, 1, 0);
    list.add_run(&rendition, std::vector<Point>{{1020, 1000}, {1010, 1010}}, 2, 0);
    EXPECT_THAT(shown({0, 0, 64, 64}), testing::IsEmpty());
    EXPECT_THAT(shown({1000, 1000, 1010, 1010}), ElementsAre("(0,0)(100,100)", "(200,0)(100,100)"));
}

// A drawable of points widens bounds as `Bounds::add` of each of its points does: an odd or even
// number of points, none, the extremes of the range, bounds that start empty or not.
TEST_F(DisplayListTest, PointsWidenBoundsAsEachPointAddedDoes) {
    std::mt19937 random(20270105);
    const Scalar extremes[] = {scalarMinimum,     scalarMinimum + 1, -1, 0, 1,
                               scalarMaximum - 1, scalarMaximum};
    const auto coordinate = [&] {
        if (random() % 4 == 0) return extremes[random() % std::size(extremes)];
        return Scalar(random());
    };
    for (int made = 0; made < 3000; ++made) {
        std::vector<Point> points(random() % 9);
        for (Point& point : points) point = {coordinate(), coordinate()};
        Bounds start;
        if (random() % 2 == 0) {
            start = {coordinate(), coordinate(), coordinate(), coordinate()};
        }
        Bounds expected = start;
        for (const Point point : points) expected.add(point);
        Bounds widened = start;
        const auto* polyline = list.make_points<Polyline>(&rendition, points);
        polyline->add_bounds(widened);
        ASSERT_EQ(widened, expected) << points.size();
    }
}

TEST_F(DisplayListTest, WalksTheVectorsOfADrawableBothWays) {
    const std::vector<Point> corners{{0, 0}, {4, 0}, {4, 3}};
    const Polygon* polygon = list.make_points<Polygon>(&rendition, corners);
    const Polyline* polyline = list.make_points<Polyline>(&rendition, corners);
    const Dot dot(&rendition, {5, 6});
    const std::vector<Point> rings{{0, 0}, {4, 0}, {4, 3}, {1, 1}, {2, 1}, {2, 2}};
    const std::vector<std::uint32_t> counts{3, 3};
    const Contours* contours = list.make_points<Contours>(&rendition, rings, list.keep(counts));
    const std::vector<std::uint32_t> runCounts{2, 1, 3};
    const Runs* runs = list.make_points<Runs>(&rendition, rings, list.keep(runCounts));
    const std::vector<Lines::Line> two_lines{{{1, 0}, {0, 0}, {4, 0}}, {{2, 0}, {1, 1}, {2, 2}}};
    const Lines* lines = list.make_lines(&rendition, two_lines);
    const struct {
        const Drawable* drawable;
        std::vector<Vector> vectors;
    } cases[] = {
        {polygon, {{{{0, 0}, {4, 0}}}, {{{4, 0}, {4, 3}}}, {{{4, 3}, {0, 0}}}}},
        {polyline, {{{{0, 0}, {4, 0}}}, {{{4, 0}, {4, 3}}}}},
        {&dot, {{{{5, 6}, {5, 6}}}}},
        {contours,
         {{{{0, 0}, {4, 0}}},
          {{{4, 0}, {4, 3}}},
          {{{4, 3}, {0, 0}}},
          {{{1, 1}, {2, 1}}},
          {{{2, 1}, {2, 2}}},
          {{{2, 2}, {1, 1}}}}},
        {runs, {{{{0, 0}, {4, 0}}}, {{{1, 1}, {2, 1}}}, {{{2, 1}, {2, 2}}}}},
        {lines, {{{{0, 0}, {4, 0}}}, {{{1, 1}, {2, 2}}}}},
    };
    for (const auto& [drawable, vectors] : cases) {
        DrawableVectorIterator iterator = drawable->create_vector_iterator();
        std::vector<Vector> forwards;
        while (const std::optional<Vector> vector = iterator.next()) forwards.push_back(*vector);
        EXPECT_EQ(forwards, vectors);
        std::vector<Vector> backwards;
        while (const std::optional<Vector> vector = iterator.prev()) backwards.push_back(*vector);
        EXPECT_TRUE(std::ranges::equal(backwards, vectors | std::views::reverse));
    }
}

TEST(PixelPenTest, ALineOfTwoPlacesDrawsAsTheFigureOfThemDoes) {
    const Place cases[][2] = {{{0.4, 0.6}, {10.5, 3.49}},
                              {{-2.5, -3.5}, {-0.5, 7.5}},
                              {{5.2, 5.3}, {4.8, 4.9}},
                              {{3, 3}, {3, 3}},
                              {{0, 0}, {kFar, kFar / 3}},
                              {{-kFar, 2}, {kFar, -7}},
                              {{-kFar, -kFar}, {-kFar, kFar}},
                              {{kFar, kFar}, {2 * kFar, 3 * kFar}},
                              {{NAN, 0}, {10, 10}},
                              {{1, 1}, {INFINITY, 1}},
                              {{PixelPen::reach, 1}, {-PixelPen::reach, -1}}};
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    for (const auto& [from, to] : cases) {
        pen.start();
        pen.add(from);
        pen.add(to);
        pen.stroke(rendition);
        const std::vector<std::string> figure = std::exchange(notebook->lines, {});
        pen.stroke_line(rendition, from, to);
        EXPECT_EQ(notebook->lines, figure) << from.x << "," << from.y << " " << to.x << "," << to.y;
        notebook->lines.clear();
    }
}

/// Points near one whole number on halves, quarters and the fractions just beside them, on both
/// sides of the origin, where a rounding that is off by one shows.
std::vector<Pixel> pointsOnFractions(std::mt19937& random, std::size_t count) {
    constexpr double kFractions[] = {0, 0.25, 0.5, 0.75, 0.4999999999, 0.5000000001, 0.999999};
    const double wholes[] = {0, 1, 2, 1e3, 7e6, PixelPen::reach - 3};
    const double whole = wholes[random() % std::size(wholes)];
    std::vector<Pixel> points;
    for (std::size_t point = 0; point < count; ++point) {
        const auto coordinate = [&] {
            const double value = whole + random() % 3 + kFractions[random() % 7];
            return random() % 2 ? -value : value;
        };
        points.push_back({coordinate(), coordinate()});
    }
    return points;
}

TEST(PixelPenTest, PointsStrokedWhereTheyLieDrawAsTheirFigureDoes) {
    std::vector<std::vector<Pixel>> cases = {
        {{0.4, 0.6}, {10.5, 3.49}, {10.6, 3.4}, {-2.5, 7.5}},
        {{5.2, 5.3}, {4.8, 4.9}, {5.1, 5.4}},
        {{3, 3}},
        {},
        {{1, 1}, {2, 2}, {1, 1}, {1, 1}, {8, 1}},
        {{0, 0}, {kFar, kFar / 3}, {4, 4}},
        {{-0.5, 0.5}, {-0.0, 0.0}, {-1.5, -2.5}, {0.49999999999999994, -0.49999999999999994}},
        {{PixelPen::reach - 0.5, -PixelPen::reach + 0.5}, {-PixelPen::reach, PixelPen::reach}},
    };
    std::ranges::copy(figuresPastReach(), std::back_inserter(cases));
    // The points of a circle's or a polyline's chords are rounded where they lie, as the figure
    // rounds each on its own.
    std::mt19937 random(20270105);
    for (int figure = 0; figure < 300; ++figure) {
        cases.push_back(pointsOnFractions(random, 1 + random() % 100));
    }
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    for (const std::vector<Pixel>& points : cases) {
        pen.start();
        for (const Pixel& point : points) pen.add({point.x, point.y});
        pen.stroke(rendition);
        const std::vector<std::string> figure = std::exchange(notebook->lines, {});
        pen.stroke_points(rendition, std::span<const Pixel>(points));
        EXPECT_EQ(notebook->lines, figure) << points.size() << " points";
        notebook->lines.clear();
    }
}

/// A point of floats, which the pen rounds as it rounds any type other than a pair of doubles.
struct FloatPixel {
    float x;
    float y;
};

// Runs stroked together draw as each stroked in its turn: a run that begins on the pixel where
// the one before ended keeps that pixel, a run within one pixel is a dot, and a point beyond the
// reach or not a number anywhere in them cuts or drops what it cuts or drops alone. A run may
// begin anywhere among the points: after the one before, within it or before it.
TEST(PixelPenTest, RunsStrokedTogetherDrawAsEachStrokedInItsTurn) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> counts;
        std::vector<Pixel> points;
        /// Where each run begins among the points; where none are given, each after the one
        /// before.
        std::vector<std::size_t> firsts = {};
    };
    std::vector<Case> cases = {
        {"runs that join",
         {2, 3, 2},
         {{0, 0}, {5, 5}, {5.2, 4.9}, {9, 1}, {9, 1}, {9.4, 1}, {3, 8}}},
        {"a dot among lines", {2, 2, 2}, {{1, 1}, {4, 1}, {6.2, 6.1}, {5.8, 5.9}, {4, 1}, {4, 7}}},
        {"fine points and repeats", {4}, {{5.2, 5.3}, {4.8, 4.9}, {5.1, 5.4}, {7, 7}}},
        {"one run", {3}, {{0.4, 0.6}, {10.5, 3.49}, {-2.5, 7.5}}},
        {"none", {}, {}},
        {"a far point", {2, 3}, {{1, 1}, {2, 2}, {0, 0}, {kFar, kFar / 3}, {4, 4}}},
        {"not a number", {2, 2}, {{2, 2}, {NAN, 0}, {3, 3}, {10, 10}}},
        {"at the reach",
         {2, 2},
         {{PixelPen::reach, 1}, {-PixelPen::reach, -1}, {0.5, 0.5}, {3, 3}}},
        {"just within the reach",
         {3},
         {{PixelPen::reach - 0.5, -PixelPen::reach + 0.5},
          {-PixelPen::reach + 0.25, PixelPen::reach - 0.75},
          {-0.5, 0.5}}},
        {"pieces of a run, each beginning where the one before ends",
         {4, 4, 3},
         {{0.4, 0.6}, {10.5, 3.49}, {10.6, 3.4}, {-2.5, 7.5}, {5.2, 5.3}, {4.8, 4.9}, {7, 7}},
         {0, 3, 4}},
        {"runs with points left out between them, and one that goes back",
         {2, 3, 2},
         {{1, 1}, {4, 1}, {50, 50}, {6.2, 6.1}, {5.8, 5.9}, {4, 1}, {60, 60}},
         {0, 3, 1}},
        {"a far point left out between runs",
         {2, 2},
         {{1, 1}, {2, 2}, {kFar, 0}, {4, 4}, {5, 7}},
         {0, 3}},
    };
    // Runs of one to fifteen points on halves, quarters and the fractions just beside them, on
    // both sides of the origin and out to the reach: the runs' rounding must give the pixels,
    // and leave out the repeats, of each point rounded on its own.
    std::mt19937 random(20270103);
    Case& scattered = cases.emplace_back(Case{"scattered fractions", {}, {}});
    for (int run = 0; run < 300; ++run) {
        const std::uint32_t count = 1 + random() % 15;
        scattered.counts.push_back(count);
        std::ranges::copy(pointsOnFractions(random, count), std::back_inserter(scattered.points));
    }
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    const auto strokeBothWays = [&]<class AnyPoint>(const Case& each,
                                                    const std::vector<AnyPoint>& points) {
        std::vector<const AnyPoint*> firsts;
        std::size_t next = 0;
        for (std::size_t run = 0; run < each.counts.size(); ++run) {
            const std::size_t first = each.firsts.empty() ? next : each.firsts[run];
            firsts.push_back(points.data() + first);
            next = first + each.counts[run];
        }
        for (std::size_t run = 0; run < each.counts.size(); ++run) {
            pen.stroke_points(rendition, std::span<const AnyPoint>(firsts[run], each.counts[run]));
        }
        const std::vector<std::string> inTurn = std::exchange(notebook->lines, {});
        pen.stroke_runs(rendition, std::span<const std::uint32_t>(each.counts),
                        std::span<const AnyPoint* const>(firsts));
        EXPECT_EQ(notebook->lines, inTurn) << each.what << ", " << typeid(AnyPoint).name();
        notebook->lines.clear();
    };
    for (const Case& each : cases) {
        strokeBothWays(each, each.points);
        std::vector<FloatPixel> floats;
        for (const Pixel& point : each.points) floats.push_back({float(point.x), float(point.y)});
        strokeBothWays(each, floats);
    }
}

TEST(PixelPenTest, ContoursDrawnWhereTheyLieDrawAsTheirFigureDoes) {
    struct Case {
        std::vector<std::uint32_t> counts;
        std::vector<Pixel> points;
    };
    const std::vector<Case> cases = {
        // An outline with an island, one with a point repeated and one closed on its first point.
        {{4, 3},
         {{0.4, 0.6}, {40.5, 0.4}, {40.6, 30.5}, {0.2, 29.6}, {10, 10}, {20, 10}, {15, 20}}},
        {{5}, {{1, 1}, {9, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {{4}, {{1, 1}, {9, 1}, {9, 9}, {1, 1}}},
        // Fine contours whose points fall on few pixels, an empty contour, and counts beyond the
        // points.
        {{3, 0, 3}, {{5.2, 5.3}, {4.8, 4.9}, {5.1, 5.4}, {2, 2}, {3, 2}, {2, 3}}},
        {{3, 9}, {{1, 1}, {8, 1}, {1, 8}, {4, 4}}},
        {{}, {}},
        // An empty first contour, an island that starts on the outline's first pixel and one
        // that ends on its own, a contour of one point, and a point that no contour takes.
        {{0, 4, 3, 1}, {{2, 2}, {30, 2}, {30, 30}, {2, 30}, {2.3, 1.8}, {9, 9}, {2, 9}, {7, 7}}},
        {{3, 4}, {{1, 1}, {20, 1}, {1, 20}, {5, 5}, {9, 5}, {9, 9}, {5.2, 4.9}, {3, 3}}},
        // Points beyond the pen's reach, or not numbers, anywhere in the figure.
        {{3, 3}, {{0, 0}, {50, 0}, {0, 50}, {1, 1}, {kFar, 2}, {2, kFar}}},
        {{3}, {{-kFar, 2}, {3, 3}, {kFar, -7}}},
        {{3}, {{2, 2}, {NAN, 0}, {10, 10}}},
        {{3}, {{1, 1}, {INFINITY, 1}, {5, 5}}},
        {{3}, {{PixelPen::reach, 1}, {-PixelPen::reach, -1}, {0.5, 0.5}}},
        {{3}, {{1, 1}, {6, 1}, {1, 6}, {kFar, kFar}}},
    };
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    const auto give_figure = [&](const Case& figure) {
        pen.start();
        for (const Pixel& point : figure.points) pen.add({point.x, point.y});
    };
    for (const Case& figure : cases) {
        // The fill and the outlines each rounded from the figure on their own.
        give_figure(figure);
        pen.fill_contours(rendition, figure.counts);
        pen.stroke_contours(rendition, figure.counts);
        const std::vector<std::string> drawn = std::exchange(notebook->lines, {});
        give_figure(figure);
        pen.draw_contours(rendition, figure.counts);
        EXPECT_EQ(std::exchange(notebook->lines, {}), drawn)
            << figure.points.size() << " points given";
        pen.draw_contours_of(rendition, std::span<const std::uint32_t>(figure.counts),
                             std::span<const Pixel>(figure.points));
        EXPECT_EQ(std::exchange(notebook->lines, {}), drawn)
            << figure.points.size() << " points where they lie";
    }
}

TEST(PixelPenTest, PolygonsRoundedOnceDrawAsTheirFigureFilledClosedAndStrokedDoes) {
    std::vector<std::vector<Pixel>> cases = {
        // A triangle, a quadrilateral with a point repeated, one closed on its first point and
        // one whose last point falls on its first pixel without being it.
        {{0.4, 0.6}, {40.5, 0.4}, {20.6, 30.5}},
        {{1, 1}, {9, 1}, {9, 1}, {9, 9}, {1, 9}},
        {{1, 1}, {9, 1}, {9, 9}, {1, 1}},
        {{1, 1}, {9, 1}, {9, 9}, {1.3, 0.8}},
        // Fine polygons on one, two and three pixels, one point, two points, none.
        {{5.2, 5.3}, {4.8, 4.9}, {5.1, 5.4}},
        {{5.2, 5.3}, {6.1, 5.4}, {5.1, 5.4}, {5.8, 4.9}},
        {{5, 5}, {6, 5}, {5, 6}, {5.2, 5.1}},
        {{3, 3}},
        {{3, 3}, {8, 2}},
        {},
        // Points beyond the pen's reach, or not numbers, anywhere in the figure.
        {{0, 0}, {kFar, 2}, {2, kFar}},
    };
    std::ranges::copy(figuresPastReach(), std::back_inserter(cases));
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    for (const std::vector<Pixel>& points : cases) {
        for (const bool filled : {true, false}) {
            pen.start();
            for (const Pixel& point : points) pen.add({point.x, point.y});
            if (filled) pen.fill(rendition);
            pen.close();
            pen.stroke(rendition);
            const std::vector<std::string> drawn = std::exchange(notebook->lines, {});
            pen.draw_polygon_of(rendition, std::span<const Pixel>(points), filled);
            EXPECT_EQ(std::exchange(notebook->lines, {}), drawn)
                << points.size() << " points, filled " << filled;
        }
    }

    // Through mappings of halves and quarters, one that gathers the points on a pixel and one
    // that takes them past the pen's reach.
    const std::vector<std::vector<Point>> listed = {
        {{0, 0}, {10, 3}, {11, 3}, {-25, 75}},
        {{5, 5}, {5, 6}, {6, 5}},
        {{3, 3}},
        {},
        {{1, 1}, {2, 2}, {1, 1}, {1, 1}, {800, 1}},
        {{2, 2}, {40, 50}, {3, 1}},
        {{scalarMinimum, 2}, {3, 3}, {scalarMaximum, -7}},
    };
    const Mapping mappings[] = {{{1, 1}, {0, 0}},
                                {{0.37, -0.61}, {3.2, 900.5}},
                                {{0.001, 0.001}, {0.5, 0.5}},
                                {{0.25, -0.5}, {-100.25, 7.5}},
                                {{1e7, 1e7}, {0, 0}}};
    for (const Mapping& mapping : mappings) {
        for (const std::vector<Point>& points : listed) {
            pen.start();
            for (const Point point : points) pen.add(mapping(point));
            pen.fill(rendition);
            pen.close();
            pen.stroke(rendition);
            const std::vector<std::string> drawn = std::exchange(notebook->lines, {});
            pen.draw_polygon_mapped(rendition, points, mapping);
            EXPECT_EQ(std::exchange(notebook->lines, {}), drawn)
                << points.size() << " points mapped by " << mapping.scale.x;
        }
    }
}

TEST(PixelPenTest, PointsStrokedThroughAMappingDrawAsTheirMappedFigureDoes) {
    std::vector<std::vector<Point>> cases = {
        {{0, 0}, {10, 3}, {11, 3}, {-25, 75}},
        {{5, 5}, {5, 6}, {6, 5}},
        {{3, 3}},
        {},
        {{1, 1}, {2, 2}, {1, 1}, {1, 1}, {800, 1}},
        {{scalarMinimum, 2}, {3, 3}, {scalarMaximum, -7}},
        {{scalarMaximum, scalarMaximum}, {scalarMinimum, scalarMinimum}},
        {{2, 2}, {40, 50}, {2, scalarMaximum}, {70, 10}},
    };
    // Points in a row that a mapping of halves and quarters takes onto every fraction, negative
    // and positive, and onto the edges of pixels.
    std::mt19937 random(20270101);
    std::vector<Point>& scattered = cases.emplace_back();
    for (int point = 0; point < 3000; ++point) {
        scattered.push_back({Scalar(random() % 4001) - 2000, Scalar(random() % 4001) - 2000});
    }
    // Fractional and mirrored mappings, one that gathers points on a pixel, and one that takes
    // most of them past the pen's reach.
    const Mapping mappings[] = {
        {{1, 1}, {0, 0}},       {{0.37, -0.61}, {3.2, 900.5}},  {{0.001, 0.001}, {0.5, 0.5}},
        {{-1, 1}, {-0.5, 2.5}}, {{0.25, -0.5}, {-100.25, 7.5}}, {{1e7, 1e7}, {0, 0}}};
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    for (const Mapping& mapping : mappings) {
        for (const std::vector<Point>& points : cases) {
            pen.start();
            for (const Point point : points) pen.add(mapping(point));
            pen.stroke(rendition);
            const std::vector<std::string> figure = std::exchange(notebook->lines, {});
            pen.stroke_mapped(rendition, points, mapping);
            EXPECT_EQ(notebook->lines, figure)
                << points.size() << " points, scale " << mapping.scale.x;
            notebook->lines.clear();
        }
    }
}

// Runs stroked through a mapping together draw as each stroked through it in its turn: a run
// that begins on the pixel where the one before ended keeps that pixel, a run within one pixel is
// a dot, and a run with a point beyond the reach is cut as it is alone, the runs before it too.
TEST(PixelPenTest, RunsStrokedThroughAMappingDrawAsEachStrokedInItsTurn) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> counts;
        std::vector<Point> points;
    };
    std::vector<Case> cases = {
        {"runs that join",
         {2, 3, 2},
         {{0, 0}, {50, 50}, {50, 50}, {90, 10}, {90, 10}, {3, 8}, {3, 9}}},
        {"a dot among lines", {2, 1, 2}, {{1, 1}, {40, 1}, {60, 60}, {40, 1}, {40, 70}}},
        {"none", {}, {}},
        {"a far run after near ones",
         {2, 2, 2},
         {{1, 1}, {2, 2}, {5, 5}, {scalarMaximum, 3}, {4, 4}, {8, 8}}},
    };
    // Runs of one to nine points, each beginning where the one before ended or anywhere.
    std::mt19937 random(20270104);
    Case& scattered = cases.emplace_back(Case{"scattered", {}, {}});
    for (int run = 0; run < 400; ++run) {
        const std::uint32_t count = 1 + random() % 9;
        scattered.counts.push_back(count);
        const bool joins = !scattered.points.empty() && random() % 2;
        for (std::uint32_t point = 0; point < count; ++point) {
            if (point == 0 && joins) {
                scattered.points.push_back(scattered.points.back());
                continue;
            }
            scattered.points.push_back(
                {Scalar(random() % 401) - 200, Scalar(random() % 401) - 200});
        }
    }
    const Mapping mappings[] = {{{1, 1}, {0, 0}},
                                {{0.37, -0.61}, {3.2, 900.5}},
                                {{0.01, 0.01}, {0.5, 0.5}},
                                {{-0.25, 0.5}, {-100.25, 7.5}}};
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    for (const Mapping& mapping : mappings) {
        for (const Case& each : cases) {
            const std::span<const Point> points = each.points;
            std::size_t first = 0;
            for (const std::uint32_t count : each.counts) {
                pen.stroke_mapped(rendition, points.subspan(first, count), mapping);
                first += count;
            }
            const std::vector<std::string> inTurn = std::exchange(notebook->lines, {});
            pen.stroke_mapped_runs(rendition, each.counts, points, mapping);
            EXPECT_EQ(notebook->lines, inTurn) << each.what << ", scale " << mapping.scale.x;
            notebook->lines.clear();
        }
    }
}

// The pen makes room for a figure's pixels without clearing it, and writes each pixel that it
// draws: a figure drawn after another that left the room full of other pixels draws the same,
// whatever pixels those were, on every road.
TEST(PixelPenTest, EveryRoadDrawsThePixelsItRoundsWhateverItsRoomHeldBefore) {
    const std::vector<Pixel> places = {{0.4, 0.6},  {40.5, 0.4}, {40.6, 30.5}, {40.4, 30.6},
                                       {0.2, 29.6}, {10, 10},    {10.2, 9.8},  {15, 20}};
    const std::vector<FloatPixel> floats(places.size(), FloatPixel{2.5f, 3.5f});
    const std::vector<Point> points = {{0, 0}, {10, 3}, {11, 3}, {11, 3}, {-25, 75}, {30, 30}};
    const std::vector<std::uint32_t> counts = {3, 2, 3};
    const std::vector<std::uint32_t> mappedCounts = {2, 1, 3};
    const std::vector<const Pixel*> firsts = {&places[0], &places[3], &places[5]};
    const std::vector<const FloatPixel*> floatFirsts = {&floats[0], &floats[3], &floats[5]};
    const Mapping mapping{{0.37, -0.61}, {3.2, 900.5}};
    const VL_Rendition rendition;
    const std::function<void(PixelPen&)> roads[] = {
        [&](PixelPen& pen) { pen.stroke_points(rendition, std::span<const Pixel>(places)); },
        [&](PixelPen& pen) {
            pen.stroke_runs(rendition, std::span<const std::uint32_t>(counts),
                            std::span<const Pixel* const>(firsts));
        },
        [&](PixelPen& pen) {
            pen.stroke_runs(rendition, std::span<const std::uint32_t>(counts),
                            std::span<const FloatPixel* const>(floatFirsts));
        },
        [&](PixelPen& pen) {
            pen.draw_polygon_of(rendition, std::span<const Pixel>(places), true);
        },
        [&](PixelPen& pen) {
            pen.draw_contours_of(rendition, counts, std::span<const Pixel>(places));
        },
        [&](PixelPen& pen) { pen.stroke_mapped(rendition, points, mapping); },
        [&](PixelPen& pen) { pen.stroke_mapped_runs(rendition, mappedCounts, points, mapping); },
        [&](PixelPen& pen) { pen.draw_polygon_mapped(rendition, points, mapping); },
        [&](PixelPen& pen) {
            pen.start();
            for (const Pixel& place : places) pen.add({place.x, place.y});
            pen.fill(rendition);
            pen.close();
            pen.stroke(rendition);
        },
    };
    // Each pen's room is left full of a long figure's pixels, on another row for each pen.
    const auto litter = [&](PixelPen& pen, double row) {
        constexpr int kLitter = 4000;
        std::vector<Pixel> litter;
        for (int column = 0; column < kLitter; ++column) litter.push_back({double(column), row});
        pen.stroke_points(rendition, std::span<const Pixel>(litter));
        pen.draw_polygon_of(rendition, std::span<const Pixel>(litter), false);
    };
    const VL_Pointer<Notebook> first = new Notebook;
    const VL_Pointer<Notebook> second = new Notebook;
    PixelPen firstPen(first.data);
    PixelPen secondPen(second.data);
    for (std::size_t road = 0; road < std::size(roads); ++road) {
        litter(firstPen, 1000);
        litter(secondPen, -1000);
        first->lines.clear();
        second->lines.clear();
        roads[road](firstPen);
        roads[road](secondPen);
        EXPECT_FALSE(first->lines.empty()) << "road " << road;
        EXPECT_EQ(first->lines, second->lines) << "road " << road;
    }
}

/// Runs of a few points each, as a small text's strokes are: each within a few units, some of a
/// point, of a point twice or closed, some across the edges of pixels.
std::vector<Point> smallRuns(std::mt19937& random, std::vector<std::uint32_t>& counts) {
    std::vector<Point> points;
    for (int run = 0; run < 2000; ++run) {
        const std::uint32_t count = 1 + random() % 9;
        const Scalar spread = Scalar(1 + random() % (run % 3 == 0 ? 9 : 3));
        const Point centre{Scalar(random() % 4001) - 2000, Scalar(random() % 4001) - 2000};
        const std::size_t first = points.size();
        for (std::uint32_t point = 0; point < count; ++point) {
            points.push_back({Scalar(centre.x + Scalar(random() % spread)),
                              Scalar(centre.y + Scalar(random() % spread))});
        }
        if (count > 2 && run % 5 == 0) points.back() = points[first];
        if (count > 1 && run % 7 == 0) points[first + 1] = points[first];
        counts.push_back(count);
    }
    return points;
}

// Runs whose bounds map into one pixel draw that pixel's dot, as mapping each point draws them:
// through mappings that halve, mirror, gather, take points past the reach and onto the edges of
// pixels, where a corner of the bounds rounds to another pixel along one axis only, and where the
// far point of a long run lies on a pixel's edge.
TEST(PixelPenTest, RunsWhoseBoundsMapIntoOnePixelDrawAsEachPointMappedDraws) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> counts;
        std::vector<Point> points;
    };
    std::vector<Case> cases = {
        {"on the edges of half pixels",
         {2, 2, 3, 3, 1},
         {{-1, 0},
          {0, 0},
          {0, -1},
          {0, 0},
          {1, 2},
          {1, 3},
          {1, 2},
          {4, 4},
          {5, 4},
          {4, 4},
          {1, 1}}},
        {"a point, a point twice, one far off",
         {1, 3, 4, 3},
         {{7, 7},
          {8, 8},
          {8, 8},
          {8, 8},
          {9, 9},
          {9, 9},
          {10, 9},
          {9, 9},
          {1, 1},
          {Scalar(kFar / 1e3), 1},
          {1, 1}}},
        {"long runs with a far side on an edge",
         {3, 3, 3},
         {{0, 0}, {4097, 0}, {0, 0}, {0, 0}, {0, 4097}, {0, 0}, {4097, 0}, {0, 0}, {2, 0}}},
    };
    std::mt19937 random(20270107);
    Case& small = cases.emplace_back(Case{"small runs", {}, {}});
    small.points = smallRuns(random, small.counts);
    // The last takes 4097 units onto the edge of a pixel, 4096 inside the one before it.
    const double wide = 1.0 / 8192;
    const Mapping mappings[] = {{{1, 1}, {0, 0}},
                                {{0.5, 0.5}, {0, 0}},
                                {{-0.5, 0.5}, {0, -0.25}},
                                {{0.25, -0.5}, {-100.25, 7.5}},
                                {{0.37, -0.61}, {3.2, 900.5}},
                                {{0.01, 0.01}, {0.5, 0.5}},
                                {{1e6, 1e6}, {0, 0}},
                                {{wide, wide}, {0.5 - 4097 * wide, 0.5 - 4097 * wide}}};
    const VL_Pointer<Notebook> notebook = new Notebook;
    const VL_Rendition rendition;
    PixelPen pen(notebook.data);
    for (const Mapping& mapping : mappings) {
        for (const Case& each : cases) {
            const std::span<const Point> points = each.points;
            std::vector<Bounds> bounds;
            std::size_t first = 0;
            for (const std::uint32_t count : each.counts) {
                bounds.push_back(widened_by(Bounds(), points.subspan(first, count)));
                first += count;
            }
            first = 0;
            for (const std::uint32_t count : each.counts) {
                pen.stroke_mapped(rendition, points.subspan(first, count), mapping);
                first += count;
            }
            const std::vector<std::string> inTurn = std::exchange(notebook->lines, {});
            pen.stroke_mapped_runs(rendition, each.counts, points, mapping, bounds);
            EXPECT_EQ(notebook->lines, inTurn) << each.what << ", scale " << mapping.scale.x;
            notebook->lines.clear();
        }
    }
}

TEST(BoundsIndex, FindsWhatAPlainSearchFinds) {
    std::mt19937 random(1);
    const auto any_bounds = [&] {
        const Point corner{Scalar(random()), Scalar(random())};
        const double size = random() >> random() % 16;
        return Bounds{corner.x, corner.y, to_scalar(corner.x + size), to_scalar(corner.y + size)};
    };
    std::vector<Bounds> all(5000);
    std::generate(all.begin() + 1, all.end(), any_bounds);
    const BoundsIndex index(all, 8);

    for (int round = 0; round < 100; ++round) {
        const Bounds area = any_bounds();
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < all.size(); ++i) {
            if (all[i].overlaps(area)) expected.push_back(i);
        }
        ASSERT_EQ(index.overlapping(area), expected);
    }
}

// The few found by the groups of the index that meet an area are those that a search of all
// finds, in the same order, each with its own bounds and note; where the groups hold more than
// asked for, none are given.
TEST(BoundsIndex, FindsFewAsASearchOfAllFindsThemWithTheirBoundsAndNotes) {
    std::mt19937 random(2);
    const auto any_bounds = [&](Scalar spread, Scalar most_size) {
        const Point corner{Scalar(random() % spread), Scalar(random() % spread)};
        return Bounds{corner.x, corner.y, Scalar(corner.x + random() % most_size),
                      Scalar(corner.y + random() % most_size)};
    };
    std::vector<Bounds> all(5000);
    std::generate(all.begin(), all.end(), [&] { return any_bounds(100'000, 2000); });
    all[17] = Bounds{};
    std::vector<std::uint8_t> notes(all.size());
    std::generate(notes.begin(), notes.end(), [&] { return std::uint8_t(random()); });
    const BoundsIndex index(all, notes, 32);
    const BoundsIndex unnoted(all, 32);

    int answered = 0;
    for (int round = 0; round < 200; ++round) {
        const Bounds area = round == 0 ? Bounds{} : any_bounds(100'000, 8000);
        const std::optional<std::vector<BoundsIndex::Found>> few =
            index.overlapping_few(area, all.size() / 8);
        ASSERT_EQ(unnoted.overlapping_few(area, all.size() / 8).has_value(), few.has_value());
        if (!few) continue;
        ++answered;
        std::vector<std::uint32_t> positions;
        for (const BoundsIndex::Found& found : *few) {
            positions.push_back(found.position);
            EXPECT_EQ(index.bounds_at(found.slot), all[found.position]);
            EXPECT_EQ(index.note_at(found.slot), notes[found.position]);
            EXPECT_EQ(unnoted.note_at(found.slot), 0);
        }
        ASSERT_EQ(positions, index.overlapping(area)) << round;
    }
    EXPECT_GT(answered, 150);

    const Bounds everything{0, 0, 200'000, 200'000};
    EXPECT_FALSE(index.overlapping_few(everything, all.size() / 8));
    EXPECT_TRUE(index.overlapping_few(everything, all.size()));
    EXPECT_EQ(index.overlapping_few(everything, all.size())->size(), all.size() - 1);
    EXPECT_TRUE(BoundsIndex(std::vector<Bounds>{}, 32).overlapping_few(everything, 0)->empty());
}

}  // namespace
}  // namespace DL
