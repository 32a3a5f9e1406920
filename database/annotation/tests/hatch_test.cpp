/*
 * These tests build hatches from polylines, edges or boundary entities, evaluate them into pattern
 * lines or a solid fill, and compare what they file, measure, draw, explode or decompose into with
 * values worked out by hand. Lines are held from one evaluateHatch to the next, so a changed
 * pattern or boundary is evaluated again before its lines are read. Hatches that are in the
 * drawing are opened for read or write in short scopes, because a hatch keeps its measured shape
 * while it is not open for write, and many tests turn on that.
 */
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "database/annotation/hatch/hatch_boundary.h"
#include "database/annotation/hatch/hatch_dashes.h"
#include "database/annotation/hatch/hatch_decomposition.h"
#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/hatch/hatch_pattern.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/core/database_impl.h"
#include "database/core/filers/copy_filer.h"
#include "database/core/peek.h"
#include "database/include/arc.h"
#include "database/include/audit_info.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/line.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/solid.h"
#include "database/include/text.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/entity_space.h"
#include "database/tables/entity_space_iterator.h"
#include "database/vectorize/face_list.h"
#include "database/vectorize/tessellation.h"
#include "tests/support/scratch_folder.h"

namespace {

using Points = KxGePoint2dArray;

// Counterclockwise from the low corner, with the first point repeated at the end to close the
// loop. Unlike a centred square, square(3, 7) runs from 3 to 7 on both axes.
Points square(double low, double high) {
    return {{low, low}, {high, low}, {high, high}, {low, high}, {low, low}};
}

/// A hatch of plain lines at an angle and a spacing.
KxDbHatch* userHatch(double angle, double spacing) {
    // The caller owns the hatch until it is appended to a drawing. It has neither loops nor lines
    // yet: a loop and evaluateHatch must follow.
    auto* hatch = new KxDbHatch;
    hatch->setPatternAngle(angle);
    hatch->setPatternSpace(spacing);
    EXPECT_EQ(hatch->setPattern(KxDbHatch::kPatternByUser, nullptr), Ozra::eOk);
    return hatch;
}

struct Segment {
    KxGePoint2d start;
    KxGePoint2d end;
    double length() const { return start.distanceTo(end); }
    // A line is cut where it meets the boundary, so its ends lie on loops and say little. The
    // middle tells on which side of an island the line runs.
    KxGePoint2d middle() const { return start + (end - start) / 2; }
};

// Gives the lines of the last evaluation; a hatch that was not evaluated gives an empty vector.
std::vector<Segment> linesOf(const KxDbHatch& hatch) {
    std::vector<Segment> lines;
    KxGePoint2dArray starts;
    KxGePoint2dArray ends;
    hatch.getHatchLinesData(starts, ends);
    for (int i = 0; i < starts.length(); ++i) lines.push_back({starts[i], ends[i]});
    return lines;
}

// With lines a spacing apart, the total length times the spacing comes near the hatched area,
// which the test of the circular island uses.
double totalLength(const KxDbHatch& hatch) {
    double total = 0;
    for (const Segment& line : linesOf(hatch)) total += line.length();
    return total;
}

/// A hatch of each kind of edge and both kinds of loop, with a dashed pattern.
KxDbHatch* everyKindOfLoop() {
    auto* hatch = new KxDbHatch;
    hatch->setElevation(2.5);
    hatch->setNormal(KxGeVector3d(0, 0.6, 0.8));
    KxGeVoidPointerArray edges;
    KxGeIntArray types;
    // The four edges join end to end: the line from (0, 0) to (10, 0), the arc up to (10, 10), the
    // half ellipse back to (0, 10), and the spline down to (0, 0).
    edges.append(new KxGeLineSeg2d(KxGePoint2d(0, 0), KxGePoint2d(10, 0)));
    types.append(KxDbHatch::kLineEdge);
    edges.append(new KxGeCircArc2d(KxGePoint2d(10, 5), 5, -KxGe::kHalfPi, KxGe::kHalfPi));
    types.append(KxDbHatch::kArcEdge);
    edges.append(new KxGeEllipArc2d(KxGePoint2d(5, 10), KxGeVector2d(1, 0), KxGeVector2d(0, 1), 5,
                                    2.5, 0, KxGe::kPi));
    types.append(KxDbHatch::kEllipseEdge);
    // A quadratic curve whose middle control point lies at x = -2. Halfway it passes through (-1,
    // 5), a point that the filing test checks.
    edges.append(new KxGeNurbCurve2d(2, KxGeKnotVector(KxGeDoubleArray{0, 0, 0, 1, 1, 1}),
                                     KxGePoint2dArray{{0, 10}, {-2, 5}, {0, 0}}));
    types.append(KxDbHatch::kSplineEdge);
    // The edges made with new pass to the hatch here, so nothing in this function deletes them.
    EXPECT_EQ(hatch->appendLoop(KxDbHatch::kLoopExternal, edges, types), Ozra::eOk);
    EXPECT_EQ(
        hatch->appendLoop(KxDbHatch::kLoopDerived, Points{{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}},
                          KxGeDoubleArray{0, 0.5, 0, 0, 0}),
        Ozra::eOk);
    // The scale comes before setPattern, so that the definitions are made at the scale of 2.
    hatch->setPatternScale(2);
    EXPECT_EQ(hatch->setPattern(KxDbHatch::kPatternStandard, "BRICKS"), Ozra::eOk);
    EXPECT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    return hatch;
}

class HatchTest : public AnnotationTest {
protected:
    // The value is copied before unsetenv, since the pointer from getenv need not stay valid after
    // the environment changes. Each test so starts without a pattern file set from outside.
    HatchTest() {
        const char* old = std::getenv(kVariable);
        if (old) m_oldValue = old;
        unsetenv(kVariable);
    }
    ~HatchTest() override {
        // An empty m_oldValue stands for a variable that was not set, so it is removed again and
        // not set to an empty string.
        if (m_oldValue.empty()) {
            unsetenv(kVariable);
        } else {
            setenv(kVariable, m_oldValue.c_str(), 1);
        }
    }

    /// Makes the standard pattern file the one given.
    void usePatternFile(const std::string& text) {
        // The file lies in the fixture's scratch folder and lasts as long as the test. The final 1
        // overwrites a value set before, so a test may change files midway.
        setenv(kVariable, patterns.write("test.pat", text).c_str(), 1);
    }

    static constexpr char kVariable[] = "ANSIHatch";
    test::ScratchFolder patterns;

private:
    std::string m_oldValue;
};

// A closed polyline loop is stored without its repeated last point and given out with it, so
// lengths inside and outside differ by one.
TEST_F(HatchTest, PolylineLoopsCloseByRepeatingTheirFirstVertex) {
    KxDbHatch hatch;
    // Five points are given and four stored. The fifth bulge, 0.5, falls away with the repeated
    // point, and on reading back the first bulge, 0.1, takes its place at the end.
    ASSERT_EQ(hatch.appendLoop(0, square(0, 1), KxGeDoubleArray{0.1, 0.2, 0.3, 0.4, 0.5}),
              Ozra::eOk);
    // A single point is accepted but does not count as closed, while no points at all are refused.
    ASSERT_EQ(hatch.appendLoop(0, Points{{2, 2}}, {}), Ozra::eOk);
    EXPECT_EQ(hatch.appendLoop(0, Points{}, {}), Ozra::eInvalidInput);
    // The loop was given with type 0; the polyline bit is added by appendLoop itself.
    EXPECT_EQ(hatch.loopTypeAt(0), KxDbHatch::kLoopPolyline);

    const KxDbImpHatch& imp = *hatch.imp();
    EXPECT_TRUE(imp.loops[0].polyline()->isClosed());
    EXPECT_EQ(imp.loops[0].polyline()->vertices.length(), 4);
    EXPECT_EQ(imp.loops[0].polyline()->bulges.length(), 4);
    EXPECT_FALSE(imp.loops[1].polyline()->isClosed());

    int32_t type = 0;
    Points vertices;
    KxGeDoubleArray bulges;
    ASSERT_EQ(hatch.getLoopAt(0, type, vertices, bulges), Ozra::eOk);
    EXPECT_EQ(vertices.length(), 5);
    EXPECT_EQ(vertices.last(), KxGePoint2d(0, 0));
    EXPECT_EQ(bulges.last(), 0.1);

    KxGeVoidPointerArray edges;
    KxGeIntArray edgeTypes;
    // Asking a polyline loop for edges fails and must leave the caller's array empty. Index 2 is
    // one past the last loop and gives a different status.
    EXPECT_EQ(hatch.getLoopAt(0, type, edges, edgeTypes), Ozra::eNotApplicable);
    EXPECT_TRUE(edges.isEmpty());
    EXPECT_EQ(hatch.getLoopAt(2, type, edges, edgeTypes), Ozra::eInvalidIndex);
    EXPECT_EQ(hatch.removeLoopAt(1), Ozra::eOk);
    EXPECT_EQ(hatch.numLoops(), 1);
}

/// Points and bulges as a file's reading gathers them, one at a time.
template <class Array, class Value>
Array appendedOneByOne(const std::vector<Value>& values) {
    // Appending one at a time lets the array grow by its own steps, so it may hold more room than
    // elements. That is what makes comparing the physical lengths below worthwhile.
    Array array;
    for (const Value& value : values) array.append(value);
    return array;
}

template <class Array>
void expectSameArrays(const Array& taken, const Array& copied) {
    // The lengths are asserted first, because the loop indexes both arrays. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    ASSERT_EQ(taken.length(), copied.length());
    EXPECT_EQ(taken.physicalLength(), copied.physicalLength());
    EXPECT_EQ(taken.growLength(), copied.growLength());
    for (int i = 0; i < taken.length(); ++i) EXPECT_EQ(taken[i], copied[i]) << i;
}

// KxDbHatchPolyLoop can be made by copying its arrays or by moving them in. Both must end with the
// same content and also the same capacity and growth step.
TEST_F(HatchTest, APolylineLoopTakingItsPointsOverIsTheOneCopyingThem) {
    struct Case {
        std::vector<KxGePoint2d> points;
        std::vector<double> bulges;
    };
    // The rows cover an open loop, closed ones with and without bulges, a single point, two equal
    // points, and none at all.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}}, {}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {0.5, 0, -0.25, 0, 0.5}},
        {{{2, 2}}, {0.5}},
        {{{2, 2}, {2, 2}}, {0.5, 0.5}},
        {{}, {}},
    };
    for (const Case& loopCase : cases) {
        SCOPED_TRACE(loopCase.points.size());
        const auto points = appendedOneByOne<KxGePoint2dArray>(loopCase.points);
        const auto bulges = appendedOneByOne<KxGeDoubleArray>(loopCase.bulges);
        const KxDbHatchPolyLoop copied(points, bulges);
        // The loop that takes over gets copies of its own, since the constants above cannot be
        // moved from and still serve the comparison.
        KxGePoint2dArray givenPoints = points;
        KxGeDoubleArray givenBulges = bulges;
        const KxDbHatchPolyLoop taken(std::move(givenPoints), std::move(givenBulges));
        EXPECT_EQ(taken.isClosed(), copied.isClosed());
        expectSameArrays(taken.vertices, copied.vertices);
        expectSameArrays(taken.bulges, copied.bulges);
        expectSameArrays(taken.sourceIds, copied.sourceIds);
    }
}

TEST_F(HatchTest, RefusesEdgesThatItCouldNotDelete) {
    KxDbHatch hatch;
    // The edge lives on the stack, so a hatch that took it over and deleted it would break the
    // program. Type 7 is none of the edge types 1 to 4, so the call must refuse it and leave it
    // alone.
    KxGeLineSeg2d kept(KxGePoint2d(0, 0), KxGePoint2d(1, 0));
    EXPECT_EQ(hatch.appendLoop(0, KxGeVoidPointerArray{&kept}, KxGeIntArray{7}),
              Ozra::eInvalidInput);
    EXPECT_EQ(hatch.appendLoop(0, KxGeVoidPointerArray{nullptr}, KxGeIntArray{1}),
              Ozra::eInvalidInput);
    EXPECT_EQ(hatch.numLoops(), 0);
}

