#include "viewer/resources/cursors.h"

#include <QPainter>
#include <QPixmap>
#include <functional>
#include <unordered_map>

namespace res {
namespace {

constexpr int kCursorSide = 32;
constexpr int kCentre = kCursorSide / 2;
constexpr int kCrossArm = 11;
constexpr int kLargestBoxId = kTargetBoxCursorBase + kCursorSide / 2 - 2;

/// Black lines with a white edge, so that they show on any background.
void drawOutlined(QPixmap& picture, const std::function<void(QPainter&)>& draw) {
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
    draw(painter);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    draw(painter);
}

QPixmap blankPicture() {
    QPixmap picture(kCursorSide, kCursorSide);
    picture.fill(Qt::transparent);
    return picture;
}

void drawCross(QPainter& painter, int arm, int gap) {
    painter.drawLine(kCentre - arm, kCentre, kCentre - gap, kCentre);
    painter.drawLine(kCentre + gap, kCentre, kCentre + arm, kCentre);
    painter.drawLine(kCentre, kCentre - arm, kCentre, kCentre - gap);
    painter.drawLine(kCentre, kCentre + gap, kCentre, kCentre + arm);
}

QCursor crossCursor(int gap) {
    QPixmap picture = blankPicture();
    drawOutlined(picture, [gap](QPainter& painter) { drawCross(painter, kCrossArm, gap); });
    return QCursor(picture, kCentre, kCentre);
}

QCursor targetBoxCursor(int halfSide) {
    QPixmap picture = blankPicture();
    drawOutlined(picture, [halfSide](QPainter& painter) {
        painter.drawRect(kCentre - halfSide, kCentre - halfSide, 2 * halfSide, 2 * halfSide);
        drawCross(painter, kCrossArm, 0);
    });
    return QCursor(picture, kCentre, kCentre);
}

QCursor magnifierCursor() {
    constexpr int kLensRadius = 7;
    constexpr int kLensCentre = 12;
    QPixmap picture = blankPicture();
    drawOutlined(picture, [](QPainter& painter) {
        painter.drawEllipse(QPoint(kLensCentre, kLensCentre), kLensRadius, kLensRadius);
        painter.drawLine(kLensCentre + 5, kLensCentre + 5, kLensCentre + 12, kLensCentre + 12);
        painter.drawLine(kLensCentre - 3, kLensCentre, kLensCentre + 3, kLensCentre);
        painter.drawLine(kLensCentre, kLensCentre - 3, kLensCentre, kLensCentre + 3);
    });
    return QCursor(picture, kLensCentre, kLensCentre);
}

QCursor drawn(int id) {
    switch (id) {
        case kTrackingCursor:
            return crossCursor(0);
        case kRubberBandCursor:
            return crossCursor(2);
        case kPanCursor:
            return QCursor(Qt::OpenHandCursor);
        case kRealTimeZoomCursor:
            return magnifierCursor();
        default:
            break;
    }
    if (id > kTargetBoxCursorBase && id <= kLargestBoxId) {
        return targetBoxCursor(id - kTargetBoxCursorBase);
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace

int targetBoxCursorId(int side) {
    return kTargetBoxCursorBase + side / 2;
}

const QCursor& cursor(int id) {
    static std::unordered_map<int, QCursor> cursors;
    auto found = cursors.find(id);
    if (found == cursors.end()) found = cursors.emplace(id, drawn(id)).first;
    return found->second;
}

}  // namespace res
