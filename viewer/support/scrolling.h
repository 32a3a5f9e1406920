#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

inline bool QvHasScrollBar(const QAbstractScrollArea& window, bool vertical) {
    const QScrollBar* bar = vertical ? window.verticalScrollBar() : window.horizontalScrollBar();
    return bar->isVisibleTo(&window) && bar->isEnabled();
}

/// How many lines one notch of the wheel scrolls.
inline int QvGetMouseScrollLines() {
    return QApplication::wheelScrollLines();
}
