#pragma once

#include <QWidget>

/// The picture that shows for a moment while the viewer starts. Any key or click takes it away.
class CQvSplashWnd : public QWidget {
public:
    static void EnableSplashScreen(bool enable);
    static void ShowSplashScreen(QWidget* parent);
    static void HideSplashScreen();
    /// Takes a key or mouse-button press away from the program while the splash shows.
    static bool PreTranslateAppMessage(const QEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    explicit CQvSplashWnd(QWidget* parent);
};
