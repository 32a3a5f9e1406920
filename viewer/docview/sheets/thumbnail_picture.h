#pragma once

#include <memory>
#include <string>

#include "platform/canvas/surface.h"
#include "platform/system/bytes.h"

/// The preview picture inside a drawing file.
class CQvThumbPicture {
public:
    enum PictureKind { kBitmap = 1, kMetafile = 2 };

    virtual ~CQvThumbPicture() = default;

    /// Stretches the picture over `destination`.
    virtual void Draw(canvas::Surface& surface, const canvas::Rect& destination) const = 0;
    virtual PictureKind Kind() const = 0;
    virtual canvas::Rect GetPictureRect() const = 0;

    bool IsValid() const { return !GetPictureRect().normalized().isEmpty(); }
};

/// These two take the file's bytes from the picture on.
class CQvThumbDib : public CQvThumbPicture {
public:
    explicit CQvThumbDib(platform::ByteView bytes);

    void Draw(canvas::Surface& surface, const canvas::Rect& destination) const override;
    PictureKind Kind() const override { return kBitmap; }
    canvas::Rect GetPictureRect() const override { return m_image.bounds(); }

private:
    canvas::Image m_image;
};

class CQvThumbMetafile : public CQvThumbPicture {
public:
    explicit CQvThumbMetafile(platform::ByteView bytes);

    void Draw(canvas::Surface& surface, const canvas::Rect& destination) const override;
    PictureKind Kind() const override { return kMetafile; }
    canvas::Rect GetPictureRect() const override { return m_bounds; }

private:
    canvas::Rect m_bounds;
    platform::Bytes m_records;
};

/// The metafile of a drawing, or else its bitmap. Null when it has neither, or that is damaged.
std::unique_ptr<CQvThumbPicture> QvLoadThumbnail(const std::string& path);
