#include <array>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/failing_heap/failing_heap.h"
#include "viewengine/render/tests/filed_figures.h"
#include "viewengine/render/tests/test_view.h"

namespace test {
namespace {

/// The same picture, through the display-list device.
class DisplayList : public ViewTest {
protected:
    DisplayList() { useNewDevice(); }

    /// A display-list device that has drawn nothing yet takes the place of the one before.
    void useNewDevice() {
        const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kLast, kLast},
                                   0,        0,        nullptr};
        DevRecord* screen = devVelithNew(&local);
        viewSetDev(view, screen);
        viewBindDevMap(view);
        devFree(std::exchange(dev, screen));
    }

    /// `draw` gives the device figures, as a walk over a drawing would.
    template <class Draw>
    void populate(Draw draw) {
        VelithDLSetPopulate(view, 1);
        devClear(dev);
        devSetViewHandle(dev, view);
        draw(dev->ops);
        dev->ops.end(dev);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
    }

    void populate() {
        populate([&](const DevOps&) { viewDwgDraw(view); });
    }

    void show(const Rect2& window) {
        VelithDLZoomWindow(view, &window);
        VelithDLDraw(view);
    }

    std::vector<std::pair<DwgEntId, int>> pick(int x, int y) {
        const Rect2 around{x - 2.0, kLast - y - 2.0, x + 2.0, kLast - y + 2.0};
        DwgEntId ids[4];
        int32_t viewports[4];
        std::vector<std::pair<DwgEntId, int>> hits;
        const int count = devVelithPickRectFromDL(dev, &around, 4, ids, viewports);
        for (int i = 0; i < count; ++i) hits.emplace_back(ids[i], viewports[i]);
        return hits;
    }
};

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST_F(DisplayList, ReplaysThePictureAtAnyZoomWithoutTheDrawing) {
    add(dwg, line({10, 20, 0}, {300, 100, 0}));
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) {
            e.header.colour = 1;
            e.circle.centre = {200, 300, 0};
            e.circle.radius = 50;
        }));
    populate();
    ASSERT_TRUE(VelithDLIsValid(view));
    EXPECT_TRUE(isInked(10, 20));
    EXPECT_EQ(colourAt(250, 300), canvas::rgb(255, 0, 0));
    const canvas::Image first = surface.readPixels(surface.bounds());

    add(dwg, line({0, 0, 0}, {400, 400, 0}));
    show({200, 250, 300, 350});
    EXPECT_EQ(colourAt(200, 200), canvas::rgb(255, 0, 0));
    EXPECT_EQ(map->window.x0, 200);

    show({0, 0, kLast, kLast});
    EXPECT_TRUE(std::equal(first.row(0), first.row(kLast + 1), surface.image().row(0)));

    show({-1e6, -1e6, 1e6, 1e6});
    EXPECT_EQ(map->window.x1, kLast);
    VelithDLSetValid(view, 0);
    EXPECT_EQ(VelithDLDrawableCount(view), 0);
}

TEST_F(DisplayList, TheNextViewOfTheDeviceShowsItsOwnDrawing) {
    add(dwg, line({0, 100, 0}, {400, 100, 0}));
    populate();
    ASSERT_TRUE(VelithDLIsValid(view));
    const Drawing next = newDrawing();
    add(next, line({0, 300, 0}, {400, 300, 0}));
    viewDwgFree(view);
    view = viewDwgNew(next.get(), dev, map);
    ASSERT_TRUE(view);
    EXPECT_FALSE(VelithDLIsValid(view));
    // As a window does: it replays a valid list, else it fills one.
    if (VelithDLIsValid(view)) {
        VelithDLDraw(view);
    } else {
        populate();
    }
    EXPECT_TRUE(isInked(200, 300));
    EXPECT_FALSE(isInked(200, 100));
    // A view of the device that stays keeps its list.
    VelithDLDraw(view);
    EXPECT_TRUE(VelithDLIsValid(view));
    EXPECT_TRUE(isInked(200, 300));
    viewDwgFree(view);
    view = viewDwgNew(dwg.get(), dev, map);
}

TEST_F(DisplayList, AReplayTakesThePaletteOfTheMoment) {
    add(dwg, line({0, 50, 0}, {400, 50, 0}));
    populate();
    devSetPalette(dev, 0, 0xFFFFFF);
    devSetPalette(dev, 7, 0x0000FF);
    VelithDLDraw(view);
    EXPECT_EQ(colourAt(5, 5), canvas::kWhite);
    EXPECT_EQ(colourAt(5, 50), canvas::rgb(255, 0, 0));
}

TEST_F(DisplayList, PicksLinesFillsAndTexts) {
    populate([&](const DevOps& ops) {
        ops.setViewHandle(dev, 0);
        ops.setUserHandle(dev, 11);
        ops.xline(dev, {0, 50}, {10, 50});
        ops.setUserHandle(dev, 12);
        const Rect2 block{100, 20, 200, 120};
        ops.fillRect(dev, &block);
        ops.setUserHandle(dev, 13);
        ops.setFont(dev, nullptr, nullptr, 30, 1, 0, 0);
        ops.moveTo(dev, {50, 300});
        ops.deviceText(dev, "Text");
    });
    EXPECT_THAT(pick(150, 50), ElementsAre(Pair(11, 0), Pair(12, 0)));
    EXPECT_THAT(pick(150, 100), ElementsAre(Pair(12, 0)));
    EXPECT_THAT(pick(70, 310), ElementsAre(Pair(13, 0)));
    EXPECT_THAT(pick(300, 300), IsEmpty());

    show({400, 0, 800, 400});
    EXPECT_THAT(pick(390, 50), ElementsAre(Pair(11, 0)));
}

TEST_F(DisplayList, FilledContoursAreFiledAtThePointsOfTheirContoursAsPolygons) {
    // A window that puts every pixel on a fraction of a unit of the list.
    const Rect2 window{-3.7, 12.1, 517.3, 533.1};
    mapSetWindow(map, &window);
    const std::vector<Vec2> outline{{10.3, 20.7}, {390.45, 25.5}, {380.5, 370.25}, {15.5, 360.9}};
    const std::vector<Vec2> island{{100.1, 100.9}, {200.6, 110.2}, {150.35, 250.75}};
    std::vector<Vec2> contours = outline;
    contours.insert(contours.end(), island.begin(), island.end());
    const int counts[] = {int(outline.size()), int(island.size())};
    // One point beyond the list's range files nothing of its figure.
    const Vec2 beyond[] = {{50, 50}, {1e300, 60}, {70, 80}};
    const int beyondCount[] = {3};
    constexpr DwgEntId kContoursId = 31;
    constexpr DwgEntId kBeyondId = 32;
    constexpr DwgEntId kPolygonsId = 33;
    populate([&](const DevOps& ops) {
        ops.setViewHandle(dev, 0);
        ops.setUserHandle(dev, kContoursId);
        EXPECT_EQ(ops.filledContours(dev, 2, counts, contours.data()), 0);
        ops.setUserHandle(dev, kBeyondId);
        EXPECT_NE(ops.filledContours(dev, 1, beyondCount, beyond), 0);
        ops.setUserHandle(dev, kPolygonsId);
        ops.polygon(dev, int(outline.size()), outline.data(), DEV_FILL_SOLID);
        ops.polygon(dev, int(island.size()), island.data(), DEV_FILL_SOLID);
    });

    // Each drawable's tags, then its edges.
    std::istringstream filed(filedList(dev));
    std::vector<std::pair<std::string, std::string>> drawables;
    for (std::string kind, tags, view, edges; filed >> kind >> tags >> view;) {
        std::getline(filed, edges);
        drawables.emplace_back(tags, edges);
    }
    ASSERT_EQ(drawables.size(), 3u);
    EXPECT_EQ(drawables[0].first, std::to_string(kContoursId));
    EXPECT_EQ(drawables[1].first, std::to_string(kPolygonsId));
    EXPECT_EQ(drawables[0].second, drawables[1].second + drawables[2].second);
}

