#include <QApplication>

#include "platform/desktop/boxes.h"
#include "viewer/shell/application.h"

int main(int argc, char** argv) {
    // Qt would take switches of its own out of the list.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const QApplication toolkit(argc, argv);
    platform::setMessageHandler(desktop::showMessageBox);

    CQvApp viewer;
    if (viewer.InitInstance(arguments)) QApplication::exec();
    return viewer.ExitInstance();
}
