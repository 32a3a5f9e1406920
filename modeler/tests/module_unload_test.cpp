// The modeler's module unloads in a running process, and what the drawing does next, with the
// module gone or loaded again, reaches nothing that went with it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/fileio/tests/file_fixture.h"
#include "database/include/block_table.h"
#include "database/include/library.h"
#include "database/include/solid_3d.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "modeler/kernel/kxil.h"
#include "modeler/testing/recording_draw.h"
#include "modeler/testing/solid_builder.h"

namespace {

using namespace Ozra;

constexpr char kModuleFile[] = "modelerL.so";

/// Whether the process has the module's file mapped.
bool isModuleMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(kModuleFile) != std::string::npos) return true;
    }
    return false;
}

class ModuleUnload : public FileTest {
protected:
    void SetUp() override { ASSERT_TRUE(kxdbIsModelerAvailable()); }

    /// Runs in a process of its own, which then exits through the static destructors.
    static void inAProcessOfItsOwn(const std::function<void()>& run) {
        run();
        std::exit(testing::Test::HasFailure() ? 1 : 0);
    }

    /// A drawn sphere, left in model space of the open drawing.
    void addDrawnSphere() {
        auto sphere = solids::sphere({5, 5, 5}, 2);
        ASSERT_TRUE(sphere);
        solids::RecordingDraw draw;
        sphere->worldDraw(&draw);
        EXPECT_FALSE(draw.recorded.polylines.empty() && draw.recorded.circles == 0);
        const KxDbOpened<KxDbBlockTableRecord> space(db->imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        ASSERT_EQ(space->appendKxDbEntity(sphere.get()), eOk);
        EXPECT_EQ(sphere.release()->close(), eOk);
    }

    /// The drawing saved with its sphere, then closed.
    std::string savedDrawing() {
        db = std::make_unique<KxDbDatabase>();
        addDrawnSphere();
        const std::string path = pathOf("sphere.dwg");
        EXPECT_EQ(db->saveAs(path.c_str()), eOk);
        return path;
    }

    void read(const std::string& path) {
        db = std::make_unique<KxDbDatabase>(false);
        ASSERT_EQ(db->readDwgFile(path.c_str(), KxDbDatabase::kShareAll), eOk);
    }

    /// Whether the drawing's one solid has its body, and draws when it has.
    bool sphereHasBody() const {
        const KxDbOpened<KxDb3dSolid> sphere(modelSpace().at(0), KxDb::kForRead);
        if (!sphere || sphere->isNull()) return false;
        solids::RecordingDraw draw;
        sphere->worldDraw(&draw);
        return true;
    }
};

TEST_F(ModuleUnload, ADrawingGoesOnWithoutTheModuleAndExits) {
    EXPECT_EXIT(inAProcessOfItsOwn([&] {
                    const std::string path = savedDrawing();
                    db.reset();
                    ASSERT_EQ(kxil::live_entity_count(), 0u);
                    kxdbModelerShutdown(true);
                    EXPECT_FALSE(isModuleMapped());
                    kxdbSetModelerFileName("absent.so");
                    read(path);
                    EXPECT_FALSE(sphereHasBody());
                    db = std::make_unique<KxDbDatabase>();
                    db.reset();
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(ModuleUnload, TheModuleLoadsAgainAndDrawsWhatItReads) {
    EXPECT_EXIT(inAProcessOfItsOwn([&] {
                    const std::string path = savedDrawing();
                    db.reset();
                    for (int round = 0; round < 2; ++round) {
                        kxdbModelerShutdown(true);
                        read(path);
                        EXPECT_TRUE(sphereHasBody());
                        addDrawnSphere();
                        db.reset();
                    }
                    kxdbCleanUp();
                }),
                testing::ExitedWithCode(0), "");
}

// The kernel stays loaded; the classes of the module's attributes must not stay in it.
TEST_F(ModuleUnload, TheKernelForgetsTheModulesAttributesUntilItLoadsAgain) {
    EXPECT_EXIT(inAProcessOfItsOwn([&] {
                    constexpr int kRed = 1;
                    kxil::BODY* sphere = nullptr;
                    ASSERT_TRUE(kxil::api_make_sphere({5, 5, 5}, 2, sphere).ok());
                    // The colour goes on the sphere's faces.
                    ASSERT_EQ(KxModeler::setColor(sphere, kRed, true), eOk);
                    std::string text;
                    ASSERT_TRUE(kxil::api_save_entity_list_text({sphere}, text).ok());
                    EXPECT_EQ(KxModeler::deleteEntity(sphere), eOk);

                    kxdbModelerShutdown(true);
                    std::vector<kxil::ENTITY*> restored;
                    EXPECT_FALSE(kxil::api_restore_entity_list_text(text, restored).ok());
                    EXPECT_TRUE(restored.empty());

                    ASSERT_TRUE(kxdbIsModelerAvailable());
                    ASSERT_TRUE(kxil::api_restore_entity_list_text(text, restored).ok());
                    ASSERT_EQ(restored.size(), 1u);
                    auto* body = static_cast<kxil::BODY*>(restored[0]);
                    const auto faces = kxil::body_faces(body);
                    ASSERT_FALSE(faces.empty());
                    int color = 0;
                    EXPECT_EQ(KxModeler::getColor(faces.front(), color), eOk);
                    EXPECT_EQ(color, kRed);
                    EXPECT_EQ(KxModeler::deleteEntity(restored[0]), eOk);
                    kxdbCleanUp();
                }),
                testing::ExitedWithCode(0), "");
}

// A drawing left open over the unload keeps the module's code, which its solid's attributes use,
// and still deletes the solid through the module loaded again.
TEST_F(ModuleUnload, ASolidThatOutlivesTheUnloadIsDeletedThroughTheModuleLoadedAgain) {
    EXPECT_EXIT(inAProcessOfItsOwn([&] {
                    db = std::make_unique<KxDbDatabase>();
                    addDrawnSphere();
                    {
                        const KxDbOpened<KxDb3dSolid> sphere(modelSpace().at(0), KxDb::kForWrite);
                        ASSERT_TRUE(sphere);
                        EXPECT_EQ(sphere->setColorIndex(1), eOk);
                    }
                    kxdbModelerShutdown(true);
                    EXPECT_FALSE(kxdbIsModelerStarted());
                    EXPECT_TRUE(isModuleMapped());
                    EXPECT_TRUE(sphereHasBody());
                    db.reset();
                    kxdbCleanUp();
                }),
                testing::ExitedWithCode(0), "");
}

}  // namespace
