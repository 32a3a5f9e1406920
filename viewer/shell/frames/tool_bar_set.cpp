/*
 * Creates the tool bars from the resource layouts, docks them row by row and keeps their
 * arrangement in the profile. Their buttons are the actions of the main frame, so a command is
 * greyed or checked on a bar and in a menu at once. The object name of a bar is its command id,
 * which serves both Qt's saved state and idOf.
 */
#include "viewer/shell/frames/tool_bar_set.h"

#include <QEvent>
#include <QToolBar>
#include <QToolButton>

#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"

namespace {

constexpr char kStateSection[] = "Toolbars";
constexpr char kStateKey[] = "State";
constexpr QSize kIconSize(24, 24);

class ToolBar : public QToolBar {
public:
    ToolBar(const res::ToolBar& layout, const CMainFrame& owner)
        : QToolBar(owner.action(layout.id)->iconText()) {
        // restoreState finds a bar by this name, so a changed id loses the place saved for that
        // bar.
        setObjectName(QString::number(layout.id));
        setIconSize(kIconSize);
        for (const cmd::Id id : layout.buttons) {
            if (id == res::kSeparator) {
                addSeparator();
            } else {
                addAction(owner.action(id));
                // The button exists only after addAction. The filter on it is what lets showsTips
                // silence its tips.
                widgetForAction(owner.action(id))->installEventFilter(this);
            }
        }
    }

    bool showsTips = true;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return !showsTips &&
               (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip);
    }
};

}  // namespace

bool CToolBarSet::CreateToolBars(QMainWindow& frame, CMainFrame& owner) {
    QToolBar* previous = nullptr;
    int row = 0;
    for (const res::ToolBar& layout : res::toolBars()) {
        QToolBar* bar = m_bars.emplace_back(new ToolBar(layout, owner));
        // A row other than the last one starts a new line. Row 0 stands for none yet, so the first
        // layout needs another number, or there would be no previous bar to dock beside.
        if (std::exchange(row, layout.row) != layout.row) {
            if (previous) frame.addToolBarBreak();
            frame.addToolBar(bar);
        } else {
            QvDockControlBarLeftOf(frame, *bar, *previous);
        }
        previous = bar;
        // The in-place bar serves a frame that this program never has.
        bar->setVisible(layout.id == cmd::kStandardBar || layout.id == cmd::kViewBar);
    }
    const Profile& profile = QvApp().m_profile;
    // Comes after the default layout and visibility, which it overrides. With nothing saved, Qt
    // refuses the empty state and the defaults stay.
    frame.restoreState(QByteArray::fromBase64(
        QByteArray::fromStdString(profile.GetString(kStateSection, kStateKey))));
    SetToolTips(QvApp().m_screenOptions.m_nToolTips &&
                profile.GetInt(kApplicationSection, "ToolTips", 1));
    return true;
}

void CToolBarSet::SaveBarState(const QMainWindow& frame) const {
    // The state is binary, and base64 makes it fit for a text entry.
    QvApp().m_profile.WriteString(kStateSection, kStateKey,
                                  frame.saveState().toBase64().toStdString());
}

QToolBar* CToolBarSet::GetNextBar(int& position) const {
    if (position < 1 || position > std::ssize(m_bars)) return nullptr;
    QToolBar* bar = m_bars[position - 1];
    // With three bars, positions 1 and 2 move on to 2 and 3, and 3 becomes 0, for which the next
    // call returns null.
    position = position < std::ssize(m_bars) ? position + 1 : 0;
    return bar;
}

cmd::Id CToolBarSet::idOf(const QToolBar& bar) {
    return static_cast<cmd::Id>(bar.objectName().toInt());
}

void CToolBarSet::SetToolTips(bool enable) {
    // The cast holds because CreateToolBars puts nothing but ToolBar objects into m_bars.
    for (QToolBar* bar : m_bars) static_cast<ToolBar*>(bar)->showsTips = enable;
}

void QvDockControlBarLeftOf(QMainWindow& frame, QToolBar& bar, QToolBar& leftOf) {
    // Inserting before a bar joins its line; the bar on the left then moves in front again.
    frame.insertToolBar(&leftOf, &bar);
    frame.insertToolBar(&bar, &leftOf);
}