TEST_F(HatchTest, SpacingAndScaleAreOneValueThatMustBePositive) {
    KxDbHatch hatch;
    EXPECT_EQ(hatch.setPatternScale(0), Ozra::eInvalidInput);
    EXPECT_EQ(hatch.setPatternSpace(-1), Ozra::eInvalidInput);
    // NAN compares false with everything, so a check written as "not above zero" catches it while
    // "zero or below" would let it through.
    EXPECT_EQ(hatch.setPatternSpace(NAN), Ozra::eInvalidInput);
    // The three refused values leave the default of 1 in place. The next lines set the spacing and
    // read the same number back as the scale.
    EXPECT_EQ(hatch.patternScale(), 1.0);
    EXPECT_EQ(hatch.setPatternSpace(2.5), Ozra::eOk);
    EXPECT_EQ(hatch.patternScale(), 2.5);
}

// The check runs on the hatch itself and on the copies read back from DXF and DWG.
TEST_F(HatchTest, KeepsEveryFieldThroughDxfAndDwg) {
    KxDbHatch* filed = everyKindOfLoop();
    // Pixel size and seed points are written straight into the implementation, so that they hold
    // values that would be noticed if filing dropped them.
    filed->imp()->pixelSize = 0.75;
    filed->imp()->seedPoints = {{1, 2}, {3, 4}};
    roundTrip(filed, [](const KxDbHatch& hatch) {
        EXPECT_EQ(hatch.elevation(), 2.5);
        // A derived loop brings the pixel size along.
        EXPECT_EQ(hatch.imp()->pixelSize, 0.75);
        EXPECT_EQ(hatch.imp()->seedPoints, (KxGePoint2dArray{{1, 2}, {3, 4}}));
        EXPECT_EQ(std::string(hatch.patternName()), "BRICKS");
        EXPECT_EQ(hatch.patternType(), KxDbHatch::kPatternStandard);
        ASSERT_EQ(hatch.numLoops(), 2);
        int32_t type = 0;
        KxGeVoidPointerArray edges;
        KxGeIntArray edgeTypes;
        ASSERT_EQ(hatch.getLoopAt(0, type, edges, edgeTypes), Ozra::eOk);
        // Line, arc, ellipse and spline, in the order they were given. The casts of edges[2] and
        // edges[3] below rest on this order.
        EXPECT_EQ(edgeTypes, (KxGeIntArray{1, 2, 3, 4}));
        const auto* ellipse = static_cast<const KxGeEllipArc2d*>(edges[2]);
        EXPECT_NEAR(ellipse->minorRadius(), 2.5, 1e-12);
        EXPECT_NEAR(ellipse->endAng(), KxGe::kPi, 1e-12);
        // Halfway along the spline the control points weigh 1/4, 1/2 and 1/4, so x is -2 / 2 = -1
        // and y is 10 / 4 + 5 / 2 = 5.
        EXPECT_TRUE(static_cast<const KxGeCurve2d*>(edges[3])->isOn(KxGePoint2d(-1, 5)));
        // The type was given as derived only; the polyline bit joins it and is filed with it.
        EXPECT_EQ(hatch.loopTypeAt(1), KxDbHatch::kLoopDerived | KxDbHatch::kLoopPolyline);
        EXPECT_TRUE(hatch.imp()->loops[1].polyline()->isClosed());
        EXPECT_EQ(hatch.numPatternDefinitions(), 2);
        EXPECT_GT(hatch.numHatchLines(), 20);
    });
}

TEST_F(HatchTest, KeepsItsFlagsAsGivenAndFilesThemAsFlags) {
    KxDbHatch* filed = userHatch(0, 1);
    ASSERT_EQ(filed->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {}), Ozra::eOk);
    // Values other than 0 and 1 show the difference between a stored number and a filed flag: 5
    // and 3 stay in memory and come back from a file as 1.
    ASSERT_EQ(filed->setAssociative(5), Ozra::eOk);
    ASSERT_EQ(filed->setPatternDouble(3), Ozra::eOk);
    // The hatch as it is keeps the values; its DXF and DWG copies read them back as flags.
    bool isOriginal = true;
    roundTrip(filed, [&](const KxDbHatch& hatch) {
        EXPECT_EQ(hatch.associative(), isOriginal ? 5 : 1);
        EXPECT_EQ(hatch.patternDouble(), isOriginal ? 3 : 1);
        // This relies on roundTrip passing the original first and the copies after it.
        isOriginal = false;
    });
}

TEST_F(HatchTest, FilesNoPatternForASolidFillAndNoBulgesWhenAllAreZero) {
    auto* hatch = new KxDbHatch;
    // Five zero bulges are given on purpose, so that there is something to leave out when filing.
    hatch->appendLoop(0, square(0, 1), KxGeDoubleArray{0, 0, 0, 0, 0});
    ASSERT_EQ(hatch->setPattern(KxDbHatch::kPatternStandard, "SOLID"), Ozra::eOk);
    roundTrip(hatch, [](const KxDbHatch& solid) {
        // Groups 52, 78 and 47 hold the pattern angle, the number of pattern lines and the pixel
        // size. None has a meaning for a solid fill whose loops are not derived.
        for (const DxfGroup& group : groupsOf(solid)) {
            EXPECT_NE(group.code, 52);
            EXPECT_NE(group.code, 78);
            EXPECT_NE(group.code, 47);
        }
        // Both forms are accepted, no bulges or only zeros, since they describe the same straight
        // sides.
        EXPECT_TRUE(solid.imp()->loops[0].polyline()->bulges.isEmpty() ||
                    solid.imp()->loops[0].polyline()->allBulgesZero());
    });
}

// Each case is put together from a common head, a loop and a tail, with one thing damaged. The
// first row is undamaged, to show that the frame itself can be read.
TEST_F(HatchTest, RefusesDamagedDxf) {
    const DxfGroups head = {{100, "KxDbHatch"},
                            {10, KxGePoint3d(0, 0, 0)},
                            {210, KxGePoint3d(0, 0, 1)},
                            {2, "U"},
                            {70, 0},
                            {71, 0}};
    // The tail ends inside a pattern definition: 78 announces one line, and 53, 43 and 44 begin
    // it. The offset groups that follow complete it, which lets a case choose a good or a zero
    // offset.
    const DxfGroups tail = {{97, 0}, {75, 0}, {76, 0},   {52, 0.0}, {41, 1.0},
                            {77, 0}, {78, 1}, {53, 0.0}, {43, 0.0}, {44, 0.0}};
    // The vertex count in group 93 is taken from the vector, so it always agrees with the points
    // that follow. The damage lies in the points themselves.
    const auto loop = [](std::vector<KxGePoint3d> vertices, int closed) {
        DxfGroups groups = {{91, 1}, {92, 2}, {72, 0}, {73, closed}, {93, int(vertices.size())}};
        for (const KxGePoint3d& vertex : vertices) groups.push_back({10, vertex});
        return groups;
    };
    const auto join = [](std::initializer_list<DxfGroups> parts) {
        DxfGroups all;
        for (const DxfGroups& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // An offset of zero in both directions would put all lines of the family on top of each other.
    // The -0.0 equals zero, so its sign must not slip past the check.
    const DxfGroups zeroOffset = {{45, 0.0}, {46, -0.0}, {79, 0}, {98, 0}};
    const DxfGroups goodOffset = {{45, 0.0}, {46, 1.0}, {79, 0}, {98, 0}};
    const std::vector<KxGePoint3d> four = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The degenerate loops are two equal neighbours, a closed loop whose last vertex repeats its
    // first, and a spline with one control point. A loop count of -1 and the edge type 9 are
    // invalid codes.
    const struct {
        DxfGroups groups;
        Ozra::ErrorStatus status;
    } cases[] = {
        {join({head, loop(four, 1), tail, goodOffset}), Ozra::eOk},
        {join({head, loop({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1), tail, goodOffset}),
         Ozra::eDegenerateGeometry},
        {join({head, loop({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 1), tail, goodOffset}),
         Ozra::eDegenerateGeometry},
        {join({head, loop(four, 1), tail, zeroOffset}), Ozra::eDegenerateGeometry},
        {join({head, {{91, -1}}}), Ozra::eInvalidDxfCode},
        {join({head, {{91, 1}, {92, 0}, {93, 1}, {72, 9}}}), Ozra::eInvalidDxfCode},
        {join({head,
               {{91, 1},
                {92, 0},
                {93, 1},
                {72, 4},
                {94, 2},
                {73, 0},
                {74, 0},
                {95, 2},
                {96, 1},
                {40, 0.0},
                {40, 1.0},
                {10, KxGePoint3d(0, 0, 0)}}}),
         Ozra::eDegenerateGeometry},
    };
    for (const auto& [groups, status] : cases) {
        KxDbHatch hatch;
        EXPECT_EQ(readEntity(hatch, groups), status);
        if (status == Ozra::eOk) {
            // The flag in group 73 closes the loop here, without a repeated vertex in the file.
            EXPECT_TRUE(hatch.imp()->loops[0].polyline()->isClosed());
        }
    }
}

TEST_F(HatchTest, FailsADwgRecordWithAnUnknownEdgeOrAnImpossibleCount) {
    // The record starts with the annotation's own fields and the hatch fields that come before the
    // loop count. The callback then writes the damaged rest, and the filer goes back to the start
    // for reading.
    const auto record = [](auto write) {
        KxDbBitStreamFiler filer;
        KxDbHatch hatch;
        hatch.imp()->KxDbImpAnnotation::dwgOutFields(&filer);
        filer.write(0.0, KxGeVector3d::kZAxis, std::string("U"), false, false);
        write(filer);
        filer.seek(0, KxDb::kSeekStart);
        return std::make_pair(hatch.imp()->dwgInFields(&filer), hatch.numLoops());
    };
    const auto unknownEdge = record([](KxDbBitStreamFiler& filer) {
        // One loop with no type bits and one edge, whose kind is 9. The reader cannot know how
        // long such an edge is, so it must fail and not read on.
        filer.write(int32_t(1), int32_t(0), int32_t(1), uint8_t(9), int32_t(0));
    });
    EXPECT_NE(unknownEdge.first, Ozra::eOk);
    EXPECT_EQ(unknownEdge.second, 0);
    // A negative number of loops must be an error and not a loop that runs no times.
    const auto negative = record([](KxDbBitStreamFiler& filer) { filer.write(int32_t(-3)); });
    EXPECT_NE(negative.first, Ozra::eOk);
    const auto huge =
        record([](KxDbBitStreamFiler& filer) { filer.write(int32_t(1'000'000'000)); });
    // A thousand million loops cannot be in a record this short, so the count has to be refused.
    EXPECT_NE(huge.first, Ozra::eOk);
    EXPECT_EQ(huge.second, 0);
}

// Angles this large would keep a loop that steps by turns or by chords busy without end. The test
// passes by coming back from every call in reasonable time.
TEST_F(HatchTest, EndsWithArcsWhoseAnglesAFileMadeHuge) {
    constexpr double kHuge = 1e300;
    // The ranges are huge upwards, huge downwards, reversed, not a number, and infinite.
    const std::pair<double, double> ranges[] = {
        {0, kHuge}, {-kHuge, 0}, {kHuge, -kHuge}, {0, NAN}, {0, HUGE_VAL}};
    for (const auto& [start, end] : ranges) {
        // The solid fill and the line pattern follow the arcs in different ways, so both are tried
        // with each range.
        for (const char* pattern : {"SOLID", "U"}) {
            KxDbHatch hatch;
            ASSERT_EQ(hatch.appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {}), Ozra::eOk);
            KxGeVoidPointerArray edges{new KxGeCircArc2d(KxGePoint2d(5, 5), 2, start, end),
                                       new KxGeEllipArc2d(KxGePoint2d(5, 5), KxGeVector2d(1, 0),
                                                          KxGeVector2d(0, 1), 3, 1, start, end)};
            ASSERT_EQ(hatch.appendLoop(0, edges,
                                       KxGeIntArray{KxDbHatch::kArcEdge, KxDbHatch::kEllipseEdge}),
                      Ozra::eOk);
            hatch.setPattern(KxDbHatch::kPatternByUser, pattern);
            // Neither the status here nor that of the extents is checked: with such angles a
            // refusal is as good as a result, as long as the call ends.
            hatch.evaluateHatch();
            KxDbExtents extents;
            hatch.getGeomExtents(extents);
            draw.primitives.clear();
            hatch.worldDraw(&draw);
            // The bound keeps a call that ends from passing with an absurd number of primitives.
            EXPECT_LE(draw.primitives.size(), 100'000u) << start << " " << end << " " << pattern;
        }
        // An arc as a boundary entity keeps the angles of its file too.
        KxDbArc arc;
        // The arc is read from groups, as a file would give it, so that the angles arrive as
        // written.
        ASSERT_EQ(readEntity(arc, {{100, "KxDbCircle"},
                                   {10, KxGePoint3d(5, 5, 0)},
                                   {40, 2.0},
                                   {100, "KxDbArc"},
                                   {50, start},
                                   {51, end}}),
                  Ozra::eOk);
        KxDbHatchExtraction edges;
        // The edges themselves are not checked; returning is what counts.
        kxdbHatchEdgesFromCurve(&arc, KxGeVector3d::kZAxis, false, edges.edges);
    }
}

// Definitions are turned and scaled on loading: names are found whatever their case, offsets are
// given along and across the line, and a suffix after a comma sets the hatch style.
TEST_F(HatchTest, LoadsPatternLinesAsTheFileGivesThem) {
    // "Slope" has trailing text and spaces between numbers, "SEVEN" has seven dashes, and "LAST"
    // ends the file without a line break, so that the reader meets each of these.
    usePatternFile(
        "; test patterns\n*Slope, a description ; and a comment\n30, 1,2, 0,3\n"
        "*DASH\n0, 0,0, 0.5,1, 0.5,-0.25\n*SEVEN\n0,0,0,0,1, 1,-1,1,-1,1,-1,1\n*LAST\n45,0,0,0,1");
    KxDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, "slope"), Ozra::eOk);
    EXPECT_EQ(hatch.patternType(), KxDbHatch::kPatternStandard);
    double angle = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    KxGeDoubleArray dashes;
    ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, x, y, dx, dy, dashes), Ozra::eOk);
    EXPECT_NEAR(angle, KxGe::kPi / 6, 1e-12);
    EXPECT_EQ(KxGePoint2d(x, y), KxGePoint2d(1, 2));
    // The file gives the offset (0, 3) in the line's own axes. Turned by 30 degrees it is (-3 *
    // sin 30, 3 * cos 30), or (-1.5, 2.598).
    EXPECT_NEAR(dx, -1.5, 1e-12);
    EXPECT_NEAR(dy, 2.598076211353316, 1e-12);

    hatch.setPatternScale(2);
    // The style letter O stays part of the name and selects the outer style. With the scale of 2
    // the offset (0.5, 1) becomes (1, 2), and the dashes 0.5 and -0.25 become 1 and -0.5.
    ASSERT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, "DASH,O"), Ozra::eOk);
    EXPECT_EQ(std::string(hatch.patternName()), "DASH,O");
    EXPECT_EQ(hatch.hatchStyle(), KxDbHatch::kStyleOuter);
    // The array is emptied so that the dashes compared below can come only from this definition.
    dashes.setLogicalLength(0);
    hatch.getPatternDefinitionAt(0, angle, x, y, dx, dy, dashes);
    EXPECT_EQ(KxGeVector2d(dx, dy), KxGeVector2d(1, 2));
    EXPECT_EQ(dashes, (KxGeDoubleArray{1, -0.5}));

    // A failure changes nothing, the type included.
    for (const char* bad : {"SEVEN", "MISSING", "../test", "a/b"})
        EXPECT_EQ(hatch.setPattern(KxDbHatch::kPatternCustom, bad), Ozra::eInvalidInput) << bad;
    // The refused names were too many dashes, an unknown pattern and two paths. They were asked
    // for as custom patterns, so a type stored before the failure would show here.
    EXPECT_EQ(std::string(hatch.patternName()), "DASH,O");
    EXPECT_EQ(hatch.patternType(), KxDbHatch::kPatternStandard);
    EXPECT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, "LAST"), Ozra::eOk);
}

