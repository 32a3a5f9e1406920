/*
 * Tests how arcs, polylines, meshes and dash patterns are turned into pen points, and the extents
 * of what is drawn. Most cases add records to the fixture's drawing, run a vectorizer through a
 * helper that asks for the size and then the points, and compare positions or pen flags. The
 * drawing settings are shared by the whole program, so the fixture resets them before each test.
 * Expected indices rest on arcs being cut at 15 degree steps and on each wide straight piece being
 * four points.
 */
#include <algorithm>
#include <cmath>

#include "viewengine/model/tests/test_drawing.h"
#include "viewengine/model/vectors/dashes.h"
#include "viewengine/model/vectors/vec_settings.h"

using namespace tarvos;
using namespace test;
using testing::ElementsAre;
using Points = std::vector<DwgVecPoint>;

namespace {

constexpr int kMove = DWGVEC_MOVE;
constexpr int kDraw = DWGVEC_DRAW;
constexpr int kClosed = DWGVEC_MOVE | DWGVEC_CLOSE;
// A dash of 1 and a gap of 0.5, the negative entry being the gap; 1.5 is the length of one repeat.
constexpr DwgLtype kDashed{"DASHED", "", 0, 'A', 2, 1.5, {1, -0.5}};

/// Asks for the size, then for the points.
template <class Vectorizer>
Points pointsOf(Vectorizer vectorizer) {
    int count = 0;
    vectorizer(nullptr, &count);
    Points points(count);
    EXPECT_EQ(vectorizer(points.data(), &count), DWG_OK);
    // The second call sets the count to what it wrote, which may be less than the size it asked
    // for.
    points.resize(count);
    return points;
}

std::vector<int> flagsOf(const Points& points) {
    std::vector<int> flags;
    for (const DwgVecPoint& point : points) flags.push_back(point.flags);
    return flags;
}

DwgEntRecord face(int16_t a, int16_t b, int16_t c) {
    return entity(DWG_ENT_FACE_RECORD, [&](DwgEntRecord& e) {
        // The third index is given twice, so the four-cornered record describes a triangle.
        e.vertex = {{}, DWG_VERTEX_POLYFACE, 0, 0, 0, 0, {a, b, c, c}};
    });
}

class Vectorizers : public testing::Test {
protected:
    // The width and faces switches take no drawing and would otherwise carry over from one test to
    // the next.
    void SetUp() override { vecSettings() = {}; }

    Points polylinePoints(const DwgPolyline& polyline, const std::vector<DwgEntRecord>& vertices,
                          const DwgLtype* ltype = nullptr) {
        // Each call appends another polyline to the same drawing, but the buffer is built from the
        // id of the new one alone. It must stay alive until both calls in pointsOf are done.
        DwgPlineBuffer* buffer = dwgPlineBuildBuffer(dwg.get(), DWG_ENTITY_SECTION,
                                                     addPolyline(dwg, polyline, vertices));
        const Points points = pointsOf(
            [&](DwgVecPoint* out, int* count) { return dwgPlineVec(buffer, out, count, ltype); });
        dwgPlineFreeBuffer(buffer);
        return points;
    }

    static DwgPolyline shape(int flags, double width = 0, int m = 0, int n = 0) {
        return {{}, static_cast<uint16_t>(flags), width, width, m, n, 0, 0, 0};
    }

    Box3 modelExtents() {
        // The extents have to be computed before they are read. An empty drawing fails this check,
        // as it answers DWG_EXTENTS_EMPTY.
        EXPECT_EQ(dwgDrawingExtents(dwg.get()), DWG_OK);
        Box3 box;
        dwgGetExtents(dwg.get(), DWG_MODEL_SPACE, &box.min, &box.max);
        return box;
    }

    Drawing dwg = newDrawing();
};

}  // namespace

TEST_F(Vectorizers, AnArcRunsBetweenItsExactEnds) {
    const double sweep = 100 * kPi / 180;
    DwgEntRecord arc = entity(DWG_ENT_ARC, [&](DwgEntRecord& e) { e.arc = {kXAxis, 2, 0, sweep}; });
    const Vec3 end{1 + 2 * std::cos(sweep), 2 * std::sin(sweep), 0};
    const auto backwards = [&](DwgVecPoint* out, int* count) {
        return dwgArcVec(&arc, out, count, -1, nullptr);
    };
    const Points points = pointsOf(backwards);
    // Drawn backwards, the arc has points at 100, 90, 75, 60, 45, 30, 15 and 0 degrees: the exact
    // ends, and whole steps of 15 between them.
    ASSERT_EQ(points.size(), 8u);
    EXPECT_THAT(points[0].point, isAt(end));
    EXPECT_THAT(points[1].point, isAt({1, 2, 0}));
    EXPECT_THAT(points[7].point, isAt({3, 0, 0}));

    arc.header.thickness = 5;
    // Thickness adds a second row of eight points that runs the other way, so index 15 lies right
    // above index 0.
    EXPECT_THAT(pointsOf(backwards).at(15).point, isAt(end + kZAxis * 5));
    const Points dashed = pointsOf(
        [&](DwgVecPoint* out, int* count) { return dwgArcVec(&arc, out, count, 1, &kDashed); });
    EXPECT_THAT(dashed.back().point, isAt(end));
    std::vector<int> pens = flagsOf(dashed);
    // Runs of equal flags shrink to one, because a dash that bends has several draws. The arc is
    // about 3.49 long: a full dash, two gaps of 0.5 and two end dashes of about 0.75 make three
    // pen strokes.
    pens.erase(std::unique(pens.begin(), pens.end()), pens.end());
    EXPECT_THAT(pens, ElementsAre(kMove, kDraw, kMove, kDraw, kMove, kDraw));
}

