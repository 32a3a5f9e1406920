#include "database/entities/tests/entity_fixture.h"
#include "database/include/solid_3d.h"
#include "database/solids/modeler/binding.h"

namespace {

using namespace Ozra;

class Modeler : public EntityTest {
protected:
    /// Version 1 of a line of 600 characters, and of enough lines to need several chunks.
    static DxfGroups solidGroups() {
        DxfGroups groups{{100, "KxDbModelerGeometry"}, {70, 1}};
        groups.push_back({3, std::string(255, 'a')});
        groups.push_back({3, std::string(255, 'b')});
        groups.insert(groups.end(), 60, {1, std::string(90, 'c')});
        return groups;
    }

    void expectTextSurvives(bool hasBody) {
        auto* solid = new KxDb3dSolid;
        ASSERT_EQ(readEntity(*solid, solidGroups()), eOk);
        const std::unique_ptr<KxDbObject> copy(KxDbObject::cast(solid->clone()));
        EXPECT_EQ(KxDb3dSolid::cast(copy.get())->isNull(), !hasBody);
        roundTrip(solid, [&](const KxDb3dSolid& read) {
            EXPECT_EQ(read.isNull(), !hasBody);
            const DxfGroups expected = solidGroups();
            const DxfGroups written = groupsOf(read);
            EXPECT_FALSE(std::ranges::search(written, expected).empty());
        });
    }

    static void useModule(const char* name) {
        kxdbModelerShutdown(true);
        kxdbSetModelerFileName(name);
    }

    // Stopping the modeler while a drawing still holds its bodies would leave them unfreed, so
    // it stops only once every test's drawing has gone.
    static void TearDownTestSuite() { useModule(""); }
};

TEST_F(Modeler, WithoutTheModuleASolidKeepsItsData) {
    useModule("absent.so");
    expectTextSurvives(false);
    EXPECT_FALSE(kxdbIsModelerStarted());
}

TEST_F(Modeler, ABodyPassesThroughTheModule) {
    useModule("text_modeler.so");
    expectTextSurvives(true);
    EXPECT_TRUE(kxdbIsModelerStarted());
    EXPECT_FALSE(kxdbSetAcisDwgVer(17));
}

}  // namespace
