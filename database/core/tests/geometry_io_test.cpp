#include "database/include/geometry_io.h"

#include <gtest/gtest.h>

#include "database/core/filers/copy_filer.h"
#include "database/tables/tests/dxf_groups.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/interval.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/sphere.h"

namespace {

/// The groups that the geometry writes, without the marker that the recorder waits for.
template <class T>
DxfGroups dxfGroupsOf(const T& value) {
    DxfRecorder recorder;
    recorder.writeString(KxDb::kDxfSubclass, "Geometry");
    EXPECT_EQ(KxGeDxfIO::outFields(&recorder, value), Ozra::eOk);
    recorder.groups.erase(recorder.groups.begin());
    return recorder.groups;
}

std::vector<int> codesOf(const DxfGroups& groups) {
    std::vector<int> codes;
    for (const DxfGroup& group : groups) codes.push_back(group.code);
    return codes;
}

/// Reads the value back from the groups, as they would stand in a file.
template <class T>
Ozra::ErrorStatus readDxf(const DxfGroups& groups, T& value) {
    KxDbResBufBuilder chain;
    for (const auto& [code, content] : groups) {
        resbuf& item = chain.append(code);
        if (const auto* integer = std::get_if<int>(&content)) {
            if (code == 70) {
                item.value.int16 = int16_t(*integer);
            } else {
                item.value.int32 = *integer;
            }
        }
        if (const auto* real = std::get_if<double>(&content)) item.value.real = *real;
        if (const auto* point = std::get_if<KxGePoint3d>(&content)) item.setPoint(*point);
    }
    KxDbResBufInFiler filer(chain.head());
    return KxGeDxfIO::inFields(&filer, value);
}

}  // namespace

TEST(GeometryFiling, DwgFilerCarriesTheRecords) {
    const KxGeSphere sphere(2, {1, 2, 3});
    const KxGeOffsetSurface offset(&sphere, 0.5, true);
    const KxGeCircArc3d arc({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 2, 0.25, 3);

    KxDbDwgCopyFiler filer;
    ASSERT_EQ(KxGeDwgIO::outFields(&filer, offset), Ozra::eOk);
    ASSERT_EQ(KxGeDwgIO::outFields(&filer, arc), Ozra::eOk);
    filer.seek(0, KxDb::kSeekStart);

    KxGeOffsetSurface offsetRead;
    KxGeCircArc3d arcRead;
    ASSERT_EQ(KxGeDwgIO::inFields(&filer, offsetRead), Ozra::eOk);
    ASSERT_EQ(KxGeDwgIO::inFields(&filer, arcRead), Ozra::eOk);
    EXPECT_TRUE(offsetRead.isEqualTo(offset));
    EXPECT_TRUE(arcRead.isEqualTo(arc));
}

TEST(GeometryFiling, DxfRecordsAreGroupsInItemOrder) {
    const KxGeCircArc3d arc3d({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 2, 0.25, 3);
    EXPECT_EQ(codesOf(dxfGroupsOf(arc3d)), (std::vector<int>{10, 10, 10, 40, 40, 40}));
    const KxGeCircArc2d arc2d({1, 2}, 3, 0.5, 2, KxGeVector2d(0, 1), true);
    const DxfGroups groups = dxfGroupsOf(arc2d);
    EXPECT_EQ(codesOf(groups), (std::vector<int>{10, 10, 40, 40, 40, 70}));

    KxGeCircArc2d read;
    ASSERT_EQ(readDxf(groups, read), Ozra::eOk);
    EXPECT_TRUE(read.isEqualTo(arc2d));
    EXPECT_TRUE(read.isClockWise());

    KxGeVoidPointerArray curves;
    curves.append(new KxGeLineSeg3d(KxGePoint3d(0, 0, 0), KxGePoint3d(1, 0, 0)));
    curves.append(new KxGeCircArc3d({1, 1, 0}, {0, 0, 1}, {0, -1, 0}, 1, 0, 1));
    const KxGeCompositeCurve3d composite(curves, KxGeIntArray{1, 1});
    KxGeCompositeCurve3d compositeRead;
    ASSERT_EQ(readDxf(dxfGroupsOf(composite), compositeRead), Ozra::eOk);
    EXPECT_TRUE(compositeRead.isEqualTo(composite));
}

TEST(GeometryFiling, DxfReadsTakeTheNextGroupWhateverItsCode) {
    // A flag of -1 is true; a real read from a point group takes that group's first value.
    KxGeInterval interval;
    const DxfGroups groups = {
        {40, 1e-9}, {70, -1}, {70, 0}, {10, KxGePoint3d(2, 5, 7)}, {40, 9.0},
    };
    ASSERT_EQ(readDxf(groups, interval), Ozra::eOk);
    EXPECT_TRUE(interval.isBoundedBelow());
    EXPECT_FALSE(interval.isBoundedAbove());
    EXPECT_EQ(interval.lowerBound(), 2);
}

TEST(GeometryFiling, DxfRecordsThatEndEarlyFail) {
    const KxGeCircArc3d arc({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 2, 0.25, 3);
    DxfGroups groups = dxfGroupsOf(arc);
    groups.pop_back();
    KxGeCircArc3d read;
    EXPECT_NE(readDxf(groups, read), Ozra::eOk);

    // A count that the groups do not hold.
    KxGeDoubleArray doubles;
    EXPECT_NE(readDxf({{90, 1 << 30}, {90, 1 << 30}, {90, 8}, {40, 1.0}}, doubles), Ozra::eOk);
    EXPECT_TRUE(doubles.isEmpty());
}