TEST_F(DisplayList, AViewportFollowsThePaperAndClipsItsModel) {
    MapRecord* model = mapNew3D(nullptr, map);
    const Rect2 port{100, 100, 200, 200};
    const Rect2 window{-5, -5, 5, 5};
    mapSetPort(model, &port);
    mapSetWindow(model, &window);
    populate([&](const DevOps& ops) {
        ops.setViewHandle(dev, 1);
        view->map = model;
        ops.setViewHandle(dev, 2);
        ops.setUserHandle(dev, 21);
        ops.moveTo(dev, {0, 150});
        ops.lineTo(dev, {400, 150});
        view->map = map;
        ops.setViewHandle(dev, 1);
    });
    mapFree(model);

    show({150, 100, 350, 300});
    EXPECT_TRUE(isInked(0, 100) && isInked(99, 100));
    EXPECT_FALSE(isInked(103, 100));
    EXPECT_THAT(pick(50, 100), ElementsAre(Pair(21, 2)));

    show({250, 100, 450, 300});
    EXPECT_EQ(inkedPixels(), 0);
    show({0, 0, kLast, kLast});
    EXPECT_EQ(inkedPixels(), 101);

    VelithDLSetTilemode(view, 1);
    EXPECT_FALSE(VelithDLIsValid(view));
}

TEST_F(DisplayList, TakesColoursAsTheDeviceCanShowThem) {
    const struct {
        int colourBits;
        int mode;
        int asked;
        int taken;
    } cases[] = {
        {0, DEV_MODE_COPY, 255, 7}, {0, DEV_MODE_XOR, 255, 255}, {0, DEV_MODE_COPY, -3, 3},
        {0, DEV_MODE_COPY, 300, 7}, {4, DEV_MODE_COPY, 40, 15},  {4, DEV_MODE_COPY, -40, 15},
    };
    for (const auto& [colourBits, mode, asked, taken] : cases) {
        const VelithDevLocal local{&surface,   &surface, &surface, {0, 0, kLast, kLast},
                                   colourBits, 0,        nullptr};
        DevRecord* screen = devVelithNew(&local);
        screen->ops.setDrawMode(screen, mode);
        screen->ops.setColor(screen, asked);
        EXPECT_EQ(screen->attributes.colour, taken) << colourBits << " " << mode << " " << asked;
        devFree(screen);
    }
}

TEST_F(DisplayList, CollectsTheOutlinesOfEntitiesThatCarryALink) {
    DwgAppid appid{"PE_URL", 0};
    int application = 0;
    ASSERT_EQ(dwgAppidAdd(dwg.get(), &appid, &application), DWG_OK);
    const auto low = uint8_t(application);
    const auto high = uint8_t(application >> 8);
    uint8_t linked[] = {DWG_EED_APPLICATION, low, high, DWG_EED_TEXT, 5, 'a', '.', 'h', 't', 'm'};
    uint8_t unlinked[] = {DWG_EED_APPLICATION, low, high, DWG_EED_INT16, 1, 0};
    const auto withData = [](DwgEntRecord record, std::span<uint8_t> data) {
        record.header.eed = data.data();
        record.header.eedSize = uint16_t(data.size());
        return record;
    };
    dwgSetEEDFilter(dwg.get(), DWG_KEEP_ALL_EED);
    add(dwg, withData(line({10, 20, 0}, {300, 100, 0}), linked));
    add(dwg, withData(line({50, 50, 0}, {60, 300, 0}), unlinked));
    add(dwg, withData(entity(DWG_ENT_POLYLINE), linked));
    for (const Vec2 corner : {Vec2{100, 300}, {200, 350}, {300, 300}}) {
        add(dwg, vertex(corner.x, corner.y));
    }
    add(dwg, entity(DWG_ENT_SEQEND));

    const UrlArea* areas = nullptr;
    EXPECT_EQ(VelithDLGetUrls(view, &areas), 0);
    populate();
    ASSERT_EQ(VelithDLGetUrls(view, &areas), 2);
    const auto pointsOf = [](const UrlArea& area) {
        std::vector<std::string> points;
        for (const Vec2 point : std::span(area.points, area.pointCount)) {
            points.push_back(std::to_string(int(point.x)) + "," + std::to_string(int(point.y)));
        }
        return points;
    };
    EXPECT_STREQ(areas[0].text, "a.htm");
    EXPECT_THAT(pointsOf(areas[0]), ElementsAre("10,20", "10,100", "300,100", "300,20", "10,20"));
    EXPECT_STREQ(areas[1].text, "a.htm");
    EXPECT_THAT(pointsOf(areas[1]), ElementsAre("100,300", "200,350", "300,300"));
    VelithDLClearUrls(view);
    EXPECT_EQ(VelithDLGetUrls(view, &areas), 0);
}

/// A line, a circle and an insert of a block of two lines.
void addSmallPlan(const Drawing& dwg) {
    add(dwg, line({10, 20, 0}, {380, 120, 0}));
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) { e.circle = {{200, 250, 0}, 90}; }));
    DwgEntRecord insert = insertOf(
        addBlock(dwg, "PAIR", {line({0, 0, 0}, {100, 0, 0}), line({0, 0, 0}, {0, 100, 0})}));
    insert.insert.insertion = {40, 200, 0};
    insert.insert.rotation = 0.3;
    add(dwg, insert);
}

