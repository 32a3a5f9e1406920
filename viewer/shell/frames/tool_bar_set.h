#pragma once

#include <vector>

#include "viewer/resources/command_ids.h"

class CMainFrame;
class QMainWindow;
class QToolBar;

/// The thirteen tool bars, which their window owns.
class CToolBarSet {
public:
    /// Docks them in `frame` as they were left. Their buttons are the commands of `owner`.
    bool CreateToolBars(QMainWindow& frame, CMainFrame& owner);
    void SaveBarState(const QMainWindow& frame) const;

    /// The bar at a position from 1, which then moves on, to 0 after the last. Null for 0.
    QToolBar* GetNextBar(int& position) const;
    static cmd::Id idOf(const QToolBar& bar);

    void SetToolTips(bool enable);

private:
    std::vector<QToolBar*> m_bars;
};

/// Docks `bar` in the line of `leftOf`, straight to its right.
void QvDockControlBarLeftOf(QMainWindow& frame, QToolBar& bar, QToolBar& leftOf);
