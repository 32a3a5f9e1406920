/*
 * Shows a picture over the starting program until a timer runs out, a key or mouse button is
 * pressed, or HideSplashScreen is called. The file-wide pointer allows one splash at a time, and
 * nothing shows unless EnableSplashScreen was called first. While it exists, the window filters
 * the events of the whole application.
 */
#include "viewer/shell/dialogs/splash_window.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "viewer/resources/text/shell.h"

namespace {

constexpr QSize kSize(460, 240);
constexpr int kShowMilliseconds = 2000;
constexpr int kGridStep = 20;
constexpr int kTitlePixels = 52;
constexpr QColor kPaper(0x14, 0x4a, 0x8c);
constexpr QColor kGrid(255, 255, 255, 28);

bool isSplashEnabled = false;
// The QPointer becomes null if the parent deletes the window, so later calls do not touch a dead
// object.
QPointer<CQvSplashWnd> splash;

}  // namespace

CQvSplashWnd::CQvSplashWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kSize);
    // The parent must not be null. With its centre at (500, 400), the 460 by 240 window goes to
    // (271, 281).
    move(parent->geometry().center() - rect().center());
    qApp->installEventFilter(this);
    QTimer::singleShot(kShowMilliseconds, this, HideSplashScreen);
}

void CQvSplashWnd::EnableSplashScreen(bool enable) {
    isSplashEnabled = enable;
}

void CQvSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!isSplashEnabled || splash) return;
    splash = new CQvSplashWnd(parent);
    splash->show();
    // Draws at once, without waiting for the event loop.
    splash->repaint();
}

void CQvSplashWnd::HideSplashScreen() {
    if (!splash) return;
    qApp->removeEventFilter(splash);
    splash->hide();
    // This can run inside the window's own event filter, so the deletion has to wait until control
    // is back in the event loop.
    std::exchange(splash, nullptr)->deleteLater();
}

void CQvSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPaper);
    painter.setPen(kGrid);
    for (int x = 0; x < width(); x += kGridStep) painter.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += kGridStep) painter.drawLine(0, y, width(), y);

    const QRect border = rect().adjusted(kGridStep, kGridStep, -kGridStep, -kGridStep);
    painter.setPen(Qt::white);
    painter.drawRect(border);
    painter.drawText(border.adjusted(0, 0, 0, -kGridStep), Qt::AlignHCenter | Qt::AlignBottom,
                     text::kAboutPurpose);
    QFont title = font();
    title.setPixelSize(kTitlePixels);
    painter.setFont(title);
    painter.drawText(border, Qt::AlignCenter, text::kProgramName);
}

bool CQvSplashWnd::PreTranslateAppMessage(const QEvent& event) {
    const QEvent::Type type = event.type();
    const bool isPress = type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
                         type == QEvent::NonClientAreaMouseButtonPress;
    if (!splash || !isPress) return false;
    HideSplashScreen();
    return true;
}

bool CQvSplashWnd::eventFilter(QObject*, QEvent* event) {
    return PreTranslateAppMessage(*event);
}