// Solid and user patterns need no file: the fixture has removed the variable, and this test sets
// none.
TEST_F(HatchTest, NamesSolidAndUserPatternsWithoutAFile) {
    KxDbHatch hatch;
    hatch.setPatternAngle(KxGe::kPi / 2);
    hatch.setPatternSpace(0.5);
    hatch.setPatternDouble(true);
    // Without a name the standard type cannot be looked up, so the pattern becomes one by user, of
    // the angle, spacing and doubling set above.
    ASSERT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, nullptr), Ozra::eOk);
    EXPECT_EQ(hatch.patternType(), KxDbHatch::kPatternByUser);
    ASSERT_EQ(hatch.numPatternDefinitions(), 2);
    double angle = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    KxGeDoubleArray dashes;
    hatch.getPatternDefinitionAt(1, angle, x, y, dx, dy, dashes);
    // The second family stands at a right angle to the first: pi / 2 and another pi / 2. Its
    // offset of 0.5 across a line at angle pi points down, so dy is -0.5.
    EXPECT_NEAR(angle, KxGe::kPi, 1e-12);
    EXPECT_NEAR(dy, -0.5, 1e-12);

    // Lower case is accepted, and the suffix i selects the ignore style. The two definitions of
    // the user pattern stay, though the fill is now solid.
    ASSERT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, "solid,i"), Ozra::eOk);
    EXPECT_TRUE(hatch.imp()->solidFill);
    EXPECT_EQ(hatch.hatchStyle(), KxDbHatch::kStyleIgnore);
    EXPECT_EQ(hatch.numPatternDefinitions(), 2);
    // The result is the keyword's place counted from 1, or 0 for none. Capitals mark the shortest
    // form accepted, so U or us finds User, while USERS is longer than the keyword and finds
    // nothing. A leading underscore is passed over, and alone it matches nothing.
    EXPECT_EQ(kxdbMatchKeyword("_U", "SOLID User", 0), 2);
    EXPECT_EQ(kxdbMatchKeyword("us", "SOLID User", 0), 2);
    EXPECT_EQ(kxdbMatchKeyword("USERS", "SOLID User", 0), 0);
    EXPECT_EQ(kxdbMatchKeyword("_", "SOLID User", 0), 0);
    // An abbreviation after a comma may lie inside its keyword.
    EXPECT_EQ(kxdbMatchKeyword("x", "Enter eXit,X", 0), 2);
    EXPECT_EQ(kxdbMatchKeyword("EXIT", "Enter eXit,X", 0), 2);
    EXPECT_EQ(kxdbMatchKeyword("e", "Enter eXit,X", 0), 1);
    // Although "ex" begins eXit, it is neither the whole keyword nor its abbreviation X, and it
    // does not begin Enter either.
    EXPECT_EQ(kxdbMatchKeyword("ex", "Enter eXit,X", 0), 0);
}

// Loading a pattern and making its lines are checked together, so a pattern that loads but is too
// dense for a square of 4 units fails here as well.
TEST_F(HatchTest, TheStandardFileHasADozenPatternsThatAllDraw) {
    const char* names[] = {"LINES45",  "CROSS", "DIAMONDS", "BRICKS",     "DASHED", "DOTS",
                           "CONCRETE", "EARTH", "STEEL",    "INSULATION", "TILES",  "WOOD"};
    for (const char* name : names) {
        KxDbHatch hatch;
        hatch.appendLoop(0, square(0, 4), {});
        ASSERT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, name), Ozra::eOk) << name;
        EXPECT_EQ(hatch.evaluateHatch(), Ozra::eOk) << name;
    }
}

TEST_F(HatchTest, ClipsLinesToTheBoundaryAndLeavesGapsOverIslands) {
    std::unique_ptr<KxDbHatch> hatch(userHatch(0, 1));
    // Without a loop there is nothing to clip the lines to.
    EXPECT_EQ(hatch->evaluateHatch(), Ozra::eInvalidInput);
    hatch->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
    ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    // Horizontal lines across a square of side 10 are all 10 long. Pieces of no length, such as a
    // touch at a corner would give, must not appear.
    for (const Segment& line : linesOf(*hatch)) {
        EXPECT_GT(line.length(), 1e-9);
        EXPECT_NEAR(line.length(), 10, 1e-9);
    }
    // At a spacing of 1 there are 9 lines strictly inside. The range up to 11 leaves open whether
    // lines that lie on the two horizontal sides count.
    EXPECT_GE(hatch->numHatchLines(), 9);
    EXPECT_LE(hatch->numHatchLines(), 11);

    hatch->appendLoop(0, square(3, 7), {});
    // The lines made before do not follow a new loop by themselves, so the hatch is evaluated
    // again before each look at them.
    ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    for (const Segment& line : linesOf(*hatch)) {
        const KxGePoint2d middle = line.middle();
        EXPECT_FALSE(middle.x > 3 && middle.x < 7 && middle.y > 3 && middle.y < 7);
    }
    hatch->setHatchStyle(KxDbHatch::kStyleIgnore);
    ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    // With islands ignored every line runs the full 10 units again, so the total is ten times
    // their number.
    EXPECT_NEAR(totalLength(*hatch), 10.0 * hatch->numHatchLines(), 1e-9);
}

TEST_F(HatchTest, CoversTheAreaAroundACircularIsland) {
    constexpr double kSpacing = 0.01;
    std::unique_ptr<KxDbHatch> hatch(userHatch(0.3, kSpacing));
    hatch->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
    // An arc given only a centre and a radius is a full circle, which makes a closed loop of one
    // edge.
    KxGeVoidPointerArray circle{new KxGeCircArc2d(KxGePoint2d(5, 5), 2)};
    hatch->appendLoop(0, circle, KxGeIntArray{KxDbHatch::kArcEdge});
    ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    // 100 - 4 * pi is about 87.4. The fine spacing makes the summed strips come within a hundredth
    // part of that.
    const double area = 100 - KxGe::kPi * 4;
    EXPECT_NEAR(totalLength(*hatch) * kSpacing, area, area / 100);
    // No line's middle may lie nearer than 2 to the centre, or the line would cross the island.
    for (const Segment& line : linesOf(*hatch))
        EXPECT_GT(line.middle().distanceTo(KxGePoint2d(5, 5)), 2 - 1e-9);
}

TEST_F(HatchTest, TextBoxesInterruptTheLines) {
    std::unique_ptr<KxDbHatch> hatch(userHatch(0, 1));
    hatch->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
    // The text box bit takes the place of nesting here: lines must stop at the box as they do at
    // an island.
    hatch->appendLoop(KxDbHatch::kLoopTextBox, square(4, 6), {});
    ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    for (const Segment& line : linesOf(*hatch)) {
        const KxGePoint2d middle = line.middle();
        EXPECT_FALSE(middle.x > 4 && middle.x < 6 && middle.y > 4 && middle.y < 6);
    }
}

TEST_F(HatchTest, GivesNoLinesForAPatternTooDenseToDraw) {
    // At 1e-9 the square would need ten thousand million lines. At 1e-300 the number is far beyond
    // what an integer holds, so the limit has to be checked before any conversion.
    for (const double spacing : {1e-9, 1e-300}) {
        std::unique_ptr<KxDbHatch> hatch(userHatch(0, spacing));
        hatch->appendLoop(0, square(0, 10), {});
        EXPECT_EQ(hatch->evaluateHatch(), Ozra::eAmbiguousOutput) << spacing;
        // A pattern given up as too dense leaves no lines behind, not the first part of them.
        EXPECT_EQ(hatch->numHatchLines(), 0);
    }
}

TEST_F(HatchTest, CutsDashesInPhaseFromTheLineOrigin) {
    KxDbImpHatch hatch;
    // The frame gives the direction of the line and the point where its dashes begin, so that
    // pieces of one line on both sides of an island stay in step.
    const KxDbHatchDashFrame frame{KxGeVector2d(1, 0), KxGePoint2d(0, 0)};
    // The period is 0.75: a dash from 0 to 0.5, a gap to 0.75, then a dash that would end at 1.25
    // and is cut off at 1.
    const KxGeDoubleArray dashes{0.5, -0.25};
    ASSERT_EQ(kxdbHatchApplyDashes(hatch, {0, 0}, {1, 0}, dashes, frame), Ozra::eOk);
    ASSERT_EQ(hatch.lineStarts().length(), 2);
    EXPECT_EQ(hatch.lineEnds()[0], KxGePoint2d(0.5, 0));
    EXPECT_EQ(hatch.lineStarts()[1], KxGePoint2d(0.75, 0));
    EXPECT_EQ(hatch.lineEnds()[1], KxGePoint2d(1, 0));

    // Three inputs without a sensible answer: a segment without length, one that would hold about
    // 5e29 periods, and dashes that add up to zero and so never get on along the line.
    EXPECT_EQ(kxdbHatchApplyDashes(hatch, {2, 0}, {2, 0}, dashes, frame), Ozra::eInvalidInput);
    EXPECT_EQ(kxdbHatchApplyDashes(hatch, {0, 0}, {1e20, 0}, KxGeDoubleArray{1e-10, -1e-10}, frame),
              Ozra::eInvalidInput);
    EXPECT_EQ(kxdbHatchApplyDashes(hatch, {0, 0}, {1, 0}, KxGeDoubleArray{0, 0}, frame),
              Ozra::eInvalidInput);
    // The refused calls added nothing; the two dashes of the first call are still the only ones.
    EXPECT_EQ(hatch.lineStarts().length(), 2);
}

