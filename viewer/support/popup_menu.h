#pragma once

#include <QMenu>
#include <functional>

#include "viewer/resources/menus.h"

/// A context menu, whose commands go the way of all commands.
class CQvPopupMenu {
public:
    /// May change the menu; false cancels it.
    using Adjust = std::function<bool(QMenu&)>;

    /// True when the menu was shown. Where nobody can answer it, it is left open for a test.
    static bool TrackAt(const QPoint& screenPoint, res::ContextMenu which,
                        const Adjust& adjust = {});
    /// The same at a point of `window`, as its mouse or key event gives it.
    static bool TrackFromMsg(const QWidget& window, const QPoint& point, res::ContextMenu which,
                             const Adjust& adjust = {});
};

/// Takes out the separators at both ends, and all but one of each run.
bool QvRemoveRedundantSeparators(QMenu& menu);
