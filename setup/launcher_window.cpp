#include "setup/launcher_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "setup/opener.h"

namespace {

constexpr char kPicture[] = ":/setup/picture.png";
constexpr char kHighlight[] = ":/setup/highlight.png";
constexpr char kIcon[] = ":/setup/icon.png";
constexpr char kHand[] = ":/setup/hand.png";
/// The tip of the hand's finger.
constexpr QPoint kHandHotSpot{11, 2};
constexpr int kNone = -1;

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

/// The pixel of the picture that a position lies in. On a scaled screen the pointer moves in
/// parts of a pixel, and rounding would move it into the next one.
QPoint pictureCell(const QPointF& position) {
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

}  // namespace

std::unique_ptr<LauncherWindow> LauncherWindow::create(Opener& opener, std::string programFolder) {
    const QPixmap picture(kPicture);
    const QPixmap highlight(kHighlight);
    const QPixmap icon(kIcon);
    const QPixmap hand(kHand);
    // The hand is built into the program like the pictures: missing, the build is broken, and a
    // window whose hot spots showed no pointer at all would be no better.
    if (picture.isNull() || highlight.isNull() || icon.isNull() || hand.isNull()) return nullptr;
    std::unique_ptr<LauncherWindow> window(
        new LauncherWindow(opener, std::move(programFolder), picture, highlight,
                           QCursor(hand, kHandHotSpot.x(), kHandHotSpot.y())));
    window->setWindowIcon(QIcon(icon));
    return window;
}

LauncherWindow::LauncherWindow(Opener& opener, std::string programFolder, QPixmap picture,
                               QPixmap highlight, QCursor hand)
    : QWidget(nullptr, kWindowFlags),
      m_opener(opener),
      m_programFolder(std::move(programFolder)),
      m_picture(std::move(picture)),
      m_highlight(std::move(highlight)),
      m_hand(std::move(hand)) {
    setFixedSize(m_picture.size());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(kWindowTitle);
    // The application's activation reaches the application object only, not its windows.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &LauncherWindow::forgetHoveredHotSpot);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

int LauncherWindow::hitTest(const QPoint& point) const {
    for (std::size_t i = 0; i < m_hotSpots.size(); ++i) {
        if (m_hotSpots[i].contains(point)) return static_cast<int>(i);
    }
    return kNone;
}

void LauncherWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (m_hovered == kNone) return;
    const QRect spot = m_hotSpots[static_cast<std::size_t>(m_hovered)].rect();
    painter.drawPixmap(spot.topLeft(), m_highlight, spot);
}

void LauncherWindow::mouseMoveEvent(QMouseEvent* event) {
    const int hit = hitTest(pictureCell(event->position()));
    if (hit != m_hovered) {
        if (hit != kNone) invalidate(m_hotSpots[static_cast<std::size_t>(hit)].rect());
        if (m_hovered != kNone) invalidate(m_hotSpots[static_cast<std::size_t>(m_hovered)].rect());
        useCursor(hit == kNone ? QCursor(Qt::ArrowCursor) : m_hand);
        m_hovered = hit;
    }
    QWidget::mouseMoveEvent(event);
}

void LauncherWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_hovered != kNone) {
        start(m_hotSpots[static_cast<std::size_t>(m_hovered)]);
    }
    QWidget::mouseReleaseEvent(event);
}

bool LauncherWindow::event(QEvent* event) {
    // Back from another window, the mouse may be anywhere: the next move finds its hot spot anew.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        forgetHoveredHotSpot();
    }
    return QWidget::event(event);
}

void LauncherWindow::forgetHoveredHotSpot() {
    if (m_hovered == kNone) return;
    // The highlight goes with the index: left drawn, it would stay beside the next hot spot that
    // the mouse enters, since nothing would repaint it. With the mouse still over the hot spot,
    // the next move highlights it again.
    invalidate(m_hotSpots[static_cast<std::size_t>(m_hovered)].rect());
    m_hovered = kNone;
}

void LauncherWindow::invalidate(const QRect& rect) {
    update(rect);
}

void LauncherWindow::useCursor(const QCursor& cursor) {
    setCursor(cursor);
}

void LauncherWindow::start(const HotSpot& spot) {
    const std::string target = spot.target;
    if (target == kQuitTarget) {
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    } else if (target == kFolderTarget) {
        m_opener.explore(m_programFolder);
    } else {
        m_opener.open(m_programFolder + nativeTarget(target));
    }
}
