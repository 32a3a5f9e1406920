// Draws the viewer's own icon into a PNG file, as the viewer draws it when it registers itself
// with the desktop, so that an installation puts up the same icon as the viewer would.
//
//     draw_viewer_icon brisca.png

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <cstdio>

#include "viewer/resources/icons.h"

namespace {

/// The size of the icon that the viewer writes for the desktop.
constexpr int kIconSize = 128;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_viewer_icon ICON.png\n");
        return 2;
    }
    // The icon's colours come from the application's palette; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QIcon icon = res::icon("brisca");
    if (icon.isNull()) {
        std::fprintf(stderr, "draw_viewer_icon: the viewer has no icon\n");
        return 1;
    }
    const QPixmap pixmap = icon.pixmap(QSize(kIconSize, kIconSize), 1.0);
    if (!pixmap.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "draw_viewer_icon: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