TEST_F(Vectorizers, PatternsAreCentredOrRefused) {
    const Dashes dashes = centredDashes(&kDashed, 10);
    // Gaps are entries too: seven dashes of 1 and six gaps of 0.5 fill the length of 10 exactly.
    ASSERT_EQ(dashes.size(), 13u);
    EXPECT_NEAR(dashes.front().to, 1, 1e-9);
    EXPECT_NEAR(dashes.back().from, 9, 1e-9);

    const DwgLtype onlyDots{"", "", 0, 'A', 2, 1, {0, 0}};
    EXPECT_TRUE(centredDashes(&onlyDots, 10).empty());
    // Shorter than one repeat, far too many repeats, and not a number: each gives an empty list.
    for (const double length : {1.0, 1e12, double{NAN}})
        EXPECT_TRUE(fittedDashes(&kDashed, length).empty());
    // Six whole repeats of 1.5 fit into 10, with a dash and a gap in each.
    EXPECT_EQ(fittedDashes(&kDashed, 10).size(), 12u);
}

TEST_F(Vectorizers, TheSizeAskedForHoldsWhatIsWritten) {
    for (const int faces : {0, 1}) {
        dwgSetVecFaces(faces);
        for (const double radius : {0.0, 0.1, 5.0, 1e300}) {
            DwgEntRecord arc = entity(DWG_ENT_ARC, [&](DwgEntRecord& e) {
                // The arc starts at 6 radians and ends at 1, so it passes through the zero angle
                // and sweeps about 1.28 radians.
                e.arc = {{}, radius, 6, 1};
            });
            arc.header.thickness = 1;
            EXPECT_FALSE(pointsOf([&](DwgVecPoint* out, int* count) {
                             return dwgCircleVec(&arc, out, count, &kDashed);
                         }).empty());
            EXPECT_FALSE(pointsOf([&](DwgVecPoint* out, int* count) {
                             return dwgArcVecWidth(&arc, out, count, 1, 1, 2, &kDashed);
                         }).empty());
        }
    }
}

TEST_F(Vectorizers, AClosedPolylineDrawsItsClosingArc) {
    // A bulge belongs to the segment that leaves its vertex, so the bulge on the last vertex
    // shapes the closing side. The straight side takes indices 0 and 1, the half circle starts at
    // 2, and six steps of 15 degrees reach its lowest point at 8.
    const Points points = polylinePoints(shape(DWG_PLINE_CLOSED), {vertex(2, 0), vertex(0, 0, 1)});
    EXPECT_EQ(points.front().flags, kMove);
    EXPECT_THAT(points.at(8).point, isAt({1, -1, 0}));
    EXPECT_THAT(points.back().point, isAt({2, 0, 0}));
}

TEST_F(Vectorizers, WideSegmentsAreMitredButForHairpins) {
    dwgSetVecWidth(1);
    const Points square = polylinePoints(shape(DWG_PLINE_CLOSED, 1),
                                         {vertex(0, 0), vertex(4, 0), vertex(4, 4), vertex(0, 4)});
    ASSERT_EQ(square.size(), 16u);
    // The four points of a segment are right start, right end, left end and left start. At the
    // corners of this square both sides are moved by half the width, to the mitre: -0.5 outside,
    // 3.5 inside.
    EXPECT_THAT(square[0].point, isAt({-0.5, -0.5, 0}));
    EXPECT_THAT(square[2].point, isAt({3.5, 0.5, 0}));
    EXPECT_THAT(square[4].point, isAt({4.5, -0.5, 0}));

    // The path nearly doubles back at (4, 0), where a mitre would reach about 4.1 past the corner.
    // The segment ends square instead, at half the width below its end.
    EXPECT_THAT(polylinePoints(shape(0, 1), {vertex(0, 0), vertex(4, 0), vertex(0, 1)}).at(1).point,
                isAt({4, -0.5, 0}));
    // The seven dashes of the centred pattern each become a quad.
    EXPECT_EQ(polylinePoints(shape(0, 1), {vertex(0, 0), vertex(10, 0)}, &kDashed).size(), 7u * 4);
}

