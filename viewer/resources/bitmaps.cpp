#include "viewer/resources/bitmaps.h"

#include <QPainter>
#include <unordered_map>

namespace res {
namespace {

constexpr int kMarkerSide = 15;
constexpr int kMarkerRingInset = 2;

/// A ring with a cross through it, red with a dark edge, so that it shows on black and on white.
QImage originMarker() {
    QImage picture(kMarkerSide, kMarkerSide, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int middle = kMarkerSide / 2;
    const QRect ring(kMarkerRingInset, kMarkerRingInset, kMarkerSide - 2 * kMarkerRingInset - 1,
                     kMarkerSide - 2 * kMarkerRingInset - 1);
    const auto draw = [&] {
        painter.drawEllipse(ring);
        painter.drawLine(0, middle, kMarkerSide - 1, middle);
        painter.drawLine(middle, 0, middle, kMarkerSide - 1);
    };
    painter.setPen(QPen(QColor(64, 0, 0), 3));
    draw();
    painter.setPen(QPen(QColor(255, 32, 32), 1));
    draw();
    return picture;
}

}  // namespace

const QImage& bitmap(int id) {
    static std::unordered_map<int, QImage> made;
    static const QImage none;
    if (const auto found = made.find(id); found != made.end()) return found->second;
    if (id != kOriginMarkerBitmap) return none;
    return made.emplace(id, originMarker()).first->second;
}

}  // namespace res
