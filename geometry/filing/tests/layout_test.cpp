#include <gtest/gtest.h>

#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line_segment.h"
#include "geometry/filing/extension_library.h"
#include "geometry/filing/extension_types.h"
#include "geometry/filing/file_io.h"
#include "geometry/filing/tests/byte_filer.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/trimmed_surface.h"

namespace {

const KxGeLibVersion& kVersion = KxGeLibVersion::kReleaseSke;

template <class T>
std::vector<uint8_t> written(const T& value, const KxGeLibVersion& version = kVersion) {
    ByteFiler filer;
    EXPECT_EQ(KxGeFileIO::outFields(&filer, value, version), Ozra::eOk);
    return filer.bytes();
}

template <class T>
Ozra::ErrorStatus readInto(const std::vector<uint8_t>& bytes, T& target,
                           const KxGeLibVersion& version = kVersion) {
    ByteFiler filer(bytes);
    return KxGeFileIO::inFields(&filer, target, version);
}

std::vector<uint8_t> versionRecord(const KxGeLibVersion& version) {
    ByteFiler filer;
    EXPECT_EQ(KxGeFileIO::outFields(&filer, version), Ozra::eOk);
    return filer.bytes();
}

Ozra::ErrorStatus readVersion(const std::vector<uint8_t>& bytes, KxGeLibVersion& version) {
    ByteFiler filer(bytes);
    return KxGeFileIO::inFields(&filer, version);
}

}  // namespace

TEST(FilingLayout, VersionRecordIsFourBytesAndSixZeros) {
    EXPECT_EQ(versionRecord(KxGeLibVersion(1, 0, 0, 0)),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(versionRecord(KxGeLibVersion(3, 4, 5, 6)),
              (std::vector<uint8_t>{3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));

    KxGeLibVersion version(9, 9, 9, 9);
    EXPECT_EQ(readVersion(std::vector<uint8_t>{2, 7}, version), Ozra::eEndOfFile);
    EXPECT_EQ(version, KxGeLibVersion(2, 7, 9, 9));
    EXPECT_EQ(readVersion(std::vector<uint8_t>{2, 7, 1, 0, 0, 0, 0, 0, 0, 0}, version), Ozra::eOk);
    EXPECT_EQ(version, KxGeLibVersion(2, 7, 1, 0));
}

TEST(FilingLayout, RecordsHoldTheItemsOfTheirTables) {
    EXPECT_EQ(written(KxGeLineSeg3d(KxGePoint3d(1, 2, 3), KxGePoint3d(4, 6, 3))),
              Bytes().point(1, 2, 3).point(3, 4, 0).bytes());
    EXPECT_EQ(written(KxGeDoubleArray(0, 8)), Bytes().count(0).count(0).count(8).bytes());
    EXPECT_EQ(written(KxGeCircArc2d({1, 2}, 3, 0.5, 2, KxGeVector2d(0, 1), true)),
              Bytes().point(1, 2).point(0, 1).real(3).real(0.5).real(2).flag(1).bytes());
    EXPECT_EQ(written(KxGeInterval(KxGeInterval::Bounded::kBelow, 2, 1e-9)),
              Bytes().real(1e-9).flag(1).flag(0).real(2).real(2).bytes());

    Bytes matrix;
    const double rows[4][4] = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};
    for (const auto& row : rows) {
        for (double entry : row) matrix.real(entry);
    }
    EXPECT_EQ(written(KxGeMatrix3d::translation({5, 6, 7})), matrix.bytes());
}

TEST(FilingLayout, OffsetSurfaceFlagsItsBaseFromTheFirstRelease) {
    const KxGeSphere sphere(2, {0, 0, 0});
    const KxGeOffsetSurface offset(&sphere, 1, true);
    const std::vector<uint8_t> sphereRecord = written(sphere);
    const std::vector<uint8_t> older = written(offset, KxGeLibVersion::kRelease0_95);
    std::vector<uint8_t> expected = Bytes().flag(0).real(1).count(KxGe::kSphere).bytes();
    expected.insert(expected.end(), sphereRecord.begin(), sphereRecord.end());
    EXPECT_EQ(older, expected);

    KxGeOffsetSurface target;
    EXPECT_EQ(readInto(older, target, KxGeLibVersion::kRelease0_95), Ozra::eOk);
    EXPECT_TRUE(target.isEqualTo(offset));

    // No base: a false flag, and the default surface with the filed orientation.
    const std::vector<uint8_t> noBase =
        Bytes().flag(1).real(3).count(KxGe::kSphere).flag(0).bytes();
    EXPECT_EQ(readInto(noBase, target), Ozra::eOk);
    EXPECT_TRUE(target.isNormalReversed());
    KxGeSurface* base = nullptr;
    target.getConstructionSurface(base);
    EXPECT_EQ(base, nullptr);
    delete base;
}

TEST(FilingLayout, KindsWithoutARecordAreNotImplemented) {
    const KxGeSphere sphere(2, {0, 0, 0});
    KxGeDomain2d domain;
    const KxGeTrimmedSurface trimmed(&sphere, domain, false);
    const KxGePointOnSurface onTrimmed(trimmed, {0.5, 0.5});
    ByteFiler filer;
    EXPECT_EQ(KxGeFileIO::outFields(&filer, onTrimmed, kVersion), Ozra::eNotImplemented);
    EXPECT_EQ(filer.bytes(), Bytes().point(0.5, 0.5).count(KxGe::kTrimmedSurface).bytes());

    // A kind of the other dimension has no record here either.
    KxGePointOnSurface target;
    for (int32_t kind : {int32_t{KxGe::kTrimmedSurface}, int32_t{KxGe::kCircArc2d}, -5, 1 << 30}) {
        const std::vector<uint8_t> bytes = Bytes().point(1, 2).count(kind).bytes();
        EXPECT_EQ(readInto(bytes, target), Ozra::eNotImplemented) << kind;
    }
}

TEST(FilingLayout, IntervalsKeepBothFiledBoundsAtAnOpenEnd) {
    const struct {
        int below;
        int above;
    } cases[] = {{1, 0}, {0, 1}, {0, 0}, {1, 1}};
    for (const auto& [below, above] : cases) {
        const std::vector<uint8_t> record =
            Bytes().real(1e-9).flag(below).flag(above).real(1).real(5).bytes();
        KxGeInterval target(7, 8);
        ASSERT_EQ(readInto(record, target), Ozra::eOk);
        EXPECT_EQ(target.isBoundedBelow(), bool(below));
        EXPECT_EQ(target.isBoundedAbove(), bool(above));
        EXPECT_EQ(written(target), record) << below << above;
    }
}