// The lines of entities drawn one after the other are kept together, and each is still picked
// as its own entity, in its own viewport, whether the list is picked whole or through its index.
TEST_F(DisplayList, PicksEachOfLinesDrawnOneAfterTheOther) {
    populate([&](const DevOps& ops) {
        ops.setViewHandle(dev, 0);
        for (int i = 0; i < 5; ++i) {
            ops.setUserHandle(dev, 21 + i);
            const Vec2 ends[] = {{40.0 + 40 * i, 100}, {40.0 + 40 * i, 200}};
            ops.polyline(dev, 2, ends);
        }
        ops.setUserHandle(dev, 26);
        const Vec2 across[] = {{20, 150}, {300, 150}};
        ops.polyline(dev, 2, across);
    });
    EXPECT_THAT(pick(120, 120), ElementsAre(Pair(23, 0)));
    EXPECT_THAT(pick(40, 190), ElementsAre(Pair(21, 0)));
    EXPECT_THAT(pick(200, 150), ElementsAre(Pair(25, 0), Pair(26, 0)));
    EXPECT_THAT(pick(100, 150), ElementsAre(Pair(26, 0)));
    EXPECT_THAT(pick(100, 120), IsEmpty());

    const Rect2 everything{0, 0, kLast, kLast};
    DwgEntId ids[8];
    int32_t viewports[8];
    ASSERT_EQ(devVelithPickRectFromDL(dev, &everything, 8, ids, viewports), 6);
    EXPECT_THAT(std::vector(ids, ids + 6), ElementsAre(21, 22, 23, 24, 25, 26));

    show({100, 0, 500, 400});
    EXPECT_THAT(pick(20, 120), ElementsAre(Pair(23, 0)));
}

TEST_F(DisplayList, LinesOfEntitiesAreFiledAndPickedWhereverTheyReach) {
    // Within the window, and far beyond the list's range and the pen's reach; a line of no length
    // is not drawn, nor one of a point that is not a number, nor one beyond the list's range.
    constexpr double kFar = 1e13;
    const std::array<Vec2, 2> lines[] = {
        {{{10.4, 20.6}, {390.5, 30.49}}}, {{{200, 200}, {200.3, 200.2}}},
        {{{50, 380}, {50, 380}}},         {{{5.5, 5.5}, {394.5, 394.5}}},
        {{{-kFar, 100}, {kFar, 140}}},    {{{300, 10}, {300, kFar}}},
        {{{-kFar, -kFar}, {-kFar, 9}}},   {{{NAN, 50}, {60, 70}}},
        {{{kFar, 0}, {0, 2 * kFar}}}};
    constexpr int kFiledLines = 5;
    constexpr DwgEntId kFirstId = 40;
    populate([&](const DevOps& ops) {
        ops.setViewHandle(dev, 0);
        DwgEntId id = kFirstId;
        for (const auto& [from, to] : lines) {
            ops.setUserHandle(dev, id++);
            ops.moveTo(dev, from);
            ops.lineTo(dev, to);
        }
    });
    EXPECT_EQ(filedFigures(dev), kFiledLines);
    for (const auto& [x, y, id] : {std::tuple{100, 21, kFirstId},
                                   {200, 200, kFirstId + 1},
                                   {200, 200, kFirstId + 3},
                                   {300, 200, kFirstId + 5}}) {
        const std::vector<std::pair<DwgEntId, int>> hits = pick(x, y);
        EXPECT_TRUE(std::ranges::find(hits, std::pair{id, 0}) != hits.end()) << id;
    }
}

TEST_F(DisplayList, PicksWhatAPickThroughTheDrawingPicksToAPixel) {
    addSmallPlan(dwg);
    populate();
    constexpr int kStep = 20;
    constexpr int kCapacity = 8;
    const auto byDrawing = [&](int x, int y, double side) {
        const Vec2 pixel{double(x), double(kLast - y)};
        DwgEntId ids[kCapacity];
        int32_t viewports[kCapacity];
        const int count = viewPickByPoint(view, &pixel, side, kCapacity, ids, viewports);
        std::set<std::pair<DwgEntId, int>> hits;
        for (int i = 0; i < count; ++i) hits.emplace(ids[i], viewports[i]);
        return hits;
    };
    int rectanglesWithHits = 0;
    for (int y = kStep; y < kLast; y += kStep) {
        for (int x = kStep; x < kLast; x += kStep) {
            // The list counts whole pixels, which reach half a pixel beyond their centres.
            const std::vector<std::pair<DwgEntId, int>> listed = pick(x, y);
            const std::set<std::pair<DwgEntId, int>> hits(listed.begin(), listed.end());
            EXPECT_EQ(hits.size(), listed.size()) << x << "," << y;
            EXPECT_TRUE(std::ranges::includes(hits, byDrawing(x, y, 4))) << x << "," << y;
            EXPECT_TRUE(std::ranges::includes(byDrawing(x, y, 6), hits)) << x << "," << y;
            rectanglesWithHits += !hits.empty();
        }
    }
    EXPECT_GT(rectanglesWithHits, 10);
}

/// Draws the run as polylines of ten points, each beginning at the end of the one before.
void drawInPieces(const DevOps& ops, DevRecord* dev, const std::vector<Vec2>& run) {
    constexpr std::size_t kPieceSize = 10;
    for (std::size_t first = 0; first + 1 < run.size(); first += kPieceSize - 1) {
        const std::size_t count = std::min(kPieceSize, run.size() - first);
        ops.polyline(dev, int(count), &run[first]);
    }
}

