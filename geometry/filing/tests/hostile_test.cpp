#include <gtest/gtest.h>

#include <chrono>

#include "geometry/curves/circular_arc.h"
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/filing/file_io.h"
#include "geometry/filing/tests/byte_filer.h"
#include "geometry/splines/cubic_spline.h"
#include "geometry/splines/knot_vector.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"

namespace {

const KxGeLibVersion& kVersion = KxGeLibVersion::kReleaseSke;

template <class T>
std::vector<uint8_t> written(const T& value) {
    ByteFiler filer;
    EXPECT_EQ(KxGeFileIO::outFields(&filer, value, kVersion), Ozra::eOk);
    return filer.bytes();
}

template <class T>
Ozra::ErrorStatus readInto(const std::vector<uint8_t>& bytes, T& target) {
    ByteFiler filer(bytes);
    return KxGeFileIO::inFields(&filer, target, kVersion);
}

KxGeCompositeCurve3d nestedComposite() {
    KxGeVoidPointerArray curves;
    curves.append(new KxGeLineSeg3d(KxGePoint3d(0, 0, 0), KxGePoint3d(1, 0, 0)));
    curves.append(new KxGeCircArc3d({1, 1, 0}, {0, 0, 1}, {0, -1, 0}, 1, 0, 1));
    return KxGeCompositeCurve3d(curves, KxGeIntArray{1, 1});
}

}  // namespace

TEST(FilingHostileInput, EveryTruncationFails) {
    const KxGeCompositeCurve3d composite = nestedComposite();
    const std::vector<uint8_t> bytes = written(composite);
    for (size_t length = 0; length < bytes.size(); ++length) {
        KxGeCompositeCurve3d target;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
        EXPECT_NE(readInto(cut, target), Ozra::eOk) << length;
    }

    const double knots[] = {0, 0, 0, 1, 1, 1};
    const KxGeNurbCurve2d nurbs(2, KxGeKnotVector(6, knots),
                                KxGePoint2dArray{{0, 0}, {1, 1}, {2, 0}}, KxGeDoubleArray{1, 2, 1});
    const std::vector<uint8_t> nurbsBytes = written(nurbs);
    for (size_t length = 0; length < nurbsBytes.size(); ++length) {
        KxGeNurbCurve2d target;
        const std::vector<uint8_t> cut(nurbsBytes.begin(), nurbsBytes.begin() + length);
        EXPECT_NE(readInto(cut, target), Ozra::eOk) << length;
    }
}