TEST_F(HatchTest, FillsSolidlyWithHolesAndTriangles) {
    // Sets the solid pattern and draws afresh. If nothing was drawn, an empty primitive is
    // returned, since front() must not be called on an empty vector; the checks then fail in the
    // ordinary way.
    const auto shellOf = [&](KxDbHatch& hatch) {
        hatch.setPattern(KxDbHatch::kPatternStandard, "SOLID");
        draw.primitives.clear();
        hatch.worldDraw(&draw);
        return draw.primitives.empty() ? test::Primitive{} : draw.primitives.front();
    };
    KxDbHatch triangle;
    triangle.appendLoop(0, Points{{0, 0}, {3, 0}, {0, 3}, {0, 0}}, {});
    const test::Primitive triangles = shellOf(triangle);
    EXPECT_EQ(triangles.kind, "shell");
    // A triangle is painted as three triangles around its centre of gravity, vertex 3, which lies
    // at ((0 + 3 + 0) / 3, (0 + 0 + 3) / 3) = (1, 1).
    EXPECT_EQ(triangles.faceList, (std::vector<int32_t>{3, 3, 0, 1, 3, 3, 1, 2, 3, 3, 2, 0}));
    EXPECT_EQ(triangles.points[3], KxGePoint3d(1, 1, 0));
    EXPECT_EQ(triangles.traits.fillType, kFillSolid);

    KxDbHatch holed;
    holed.appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
    holed.appendLoop(0, square(3, 7), {});
    holed.appendLoop(KxDbHatch::kLoopExternal, square(20, 30), {});
    const std::vector<int32_t> faces = shellOf(holed).faceList;
    // Three loops of a count and four indexes each make 15 entries. The counts stand at 0, 5 and
    // 10, and the island's is negative.
    ASSERT_EQ(faces.size(), 15u);
    EXPECT_EQ(faces[0], 4);
    EXPECT_EQ(faces[5], -4);
    EXPECT_EQ(faces[10], 4);
    // Removing the island leaves two faces of five entries. The fill drawn before must not be used
    // again.
    ASSERT_EQ(holed.removeLoopAt(1), Ozra::eOk);
    draw.primitives.clear();
    holed.worldDraw(&draw);
    EXPECT_EQ(draw.primitives.front().faceList.size(), 10u);
    // A loop without vertices, as a damaged file may give, would end the face list early.
    holed.imp()->loops.insert(holed.imp()->loops.begin() + 1,
                              KxDbHatchLoop(0, std::make_unique<KxDbHatchPolyLoop>(
                                                   KxGePoint2dArray(), KxGeDoubleArray())));
    // The loop was put straight into the vector, past the methods of the hatch, so the change has
    // to be reported by hand.
    holed.imp()->recordModified();
    draw.primitives.clear();
    holed.worldDraw(&draw);
    // The loop without vertices is left out. A count of 0 in the list would have hidden the square
    // that comes after it.
    EXPECT_EQ(draw.primitives.front().faceList.size(), 10u);

    KxDbHatch circle;
    circle.appendLoop(0, KxGeVoidPointerArray{new KxGeCircArc2d(KxGePoint2d(0, 0), 1)},
                      KxGeIntArray{KxDbHatch::kArcEdge});
    // The full circle becomes one face of 36 corners.
    EXPECT_EQ(shellOf(circle).faceList.front(), 36);
}

// After drawing, a hatch holds on to its fill. Its arrays must have exactly the room they use, as
// a drawing may hold many such hatches.
TEST_F(HatchTest, AKeptSolidFillHoldsTheFacesOfItsOutlinesAndNoMoreRoom) {
    const Points pentagon{{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}, {0, 0}};
    const struct {
        // Triangles and squares standing alone are fanned out around an added centre vertex. A
        // pentagon or several loops are given as plain outlines, with negative counts for islands,
        // and the outer loop comes first even if it was appended second.
        const char* name;
        std::vector<Points> loops;
        std::vector<int32_t> faceList;
    } cases[] = {
        {"triangle", {{{0, 0}, {3, 0}, {0, 3}, {0, 0}}}, {3, 3, 0, 1, 3, 3, 1, 2, 3, 3, 2, 0}},
        {"square", {square(0, 10)}, {3, 4, 0, 1, 3, 4, 1, 2, 3, 4, 2, 3, 3, 4, 3, 0}},
        {"pentagon", {pentagon}, {5, 0, 1, 2, 3, 4}},
        {"island", {square(0, 10), square(3, 7)}, {4, 0, 1, 2, 3, -4, 4, 5, 6, 7}},
        {"island first", {square(3, 7), square(0, 10)}, {4, 0, 1, 2, 3, -4, 4, 5, 6, 7}},
        {"apart", {square(0, 1), square(5, 6)}, {4, 0, 1, 2, 3, 4, 4, 5, 6, 7}},
    };
    for (const auto& [name, loops, faceList] : cases) {
        KxDbHatch hatch;
        for (const Points& loop : loops) ASSERT_EQ(hatch.appendLoop(0, loop, {}), Ozra::eOk);
        hatch.setPattern(KxDbHatch::kPatternStandard, "SOLID");
        draw.primitives.clear();
        hatch.worldDraw(&draw);
        ASSERT_EQ(draw.primitives.size(), 1u) << name;
        EXPECT_EQ(draw.primitives.front().faceList, faceList) << name;
        const KxGePoint2dArray& vertices = hatch.imp()->fillVertices();
        const KxGeIntArray& faces = hatch.imp()->fillFaces();
        // The physical length is the room allocated and the plain length the part in use; they
        // must agree for vertices and for faces.
        EXPECT_EQ(vertices.physicalLength(), vertices.length()) << name;
        EXPECT_EQ(faces.physicalLength(), faces.length()) << name;
    }
}

TEST_F(HatchTest, WithFillOffOnlyASolidHatchForExplodingIsDrawn) {
    // Neither hatch below is added to a drawing, so they go by the fill mode of the current one.
    // The test would prove nothing if that were not db.
    ASSERT_TRUE(db.imp()->isCurrent());
    ASSERT_EQ(db.setFillmode(0), Ozra::eOk);
    KxDbHatch solid;
    ASSERT_EQ(solid.appendLoop(0, square(0, 10), {}), Ozra::eOk);
    ASSERT_EQ(solid.setPattern(KxDbHatch::kPatternStandard, "SOLID"), Ozra::eOk);
    std::unique_ptr<KxDbHatch> pattern(userHatch(0, 1));
    ASSERT_EQ(pattern->appendLoop(0, square(0, 10), {}), Ozra::eOk);
    ASSERT_EQ(pattern->evaluateHatch(), Ozra::eOk);

    for (const KxGiRegenType regen : {kRegenDisplay, kRegenForExplode}) {
        draw.regen = regen;
        for (KxDbHatch* hatch : {&solid, pattern.get()}) {
            draw.primitives.clear();
            // Drawing nothing because the fill is off is still a success, so worldDraw returns
            // true in all four combinations.
            EXPECT_TRUE(hatch->worldDraw(&draw));
            // Exploding needs the shell of a solid fill even with the fill off, while the
            // pattern's lines are not drawn in either mode.
            const bool isDrawn = hatch == &solid && regen == kRegenForExplode;
            EXPECT_EQ(draw.primitives.empty(), !isDrawn) << regen;
        }
    }
    db.setFillmode(1);
}

TEST_F(HatchTest, AHatchOfADrawingThatIsNotCurrentTakesItsOwnFillMode) {
    ASSERT_EQ(db.setFillmode(0), Ozra::eOk);
    KxDbHatch* pattern = userHatch(0, 1);
    ASSERT_EQ(pattern->appendLoop(0, square(0, 10), {}), Ozra::eOk);
    ASSERT_EQ(pattern->evaluateHatch(), Ozra::eOk);
    const KxDbObjectId id = append(pattern);
    // Another drawing, whose fill is on, becomes the current one.
    const KxDbDatabase current;
    // From here on the current drawing and the hatch's own disagree about the fill, so the result
    // shows which of the two was asked.
    ASSERT_FALSE(db.imp()->isCurrent());

    const KxDbOpened<KxDbHatch> hatch(id, KxDb::kForRead);
    EXPECT_TRUE(hatch->worldDraw(&draw));
    // The current drawing's fill is on, so lines here would mean that the wrong drawing was asked.
    // The pattern area below must follow the same choice.
    EXPECT_TRUE(draw.primitives.empty());
    KxGePoint2dArray vertices;
    KxGeIntArray faces;
    EXPECT_EQ(hatch->imp()->getPatternArea(0.1, vertices, faces), Ozra::eAmbiguousOutput);
}

TEST_F(HatchTest, AHatchInNoDrawingTakesTheFillModeOfTheDrawingThatItIsDrawnFor) {
    ASSERT_EQ(db.setFillmode(0), Ozra::eOk);
    std::unique_ptr<KxDbHatch> piece(userHatch(0, 1));
    ASSERT_EQ(piece->appendLoop(0, square(0, 10), {}), Ozra::eOk);
    ASSERT_EQ(piece->evaluateHatch(), Ozra::eOk);
    // Another drawing, whose fill is on, becomes the current one.
    const KxDbDatabase current;

    // The piece belongs to no drawing, but the draw names one, and that one goes before the
    // current drawing.
    draw.sink.transforms.drawing = &db;
    EXPECT_TRUE(piece->worldDraw(&draw));
    EXPECT_TRUE(draw.primitives.empty());
    draw.sink.transforms.drawing = nullptr;
    // Without a named drawing the current one decides, and its fill is on, so the same piece now
    // shows its lines.
    EXPECT_TRUE(piece->worldDraw(&draw));
    EXPECT_FALSE(draw.primitives.empty());
}

/// The triangles that a viewer paints for the shell of a solid hatch.
std::vector<std::array<KxGePoint2d, 3>> paintedTriangles(const test::Primitive& shell) {
    std::vector<std::array<KxGePoint2d, 3>> triangles;
    // The test hatches lie in the plan, so dropping z loses nothing.
    const auto flat = [&](int32_t index) {
        return KxGePoint2d(shell.points[index].x, shell.points[index].y);
    };
    // Each face is taken from the list with what belongs to it and cut into triangles by the
    // viewer's own routine. The picture is tested in this way, and not only the numbers in the
    // list.
    for (const KxGiFaceList face : kxgiFacesOf(shell.faceList)) {
        kxgiTessellateFace(shell.points.data(), &KxGeVector3d::kZAxis, face,
                           [&](int32_t a, int32_t b, int32_t c) {
                               triangles.push_back({{flat(a), flat(b), flat(c)}});
                           });
    }
    return triangles;
}

/// How many painted triangles cover the point.
int coverAt(const std::vector<std::array<KxGePoint2d, 3>>& triangles, const KxGePoint2d& point) {
    // The cross product of the edge and the way to the point: positive if the point lies left of a
    // to b, negative if right, zero on the line.
    const auto side = [&](const KxGePoint2d& a, const KxGePoint2d& b) {
        return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    };
    int count = 0;
    for (const auto& [a, b, c] : triangles) {
        const double ab = side(a, b);
        const double bc = side(b, c);
        const double ca = side(c, a);
        // A triangle may turn either way, so three equal signs mean inside. A point exactly on an
        // edge gives a zero and is counted in no triangle, which is why the probes have uneven
        // coordinates.
        if ((ab > 0 && bc > 0 && ca > 0) || (ab < 0 && bc < 0 && ca < 0)) ++count;
    }
    return count;
}

