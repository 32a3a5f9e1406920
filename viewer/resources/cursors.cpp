/*
 * Draws the main view's cursors in code and keeps each one under its number. A request goes
 * through the cache to a chooser, which picks a shape by id, either from a fixed case, a compass
 * direction or a range of box sizes. The drawn shapes share a transparent square and a two-pass
 * outline. Pixmaps and cursors need a running QGuiApplication, so the first request must come
 * after it is made, and from the GUI thread.
 */
#include "viewer/resources/cursors.h"

#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_map>

namespace res {
namespace {

constexpr int kCursorSide = 32;
constexpr int kCentre = kCursorSide / 2;
constexpr int kCrossArm = 11;
// The largest half side is 14: the box then runs from 2 to 30, and its white edge from 1 to 31,
// the last pixel of the picture. One more would cut the edge off.
constexpr int kLargestBoxId = kTargetBoxCursorBase + kCursorSide / 2 - 2;

/// Black lines with a white edge, so that they show on any background.
void drawOutlined(QPixmap& picture, const std::function<void(QPainter&)>& draw) {
    // The wide white pass must come first; the thin black one then leaves a pixel of white on
    // either side. The callback runs twice, so it must draw the same both times and leave the pen
    // alone. The painter ends on return, before the picture is made into a cursor.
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
    // With a gap of 0 the arms meet on the hot spot. With 2 they run from 5 to 14 and from 18 to
    // 27, which leaves the pixel under the hot spot clear.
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
        // Five pixels each way is about 7.07 along the diagonal, so the handle starts at the rim
        // of the lens, whose radius is 7.
        painter.drawLine(kLensCentre + 5, kLensCentre + 5, kLensCentre + 12, kLensCentre + 12);
        painter.drawLine(kLensCentre - 3, kLensCentre, kLensCentre + 3, kLensCentre);
        painter.drawLine(kLensCentre, kLensCentre - 3, kLensCentre, kLensCentre + 3);
    });
    // The hot spot is the middle of the lens, not of the picture.
    return QCursor(picture, kLensCentre, kLensCentre);
}

/// A ring about the hot spot: the glide stands still.
QCursor glideCentreCursor() {
    constexpr int kRingRadius = 4;
    QPixmap picture = blankPicture();
    drawOutlined(picture, [](QPainter& painter) {
        painter.drawEllipse(QPoint(kCentre, kCentre), kRingRadius, kRingRadius);
        drawCross(painter, kCrossArm, kRingRadius + 2);
    });
    return QCursor(picture, kCentre, kCentre);
}

/// An arrow from the hot spot the way the glide goes, by compass degrees counter-clockwise from
/// east, with the screen's y downwards.
QCursor glideArrowCursor(double degrees) {
    constexpr double kShaft = 12.0;
    constexpr double kHead = 5.0;
    constexpr double kHeadAngle = 0.5;  ///< radians either side of the shaft
    const double angle = qDegreesToRadians(degrees);
    const QPointF centre(kCentre, kCentre);
    // The sine is negated because y grows downwards: at 90 degrees the tip is (16, 4), above the
    // centre.
    const QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * kShaft;
    const auto barb = [&](double side) {
        // Adding pi turns back along the shaft, and side picks one of the two barbs. For east the
        // tip is (28, 16) and the barbs end near (23.6, 18.4) and (23.6, 13.6).
        const double back = angle + std::numbers::pi + side * kHeadAngle;
        return tip + QPointF(std::cos(back), -std::sin(back)) * kHead;
    };
    QPixmap picture = blankPicture();
    drawOutlined(picture, [&](QPainter& painter) {
        painter.drawEllipse(centre, 2, 2);
        painter.drawLine(centre, tip);
        painter.drawLine(tip, barb(1));
        painter.drawLine(tip, barb(-1));
    });
    return QCursor(picture, kCentre, kCentre);
}

/// The compass degrees of a glide cursor, or a negative number for another id.
double glideDegrees(int id) {
    switch (id) {
        case kGlideEastCursor:
            return 0;
        case kGlideNorthEastCursor:
            return 45;
        case kGlideNorthCursor:
            return 90;
        case kGlideNorthWestCursor:
            return 135;
        case kGlideWestCursor:
            return 180;
        case kGlideSouthWestCursor:
            return 225;
        case kGlideSouthCursor:
            return 270;
        case kGlideSouthEastCursor:
            return 315;
        default:
            return -1;
    }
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
        case kGlideCentreCursor:
            return glideCentreCursor();
        default:
            break;
    }
    // East is 0 degrees, so the test must let 0 through; only a negative number means another id.
    if (const double degrees = glideDegrees(id); degrees >= 0) return glideArrowCursor(degrees);
    // The bare base would be a box without size, so it falls through to the arrow, as do ids past
    // the largest box.
    if (id > kTargetBoxCursorBase && id <= kLargestBoxId) {
        return targetBoxCursor(id - kTargetBoxCursorBase);
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace

int targetBoxCursorId(int side) {
    // Halving drops the odd pixel: sides 10 and 11 both give 28516. Sides from 2 to 29 give an id
    // that has a box.
    return kTargetBoxCursorBase + side / 2;
}

const QCursor& cursor(int id) {
    static std::unordered_map<int, QCursor> cursors;
    auto found = cursors.find(id);
    // Unknown ids are kept too, as arrows. Nothing is ever erased, and an unordered_map does not
    // move its elements when it grows, so references handed out earlier stay valid.
    if (found == cursors.end()) found = cursors.emplace(id, drawn(id)).first;
    return found->second;
}

}  // namespace res
