#include "database/core/filers/geometry_extension.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/core/filers/copy_filer.h"
#include "database/include/geometry_io.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/filing/extension_types.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr char kTestModule[] = "test_geometry_extension.so";

/// A NURBS surface as the test module makes them: a sphere of that kind.
KxGeNurbSurface nurbSurface(double radius) {
    KxGeNurbSurface surface(KxGeBinding::owning(new KxGeImpSphere, KxGe::kNurbSurface));
    KxGeSphere(KxGeBinding::borrowing(impOf(surface))).setRadius(radius);
    return surface;
}

Ozra::ErrorStatus written(const KxGePointOnSurface& point) {
    KxDbDwgCopyFiler filer;
    return KxGeDwgIO::outFields(&filer, point);
}

class GeometryExtension : public testing::Test {
protected:
    ~GeometryExtension() override { kxdbBindGeometryExtension(); }
};

}  // namespace

TEST_F(GeometryExtension, WithoutTheModuleItsTypesAreFilerErrors) {
    // Start-up has bound the module, which is not installed beside the tests.
    const KxGeNurbSurface surface = nurbSurface(2);
    const KxGePointOnSurface point(surface, {0.25, 0.5});
    EXPECT_EQ(written(point), Ozra::eFilerError);

    // A copy of a module elsewhere is not loaded, by name or by path.
    const test::ScratchFolder folder;
    const std::string planted = folder.file(kTestModule);
    std::filesystem::copy(platform::joinPath(platform::programFolder(), kTestModule), planted);
    kxdbBindGeometryExtension(planted);
    EXPECT_EQ(written(point), Ozra::eFilerError);
    kxdbBindGeometryExtension("absent.so");
    EXPECT_EQ(written(point), Ozra::eFilerError);
}

TEST_F(GeometryExtension, ItsTypesAreFiledAndMadeByTheModule) {
    kxdbBindGeometryExtension(kTestModule);
    const KxGeNurbSurface surface = nurbSurface(3);
    const KxGePointOnSurface point(surface, {0.25, 0.5});
    KxDbDwgCopyFiler filer;
    ASSERT_EQ(KxGeDwgIO::outFields(&filer, point), Ozra::eOk);
    filer.seek(0, KxDb::kSeekStart);

    KxGePointOnSurface read;
    ASSERT_EQ(KxGeDwgIO::inFields(&filer, read), Ozra::eOk);
    ASSERT_TRUE(read.surface());
    EXPECT_EQ(read.surface()->type(), KxGe::kNurbSurface);
    EXPECT_EQ(KxGeSphere(KxGeBinding::borrowing(impOf(*read.surface()))).radius(), 3);
    EXPECT_TRUE(read.point().isEqualTo(point.point()));

    // An entry that the module does not export: nothing is made, and the record fails.
    filer.reset();
    ASSERT_EQ(filer.writeDouble(0.5), Ozra::eOk);
    ASSERT_EQ(filer.writeInt32(KxGe::kExternalCurve3d), Ozra::eOk);
    filer.seek(0, KxDb::kSeekStart);
    KxGePointOnCurve3d onCurve;
    EXPECT_EQ(KxGeDwgIO::inFields(&filer, onCurve), Ozra::eFilerError);
}
