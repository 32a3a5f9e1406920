#pragma once

#include <functional>

#include "platform/canvas/surface.h"
#include "platform/system/bytes.h"

struct MetafilePlayback {
    canvas::Rect window;    ///< in the picture's units, until a record sets another
    canvas::Rect viewport;  ///< where that window goes, with its proportions kept
    bool showsBlackPensWhite = false;
    std::function<bool()> shouldStop;  ///< asked now and then
};

/// Plays the records that follow a 16-bit metafile's header: lines, arcs, filled figures, text,
/// bitmaps that a record holds, and saved states. Other records are passed over, and a damaged
/// one ends the picture.
void QvPlayMetafile(canvas::Surface& surface, platform::ByteView records,
                    const MetafilePlayback& playback);
