/*
 * Finds a drawing file, reads the preview bitmap stored in it, and returns it or draws it centred
 * in a window. The bitmap and palette of the caller are written only once the whole read has
 * succeeded.
 */
#include "database/include/drawing_preview.h"

#include "database/include/search_path.h"
#include "database/runtime/preview_file.h"

bool kxdbGetPreviewBitmapFromDwg(const char* path, KxPreviewBitmap* bitmap,
                                 std::vector<KxPreviewBitmap::Color>* palette) {
    std::string found;
    if (!path || !kxdbFindFileDefaultExt(path, "dwg", found)) return false;
    KxPreviewFile file;
    if (!file.open(found.c_str()) || !file.isDrawing()) return false;
    std::optional<KxPreviewBitmap> preview = file.readOpenDib();
    if (!preview) return false;

    // The colours have to be copied before the move below empties preview. A bitmap without
    // colours leaves the caller's palette as it was.
    if (palette && !preview->colors.empty()) *palette = preview->colors;
    *bitmap = std::move(*preview);
    return true;
}

bool kxdbDisplayPreviewFromDwg(const char* path, KxDbPreviewWindow* window) {
    KxPreviewBitmap bitmap;
    if (!window || !kxdbGetPreviewBitmapFromDwg(path, &bitmap, nullptr)) return false;
    const auto top = static_cast<int>((window->height() - bitmap.rowCount()) / 2);
    window->draw(bitmap, (window->width() - bitmap.width) / 2, top);
    return true;
}

std::optional<KxPreviewBitmap> kxdbGetPreviewFromDwg(const char* path) {
    return KxPreviewFile().readDib(path);
}