TEST(FilingHostileInput, UnsoundLengthsAreRefusedAtOnce) {
    const struct {
        int32_t length;
        int32_t physical;
        int32_t grow;
    } cases[] = {
        {-1, 0, 8}, {4, 2, 8}, {0, INT32_MAX, 8}, {1, 1, INT32_MAX}, {1, 1, -3},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [length, physical, grow] : cases) {
        KxGePoint3dArray points{{1, 2, 3}};
        const std::vector<uint8_t> bytes =
            Bytes().count(length).count(physical).count(grow).point(1, 1, 1).bytes();
        EXPECT_EQ(readInto(bytes, points), Ozra::eFilerError) << length << " " << physical;
        EXPECT_EQ(points.length(), 1);

        KxGeKnotVector knots;
        const std::vector<uint8_t> knotBytes =
            Bytes().real(1e-9).count(length).count(physical).count(grow).real(0).bytes();
        EXPECT_EQ(readInto(knotBytes, knots), Ozra::eFilerError) << length << " " << physical;
    }
    // A count that the stream does not hold fails when the stream ends.
    for (int32_t length : {60000, INT32_MAX}) {
        KxGeDoubleArray doubles;
        const std::vector<uint8_t> shortOfData =
            Bytes().count(length).count(length).count(8).real(1).real(2).bytes();
        EXPECT_EQ(readInto(shortOfData, doubles), Ozra::eEndOfFile);
        EXPECT_TRUE(doubles.isEmpty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(FilingHostileInput, BadCountsAndKindsInNestedRecords) {
    KxGeCompositeCurve2d composite;
    EXPECT_EQ(readInto(Bytes().count(-4).bytes(), composite), Ozra::eFilerError);
    EXPECT_EQ(readInto(Bytes().count(0).bytes(), composite), Ozra::eFilerError);
    EXPECT_EQ(readInto(Bytes().count(1).count(777).bytes(), composite), Ozra::eNotImplemented);
    // A bound block is a 2D entity with a record, but no curve.
    const std::vector<uint8_t> notACurve = Bytes()
                                               .count(1)
                                               .count(KxGe::kBoundBlock2d)
                                               .flag(1)
                                               .point(0, 0)
                                               .point(1, 0)
                                               .point(0, 1)
                                               .bytes();
    EXPECT_EQ(readInto(notACurve, composite), Ozra::eFilerError);

    // An offset surface over an entity that is no surface.
    KxGeOffsetSurface offset;
    const std::vector<uint8_t> overALine =
        Bytes().flag(0).real(1).count(KxGe::kLine3d).flag(1).point(0, 0, 0).point(1, 0, 0).bytes();
    EXPECT_EQ(readInto(overALine, offset), Ozra::eFilerError);
}

TEST(FilingHostileInput, DeepNestingEndsInAnError) {
    // Offset curves over offset curves, each opening with the kind of the next.
    Bytes bytes;
    constexpr int kDepth = 100000;
    for (int i = 0; i < kDepth; ++i) bytes.count(KxGe::kOffsetCurve2d);
    KxGeOffsetCurve2d offset(KxGeLine2d::kXAxis, 0);
    EXPECT_EQ(readInto(bytes.bytes(), offset), Ozra::eFilerError);
}

TEST(FilingHostileInput, FailedWritesStopTheRecord) {
    const KxGeCompositeCurve3d composite = nestedComposite();
    const int items = [&] {
        ByteFiler filer;
        EXPECT_EQ(KxGeFileIO::outFields(&filer, composite, kVersion), Ozra::eOk);
        return filer.itemsWritten();
    }();
    for (int limit = 0; limit < items; ++limit) {
        ByteFiler filer;
        filer.failWritesAfter(limit);
        EXPECT_EQ(KxGeFileIO::outFields(&filer, composite, kVersion), Ozra::eOutOfDisk);
        EXPECT_EQ(filer.itemsWritten(), limit);
    }
}

TEST(FilingHostileInput, InconsistentSplineDefinitionsGiveCurvesThatAnswer) {
    const auto record = [](int32_t degree, int knotCount, int weightCount, int pointCount) {
        Bytes bytes;
        bytes.flag(0).flag(0).count(degree);
        bytes.real(1e-9).count(knotCount).count(knotCount).count(8);
        for (int i = 0; i < knotCount; ++i) bytes.real(i / 2);
        bytes.count(weightCount).count(weightCount).count(8);
        for (int i = 0; i < weightCount; ++i) bytes.real(1);
        bytes.count(pointCount).count(pointCount).count(8);
        for (int i = 0; i < pointCount; ++i) bytes.point(i, i * i);
        return bytes.bytes();
    };
    const struct {
        int32_t degree;
        int knots;
        int weights;
        int points;
    } cases[] = {
        {INT32_MAX, 6, 0, 3}, {-5, 6, 0, 3}, {0, 6, 0, 3}, {2, 6, 2, 3}, {2, 2, 0, 3}, {2, 6, 0, 0},
    };
    for (const auto& [degree, knots, weights, points] : cases) {
        KxGeNurbCurve2d curve;
        EXPECT_EQ(readInto(record(degree, knots, weights, points), curve), Ozra::eOk) << degree;
        curve.evalPoint(0.5);
        curve.length(curve.startParam(), curve.endParam());
    }
}

TEST(FilingHostileInput, InconsistentFitDataGivesCurvesThatAnswer) {
    const auto record = [](int periodic, int knotCount, int pointCount, int vectorCount,
                           double value) {
        Bytes bytes;
        if (periodic >= 0) bytes.flag(periodic);
        bytes.real(1e-9).count(knotCount).count(knotCount).count(8);
        for (int i = 0; i < knotCount; ++i) bytes.real(i * value);
        bytes.count(pointCount).count(pointCount).count(8);
        for (int i = 0; i < pointCount; ++i) bytes.point(i * value, 1, 0);
        bytes.count(vectorCount).count(vectorCount).count(8);
        for (int i = 0; i < vectorCount; ++i) bytes.point(value, 0, 1);
        return bytes.bytes();
    };
    const struct {
        int knots;
        int points;
        int vectors;
        double value;
    } cases[] = {
        {2, 5, 1, 1}, {5, 5, 5, 0}, {5, 5, 5, NAN}, {1, 1, 1, 1}, {0, 0, 0, 1}, {6, 3, 6, 1e300},
    };
    for (const auto& [knots, points, vectors, value] : cases) {
        for (int periodic : {0, 1}) {
            KxGeCubicSplineCurve3d spline;
            EXPECT_EQ(readInto(record(periodic, knots, points, vectors, value), spline), Ozra::eOk);
            spline.evalPoint(0.5);
            spline.length(spline.startParam(), spline.endParam());
        }
        KxGeAugPolyline3d polyline;
        EXPECT_EQ(readInto(record(-1, knots, points, vectors, value), polyline), Ozra::eOk);
        polyline.evalPoint(0.5);
    }
}