// Each probe must be covered exactly as often as the case says: 0 shows an open island, 1 a
// painted area, and 2 would show triangles painted over each other.
TEST_F(HatchTest, PaintsAFillWithItsIslandsLeftOpen) {
    constexpr int32_t kExternal = KxDbHatch::kLoopExternal;
    constexpr int32_t kDerived = KxDbHatch::kLoopDerived;
    constexpr int32_t kOutermost = KxDbHatch::kLoopOutermost;
    struct Loop {
        int32_t type;
        double low;
        double high;
    };
    // The probes lie in the ring 0-10 without 2-8, in the island 2-8 without 4-6, in the inner
    // island 4-6, and in the separate square 20-30.
    const KxGePoint2d probes[] = {{1.1, 4.3}, {3.1, 4.7}, {5.2, 5.1}, {24.3, 26.1}};
    // The four numbers of a case belong to the four probes in order. Without an island the first
    // square covers the first three probes, as in the last case.
    const struct {
        const char* name;
        std::vector<Loop> loops;
        KxDbHatch::HatchStyle style;
        std::array<int, 4> cover;
    } cases[] = {
        {"a ring", {{kExternal, 0, 10}, {0, 2, 8}}, KxDbHatch::kStyleNormal, {1, 0, 0, 0}},
        {"its island first",
         {{0, 2, 8}, {kExternal, 0, 10}},
         KxDbHatch::kStyleNormal,
         {1, 0, 0, 0}},
        {"an island in the island",
         {{kExternal, 0, 10}, {0, 2, 8}, {0, 4, 6}},
         KxDbHatch::kStyleNormal,
         {1, 0, 1, 0}},
        {"the outer style",
         {{kExternal, 0, 10}, {kOutermost, 2, 8}, {0, 4, 6}},
         KxDbHatch::kStyleOuter,
         {1, 0, 0, 0}},
        {"derived loops and a separate square",
         {{kExternal | kDerived, 0, 10}, {kDerived, 2, 8}, {kExternal | kDerived, 20, 30}},
         KxDbHatch::kStyleNormal,
         {1, 0, 0, 1}},
        // Two areas that a user picked, neither inside the other and sharing no corner: a sign
        // of each face from whether the loop touches the outer boundary before it would leave
        // the second one open.
        {"two separate areas",
         {{kExternal, 0, 10}, {kExternal, 20, 30}},
         KxDbHatch::kStyleNormal,
         {1, 1, 1, 1}},
    };
    for (const auto& [name, loops, style, cover] : cases) {
        KxDbHatch hatch;
        for (const Loop& loop : loops)
            ASSERT_EQ(hatch.appendLoop(loop.type, square(loop.low, loop.high), {}), Ozra::eOk);
        // Style and loop types are both set, since the outer style is to leave everything inside
        // the outermost island open, the inner one included.
        hatch.setHatchStyle(style);
        ASSERT_EQ(hatch.setPattern(KxDbHatch::kPatternStandard, "SOLID"), Ozra::eOk);
        draw.primitives.clear();
        hatch.worldDraw(&draw);
        ASSERT_EQ(draw.primitives.size(), 1u) << name;
        const auto triangles = paintedTriangles(draw.primitives.front());
        for (size_t i = 0; i < std::size(probes); ++i)
            EXPECT_EQ(coverAt(triangles, probes[i]), cover[i]) << name << ", probe " << i;
    }
}

TEST_F(HatchTest, MeasuresASplineEdgeByItsCurveAndNotItsControlPoints) {
    // An arch whose middle control point lies twice as high as the curve ever goes.
    KxDbHatch hatch;
    // Halfway the curve reaches y = 10 / 2 = 5. A box around the control points would reach 10 and
    // fail the check below.
    KxGeVoidPointerArray edges{
        new KxGeNurbCurve2d(2, KxGeKnotVector(KxGeDoubleArray{0, 0, 0, 1, 1, 1}),
                            KxGePoint2dArray{{0, 0}, {5, 10}, {10, 0}}),
        new KxGeLineSeg2d(KxGePoint2d(10, 0), KxGePoint2d(0, 0))};
    ASSERT_EQ(hatch.appendLoop(KxDbHatch::kLoopExternal, edges,
                               KxGeIntArray{KxDbHatch::kSplineEdge, KxDbHatch::kLineEdge}),
              Ozra::eOk);
    hatch.setElevation(2);
    KxDbExtents extents;
    ASSERT_EQ(hatch.getGeomExtents(extents), Ozra::eOk);
    // The spline entity's box has a little room around its curve.
    constexpr double kRoom = 0.1;
    // The height of 5 is the curve's own; z is the elevation of 2.
    EXPECT_NEAR(extents.maxPoint().y, 5, kRoom);
    EXPECT_NEAR(extents.minPoint().x, 0, kRoom);
    EXPECT_NEAR(extents.maxPoint().x, 10, kRoom);
    EXPECT_NEAR(extents.maxPoint().z, 2, kRoom);
}

/// What a hatch measures and draws: the extents it adds to a box that holds a point already, its
/// box in the plane, and the points and faces of its shell or lines.
struct MeasuredHatch {
    // The corners of the box in space, taken after the hatch has added itself to a box that held
    // the point (1, 1, 1).
    KxGePoint3d low;
    KxGePoint3d high;
    KxGePoint2d planeLow;
    KxGePoint2d planeHigh;
    std::vector<KxGePoint3d> drawnPoints;
    std::vector<int32_t> drawnFaces;
    /// The area that the pattern's lines cover, as a dense pattern is shown.
    Ozra::ErrorStatus areaStatus = Ozra::eOk;
    std::vector<KxGePoint2d> areaVertices;
    std::vector<int32_t> areaFaces;

    // All members are compared, so two results are equal only if boxes, drawing and pattern area
    // all agree.
    bool operator==(const MeasuredHatch&) const = default;
};

MeasuredHatch measured(const KxDbHatch& hatch, test::RecordingDraw& draw) {
    MeasuredHatch result;
    // The box is not empty at the start. An answer that replaces the box instead of adding to it
    // would lose the point (1, 1, 1).
    KxDbExtents extents(KxGePoint3d(1, 1, 1), KxGePoint3d(1, 1, 1));
    EXPECT_EQ(hatch.getGeomExtents(extents), Ozra::eOk);
    result.low = extents.minPoint();
    result.high = extents.maxPoint();
    EXPECT_EQ(hatch.imp()->boundaryExtents2d(result.planeLow, result.planeHigh), Ozra::eOk);
    draw.primitives.clear();
    // worldDraw is not a const method, while the callers hold hatches opened for read.
    const_cast<KxDbHatch&>(hatch).worldDraw(&draw);
    for (const test::Primitive& drawn : draw.primitives) {
        result.drawnPoints.insert(result.drawnPoints.end(), drawn.points.begin(),
                                  drawn.points.end());
        result.drawnFaces.insert(result.drawnFaces.end(), drawn.faceList.begin(),
                                 drawn.faceList.end());
    }
    constexpr double kAreaDeviation = 0.01;
    KxGePoint2dArray vertices;
    KxGeIntArray faces;
    // The status is part of the result and is not required to be eOk: a solid hatch has no pattern
    // area, and that answer too must stay the same.
    result.areaStatus = hatch.imp()->getPatternArea(kAreaDeviation, vertices, faces);
    result.areaVertices.assign(vertices.begin(), vertices.end());
    result.areaFaces.assign(faces.begin(), faces.end());
    return result;
}

TEST_F(HatchTest, WhatAHatchKeepsOfItsShapeFollowsEveryRoadThatChangesIt) {
    using Change = std::function<void(KxDbHatch&)>;
    // The other hatch stays alive for the whole test, because the last road files it out anew each
    // time it is taken.
    const std::unique_ptr<KxDbHatch> other(everyKindOfLoop());
    const DxfGroups otherGroups = groupsOf(*other);
    const struct {
        const char* road;
        Change change;
    } roads[] = {
        {"elevation", [](KxDbHatch& hatch) { hatch.setElevation(3); }},
        {"normal", [](KxDbHatch& hatch) { hatch.setNormal(KxGeVector3d(0, 0.6, 0.8)); }},
        {"a loop appended", [](KxDbHatch& hatch) { hatch.appendLoop(0, square(12, 14), {}); }},
        {"a loop inserted",
         [](KxDbHatch& hatch) {
             // Inserting at 0 moves the other loops on, so what was kept for a loop by its index
             // no longer fits.
             hatch.insertLoopAt(0, KxDbHatch::kLoopExternal, square(-5, 1), {});
         }},
        {"a loop removed", [](KxDbHatch& hatch) { hatch.removeLoopAt(1); }},
        {"the style", [](KxDbHatch& hatch) { hatch.setHatchStyle(KxDbHatch::kStyleIgnore); }},
        {"a pattern",
         [](KxDbHatch& hatch) { hatch.setPattern(KxDbHatch::kPatternStandard, "BRICKS"); }},
        {"a move",
         [](KxDbHatch& hatch) {
             hatch.transformBy(KxGeMatrix3d::translation({4, 5, 6}));
         }},
        {"a loop changed in place",
         [](KxDbHatch& hatch) {
             // The loop is replaced without any method of the hatch being called. Only the write
             // access tells the hatch that its kept shape may be out of date.
             hatch.imp()->loops[0] = KxDbHatchLoop(
                 KxDbHatch::kLoopExternal,
                 std::make_unique<KxDbHatchPolyLoop>(square(-2, 11), KxGeDoubleArray()));
         }},
        {"groups read", [&](KxDbHatch& hatch) { readGroups(hatch, otherGroups, true); }},
        {"a record read",
         [&](KxDbHatch& hatch) {
             // The record has to go back to its start between writing and reading, or the reading
             // would begin behind the last field.
             KxDbDwgCopyFiler record;
             ASSERT_EQ(other->dwgOutFields(&record), Ozra::eOk);
             ASSERT_EQ(record.seek(0, KxDb::kSeekStart), Ozra::eOk);
             ASSERT_EQ(hatch.dwgInFields(&record), Ozra::eOk);
         }},
    };
    for (const auto& [road, change] : roads) {
        SCOPED_TRACE(road);
        auto* made = new KxDbHatch;
        // Three nested squares: an area, an island in it, and an area in the island, so the loops,
        // their nesting and the style all show in the result.
        made->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
        made->appendLoop(0, square(3, 7), {});
        made->appendLoop(0, square(4, 5), {});
        made->setPattern(KxDbHatch::kPatternStandard, "SOLID");
        const KxDbObjectId id = append(made);
        // Measured and drawn twice, so that whatever it keeps is kept and then used.
        const MeasuredHatch before = measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForRead), draw);
        EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForRead), draw), before);
        {
            // The block closes the hatch before it is measured for read again.
            KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
            change(*hatch);
        }
        const MeasuredHatch after = measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForRead), draw);
        // Were the change without effect, a stale result would pass unnoticed, so each road must
        // be seen to alter something.
        EXPECT_NE(after, before);
        // While it is open for write, a hatch keeps nothing: it measures itself anew.
        EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForWrite), draw), after);
        // The last look is after another write access that changed nothing, and it must still give
        // the new shape.
        EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForRead), draw), after);
    }
}

namespace {

/// A solid hatch with an island and a hole in it, which measures, fills and draws its outline.
/// Solid, or with `isPatterned` of lines a tenth apart, made.
KxDbHatch* islandHatch(bool isPatterned = false) {
    constexpr double kSpacing = 0.1;
    auto* made = new KxDbHatch;
    made->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
    made->appendLoop(0, square(3, 7), {});
    made->appendLoop(0, square(4, 5), {});
    // The patterned hatch has to be evaluated here, or it would have no lines to measure and draw.
    // The solid one makes its fill when it is drawn.
    if (isPatterned) {
        made->setPatternSpace(kSpacing);
        made->setPattern(KxDbHatch::kPatternByUser, nullptr);
        made->evaluateHatch();
    } else {
        made->setPattern(KxDbHatch::kPatternStandard, "SOLID");
    }
    return made;
}

}  // namespace

