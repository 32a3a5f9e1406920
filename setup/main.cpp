// brisca-setup: the first program of the distribution, a window of its choices.

#include <QApplication>

#include "platform/desktop/boxes.h"
#include "platform/system/message.h"
#include "platform/system/paths.h"
#include "setup/hot_spots.h"
#include "setup/launcher_window.h"
#include "setup/opener.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // What cannot be opened is told in a box, as the desktop would tell it.
    platform::setMessageHandler(desktop::showMessageBox);
    DesktopOpener opener;
    const std::unique_ptr<LauncherWindow> window =
        LauncherWindow::create(opener, platform::programFolder() + "/");
    if (!window) return 1;
    for (const HotSpot& spot : hotSpotTable()) window->addHotSpot(spot);
    window->show();
    return application.exec();
}