/// `count` + 1 points on an arc from `start` through `sweep`, the last at the end angle.
std::vector<Vec2> arcPoints(Vec2 centre, double radius, double start, double sweep, int count) {
    std::vector<Vec2> points;
    for (int i = 0; i <= count; ++i) {
        const double angle = i == count ? start + sweep : start + i * (sweep / count);
        points.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

TEST_F(DisplayList, ARunOfLinesLightsThePixelsOfItsPiecesOfTenPoints) {
    std::vector<Vec2> openTail{{100, 100}, {109, 104}};
    for (int i = 0; i < 12; ++i) openTail.push_back({109.1 + i * 0.02, 104});
    std::vector<Vec2> eleven;
    for (int i = 0; i <= 10; ++i) eleven.push_back({50.0 + 20 * i, 300.0 + (i % 2) * 7});
    const struct {
        const char* what;
        std::vector<Vec2> run;
        double width;
        int polylines;
    } cases[] = {
        {"a circle", arcPoints({200, 200}, 100, 0.3, 2 * tarvos::kPi, 96), 1, 1},
        {"a wide circle", arcPoints({200, 200}, 100, 0.3, 2 * tarvos::kPi, 96), 3, 11},
        {"a tiny circle", arcPoints({200.4, 200.2}, 1.3, 0, 2 * tarvos::kPi, 40), 1, 1},
        {"a long circle", arcPoints({200, 200}, 150, 0, 2 * tarvos::kPi, 299), 1, 34},
        {"half a circle", arcPoints({200, 200}, 100, 0, tarvos::kPi, 48), 1, 6},
        {"an end within a pixel", openTail, 1, 2},
        {"eleven points", eleven, 1, 2},
    };
    for (const auto& [what, run, width, polylines] : cases) {
        VelithDLSetValid(view, 0);
        populate([&](const DevOps& ops) {
            ops.setViewHandle(dev, 0);
            ops.setLineWidth(dev, width, width);
            drawInPieces(ops, dev, run);
        });
        const canvas::Image pieces = surface.readPixels(surface.bounds());
        show({0, 0, kLast, kLast});
        const canvas::Image replayedPieces = surface.readPixels(surface.bounds());
        EXPECT_GT(inkedPixels(), 0) << what;

        VelithDLSetValid(view, 0);
        populate([&](const DevOps& ops) {
            ops.setViewHandle(dev, 0);
            ops.setLineWidth(dev, width, width);
            ops.moveTo(dev, run.front());
            for (const Vec2 point : run) ops.lineTo(dev, point);
        });
        EXPECT_EQ(filedFigures(dev), polylines) << what;
        EXPECT_TRUE(std::equal(pieces.row(0), pieces.row(kLast + 1), surface.image().row(0)))
            << what;
        show({0, 0, kLast, kLast});
        const canvas::Color* replayed = surface.image().row(0);
        EXPECT_TRUE(std::equal(replayedPieces.row(0), replayedPieces.row(kLast + 1), replayed))
            << what;
    }
}

using Runs = std::vector<std::vector<Vec2>>;

void drawAsMoves(const DevOps& ops, DevRecord* dev, const Runs& runs) {
    for (const std::vector<Vec2>& run : runs) {
        ops.moveTo(dev, run.front());
        for (std::size_t i = 1; i < run.size(); ++i) ops.lineTo(dev, run[i]);
    }
}

void drawAsStrokes(const DevOps& ops, DevRecord* dev, const Runs& runs) {
    std::vector<int> counts;
    std::vector<Vec2> points;
    for (const std::vector<Vec2>& run : runs) {
        counts.push_back(int(run.size()));
        points.insert(points.end(), run.begin(), run.end());
    }
    ops.strokes(dev, int(counts.size()), counts.data(), points.data());
}

/// The strokes of a line of glyphs, as a text gives them: runs of two to fourteen points, some
/// beginning where the one before ended.
Runs manyGlyphs() {
    constexpr int kGlyphs = 24;
    constexpr double kAdvance = 12;
    Runs runs;
    for (int glyph = 0; glyph < kGlyphs; ++glyph) {
        const double left = 20 + glyph * kAdvance;
        runs.push_back({{left, 100}, {left + 4, 112}, {left + 8, 100}});
        runs.push_back({{left + 8, 100}, {left + 9, 101}});
        runs.push_back({{left + 2, 105}, {left + 6, 105}});
        if (glyph % 3 == 0) runs.push_back(arcPoints({left + 4, 120}, 4, 0, tarvos::kPi, 13));
    }
    return runs;
}

/// The strokes of a line of small glyphs as the shape pen gives them: a move alone to each
/// glyph's start and to where the next begins, and between them runs of two to twenty points,
/// curves among them, some open and some that end on the pixel where they began, one that ends
/// within the pixel of its start without being it, and a pixel repeated in a run.
Runs strokesOfSmallGlyphs() {
    constexpr int kGlyphs = 30;
    constexpr double kAdvance = 9.3;
    Runs runs;
    for (int glyph = 0; glyph < kGlyphs; ++glyph) {
        const double left = 15.2 + glyph * kAdvance;
        runs.push_back({{left, 40.1}});
        const int curve = 10 + glyph % 11;
        runs.push_back(arcPoints({left + 3, 45}, 3.1, 0.2, 1.7 * tarvos::kPi, curve));
        if (glyph % 2 == 0) {
            runs.push_back(arcPoints({left + 3.4, 52.3}, 2.6, 0.1, 2 * tarvos::kPi, curve + 1));
        }
        if (glyph % 5 == 0) {
            std::vector<Vec2> nearlyClosed =
                arcPoints({left + 2, 60}, 4, 0, 1.98 * tarvos::kPi, 14);
            nearlyClosed.back() = {nearlyClosed.front().x + 0.1, nearlyClosed.front().y - 0.2};
            runs.push_back(nearlyClosed);
        }
        if (glyph % 7 == 0) runs.push_back({{left, 70}, {left + 0.2, 70.1}, {left + 4, 74}});
        runs.push_back({{left + 1, 30}, {left + 5, 36}});
    }
    runs.push_back({{kGlyphs * kAdvance + 20, 40}});
    return runs;
}

/// Runs of 256 and 257 points, the longest that the buffer holds whole and one more, open and
/// closed, each followed by another run.
Runs longestWholeRuns() {
    return {arcPoints({150, 150}, 90, 0.1, 1.5 * tarvos::kPi, 255), {{10, 10}, {30, 12}},
            arcPoints({160, 140}, 80, 0.2, 2 * tarvos::kPi, 256),   {{12, 14}, {40, 17}},
            arcPoints({170, 150}, 70, 0.3, 2 * tarvos::kPi, 255),   {{14, 18}}};
}

/// Runs of two to twelve points anywhere from a little left of the window to near where the
/// list's range ends, at fractions of a pixel.
Runs scatteredRuns() {
    constexpr int kRuns = 400;
    std::mt19937 random(20270101);
    std::uniform_real_distribution<double> coordinate(-20, 985);
    Runs runs;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<Vec2>& points = runs.emplace_back(2 + random() % 11);
        for (Vec2& point : points) point = {coordinate(random), coordinate(random)};
    }
    return runs;
}

/// Each line between two points one after the other, a run of its own.
Runs chordsOf(const std::vector<Vec2>& points) {
    Runs runs;
    for (std::size_t i = 1; i < points.size(); ++i) runs.push_back({points[i - 1], points[i]});
    return runs;
}

/// The chords of a circle and of an open arc, each of more points than a run holds whole and
/// unbroken, the arc's last chord of no length.
Runs unbrokenChordsOfLongArcs() {
    Runs runs = chordsOf(arcPoints({200.3, 199.6}, 150, 0.2, 2 * tarvos::kPi, 299));
    const std::vector<Vec2> arc = arcPoints({180.2, 190.7}, 120, 0.1, 1.5 * tarvos::kPi, 300);
    std::ranges::copy(chordsOf(arc), std::back_inserter(runs));
    runs.push_back({arc.back(), arc.back()});
    return runs;
}

/// The chords of a circle of many points, each a run of its own as a circle gives them, with a
/// chord of no length, a chord that starts where none ended, a repeat of a pixel and one far
/// beyond the list's range among them: more than a run holds whole.
Runs chordsOfALongCircle() {
    constexpr int kChords = 299;
    constexpr int kNoLength = 40;
    constexpr int kBreak = 120;
    constexpr int kFarChord = 200;
    constexpr double kFar = 1e13;
    const std::vector<Vec2> points = arcPoints({200.3, 199.6}, 150, 0.2, 2 * tarvos::kPi, kChords);
    Runs runs;
    for (std::size_t i = 1; i < points.size(); ++i) {
        runs.push_back({points[i - 1], points[i]});
        if (i == kNoLength) runs.push_back({points[i], points[i]});
        if (i == kBreak) runs.push_back({{points[i].x + 0.25, points[i].y}, points[i]});
        if (i == kFarChord) runs.push_back({points[i], {kFar, points[i].y}});
        if (i == kFarChord) runs.push_back({{kFar, points[i].y}, points[i]});
    }
    return runs;
}

// Runs given in one call light the pixels, file the figures and replay as their moves and lines.
TEST_F(DisplayList, RunsOfStrokesAreDrawnAndFiledAsTheirMovesAndLines) {
    const Runs glyph{{{10, 10}, {20, 30}, {30, 10}}, {{14, 18}, {26, 18}}, {{40, 10}, {40, 30}}};
    constexpr double kFar = 1e13;
    const struct {
        const char* what;
        Runs runs;
        double width;
        bool isDashed;
    } cases[] = {
        {"strokes of a glyph", glyph, 1, false},
        {"a wide glyph", glyph, 3, false},
        {"a dashed glyph", glyph, 1, true},
        {"a run from where the one before ended",
         {{{50, 50}, {60, 60}}, {{60, 60}, {70, 50}}},
         1,
         false},
        {"a run from where one with a repeat ended",
         {{{0, 0}, {0, 0}, {10, 10}}, {{10, 10}, {20, 0}}, {{30, 0}, {40, 10}}},
         1,
         false},
        {"repeated points and moves alone",
         {{{80, 80}, {80, 80}, {90, 85}, {90, 85}},
          {{100, 100}},
          {{100, 100}},
          {{110, 90}, {120, 95}}},
         1,
         false},
        {"runs apart with a move alone and a run on one point between them",
         {{{10, 10}, {20, 20}},
          {{30, 30}},
          {{40, 40}, {50, 45}},
          {{60, 60}, {60, 60}},
          {{70, 70}, {80, 75}},
          {{90, 90}, {95, 99}},
          {{100, 90}, {110, 95}}},
         1,
         false},
        {"a closed, an open and a long run",
         {arcPoints({200, 200}, 100, 0.3, 2 * tarvos::kPi, 96),
          arcPoints({200, 200}, 60, 0, tarvos::kPi, 30),
          arcPoints({200, 200}, 150, 0, 2 * tarvos::kPi, 299)},
         1,
         false},
        {"chords of a circle, each a run",
         {{{300, 300}, {310, 305}},
          {{310, 305}, {315, 315}},
          {{315, 315}, {310, 325}},
          {{310, 325}, {300, 300}}},
         1,
         false},
        {"runs beyond the list's range",
         {{{10, 10}, {kFar, 20}}, {{5, 5}, {6, 6}, {kFar, kFar}}, {{30, 30}, {40, 40}}},
         1,
         false},
        {"a run within one pixel among others",
         {{{60, 60}, {70, 60}}, {{80.2, 80.1}, {79.8, 79.9}}, {{70, 60}, {70, 75}}, {{90, 90}}},
         1,
         false},
        {"a far run among near ones",
         {{{10, 10}, {20, 20}}, {{30, 30}, {kFar, 30}}, {{40, 40}, {50, 40}, {50, 50}}},
         1,
         false},
        {"strokes of many glyphs, which fill more than one drawable of runs", manyGlyphs(), 1,
         false},
        {"chords of a long circle, each a run", chordsOfALongCircle(), 1, false},
        {"wide chords of a long circle", chordsOfALongCircle(), 3, false},
        {"unbroken chords of long arcs, each a run", unbrokenChordsOfLongArcs(), 1, false},
        {"chords that go on from an end of the other zero's sign, and from one not a number",
         {{{10, 0.0}, {20, -0.0}},
          {{20, 0.0}, {-0.0, 30}},
          {{-0.0, 30}, {0.0, 30}},
          {{0.0, 30}, {40, NAN}},
          {{40, NAN}, {50, 60}},
          {{50, 60}, {70, 60}}},
         1,
         false},
        {"runs of fractional points all over the list's range", scatteredRuns(), 1, false},
        {"strokes of small glyphs", strokesOfSmallGlyphs(), 1, false},
        {"wide strokes of small glyphs", strokesOfSmallGlyphs(), 2, false},
        {"dashed strokes of small glyphs", strokesOfSmallGlyphs(), 1, true},
        {"the longest runs held whole and one more", longestWholeRuns(), 1, false},
    };
    const LtypePattern solid{};
    LtypePattern dashes{};
    dashes.count = 2;
    dashes.lengths[0] = 4;
    dashes.lengths[1] = -2;
    for (const auto& [what, runs, width, isDashed] : cases) {
        const auto drawnBy = [&](auto draw) {
            VelithDLSetValid(view, 0);
            DevAttributes after{};
            populate([&](const DevOps&) {
                dev->ops.setViewHandle(dev, 0);
                dev->ops.setLineWidth(dev, width, width);
                dev->ops.setLinetype(dev, isDashed ? &dashes : &solid);
                draw(dev->ops, dev, runs);
                dev->ops.getAttributes(dev, &after);
            });
            const canvas::Image drawn = surface.readPixels(surface.bounds());
            const std::string filed = filedList(dev);
            show({-20, -20, kLast / 2, kLast / 2});
            const canvas::Image replayed = surface.readPixels(surface.bounds());
            // The next road begins at the whole window again.
            show({0, 0, kLast, kLast});
            return std::tuple(drawn, filed, replayed, after.position);
        };
        const auto [movesDrawn, movesFiled, movesReplayed, movesEnd] = drawnBy(drawAsMoves);
        const auto [runsDrawn, runsFiled, runsReplayed, runsEnd] = drawnBy(drawAsStrokes);
        EXPECT_GT(inkedPixels(), 0) << what;
        EXPECT_FALSE(movesFiled.empty()) << what;
        EXPECT_EQ(runsFiled, movesFiled) << what;
        EXPECT_TRUE(runsEnd.x == movesEnd.x && runsEnd.y == movesEnd.y) << what;
        const auto isSame = [](const canvas::Image& first, const canvas::Image& second) {
            return std::equal(first.row(0), first.row(kLast + 1), second.row(0));
        };
        EXPECT_TRUE(isSame(runsDrawn, movesDrawn)) << what;
        EXPECT_TRUE(isSame(runsReplayed, movesReplayed)) << what;
    }
}

// Memory that runs out at any allocation of a strokes call, on a device whose room has yet to
// grow, leaves nothing waiting that a later call would draw from points let go, and the next
// picture is drawn and filed as it was.
TEST_F(DisplayList, MemoryThatRunsOutInAStrokesCallLeavesTheDeviceAsItWas) {
    const Runs runs = strokesOfSmallGlyphs();
    const auto drawn = [&](std::optional<long> failAt) {
        if (failAt) useNewDevice();
        VelithDLSetValid(view, 0);
        populate([&](const DevOps&) {
            // The call's points go when it ends, as a pen's do.
            const Runs given = runs;
            if (failAt) heapFailAt(*failAt);
            try {
                drawAsStrokes(dev->ops, dev, given);
            } catch (const std::bad_alloc&) {
            }
            heapFailNothing();
        });
        return std::pair(filedList(dev), surface.readPixels(surface.bounds()));
    };
    const auto [filed, pixels] = drawn(std::nullopt);
    constexpr long kMostAllocations = 10000;
    bool hasFailed = true;
    for (long failAt = 0; hasFailed && failAt < kMostAllocations; ++failAt) {
        drawn(failAt);
        hasFailed = heapHasFailed();
        const auto [filedAfter, pixelsAfter] = drawn(std::nullopt);
        EXPECT_EQ(filedAfter, filed) << "memory failed at allocation " << failAt;
        EXPECT_TRUE(std::equal(pixels.row(0), pixels.row(kLast + 1), pixelsAfter.row(0)))
            << "memory failed at allocation " << failAt;
    }
    EXPECT_FALSE(hasFailed) << "the strokes take more allocations than the test tries";
}

/// What a walk gives the device around a whole line: a move, a line on from the pen, the line
/// itself, or an entity's bracket, with the line as its last figure.
struct LineStep {
    enum Kind { move, lineOn, whole, begin, end } kind;
    Vec2 first{};
    Vec2 second{};
};

using LineSteps = std::vector<LineStep>;

/// The steps of one entity whose one figure is the whole line from `start` to `end`.
void addWholeLine(LineSteps& steps, Vec2 start, Vec2 end) {
    steps.push_back({LineStep::begin});
    steps.push_back({LineStep::whole, start, end});
    steps.push_back({LineStep::end});
}

/// Gives the steps, the whole lines by the device's call or by its moves and lines.
void giveSteps(DevRecord* dev, DwgRecord* dwg, const DwgEntRecord& entity, const LineSteps& steps,
               bool byLineCall) {
    const DevOps& ops = dev->ops;
    for (const LineStep& step : steps) {
        switch (step.kind) {
            case LineStep::move:
                ops.moveTo(dev, step.first);
                break;
            case LineStep::lineOn:
                ops.lineTo(dev, step.first);
                break;
            case LineStep::whole:
                if (byLineCall) {
                    ops.line(dev, step.first, step.second);
                } else {
                    ops.moveTo(dev, step.first);
                    ops.lineTo(dev, step.second);
                }
                break;
            case LineStep::begin:
                ops.beginEntity(dev, dwg, &entity);
                break;
            case LineStep::end:
                ops.endEntity(dev);
                break;
        }
    }
}

/// Lines end to end, each an entity, then a run on from the last one's end.
LineSteps linesEndToEnd() {
    LineSteps steps;
    const std::vector<Vec2> points = arcPoints({200, 200}, 120, 0.1, 5, 40);
    for (std::size_t i = 1; i < points.size(); ++i) addWholeLine(steps, points[i - 1], points[i]);
    steps.push_back({LineStep::move, points.back()});
    steps.push_back({LineStep::lineOn, {20, 20}});
    steps.push_back({LineStep::lineOn, {20, 300}});
    return steps;
}

/// A line whose ends are one pixel, which files nothing, then one from that pixel on.
LineSteps onePixelThenOn() {
    LineSteps steps;
    addWholeLine(steps, {50, 50}, {50, 50});
    addWholeLine(steps, {50, 50}, {90, 20});
    return steps;
}

/// Lines anywhere from a little left of the window to near where the list's range ends, at
/// fractions of a pixel, some from where the one before ended and some shorter than a pixel.
LineSteps scatteredLines() {
    constexpr int kLines = 400;
    std::mt19937 random(20270102);
    std::uniform_real_distribution<double> coordinate(-20, 985);
    std::uniform_real_distribution<double> nudge(-0.4, 0.4);
    LineSteps steps;
    Vec2 last{0, 0};
    for (int line = 0; line < kLines; ++line) {
        Vec2 start{coordinate(random), coordinate(random)};
        if (line % 3 == 0) start = last;
        Vec2 end{coordinate(random), coordinate(random)};
        if (line % 7 == 0) end = {start.x + nudge(random), start.y + nudge(random)};
        addWholeLine(steps, start, end);
        last = end;
    }
    return steps;
}

// A whole line given in one call lights the pixels, files the figures and replays as its move,
// its line and its entity's end, whatever waits in the line buffer when it comes.
TEST_F(DisplayList, WholeLinesAreDrawnAndFiledAsTheirMovesAndLines) {
    constexpr double kFar = 1e13;
    const auto lone = [](Vec2 start, Vec2 end) {
        LineSteps steps;
        addWholeLine(steps, start, end);
        return steps;
    };
    const auto afterRun = [](std::vector<Vec2> run, Vec2 end) {
        LineSteps steps{{LineStep::begin}, {LineStep::move, run.front()}};
        for (const Vec2 point : run) steps.push_back({LineStep::lineOn, point});
        steps.push_back({LineStep::whole, run.back(), end});
        steps.push_back({LineStep::end});
        return steps;
    };
    const struct {
        const char* what;
        LineSteps steps;
        double width;
        bool isDashed;
    } cases[] = {
        {"a lone line", lone({10, 10}, {200, 130}), 1, false},
        {"a wide line", lone({10, 10}, {200, 130}), 3, false},
        {"a dashed line", lone({10, 10}, {200, 130}), 1, true},
        {"a line within one pixel", lone({80.2, 80.1}, {79.8, 79.9}), 1, false},
        {"a line whose ends are one pixel, and one on from it", onePixelThenOn(), 1, false},
        {"a line beyond the list's range", lone({10, 10}, {kFar, 20}), 1, false},
        {"a line from where a waiting run ends", afterRun({{0, 0}, {50, 50}, {90, 40}}, {120, 160}),
         1, false},
        {"a line from a pen moved to where it starts",
         {{LineStep::begin},
          {LineStep::move, {30, 30}},
          {LineStep::whole, {30, 30}, {60, 90}},
          {LineStep::end}},
         1,
         false},
        {"a line after a long run drawn in pieces",
         afterRun(arcPoints({200, 200}, 150, 0, 2 * tarvos::kPi, 299), {10, 10}), 1, false},
        {"lines end to end, and a run on from the last", linesEndToEnd(), 1, false},
        {"lines of fractional points all over the list's range", scatteredLines(), 1, false},
    };
    const DwgEntRecord line = entity(DWG_ENT_POLYLINE);
    const LtypePattern solid{};
    LtypePattern dashes{};
    dashes.count = 2;
    dashes.lengths[0] = 4;
    dashes.lengths[1] = -2;
    for (const auto& [what, steps, width, isDashed] : cases) {
        const auto drawnBy = [&](bool byLineCall) {
            VelithDLSetValid(view, 0);
            populate([&](const DevOps&) {
                dev->ops.setViewHandle(dev, 0);
                dev->ops.setLineWidth(dev, width, width);
                dev->ops.setLinetype(dev, isDashed ? &dashes : &solid);
                giveSteps(dev, dwg.get(), line, steps, byLineCall);
            });
            const canvas::Image drawn = surface.readPixels(surface.bounds());
            const std::string filed = filedList(dev);
            show({-20, -20, kLast / 2, kLast / 2});
            const canvas::Image replayed = surface.readPixels(surface.bounds());
            show({0, 0, kLast, kLast});
            return std::tuple(drawn, filed, replayed);
        };
        const auto [movesDrawn, movesFiled, movesReplayed] = drawnBy(false);
        const auto [lineDrawn, lineFiled, lineReplayed] = drawnBy(true);
        EXPECT_FALSE(movesFiled.empty()) << what;
        EXPECT_EQ(lineFiled, movesFiled) << what;
        const auto isSame = [](const canvas::Image& first, const canvas::Image& second) {
            return std::equal(first.row(0), first.row(kLast + 1), second.row(0));
        };
        EXPECT_TRUE(isSame(lineDrawn, movesDrawn)) << what;
        EXPECT_TRUE(isSame(lineReplayed, movesReplayed)) << what;
    }
}

/// Every line that the list holds, drawable by drawable, in list units.
std::vector<std::pair<DL::Point, DL::Point>> filedVectors(DevRecord* dev) {
    std::vector<std::pair<DL::Point, DL::Point>> vectors;
    for (const DL::Drawable* drawable :
         DLDevice::of(dev)->manager.currentSpace()->displayList().drawables()) {
        for (int i = 0; i < drawable->vector_count(); ++i) {
            const auto [start, end] = drawable->get_vector(i);
            vectors.emplace_back(start, end);
        }
    }
    return vectors;
}

// A polyline is filed at each of its points mapped on its own to list units: through the pixel
// map, the space's mapping, and to whole units by dropping the fraction.
TEST_F(DisplayList, APolylineIsFiledAtEachOfItsPointsMappedToListUnits) {
    constexpr int kPolylines = 200;
    std::mt19937 random(20270104);
    std::uniform_real_distribution<double> coordinate(-20, 985);
    Runs polylines;
    for (int i = 0; i < kPolylines; ++i) {
        std::vector<Vec2>& points = polylines.emplace_back(3 + random() % 10);
        for (Vec2& point : points) point = {coordinate(random), coordinate(random)};
    }
    // Coordinates on and about the half and the whole of a pixel, and below zero.
    polylines.push_back({{-0.5, 0.5}, {-1.5, 1.5}, {2.5, -2.5}, {-0.75, -0.25}, {0, -0.0}});
    // A window whose pixels are fractions of a unit away from it, so that every term counts.
    const Rect2 window{-13.37, 7.21, 1291.4, 1311.75};
    mapSetWindow(map, &window);
    VelithDLSetValid(view, 0);
    populate([&](const DevOps& ops) {
        ops.setViewHandle(dev, 0);
        for (const std::vector<Vec2>& points : polylines) {
            ops.polyline(dev, int(points.size()), points.data());
        }
    });

    const DLDevice& device = *DLDevice::of(dev);
    ASSERT_TRUE(device.pixelToEye);
    const Mat2& toEye = *device.pixelToEye;
    ASSERT_NE(toEye.e, 0);
    const DL::Mapping& toList = device.manager.currentSpace()->eyeToDL();
    const auto filedAt = [&](Vec2 pixel) {
        const Vec2 eye = pixel * toEye;
        const DL::Place place = toList(DL::Place{eye.x, eye.y});
        return DL::Point{DL::to_scalar(place.x), DL::to_scalar(place.y)};
    };
    std::vector<std::pair<DL::Point, DL::Point>> expected;
    for (const std::vector<Vec2>& points : polylines) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            expected.emplace_back(filedAt(points[i - 1]), filedAt(points[i]));
        }
    }
    EXPECT_EQ(filedVectors(dev), expected);
}