// A hatch that has measured and drawn itself, and so keeps its boxes and its fill, and then is
// changed, measures and draws as one changed the same way that never measured itself before.
TEST_F(HatchTest, AChangedHatchMeasuresAndDrawsAsAFreshOneChangedAlike) {
    using Change = std::function<void(KxDbHatch&)>;
    KxDbHatch* source = everyKindOfLoop();
    const DxfGroups sourceGroups = groupsOf(*source);
    // source is handed to this pointer, which deletes it at the end; the raw pointer served only
    // to read its groups.
    const std::unique_ptr<KxDbHatch> copySource(source);
    const struct {
        const char* road;
        Change change;
    } roads[] = {
        {"elevation", [](KxDbHatch& hatch) { hatch.setElevation(-4); }},
        {"normal", [](KxDbHatch& hatch) { hatch.setNormal(KxGeVector3d(0.6, 0, 0.8)); }},
        {"a loop appended", [](KxDbHatch& hatch) { hatch.appendLoop(0, square(20, 30), {}); }},
        {"a loop removed", [](KxDbHatch& hatch) { hatch.removeLoopAt(0); }},
        {"the loops counted anew",
         [](KxDbHatch& hatch) {
             // The count is set to one and that loop is then given its content directly, so the
             // kept shape must go although no loop was appended.
             hatch.imp()->setNumLoops(1);
             hatch.imp()->loops[0] = KxDbHatchLoop(
                 KxDbHatch::kLoopExternal,
                 std::make_unique<KxDbHatchPolyLoop>(square(1, 2), KxGeDoubleArray()));
         }},
        {"the style", [](KxDbHatch& hatch) { hatch.setHatchStyle(KxDbHatch::kStyleOuter); }},
        {"lines of its own",
         [](KxDbHatch& hatch) {
             // No evaluateHatch follows, on purpose. The new definitions then stand beside the
             // lines made from the old ones, a case that is singled out below.
             hatch.setPatternAngle(0.3);
             hatch.setPatternSpace(0.5);
             hatch.setPattern(KxDbHatch::kPatternByUser, nullptr);
         }},
        {"a rotation",
         [](KxDbHatch& hatch) {
             hatch.transformBy(KxGeMatrix3d::rotation(0.5, KxGeVector3d::kYAxis));
         }},
        {"a scale", [](KxDbHatch& hatch) { hatch.transformBy(KxGeMatrix3d::scaling(3)); }},
        {"copied from another", [&](KxDbHatch& hatch) { hatch.copyFrom(copySource.get()); }},
        {"groups read", [&](KxDbHatch& hatch) { readGroups(hatch, sourceGroups, true); }},
    };
    for (const bool isPatterned : {false, true}) {
        for (const auto& [road, change] : roads) {
            SCOPED_TRACE(testing::Message() << road << (isPatterned ? ", patterned" : ""));
            // Two equal hatches: kept is measured before the change and fresh is not, so anything
            // left over from the first measuring makes them differ afterwards.
            const KxDbObjectId kept = append(islandHatch(isPatterned));
            const KxDbObjectId fresh = append(islandHatch(isPatterned));
            const MeasuredHatch first =
                measured(*KxDbOpened<KxDbHatch>(kept, KxDb::kForRead), draw);
            // The second measuring must agree with the first, whether it uses what was kept or
            // works it out again.
            EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(kept, KxDb::kForRead), draw), first);
            for (const KxDbObjectId id : {kept, fresh}) {
                KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
                change(*hatch);
            }
            const MeasuredHatch changed =
                measured(*KxDbOpened<KxDbHatch>(fresh, KxDb::kForRead), draw);
            // A pattern's lines and area stand until it is evaluated again, whatever its lines.
            const bool isUnseen = isPatterned && std::string_view(road) == "lines of its own";
            if (!isUnseen) {
                EXPECT_NE(changed, first);
            }
            EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(kept, KxDb::kForRead), draw), changed);
        }
    }
}

// A clone takes nothing that its source kept: changed before it joins a drawing, it measures as
// its change says.
TEST_F(HatchTest, ACloneOfAHatchThatKeepsItsShapeMeasuresItsOwnChanges) {
    const KxDbObjectId sourceId = append(islandHatch());
    const MeasuredHatch source = measured(*KxDbOpened<KxDbHatch>(sourceId, KxDb::kForRead), draw);
    // The source was measured just before, so it has a shape to pass on by mistake. The clone
    // belongs to the test until append takes it.
    auto* clone = static_cast<KxDbHatch*>(KxDbOpened<KxDbHatch>(sourceId, KxDb::kForRead)->clone());
    ASSERT_NE(clone, nullptr);
    // The change comes before the clone is in a drawing and so without opening it for write.
    clone->setElevation(6);
    const KxDbObjectId cloneId = append(clone);
    const KxDbObjectId freshId = append(islandHatch());
    // The control: a hatch built alike, never measured before, with the same elevation set in the
    // ordinary way.
    KxDbOpened<KxDbHatch>(freshId, KxDb::kForWrite)->setElevation(6);
    const MeasuredHatch fresh = measured(*KxDbOpened<KxDbHatch>(freshId, KxDb::kForRead), draw);
    // If the new elevation did not show, equality with the fresh hatch would say nothing about the
    // clone.
    EXPECT_NE(fresh, source);
    EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(cloneId, KxDb::kForRead), draw), fresh);
}

TEST_F(HatchTest, WhatAHatchKeepsOfItsShapeGoesBackWithAnUndoneChangeAndGoesWithACopy) {
    auto* made = new KxDbHatch;
    made->appendLoop(KxDbHatch::kLoopExternal, square(0, 10), {});
    made->setPattern(KxDbHatch::kPatternStandard, "SOLID");
    const KxDbObjectId id = append(made);
    const MeasuredHatch before = measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForRead), draw);

    // Recording is switched on before the hatch is opened, so that there is a state for cancel to
    // go back to.
    db.imp()->setUndoRecording(true);
    // release() takes the hatch out of the guard and leaves it open for write. It is ended by
    // cancel() below and not by the guard's closing.
    KxDbHatch* editing = KxDbOpened<KxDbHatch>(id, KxDb::kForWrite).release();
    editing->setElevation(8);
    editing->transformBy(KxGeMatrix3d::rotation(1, KxGeVector3d::kXAxis));
    // Measured in the middle of the edit, the hatch must show the change, and that result must not
    // be kept beyond the cancel.
    EXPECT_NE(measured(*editing, draw), before);
    EXPECT_EQ(editing->cancel(), Ozra::eOk);
    db.imp()->setUndoRecording(false);
    // The undone hatch measures as it did before elevation and rotation were changed.
    EXPECT_EQ(measured(*KxDbOpened<KxDbHatch>(id, KxDb::kForRead), draw), before);

    // A copy of a hatch that keeps its shape has the same shape.
    const std::unique_ptr<KxRxObject> copy(KxDbOpened<KxDbHatch>(id, KxDb::kForRead)->clone());
    ASSERT_NE(KxDbHatch::cast(copy.get()), nullptr);
    // The copy is in no drawing and still measures the same, because it has the same loops and
    // pattern.
    EXPECT_EQ(measured(*KxDbHatch::cast(copy.get()), draw), before);
}

/// Extents that an empty box would not give by adding the points one by one: points beyond its
/// far corner, and points that are not numbers.
TEST_F(HatchTest, KeptExtentsAddAsTheirPointsWould) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Points loop;
    } cases[] = {
        {"far out", {{3e20, 4e20}, {5e20, 4e20}, {5e20, 6e20}, {3e20, 4e20}}},
        {"far below", {{-3e20, -4e20}, {-5e20, -4e20}, {-5e20, -6e20}, {-3e20, -4e20}}},
        {"not a number", {{nan, 1}, {2, 3}, {4, nan}, {nan, 1}}},
        {"plain", {{1, 2}, {3, 2}, {3, 4}, {1, 2}}},
    };
    for (const auto& [name, loop] : cases) {
        SCOPED_TRACE(name);
        auto* made = new KxDbHatch;
        made->appendLoop(KxDbHatch::kLoopExternal, loop, {});
        const KxDbObjectId id = append(made);
        // The box to add to lies far out itself, at 4e20, so that a kept box joined to it has to
        // give what the single points would give.
        const KxDbExtents start(KxGePoint3d(4e20, 4e20, 1), KxGePoint3d(4e20, 4e20, 1));
        // The first time the box is worked out, the second time it can come from what the hatch
        // kept; both must agree with the sum over the points.
        for (int time = 0; time < 2; ++time) {
            KxDbExtents pointByPoint = start;
            // The reference adds the loop's points one at a time, in order and at elevation 0.
            for (const KxGePoint2d& point : loop) pointByPoint.addPoint({point.x, point.y, 0});
            KxDbExtents measured = start;
            ASSERT_EQ(KxDbOpened<KxDbHatch>(id, KxDb::kForRead)->getGeomExtents(measured),
                      Ozra::eOk);
            EXPECT_EQ(measured.minPoint(), pointByPoint.minPoint()) << time;
            EXPECT_EQ(measured.maxPoint(), pointByPoint.maxPoint()) << time;
        }
    }
}

