#pragma once

#include <QCursor>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "setup/hot_spots.h"

class Opener;

/// The one window of the installation front end: the picture of the choices, whose hot spots
/// show the hand and their highlighted look under the mouse, and start their targets on a click.
/// Its coordinates are those of the picture, also where the screen scales the window.
class LauncherWindow : public QWidget {
public:
    /// Null when a picture, the icon or the cursor is missing. The opener and the folder, which
    /// ends in a separator, are the caller's.
    static std::unique_ptr<LauncherWindow> create(Opener& opener, std::string programFolder);

    /// Copies the table's entries into the window's list.
    void addHotSpot(const HotSpot& spot) { m_hotSpots.push_back(spot); }
    /// The index of the first hot spot, in table order, that holds the point; -1 for none.
    int hitTest(const QPoint& point) const;
    int hoveredIndex() const { return m_hovered; }

protected:
    LauncherWindow(Opener& opener, std::string programFolder, QPixmap picture, QPixmap highlight,
                   QCursor hand);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

    /// Asks for a repaint of a rectangle of the picture.
    virtual void invalidate(const QRect& rect);
    virtual void useCursor(const QCursor& cursor);

private:
    void start(const HotSpot& spot);
    /// Takes the highlight away; the next mouse move finds the hot spot that it is over anew.
    void forgetHoveredHotSpot();

    Opener& m_opener;
    std::string m_programFolder;
    QPixmap m_picture;
    QPixmap m_highlight;
    QCursor m_hand;
    std::vector<HotSpot> m_hotSpots;
    int m_hovered = -1;
};

/// The window's title.
inline constexpr char kWindowTitle[] = "Brisca R2.0 Master Setup";