// A line is filed at the points in list units that its two ends are filed at in a longer
// polyline, all over the list's range and where it reaches past it.
TEST_F(DisplayList, ALineIsFiledAtThePointsOfItsEndsInAPolyline) {
    constexpr int kLines = 300;
    constexpr double kFar = 1e13;
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> coordinate(-20, 985);
    std::vector<std::array<Vec2, 2>> lines(kLines);
    for (auto& [from, to] : lines) {
        from = {coordinate(random), coordinate(random)};
        to = {coordinate(random), coordinate(random)};
    }
    lines.push_back({{{10.5, 10.5}, {kFar, 20}}});
    const auto filedBy = [&](bool asLines) {
        VelithDLSetValid(view, 0);
        populate([&](const DevOps& ops) {
            ops.setViewHandle(dev, 0);
            DwgEntId id = 40;
            for (const auto& [from, to] : lines) {
                ops.setUserHandle(dev, id++);
                if (asLines) {
                    ops.moveTo(dev, from);
                    ops.lineTo(dev, to);
                } else {
                    // There and back: two segments, the first of which is the line.
                    const Vec2 thereAndBack[] = {from, to, from};
                    ops.polyline(dev, int(std::size(thereAndBack)), thereAndBack);
                }
            }
        });
        return filedVectors(dev);
    };
    const auto byLines = filedBy(true);
    const auto byPolylines = filedBy(false);
    ASSERT_EQ(byLines.size(), lines.size());
    ASSERT_EQ(byPolylines.size(), 2 * byLines.size());
    for (std::size_t i = 0; i < byLines.size(); ++i) {
        EXPECT_EQ(byLines[i], byPolylines[2 * i]) << i;
    }
}