TEST_F(Vectorizers, AWideArcMeetsAStraightSegmentSquareWithTheTurnFilled) {
    dwgSetVecWidth(1);
    // Both turn by atan(2) at (2, 0), whose outer mitre lies at (2.5, 0.309).
    const Vec3 squareInside{2 + 0.5 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0};
    const Vec3 squareOutside{2 - 0.5 / std::sqrt(5.0), -1 / std::sqrt(5.0), 0};
    // The fill goes from the turning point to the arc's outer corner, the mitre tip and the
    // straight segment's outer corner.
    const std::array wedge{Vec3{2, 0, 0}, Vec3{2.5, 0, 0}, Vec3{2.5, (std::sqrt(5.0) - 1) / 4, 0},
                           squareInside};

    const Points arcFirst =
        polylinePoints(shape(0, 1), {vertex(0, 0, 1), vertex(2, 0), vertex(0, 1)});
    ASSERT_GE(arcFirst.size(), 8u);
    // The straight segment comes last and takes four points, with the four of the wedge right
    // before it.
    const std::size_t line = arcFirst.size() - 4;
    EXPECT_THAT(arcFirst[line].point, isAt(squareInside));
    EXPECT_THAT(arcFirst[line + 3].point, isAt(squareOutside));
    for (std::size_t i = 0; i < wedge.size(); ++i)
        EXPECT_THAT(arcFirst[line - 4 + i].point, isAt(wedge[i])) << i;

    // The same shape walked the other way, so right and left change places and the wedge follows
    // the straight segment's quad at index 4.
    const Points lineFirst =
        polylinePoints(shape(0, 1), {vertex(0, 1), vertex(2, 0, -1), vertex(0, 0)});
    ASSERT_GE(lineFirst.size(), 8u);
    EXPECT_THAT(lineFirst[1].point, isAt(squareOutside));
    EXPECT_THAT(lineFirst[2].point, isAt(squareInside));
    for (std::size_t i = 0; i < wedge.size(); ++i)
        EXPECT_THAT(lineFirst[4 + i].point, isAt(wedge[i])) << i;
}

TEST_F(Vectorizers, MeshesLeaveOutWhatNamesAMissingVertex) {
    std::vector<DwgEntRecord> records{vertex(0, 0), vertex(1, 0), vertex(2, 0), vertex(0, 1),
                                      vertex(1, 1)};
    dwgSetVecFaces(1);
    // Five vertices in rows of three complete one cell, made of the first two vertices of both
    // rows. The cell beside it needs a sixth, and the 60000 rows claimed add nothing.
    EXPECT_EQ(polylinePoints(shape(DWG_PLINE_MESH, 0, 60000, 3), records).size(), 4u);
    dwgSetVecFaces(0);
    EXPECT_TRUE(polylinePoints(shape(DWG_PLINE_MESH, 0, 2, 0), records).empty());

    // Indices count from 1, so 9 and 0 name no vertex and those two faces are dropped whole. In
    // the third, the minus hides the edge from 2 to 4, which shows as a move; the close flag on
    // the first point brings the outline back to vertex 1.
    records.insert(records.end(), {face(1, 2, 9), face(0, 1, 2), face(1, -2, 4)});
    EXPECT_THAT(flagsOf(polylinePoints(shape(DWG_PLINE_POLYFACE), records)),
                ElementsAre(kClosed, kDraw, kMove, kDraw));
}

TEST_F(Vectorizers, ExtentsBoundWhatIsDrawn) {
    EXPECT_EQ(dwgDrawingExtents(dwg.get()), DWG_EXTENTS_EMPTY);
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) {
            e.header.extrusion = kXAxis;
            e.circle.radius = 2;
        }));
    // The extrusion turns the circle into the YZ plane, so it has no extent along X.
    EXPECT_THAT(modelExtents().min, isAt({0, -2, -2}));

    addPolyline(dwg, {}, {vertex(0, 0, 1), vertex(10, 0)});
    // The half circle between the two vertices hangs 5 below them, so bounding the vertices alone
    // would miss it.
    EXPECT_THAT(modelExtents().min, isAt({0, -5, -2}));

    DwgEntRecord array = insertOf(addBlock(dwg, "B", {line({}, kXAxis)}));
    array.insert.rotation = kPi / 2;
    array.insert.columns = 3;
    array.insert.columnSpacing = 10;
    add(dwg, array);
    // The rotation turns the columns as well as the line: they start at y = 0, 10 and 20, and the
    // last line ends at 21. The 10 comes from the polyline and the 2 from the circle.
    EXPECT_THAT(modelExtents().max, isAt({10, 21, 2}));
}

TEST_F(Vectorizers, ABlockThatInsertsItselfIsMeasuredOnce) {
    // The insert is built before the block exists, so it relies on the first block of a new
    // drawing having index 0.
    const int inner = addBlock(dwg, "INNER", {line({}, kXAxis), insertOf(0)});
    const int outer = addBlock(dwg, "OUTER", {insertOf(inner)});
    add(dwg, insertOf(outer));
    EXPECT_THAT(modelExtents().max, isAt(kXAxis));
    DwgBlockSummary info;
    dwgBlockInfo(dwg.get(), outer, &info);
    // OUTER and INNER are the two levels; the insert of INNER in itself adds none.
    EXPECT_EQ(info.depth, 2);
}
