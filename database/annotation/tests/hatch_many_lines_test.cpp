// A pattern hatch of more lines than it keeps makes them anew, a band at a time, whenever they are
// drawn or asked for, and answers as a hatch that keeps them does.

#include <algorithm>

#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/annotation/tests/nested_squares_hatch.h"
#include "database/include/line.h"
#include "database/include/subent_path.h"

namespace {

using HatchManyLines = AnnotationTest;

struct Drawn {
    KxGePoint3d start;
    KxGePoint3d end;
};

/// Notes the lines that it is given, and nothing else: a million primitives would not fit.
class LineGeometry : public test::RecordingGeometry {
public:
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d*) override {
        if (count == 2) lines.push_back({points[0], points[1]});
        return false;
    }
    std::vector<Drawn> lines;
};

class LineDraw : public test::RecordingPass<KxGiWorldDraw, LineGeometry> {
public:
    void drawEntity(KxDbEntity* entity) override { entity->worldDraw(this); }
};

std::vector<Drawn> hatchLinesOf(const KxDbImpHatch& hatch) {
    std::vector<Drawn> lines;
    hatch.forEachHatchLine(
        [&](const KxGePoint2d& start, const KxGePoint2d& end) {
            lines.push_back({{start.x, start.y, 0}, {end.x, end.y, 0}});
        },
        {});
    return lines;
}

TEST_F(HatchManyLines, MakesItsLinesAnewAndAnswersAsIfItKeptThem) {
    // One ring of 2,000 units at a spacing of 0.02 gives some 280,000 lines.
    constexpr int kLoops = 2;
    constexpr double kSpacing = 0.02;
    KxDbHatch* hatch = test::nestedSquaresHatch(kLoops, kSpacing);
    append(hatch);
    const KxDbOpened<KxDbHatch> opened(hatch->objectId(), KxDb::kForWrite);
    ASSERT_EQ(opened->evaluateHatch(), Ozra::eOk);
    const KxDbImpHatch& imp = *static_cast<const KxDbImpHatch*>(opened->imp());
    ASSERT_TRUE(imp.generatesLines());
    EXPECT_TRUE(imp.lineStarts().isEmpty());
    const int count = opened->numHatchLines();
    ASSERT_GT(count, KxDbImpHatch::kMostKeptLines);

    LineDraw lineDraw;
    ASSERT_TRUE(opened->worldDraw(&lineDraw));
    const std::vector<Drawn>& drawn = lineDraw.sink.lines;
    ASSERT_EQ(int(drawn.size()), count);
    double length = 0;
    for (const Drawn& line : drawn) length += line.start.distanceTo(line.end);
    const double expected = test::nestedSquaresLineLength(kLoops, kSpacing);
    EXPECT_NEAR(length, expected, expected * 1e-3);
    const std::vector<Drawn> made = hatchLinesOf(imp);
    ASSERT_EQ(made.size(), drawn.size());
    EXPECT_TRUE(std::ranges::equal(made, drawn, [](const Drawn& first, const Drawn& second) {
        return first.start == second.start && first.end == second.end;
    }));

    for (const int index : {0, count / 2}) {
        KxGePoint2d start;
        KxGePoint2d end;
        ASSERT_EQ(opened->getHatchLineDataAt(index, start, end), Ozra::eOk) << index;
        EXPECT_EQ(KxGePoint3d(start.x, start.y, 0), drawn[size_t(index)].start) << index;
        EXPECT_EQ(KxGePoint3d(end.x, end.y, 0), drawn[size_t(index)].end) << index;
    }
    KxGePoint2d start;
    KxGePoint2d end;
    EXPECT_EQ(opened->getHatchLineDataAt(count, start, end), Ozra::eInvalidIndex);

    std::unique_ptr<KxDbEntity> last(
        opened->subentPtr(KxDbFullSubentPath(opened->objectId(), KxDb::kEdgeSubentType, count)));
    ASSERT_TRUE(last);
    EXPECT_EQ(static_cast<KxDbLine&>(*last).startPoint(), drawn.back().start);
}

TEST_F(HatchManyLines, AFirstDrawThatIsCancelledLeavesTheLinesToBeMadeAgain) {
    const KxDbObjectId id = append(test::nestedSquaresHatch(2, 1));
    ASSERT_EQ(KxDbOpened<KxDbHatch>(id, KxDb::kForWrite)->evaluateHatch(), Ozra::eOk);
    const int count = KxDbOpened<KxDbHatch>(id, KxDb::kForRead)->numHatchLines();
    ASSERT_GT(count, 0);
    // Read back from its record, the hatch makes its lines on first use: the cancelled draw.
    pageOut(id);
    draw.aborts = true;
    EXPECT_FALSE(KxDbOpened<KxDbHatch>(id, KxDb::kForRead)->worldDraw(&draw));
    EXPECT_EQ(KxDbOpened<KxDbHatch>(id, KxDb::kForRead)->numHatchLines(), count);
}

}  // namespace