/// An entity of the type that carries a link, in the drawing's extended data.
struct LinkedEntity {
    uint8_t link[10] = {DWG_EED_APPLICATION, 0, 0, DWG_EED_TEXT, 5, 'a', '.', 'h', 't', 'm'};
    DwgEntRecord record{};
};

void makeLinked(DwgRecord* dwg, LinkedEntity& linked, const DwgEntRecord& record) {
    DwgAppid appid{"PE_URL", 0};
    int application = 0;
    ASSERT_EQ(dwgAppidAdd(dwg, &appid, &application), DWG_OK);
    linked.link[1] = uint8_t(application);
    linked.link[2] = uint8_t(application >> 8);
    linked.record = record;
    linked.record.header.eed = linked.link;
    linked.record.header.eedSize = uint16_t(sizeof linked.link);
    dwgSetEEDFilter(dwg, DWG_KEEP_ALL_EED);
}

bool isSameOutline(const std::vector<Vec2>& first, const std::vector<Vec2>& second) {
    return std::ranges::equal(first, second,
                              [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; });
}

class LinkedDisplayList : public DisplayList {
protected:
    /// The outline that the entity's link gathers from what `draw` gives the device.
    template <class Draw>
    std::vector<Vec2> outlineOf(const DwgEntRecord& entity, const Draw& draw) {
        VelithDLSetValid(view, 0);
        populate([&](const DevOps& ops) {
            ops.setViewHandle(dev, 0);
            ops.beginEntity(dev, dwg.get(), &entity);
            draw(ops);
            ops.endEntity(dev);
        });
        const UrlArea* areas = nullptr;
        std::vector<Vec2> outline;
        if (VelithDLGetUrls(view, &areas) == 1) {
            outline.assign(areas[0].points, areas[0].points + areas[0].pointCount);
        }
        VelithDLClearUrls(view);
        return outline;
    }
};

