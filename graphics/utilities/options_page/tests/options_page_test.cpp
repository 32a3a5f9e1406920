/*
 * Edits a stack of two renderers through the page's own buttons and checks the caller's handle
 * before and after the edit is confirmed. Two files are offered and one entry is removed, yet the
 * caller's stack must stay as it was until OnKillActive and then OnOK have run.
 */
#include <gmock/gmock.h>

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include "graphics/utilities/options_page/options_page.h"
#include "graphics/utilities/velkit/tests/window_stack.h"
#include "platform/desktop/boxes.h"

using testing::ElementsAre;

namespace {

TEST(OptionsPage, RebuildsTheStackOnTheSameWindow) {
    Window_Stack stack(3, 1, {"gdidrv5.vpk", "quellon5.vpk"});
    VL_Renderer target = stack.top;
    VL_Device device = static_cast<VL_Device_Data*>(stack.top->bottom);
    VL_Font_Engine engine;
    CRendererOptionsPage* page = VelithCreateOptionsPage(stack.top, target, device, engine);
    // The dialog driver must be in place before the click, since the file dialog is answered
    // within it. It is taken away afterwards so that it answers no later dialog.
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
    // The two entries at the start, less this one, still end as two, so just one of the files
    // offered has become an entry.
    press("Remove", "");
    EXPECT_THAT(Window_Stack::module_names(stack.top),
                ElementsAre("Buffering renderer", "Display driver"));

    page->OnKillActive();
    page->OnOK();
    VelithDestroyOptionsPage(page);
    EXPECT_THAT(Window_Stack::module_names(stack.top),
                ElementsAre("Pass-through renderer", "Display driver"));
    EXPECT_EQ(device->current_device_options.context_id(), reinterpret_cast<long>(&stack.window));
}

}  // namespace
