#pragma once

// The preview image of a drawing file, which is read without loading the drawing. A name without
// an extension gets ".dwg", and is looked for on the search path.

#include <optional>
#include <vector>

#include "database/runtime/preview_bitmap.h"

/// Where a host shows a preview.
class KxDbPreviewWindow {
public:
    virtual ~KxDbPreviewWindow() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// Draws the bitmap at its own size, with its top left corner here.
    virtual void draw(const KxPreviewBitmap& bitmap, int left, int top) = 0;
};

/// False for a file that is no drawing or has no bitmap. The palette, which may be null, is
/// written only when the bitmap has a colour table.
bool kxdbGetPreviewBitmapFromDwg(const char* path, KxPreviewBitmap* bitmap,
                                 std::vector<KxPreviewBitmap::Color>* palette);

/// Draws the preview in the middle of the window.
bool kxdbDisplayPreviewFromDwg(const char* path, KxDbPreviewWindow* window);

/// The bitmap of a drawing, or of a bitmap file, at exactly this path.
std::optional<KxPreviewBitmap> kxdbGetPreviewFromDwg(const char* path);