TEST_F(LinkedDisplayList, ALinkedCircleCollectsTheOutlineOfItsPieces) {
    LinkedEntity circle;
    makeLinked(dwg.get(), circle, entity(DWG_ENT_CIRCLE));
    const std::vector<Vec2> run = arcPoints({200, 200}, 100, 0.3, 2 * tarvos::kPi, 96);
    const std::vector<Vec2> pieces =
        outlineOf(circle.record, [&](const DevOps& ops) { drawInPieces(ops, dev, run); });
    const std::vector<Vec2> lines = outlineOf(circle.record, [&](const DevOps& ops) {
        ops.moveTo(dev, run.front());
        for (const Vec2 point : run) ops.lineTo(dev, point);
    });
    EXPECT_GT(pieces.size(), run.size());
    EXPECT_TRUE(isSameOutline(pieces, lines));
}

// A linked line given whole collects the outline that its move and line collect.
TEST_F(LinkedDisplayList, ALinkedWholeLineCollectsTheOutlineOfItsMoveAndLine) {
    LinkedEntity line;
    makeLinked(dwg.get(), line, entity(DWG_ENT_POLYLINE));
    const Vec2 start{20, 30};
    const Vec2 end{240, 170};
    const std::vector<Vec2> whole =
        outlineOf(line.record, [&](const DevOps& ops) { ops.line(dev, start, end); });
    const std::vector<Vec2> moves = outlineOf(line.record, [&](const DevOps& ops) {
        ops.moveTo(dev, start);
        ops.lineTo(dev, end);
    });
    EXPECT_FALSE(moves.empty());
    EXPECT_TRUE(isSameOutline(whole, moves));
}

