/*
 * Checks how modules are loaded and how a renderer stack is built from the settings in an ini
 * file. The tests work on real modules through the helpers of Window_Stack, and compare the module
 * names from the top down. Files are written to a scratch folder, so what the toolkit writes back
 * can be compared as text. Each stack that is built is destroyed again in the same test.
 */
#include <gmock/gmock.h>

#include "graphics/utilities/velkit/tests/window_stack.h"
#include "tests/support/scratch_folder.h"

using testing::ElementsAre;

namespace {

TEST(Toolkit, DescribesModulesAndRefusesOtherFiles) {
    const VL_Pointer<VL_Module> driver = Window_Stack::module("gdidrv5.vpk");
    EXPECT_EQ(driver->type, VL_Device_Module | VL_Renderer_Module);
    EXPECT_EQ(VD_Create_Selector(driver.data), nullptr);
    // A file that is no module still yields an object, and its type of 0 tells it apart.
    EXPECT_EQ(Window_Stack::module("libvelith5.so")->type, 0u);
    EXPECT_EQ(VD_Create_Device(Window_Stack::module("absent.vpk").data), nullptr);
}

TEST(Toolkit, BuildsTheStackOfAnIniFile) {
    const test::ScratchFolder folder;
    VL_Renderer top = VelithDefaultStack(folder.file("new.ini").c_str());
    EXPECT_THAT(Window_Stack::module_names(top),
                ElementsAre("Buffering renderer", "Display driver"));
    EXPECT_THAT(test::contentOf(folder.file("new.ini")), testing::HasSubstr("RENDERER1=quellon5"));
    VelithDestroyStack(top);
    // Destroying a stack also clears the caller's handle.
    EXPECT_FALSE(top);

    // The numbering stops at the first gap: RENDERER2 is absent, so RENDERER3 is not loaded and
    // only the pass-through renderer stands on the driver.
    const std::string gap =
        "[renderer options]\nDEVICE=gdidrv5.vpk\nRENDERER1=brindor5.vpk\nRENDERER3=quellon5.vpk";
    top = VelithDefaultStack(folder.write("gap.ini", gap).c_str());
    EXPECT_THAT(Window_Stack::module_names(top),
                ElementsAre("Pass-through renderer", "Display driver"));
    VelithDestroyStack(top);
}

TEST(Toolkit, WritesOnlyTheMissingDefaultsAndKeepsTheRestOfTheFile) {
    const test::ScratchFolder folder;
    // The section is found whatever its case, and is appended when absent. A missing DEVICE goes
    // right below the header. RENDERER1 is added only when DEVICE is missing too: the last case
    // names a driver alone, which counts as a complete stack, so its text stays as it was.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"; my stacks\n[Other]\nKEY=1\n[Renderer Options]\nRENDERER1=brindor5.vpk",
         "; my stacks\n[Other]\nKEY=1\n[Renderer Options]\nDEVICE=gdidrv5.vpk\n"
         "RENDERER1=brindor5.vpk"},
        {"; nothing yet",
         "; nothing yet\n[RENDERER OPTIONS]\nDEVICE=gdidrv5.vpk\n"
         "RENDERER1=quellon5.vpk\n"},
        {"[renderer options]", "[renderer options]\nDEVICE=gdidrv5.vpk\nRENDERER1=quellon5.vpk\n"},
        {"[RENDERER OPTIONS]\nDEVICE=gdidrv5.vpk\n; no renderer",
         "[RENDERER OPTIONS]\nDEVICE=gdidrv5.vpk\n; no renderer"},
    };
    for (const auto& [text, written] : cases) {
        const std::string path = folder.write("stack.ini", text);
        VL_Renderer top = VelithDefaultStack(path.c_str());
        EXPECT_TRUE(top) << text;
        VelithDestroyStack(top);
        EXPECT_EQ(test::contentOf(path), written) << text;
    }
}

}  // namespace
