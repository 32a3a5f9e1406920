#include <gmock/gmock.h>

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include "graphics/utilities/velkit/options_page.h"
#include "graphics/utilities/velkit/tests/window_stack.h"
#include "platform/desktop/boxes.h"
#include "tests/support/scratch_folder.h"

using testing::ElementsAre;

namespace {

std::vector<std::string> module_names(const VL_Renderer& top) {
    std::vector<std::string> names;
    for (const VL_Renderer_Data* level = top.data; level; level = level->below.data) {
        names.push_back(static_cast<const VL_Module&>(*level->module).name.str());
    }
    return names;
}

TEST(Toolkit, DescribesModulesAndRefusesOtherFiles) {
    const VL_Pointer<VL_Module> driver = Window_Stack::module("gdidrv5.vpk");
    EXPECT_EQ(driver->type, VL_Device_Module | VL_Renderer_Module);
    EXPECT_EQ(VD_Create_Selector(driver.data), nullptr);
    EXPECT_EQ(Window_Stack::module("libvelith5.so")->type, 0u);
    EXPECT_EQ(VD_Create_Device(Window_Stack::module("absent.vpk").data), nullptr);
}

TEST(Toolkit, BuildsTheStackOfAnIniFile) {
    const test::ScratchFolder folder;
    VL_Renderer top = VelithDefaultStack(folder.file("new.ini").c_str());
    EXPECT_THAT(module_names(top), ElementsAre("Buffering renderer", "Display driver"));
    EXPECT_THAT(test::contentOf(folder.file("new.ini")), testing::HasSubstr("RENDERER1=quellon5"));
    VelithDestroyStack(top);
    EXPECT_FALSE(top);

    const std::string gap =
        "[renderer options]\nDEVICE=gdidrv5.vpk\nRENDERER1=brindor5.vpk\nRENDERER3=quellon5.vpk";
    top = VelithDefaultStack(folder.write("gap.ini", gap).c_str());
    EXPECT_THAT(module_names(top), ElementsAre("Pass-through renderer", "Display driver"));
    VelithDestroyStack(top);
}

TEST(Toolkit, TheOptionsPageRebuildsTheStackOnTheSameWindow) {
    Window_Stack stack(3, 1, {"gdidrv5.vpk", "quellon5.vpk"});
    VL_Renderer target = stack.top;
    VL_Device device = static_cast<VL_Device_Data*>(stack.top->bottom);
    VL_Font_Engine engine;
    CRendererOptionsPage* page = VelithCreateOptionsPage(stack.top, target, device, engine);
    const auto press = [&](const QString& label, const char* file) {
        desktop::setDialogDriver([file](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(file);
            dialog.done(QDialog::Accepted);
        });
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->text() == label) button->click();
        }
        desktop::setDialogDriver(nullptr);
    };
    press("Add...", "fontwin5.vpk");
    press("Add...", "brindor5.vpk");
    page->findChild<QListWidget*>()->setCurrentRow(1);
    press("Remove", "");
    EXPECT_THAT(module_names(stack.top), ElementsAre("Buffering renderer", "Display driver"));

    page->OnKillActive();
    page->OnOK();
    VelithDestroyOptionsPage(page);
    EXPECT_THAT(module_names(stack.top), ElementsAre("Pass-through renderer", "Display driver"));
    EXPECT_EQ(device->current_device_options.context_id(), reinterpret_cast<long>(&stack.window));
}

}  // namespace
