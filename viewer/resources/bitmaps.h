#pragma once

#include <QImage>

namespace res {

/// The pictures that views draw into their own pixels, by the numbers that name them.
enum BitmapId {
    kOriginMarkerBitmap = 14640,  ///< where the middle button went down, during a glide
};

/// Made on first use, and kept. White stands for "nothing here" where the caller blits with it
/// as the transparent colour. An unknown number gives a null image.
const QImage& bitmap(int id);

}  // namespace res