TEST_F(HatchTest, MeasuresPolylineLoopsInThePlanByTheirVerticesAndTheirArcs) {
    KxDbHatch hatch;
    const KxGePoint2dArray square{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
    ASSERT_EQ(hatch.appendLoop(KxDbHatch::kLoopExternal, square, KxGeDoubleArray{}), Ozra::eOk);
    // A half circle of radius 2 from (10, 0) to (14, 0) that bows down to y = -2.
    const KxGePoint2dArray bowed{{10, 0}, {14, 0}, {14, 1}, {10, 1}};
    // A bulge of 1 is a half circle: the chord from 10 to 14 is its diameter, so the centre is
    // (12, 0) and the lowest point (12, -2). No vertex lies there, so y = -2 can come only from
    // the arc.
    ASSERT_EQ(hatch.appendLoop(0, bowed, KxGeDoubleArray{1, 0, 0, 0}), Ozra::eOk);
    hatch.setElevation(2);
    KxDbExtents extents;
    ASSERT_EQ(hatch.getGeomExtents(extents), Ozra::eOk);
    constexpr double kRoom = 1e-9;
    EXPECT_NEAR(extents.minPoint().x, 0, kRoom);
    EXPECT_NEAR(extents.minPoint().y, -2, kRoom);
    EXPECT_NEAR(extents.maxPoint().x, 14, kRoom);
    EXPECT_NEAR(extents.maxPoint().y, 3, kRoom);
    // A flat hatch has the same z at both corners, exactly its elevation.
    EXPECT_EQ(extents.minPoint().z, 2);
    EXPECT_EQ(extents.maxPoint().z, 2);
}

/// A hatch on a tilted plane whose one loop is the edge: its box in the world, and the plane.
struct TiltedEdgeBox {
    KxDbExtents extents;
    KxGeMatrix3d ecs;
};

constexpr double kTiltedElevation = 1.5;

// Of unit length, as 0.36 + 0.64 = 1, and tilted about the x axis, so the hatch's y goes into both
// y and z of the world.
KxGeVector3d tiltedNormal() {
    return KxGeVector3d(0, 0.6, 0.8);
}

// The edge passes to the hatch, which lives only as long as this call; the box and the matrix are
// returned by value. A single open edge is accepted as a loop, which lets arcs be measured alone.
TiltedEdgeBox boxOfTiltedEdge(KxGeCurve2d* edge, int32_t type) {
    KxDbHatch hatch;
    hatch.setNormal(tiltedNormal());
    hatch.setElevation(kTiltedElevation);
    TiltedEdgeBox box;
    EXPECT_EQ(
        hatch.appendLoop(KxDbHatch::kLoopExternal, KxGeVoidPointerArray{edge}, KxGeIntArray{type}),
        Ozra::eOk);
    EXPECT_EQ(hatch.getGeomExtents(box.extents), Ozra::eOk);
    // The matrix leads from the hatch's plane to the world. The callers give it the elevation as
    // the z of their points.
    hatch.getEcs(box.ecs);
    return box;
}

/// A row of the tables of arc and elliptic edges.
struct EdgeSweep {
    const char* name;
    double start;
    double end;
    bool isClockwise;
};

TEST_F(HatchTest, MeasuresArcEdgesAsTheArcAndCircleEntitiesMeasureThemselves) {
    // The expected boxes come from entities placed on the same plane, and so from a way of
    // measuring that is not the hatch's own.
    const KxGeVector3d normal = tiltedNormal();
    const EdgeSweep cases[] = {
        {"a circle", 0, KxGe::kTwoPi, false},
        {"an arc", 0.3, 2.2, false},
        {"a clockwise arc", 0.3, 2.2, true},
    };
    for (const auto& [name, start, end, isClockwise] : cases) {
        auto* arc =
            new KxGeCircArc2d(KxGePoint2d(5, 5), 2, start, end, KxGeVector2d::kXAxis, isClockwise);
        const auto [measured, ecs] = boxOfTiltedEdge(arc, KxDbHatch::kArcEdge);
        const KxGePoint3d center = ecs * KxGePoint3d(5, 5, kTiltedElevation);
        KxDbExtents own;
        // A sweep of a whole turn is compared with a circle, whose box does not depend on where it
        // starts.
        if (end - start >= KxGe::kTwoPi) {
            KxDbCircle(center, normal.normal(), 2).getGeomExtents(own);
        } else {
            // An edge that runs clockwise from 0.3 to 2.2 covers the angles -0.3 to -2.2. The arc
            // entity runs counterclockwise, so it gets 2 * pi - 2.2 = 4.08 to 2 * pi - 0.3 = 5.98.
            const double from = isClockwise ? KxGe::kTwoPi - end : start;
            const double to = isClockwise ? KxGe::kTwoPi - start : end;
            KxDbArc(center, normal.normal(), 2, from, to).getGeomExtents(own);
        }
        EXPECT_TRUE(measured.minPoint().isEqualTo(own.minPoint())) << name;
        EXPECT_TRUE(measured.maxPoint().isEqualTo(own.maxPoint())) << name;
    }
}

TEST_F(HatchTest, MeasuresAnEllipticEdgeByItsParameters) {
    // The edge's start and end are parameters of its curve, centre + cos t major + sin t minor,
    // and not angles: its box is that of an ellipse entity given them as its parameters.
    const KxGeVector3d normal = tiltedNormal();
    const KxGeVector2d major(0.6, 0.8);
    constexpr double kMajorRadius = 5;
    constexpr double kRatio = 0.5;
    // The third row runs from 5.5 to 7.4 and so past 2 * pi, about 6.28, where a box must not
    // leave out the end of the major axis.
    const EdgeSweep cases[] = {
        {"an arc", 0.4, 2.9, false},
        {"a clockwise arc", 0.4, 2.9, true},
        {"an arc through its start", 5.5, 7.4, false},
        {"an ellipse", 0, KxGe::kTwoPi, false},
    };
    for (const auto& [name, start, end, isClockwise] : cases) {
        // The edge has no direction flag of its own here: turning the minor axis round makes the
        // same parameters run clockwise.
        const KxGeVector2d minor = isClockwise ? -major.perpVector() : major.perpVector();
        auto* edge = new KxGeEllipArc2d(KxGePoint2d(5, 10), major, minor, kMajorRadius,
                                        kMajorRadius * kRatio, start, end);
        const auto [measured, ecs] = boxOfTiltedEdge(edge, KxDbHatch::kEllipseEdge);
        // A vector is turned but not moved by the matrix, as an axis needs; the centre is
        // transformed as a point.
        const KxGeVector3d worldMajor = ecs * KxGeVector3d(major.x, major.y, 0);
        // The entity is given no minor axis, only a normal and a major axis. Reversing the normal
        // turns its minor axis round as in the edge.
        const KxGeVector3d ownNormal = isClockwise ? -normal.normal() : normal.normal();
        KxDbEllipse ellipse(ecs * KxGePoint3d(5, 10, kTiltedElevation), ownNormal,
                            worldMajor * kMajorRadius, kRatio, 0, KxGe::kTwoPi);
        // The entity is built as a whole ellipse and then cut by parameters. Its constructor takes
        // angles, which on an ellipse are not the same numbers.
        if (end - start < KxGe::kTwoPi) {
            ASSERT_EQ(ellipse.setStartParam(start), Ozra::eOk);
            ASSERT_EQ(ellipse.setEndParam(end), Ozra::eOk);
        }
        KxDbExtents own;
        ASSERT_EQ(ellipse.getGeomExtents(own), Ozra::eOk);
        // The entity's box keeps a room of a hundred-millionth on every side.
        constexpr double kRoom = 1e-7;
        EXPECT_LT(measured.minPoint().distanceTo(own.minPoint()), kRoom) << name;
        EXPECT_LT(measured.maxPoint().distanceTo(own.maxPoint()), kRoom) << name;
    }
}

TEST_F(HatchTest, DrawsLinesWithMarkersAndExplodesThem) {
    std::unique_ptr<KxDbHatch> hatch(userHatch(0, 1));
    // The sides lie at half units and the lines at whole ones, so no line falls on a side and the
    // count does not hang on rounding.
    hatch->appendLoop(0, square(0.5, 3.5), {});
    ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
    hatch->worldDraw(&draw);
    // Each line is a primitive of its own with its number as marker, counted from 1, so the last
    // marker equals the number of lines.
    ASSERT_EQ(int(draw.primitives.size()), hatch->numHatchLines());
    EXPECT_EQ(draw.primitives.back().traits.marker, hatch->numHatchLines());
    EXPECT_EQ(exploded(*hatch).size(), size_t(hatch->numHatchLines()));

    int count = 0;
    KxDbFullSubentPath* paths = nullptr;
    const KxDbImpHatch& imp = *hatch->imp();
    // Marker 0 belongs to no line, so it gives no path.
    EXPECT_EQ(
        imp.getSubentPathsAtGsMarker(KxDb::kEdgeSubentType, 0, {}, {}, count, paths, 0, nullptr),
        Ozra::eInvalidInput);
    draw.primitives.clear();
    // In the regeneration for exploding the lines are not drawn, yet exploding above gave one
    // entity for each line, so they do not come from worldDraw.
    draw.regen = kRegenForExplode;
    hatch->worldDraw(&draw);
    EXPECT_TRUE(draw.primitives.empty());

    // This one was never evaluated and has no loop either, so it explodes into nothing and does
    // not fail.
    const std::unique_ptr<KxDbHatch> withoutLines(userHatch(0, 1));
    EXPECT_TRUE(exploded(*withoutLines).empty());
}

TEST_F(HatchTest, TransformsLoopsPatternAndPlane) {
    std::unique_ptr<KxDbHatch> hatch(userHatch(0, 1));
    hatch->appendLoop(
        0, KxGeVoidPointerArray{new KxGeCircArc2d(KxGePoint2d(0, 0), 1, 0, KxGe::kHalfPi)},
        KxGeIntArray{KxDbHatch::kArcEdge});
    hatch->appendLoop(0, square(0, 1), KxGeDoubleArray{0.5, 0, 0, 0, 0});
    // Stretching y alone would turn the circular arc into an ellipse, so such a matrix is refused.
    EXPECT_EQ(hatch->transformBy(KxGeMatrix3d().setColumn(1, {0, 2, 0})),
              Ozra::eCannotScaleNonUniformly);

    ASSERT_EQ(hatch->transformBy(KxGeMatrix3d::rotation(KxGe::kHalfPi, KxGeVector3d::kZAxis)),
              Ozra::eOk);
    // The quarter turn moves both angles on by pi / 2, from 0 and pi / 2 to pi / 2 and pi, while
    // the reference vector stays the x axis.
    const auto* arc = static_cast<const KxGeCircArc2d*>(hatch->imp()->loops[0].edges()->edgeAt(0));
    EXPECT_NEAR(arc->startAng(), KxGe::kHalfPi, 1e-12);
    EXPECT_NEAR(arc->endAng(), KxGe::kPi, 1e-12);
    EXPECT_EQ(arc->refVec(), KxGeVector2d(1, 0));
    EXPECT_NEAR(hatch->patternAngle(), KxGe::kHalfPi, 1e-12);

    ASSERT_EQ(hatch->transformBy(mirrorInX()), Ozra::eOk);
    // A mirror image turns the arcs the other way round, so the sign of the bulge changes and its
    // size does not.
    EXPECT_EQ(hatch->imp()->loops[1].polyline()->bulges[0], -0.5);
    // Lines that stand upright stay upright in the mirror, so the pattern angle is still pi / 2.
    EXPECT_NEAR(hatch->patternAngle(), KxGe::kHalfPi, 1e-12);

    ASSERT_EQ(hatch->transformBy(KxGeMatrix3d::translation({0, 0, 4})), Ozra::eOk);
    // A move along the hatch's normal changes nothing in the plane and goes into the elevation.
    EXPECT_EQ(hatch->elevation(), 4);
}

TEST_F(HatchTest, BuildsLoopsFromBoundaryEntities) {
    const auto lineId = [&](KxGePoint3d from, KxGePoint3d to) {
        return append(new KxDbLine(from, to));
    };
    // The four sides of a square, given in mixed directions: some run against the way round, so
    // the loop can close only if edges are reversed where needed.
    const KxDbObjectIdArray sides = {lineId({0, 0, 0}, {4, 0, 0}), lineId({4, 4, 0}, {4, 0, 0}),
                                     lineId({4, 4, 0}, {0, 4, 0}), lineId({0, 0, 0}, {0, 4, 0})};
    // It starts at the corner (4, 4) and leads nowhere, to tempt the search for a loop away from
    // the square.
    const KxDbObjectId dangling = lineId({4, 4, 0}, {6, 6, 0});
    auto* circle = new KxDbCircle({10, 10, 0}, KxGeVector3d::kZAxis, 1);
    const KxDbObjectId circleId = append(circle);

    std::vector<KxDbHatchLoop> loops;
    ASSERT_EQ(kxdbHatchLoopsFromEntities(sides, true, KxGeVector3d::kZAxis, loops), Ozra::eOk);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].edges()->edges.types(), (KxGeIntArray{1, 1, 1, 1}));
    EXPECT_TRUE(loops[0].isValid());
    // The loop remembers the entities that it was made from, one for each side.
    EXPECT_EQ(loops[0].sourceIds().length(), 4);

    loops.clear();
    KxDbObjectIdArray more = sides;
    more.append(dangling);
    more.append(circleId);
    ASSERT_EQ(kxdbHatchLoopsFromEntities(more, false, KxGeVector3d::kZAxis, loops), Ozra::eOk);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].edges()->numEdges(), 4);
    // What the square did not use, the dangling line and the circle, is gathered in a second loop
    // and not dropped.
    EXPECT_EQ(loops[1].edges()->edges.types(), (KxGeIntArray{1, 2}));

    auto* polyline = new KxDbPolyline;
    polyline->addVertexAt(0, {0, 0});
    // The bulge belongs to the side that starts at its vertex: the one from (2, 0) to (2, 2) is a
    // half circle, and the polyline gives a line, an arc and the closing line.
    polyline->addVertexAt(1, {2, 0}, 1);
    polyline->addVertexAt(2, {2, 2});
    polyline->setClosed(true);
    const KxDbObjectId polylineId = append(polyline);
    KxDbHatch hatch;
    hatch.setAssociative(true);
    ASSERT_EQ(hatch.appendLoop(0, KxDbObjectIdArray{polylineId}), Ozra::eOk);
    ASSERT_EQ(hatch.appendLoop(0, KxDbObjectIdArray{circleId}), Ozra::eOk);
    // An open line alone encloses nothing and is refused, as is an empty list; neither leaves a
    // loop behind.
    EXPECT_EQ(hatch.appendLoop(0, KxDbObjectIdArray{dangling}), Ozra::eInvalidInput);
    EXPECT_EQ(hatch.appendLoop(0, KxDbObjectIdArray{}), Ozra::eInvalidInput);
    ASSERT_EQ(hatch.numLoops(), 2);
    // Although its source is a polyline, the loop is stored as edges and so lacks the polyline
    // bit.
    EXPECT_EQ(hatch.loopTypeAt(0) & KxDbHatch::kLoopPolyline, 0);
    const KxDbHatchEdgeLoop& sidesOfPolyline = *hatch.imp()->loops[0].edges();
    EXPECT_EQ(sidesOfPolyline.edges.types(), (KxGeIntArray{1, 2, 1}));
    const auto* half = static_cast<const KxGeCircArc2d*>(sidesOfPolyline.edgeAt(1));
    // Halfway between the ends (2, 0) and (2, 2) of the half circle's chord.
    EXPECT_EQ(half->center(), KxGePoint2d(2, 1));
    KxDbObjectIdArray ids;
    hatch.getAssocObjIds(ids);
    // One id for each source entity, in the order of the loops.
    EXPECT_EQ(ids, (KxDbObjectIdArray{polylineId, circleId}));

    // A closed polyline among other objects is cut into its sides, the bulged closing one too.
    const KxGeDoubleArray bulges = {0, 0, 1};
    const KxDbObjectId closedId = append(new KxDb2dPolyline(
        KxDb::k2dSimplePoly, {{20, 0, 0}, {22, 0, 0}, {22, 2, 0}}, 0, true, 0, 0, &bulges));
    loops.clear();
    // Given together with another object, the polyline has to be cut into its sides. The third
    // bulge belongs to the side from the last vertex back to the first.
    ASSERT_EQ(kxdbHatchLoopsFromEntities(KxDbObjectIdArray{closedId, dangling}, false,
                                         KxGeVector3d::kZAxis, loops),
              Ozra::eOk);
    ASSERT_FALSE(loops.empty());
    KxGeIntArray sideTypes = loops[0].edges()->edges.types();
    // Sorted, because the sides may be found in any order; what matters is two lines and one arc.
    std::ranges::sort(sideTypes);
    EXPECT_EQ(sideTypes, (KxGeIntArray{1, 1, 2}));
    EXPECT_TRUE(loops[0].isValid());
}

