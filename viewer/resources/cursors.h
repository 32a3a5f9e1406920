#pragma once

#include <QCursor>

namespace res {

/// The cursors of the main view, by the numbers that name them.
enum CursorId {
    kTrackingCursor = 28019,       ///< while a rubber band starts
    kRubberBandCursor = 28058,     ///< of the tools that draw a rubber band
    kPanCursor = 28046,            ///< of the pan tool
    kRealTimeZoomCursor = 30978,   ///< of the real-time zoom tool
    kTargetBoxCursorBase = 28511,  ///< plus half the side of the target box
};

/// The target box of a side in pixels: 28511 plus half the side.
int targetBoxCursorId(int side);

/// Drawn on first use, and kept. An unknown number gives the arrow.
const QCursor& cursor(int id);

}  // namespace res
