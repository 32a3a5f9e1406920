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
    // The glide of the middle button: where it started, and the way it goes.
    kGlideNorthCursor = 14641,
    kGlideNorthEastCursor = 14642,
    kGlideNorthWestCursor = 14643,
    kGlideEastCursor = 14644,
    kGlideWestCursor = 14645,
    kGlideSouthCursor = 14646,
    kGlideSouthEastCursor = 14647,
    kGlideSouthWestCursor = 14648,
    kGlideCentreCursor = 14649,
};

/// The target box of a side in pixels: 28511 plus half the side.
int targetBoxCursorId(int side);

/// Drawn on first use, and kept. An unknown number gives the arrow.
const QCursor& cursor(int id);

}  // namespace res