TEST_F(HatchTest, BoundaryObjectsGiveTheEdgesOfTheirShapes) {
    // The entity is added to the drawing first, since loops are built from object ids.
    const auto loopsOf = [&](KxDbEntity* entity, std::vector<KxDbHatchLoop>& loops) {
        return kxdbHatchBuildLoops({append(entity)}, false, KxGeVector3d::kZAxis, loops);
    };
    std::vector<KxDbHatchLoop> loops;
    // A solid drawn as a triangle repeats a corner, which makes no side.
    ASSERT_EQ(loopsOf(new KxDbSolid({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), loops), Ozra::eOk);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].edges()->edges.types(), (KxGeIntArray{1, 1, 1}));
    // The sides of a solid entity form a loop marked as a text box, so pattern lines stop at it.
    EXPECT_TRUE(loops[0].hasBits(KxDbHatch::kLoopTextBox));

    // Alone, a face and a text are refused.
    EXPECT_EQ(loopsOf(new KxDbFace({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), loops), Ozra::eInvalidInput);
    EXPECT_EQ(loopsOf(new KxDbText({0, 0, 0}, "plan"), loops), Ozra::eInvalidInput);

    // A bulge of -1 is a clockwise half circle; one below a millionth is a straight side.
    auto* polyline = new KxDbPolyline;
    // Going from (0, 0) to (2, 0) clockwise, the half circle rises over the chord and passes
    // through (1, 1), not (1, -1).
    polyline->addVertexAt(0, {0, 0}, -1);
    polyline->addVertexAt(1, {2, 0}, 0.5e-6);
    polyline->addVertexAt(2, {2, 2});
    polyline->setClosed(true);
    loops.clear();
    ASSERT_EQ(loopsOf(polyline, loops), Ozra::eOk);
    ASSERT_EQ(loops.size(), 1u);
    const KxDbHatchEdgeLoop& sides = *loops[0].edges();
    // The second side has the bulge 0.5e-6 and comes out as a line, so the types are arc, line,
    // line.
    EXPECT_EQ(sides.edges.types(), (KxGeIntArray{2, 1, 1}));
    const auto* half = static_cast<const KxGeCircArc2d*>(sides.edgeAt(0));
    EXPECT_TRUE(half->isClockWise());
    EXPECT_EQ(half->center(), KxGePoint2d(1, 0));
    EXPECT_DOUBLE_EQ(half->radius(), 1);
    EXPECT_TRUE(half->isOn(KxGePoint2d(1, 1)));
    EXPECT_FALSE(half->isOn(KxGePoint2d(1, -1)));
}

TEST_F(HatchTest, RemovesItsLinksWhenItStopsBeingAssociative) {
    const KxDbObjectId circleId = append(new KxDbCircle({0, 0, 0}, KxGeVector3d::kZAxis, 1));
    auto* hatch = new KxDbHatch;
    hatch->setAssociative(true);
    ASSERT_EQ(hatch->appendLoop(0, KxDbObjectIdArray{circleId}), Ozra::eOk);
    const KxDbObjectId hatchId = append(hatch);
    // The link has two ends: the hatch holds the circle's id, and the circle holds the hatch as a
    // reactor. The test sets the second end itself, once the hatch has an id.
    KxDbOpened<KxDbCircle>(circleId, KxDb::kForWrite)->addPersistentReactor(hatchId);

    const KxDbOpened<KxDbHatch> opened(hatchId, KxDb::kForWrite);
    // Ending the association must clear both ends, though only the hatch is open here.
    ASSERT_EQ(opened->setAssociative(false), Ozra::eOk);
    KxDbObjectIdArray ids;
    opened->getAssocObjIds(ids);
    EXPECT_TRUE(ids.isEmpty());
    // A null list and an empty one both mean that no reactor is left.
    const KxDbVoidPtrArray* reactors = kxdbPeek<KxDbCircle>(circleId)->reactors();
    EXPECT_TRUE(!reactors || reactors->isEmpty());
}

}  // namespace

namespace {

std::vector<std::string> textsOf(const resbuf* list) {
    std::vector<std::string> texts;
    for (; list; list = list->next) {
        // Only text items are collected. Numbers, braces and the application name are passed over,
        // so the indexes used below count texts and not items.
        if (list->code == KxDb::kDxfXDataText) texts.push_back(list->text());
    }
    return texts;
}

// The hatch is to be exchanged for a reference to an anonymous block that holds its lines, while
// its own data travels along as extended data.
TEST_F(HatchTest, DecomposesForRelease13IntoABlockOfItsLines) {
    KxDbHatch* made = userHatch(0, 1);
    // From 0.5 to 100.5 at a spacing of 1 the lines lie at the heights 1 to 100, which makes
    // exactly 100.
    made->appendLoop(0, square(0.5, 100.5), {});
    ASSERT_EQ(made->evaluateHatch(), Ozra::eOk);
    ASSERT_EQ(made->numHatchLines(), 100);
    const KxDbObjectId id = append(made);

    KxDbObject* replacement = nullptr;
    KxDbObjectId replacementId;
    // It starts as false, so the true that is checked below must come from the call.
    bool exchange = false;
    KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
    ASSERT_EQ(hatch->imp()->decomposeForSave(kDwgVersionR13, replacement, replacementId, exchange),
              Ozra::eOk);
    EXPECT_TRUE(exchange);
    // The replacement is an object in no drawing yet, and the test deletes it through this
    // pointer.
    const std::unique_ptr<KxDbBlockReference> reference(KxDbBlockReference::cast(replacement));
    ASSERT_NE(reference, nullptr);
    const auto* block = kxdbPeek<KxDbBlockTableRecord>(reference->blockTableRecord());
    ASSERT_NE(block, nullptr);
    const char* name = nullptr;
    block->getName(name);
    EXPECT_EQ(std::string(name).substr(0, 2), "*X");
    int lines = 0;
    for (KxDbEntitySpaceIterator walk(*block->imp()->entitySpace()); !walk.done(); walk.step()) {
        const auto* line = kxdbPeek<KxDbLine>(walk.current());
        ASSERT_NE(line, nullptr);
        // Colour 0 means by block: the lines take the colour of the reference, as they would have
        // had it from the hatch.
        EXPECT_EQ(line->colorIndex(), 0);
        ++lines;
    }
    EXPECT_EQ(lines, 100);

    // The chain owns the list returned by xData and frees it at the end.
    const KxDbResBufChain xdata(hatch->xData("OZRA"));
    const std::vector<std::string> texts = textsOf(xdata.get());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "HATCH");
    EXPECT_EQ(texts[2], "R14_HATCH_DATA");

    KxDbResBufChain record;
    ASSERT_EQ(kxdbHatchRoundTripData(*hatch->imp(), record), Ozra::eOk);
    std::vector<int> codes;
    for (const resbuf* item = record.get(); item; item = item->next) codes.push_back(item->code);
    // The run of codes that one square loop gives: eight reals for four vertices of two
    // coordinates, between the integers that lead in and close the loop.
    const std::vector<int> loop = {1071, 1070, 1070, 1071, 1040, 1040, 1040,
                                   1040, 1040, 1040, 1040, 1040, 1071};
    // The run must appear without a break somewhere in the list; what stands before and after it
    // is not checked.
    EXPECT_NE(std::search(codes.begin(), codes.end(), loop.begin(), loop.end()), codes.end());
}

TEST_F(HatchTest, MeasuresExtendedDataAndMendsItsLists) {
    KxDbResBufBuilder list;
    list.append(KxDb::kDxfXDataApplication).setText("OZRA");
    list.append(KxDb::kDxfXDataBrace).setText("{");
    list.append(KxDb::kDxfXDataBrace).setText("}");
    int total = 0;
    // The size is added to the total passed in, and false means that the limit has not been
    // passed.
    EXPECT_FALSE(kxdbXDataSize(list.head(), total));
    EXPECT_EQ(total, 4);
    KxDbResBufChain chain(list.release());
    kxdbResBufDropEmptyBraces(chain.get());
    // The braces enclosed nothing and are both gone. The application name stays alone, so chain is
    // still a valid head.
    EXPECT_EQ(chain->next, nullptr);

    KxDbResBufBuilder bounds;
    bounds.append(KxDb::kDxfXDataText).setText("ASC_BOUNDS");
    bounds.append(KxDb::kDxfXDataBrace).setText("{");
    bounds.append(KxDb::kDxfXDataInt16).value.int16 = 19;
    bounds.append(KxDb::kDxfXDataHandle).setText("2A");
    KxDbResBufChain boundsChain(bounds.release());
    ASSERT_TRUE(kxdbAscBoundsAddHandle(boundsChain.get(), "ASC_BOUNDS", "3B"));
    // The new handle stands fourth, directly behind the 16-bit number, in the place where 2A was.
    EXPECT_EQ(std::string(boundsChain->next->next->next->text()), "3B");
    int huge = 20000;
    // A total that is already at 20000 is over the limit: the answer is true and the total stays
    // as it was.
    EXPECT_TRUE(kxdbXDataSize(boundsChain.get(), huge));
    EXPECT_EQ(huge, 20000);
}

TEST_F(HatchTest, GivesASolidFillABlockReferenceToTakeItsPlaceForRelease12) {
    auto* made = new KxDbHatch;
    made->appendLoop(0, square(0, 2), {});
    made->setPattern(KxDbHatch::kPatternStandard, "SOLID");
    made->setLayer("0");
    const KxDbObjectId id = append(made);

    KxDbObject* replacement = nullptr;
    KxDbObjectId replacementId;
    // It starts as true here, so the call has to clear it. For this version the reference is put
    // into the drawing and named by replacementId, and no object is handed back.
    bool exchange = true;
    {
        // The block closes the hatch before the reference is opened and looked at.
        KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
        ASSERT_EQ(hatch->imp()->decomposeForSave(KxDbDwgVersion(16), replacement, replacementId,
                                                 exchange),
                  Ozra::eOk);
    }
    EXPECT_FALSE(exchange);
    EXPECT_EQ(replacement, nullptr);
    const KxDbOpened<KxDbBlockReference> reference(replacementId, KxDb::kForRead);
    ASSERT_TRUE(reference);
    // The data now sits on the reference and not on the hatch, so its first text is R14_HATCH_DATA
    // without the entity name before it.
    const KxDbResBufChain xdata(reference->xData("OZRA"));
    const std::vector<std::string> texts = textsOf(xdata.get());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "R14_HATCH_DATA");
    const auto* block = kxdbPeek<KxDbBlockTableRecord>(reference->blockTableRecord());
    ASSERT_NE(block, nullptr);
    const char* name = nullptr;
    block->getName(name);
    EXPECT_EQ(std::string(name).substr(0, 2), "*U");
    // The block must hold at least one entity, or the fill would vanish from the older file.
    EXPECT_FALSE(KxDbEntitySpaceIterator(*block->imp()->entitySpace()).done());
}

TEST_F(HatchTest, AuditFindsAnAssociativeHatchWithoutItsLinks) {
    const KxDbObjectId circleId = append(new KxDbCircle({0, 0, 0}, KxGeVector3d::kZAxis, 1));
    auto* hatch = new KxDbHatch;
    hatch->setAssociative(true);
    ASSERT_EQ(hatch->appendLoop(KxDbHatch::kLoopExternal, KxDbObjectIdArray{circleId}), Ozra::eOk);
    const KxDbObjectId hatchId = append(hatch);
    KxDbAuditInfo info;
    // The hatch names the circle as its boundary, but the circle does not have the hatch as a
    // reactor. The audit reports this and, with the hatch open for read, leaves it unmended.
    EXPECT_EQ(KxDbOpened<KxDbHatch>(hatchId, KxDb::kForRead)->imp()->audit(&info),
              Ozra::eLeftErrorsUnfixed);

    KxDbOpened<KxDbCircle>(circleId, KxDb::kForWrite)->addPersistentReactor(hatchId);
    EXPECT_EQ(KxDbOpened<KxDbHatch>(hatchId, KxDb::kForRead)->imp()->audit(&info), Ozra::eOk);

    // The other way round: the hatch still says that it is associative but has no source ids left,
    // and that is an error again.
    KxDbOpened<KxDbHatch>(hatchId, KxDb::kForWrite)->removeAssocObjIds();
    EXPECT_EQ(KxDbOpened<KxDbHatch>(hatchId, KxDb::kForRead)->imp()->audit(&info),
              Ozra::eLeftErrorsUnfixed);
}

}  // namespace
