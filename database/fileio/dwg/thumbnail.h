#pragma once

#include <memory>
#include <vector>

#include "database/include/dwg_filer.h"

/// A packed device-independent bitmap: its 40-byte header, its colours and its rows.
class KxDbPreviewBitmap {
public:
    /// Copies the bitmap, whose header tells its size. Answers eInvalidInput, and holds none, for
    /// null or a size that no drawing file can hold.
    Ozra::ErrorStatus setDib(const void* dib);
    int byteSize() const { return static_cast<int>(m_bytes.size()); }
    /// Answers the size when asked with 0, copies when asked with that size, and else answers 0.
    int copyDib(int size, void* buffer) const;

private:
    std::vector<uint8_t> m_bytes;
};

/// The preview image of a drawing, and what is to become of it when the drawing is saved.
class KxDbThumbnailImage {
public:
    /// Also turns both flags off.
    Ozra::ErrorStatus setBitmap(const void* dib);
    const KxDbPreviewBitmap* bitmap() const { return m_bitmap.get(); }
    void reset() { m_bitmap.reset(); }

    bool clearOnSave() const { return m_clearOnSave; }
    void setClearOnSave(bool clear) { m_clearOnSave = clear; }
    /// Whether a save takes the bitmap anew from the drawing's old file.
    bool regenerate() const { return m_regenerate; }
    void setRegenerate(bool regenerate) { m_regenerate = regenerate; }

    /// Writes the image section of a drawing file, and lets go of the bitmap.
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer);

private:
    std::unique_ptr<KxDbPreviewBitmap> m_bitmap;
    bool m_clearOnSave = true;
    bool m_regenerate = true;
};

/// Checks the frame of the image section at the filer's position, and gives an empty holder.
Ozra::ErrorStatus kxdbReadThumbnailSection(KxDbThumbnailImage& holder, KxDbDwgFiler* filer);