// A figure that is given in the middle of a run of lines comes after the pieces of ten points
// that the run has filled by then, and before the rest.
TEST_F(LinkedDisplayList, AFigureWithinARunOfLinesComesAfterThePiecesBeforeIt) {
    LinkedEntity polyline;
    makeLinked(dwg.get(), polyline, entity(DWG_ENT_POLYLINE));
    const std::vector<Vec2> run = arcPoints({200, 200}, 100, 0.3, 1.5, 24);
    const std::vector<Vec2> within{{20, 20}, {40, 30}};
    // Twenty lines fill two pieces, and leave the last two lines waiting.
    constexpr std::ptrdiff_t kLinesBefore = 20;
    constexpr std::ptrdiff_t kLinesWaiting = 2;
    const auto drawWithin = [&](const DevOps& ops) {
        ops.polyline(dev, int(within.size()), within.data());
    };

    const std::vector<Vec2> pieces = outlineOf(polyline.record, [&](const DevOps& ops) {
        const auto waiting = run.begin() + kLinesBefore - kLinesWaiting;
        drawInPieces(ops, dev, std::vector<Vec2>(run.begin(), waiting + 1));
        drawWithin(ops);
        drawInPieces(ops, dev, std::vector<Vec2>(waiting, run.end()));
    });
    const std::vector<Vec2> lines = outlineOf(polyline.record, [&](const DevOps& ops) {
        ops.moveTo(dev, run.front());
        for (auto point = run.begin(); point != run.end(); ++point) {
            ops.lineTo(dev, *point);
            if (point - run.begin() == kLinesBefore) drawWithin(ops);
        }
    });
    EXPECT_TRUE(isSameOutline(lines, pieces));
}

TEST_F(DisplayList, AZoomedReplayMatchesADrawAtThatZoom) {
    addSmallPlan(dwg);
    populate();
    const Rect2 asked{60, 150, 260, 250};
    canvas::ImageSurface direct{canvas::Image(kLast + 1, kLast + 1)};
    const devWINLocal local{&direct, {0, 0, kLast, kLast}};
    DevRecord* plain = devWINNew(&local);
    MapRecord* plainMap = mapNew3D(nullptr, devGetMap(plain));
    mapSetWindow(plainMap, &asked);
    ViewRecord* plainView = viewDwgNew(dwg.get(), plain, plainMap);
    viewDwgDraw(plainView);

    // As the viewer does, with the window that the map has fitted to the picture.
    Rect2 zoomed{};
    mapGetWindow(plainMap, &zoomed);
    show(zoomed);

    const auto inkedNear = [](const canvas::Image& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, int(kLast));
                const int ny = std::clamp(y + dy, 0, int(kLast));
                if (image.at(nx, ny) != canvas::kBlack) return true;
            }
        }
        return false;
    };
    int inked = 0;
    for (int y = 0; y <= kLast; ++y) {
        for (int x = 0; x <= kLast; ++x) {
            const bool replayed = surface.image().at(x, y) != canvas::kBlack;
            const bool drawn = direct.image().at(x, y) != canvas::kBlack;
            inked += replayed;
            EXPECT_TRUE(!replayed || inkedNear(direct.image(), x, y)) << x << "," << y;
            EXPECT_TRUE(!drawn || inkedNear(surface.image(), x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 500);
    viewDwgFree(plainView);
    mapFree(plainMap);
    devFree(plain);
}

TEST_F(DisplayList, AReplayIsShownAgainOverWhatWasDrawnOnTheWindowSince) {
    addSmallPlan(dwg);
    populate();
    const auto shown = [&] { return surface.readPixels(surface.bounds()); };
    const auto same = [](const canvas::Image& one, const canvas::Image& other) {
        const std::size_t count = std::size_t(one.width()) * one.height();
        return std::equal(one.row(0), one.row(0) + count, other.row(0));
    };
    const Rect2 near{60, 150, 260, 250};
    const Rect2 whole{0, 0, kLast, kLast};
    show(near);
    const canvas::Image nearPicture = shown();
    show(whole);
    const canvas::Image wholePicture = shown();
    ASSERT_FALSE(same(nearPicture, wholePicture));

    // As a rubber band, a marker or a redline draws on the window between pictures.
    surface.fillRect({10, 10, 200, 120}, {canvas::rgb(255, 0, 0)});
    devFlush(dev);
    EXPECT_TRUE(same(shown(), wholePicture));
    show(near);
    EXPECT_TRUE(same(shown(), nearPicture));
    surface.invertRect({0, 0, kLast + 1, 40});
    show(near);
    EXPECT_TRUE(same(shown(), nearPicture));
    surface.invertRect({100, 100, 300, 300});
    devFlush(dev);
    EXPECT_TRUE(same(shown(), nearPicture));
    // A window given pixels of its own, as when it is drawn anew, shows the picture on them.
    surface.setImage(canvas::Image(kLast + 1, kLast + 1, canvas::kWhite));
    devFlush(dev);
    EXPECT_TRUE(same(shown(), nearPicture));
    show(whole);
    EXPECT_TRUE(same(shown(), wholePicture));
}

}  // namespace
}  // namespace test
