#pragma once

// The imaging library: two modules that the viewer loads when it first meets an image.

#include <QImage>
#include <QList>
#include <vector>

#include "platform/canvas/surface.h"

namespace imaging {

inline constexpr char kFilterModule[] = "ltfil80n.so";
inline constexpr char kKernelModule[] = "ltkrn80n.so";

enum Status {
    kSuccess = 1,
    kNoMemory = -1,
    kUnreadable = -9,  ///< damaged or cut short
    kBadArgument = -13,
    kKindNotRead = -14,  ///< a sound image, of a kind of pixels or coding that is not read
};

/// Asked for as a page, it makes `L_FileInfo` count the pages.
inline constexpr int kCountPages = 32767;
/// A rotation exchanges width and height where it must.
inline constexpr int kRotateResize = 1;

using Palette = QList<QRgb>;

struct PageOptions {
    int page = 1;
};

struct FileInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    qint64 memorySize = 0;  ///< above 0 for an image that can be read
    QByteArray formatName;
    int pageCount = 0;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int xResolution = 0;  ///< in dots for each inch; 0 when the file gives none
    int yResolution = 0;

    // The library's own.
    QImage pixels;
    std::vector<QImage> reductions;  ///< each half the size of the one before; made when needed
};

}  // namespace imaging

// Each answers an imaging::Status, unless it says otherwise.
extern "C" {

// The file filters.

/// Chooses the page for the calls that follow.
int L_SetExtFileOption(const imaging::PageOptions* options);
/// Reads no more than the file's header.
int L_FileInfo(const char* path, imaging::FileInfo* info);
/// kKindNotRead where the file is sound but its pixels are of a kind that is not read.
int L_LoadBitmap(const char* path, imaging::Bitmap* bitmap);

// The kernel.

int L_InitBitmap(imaging::Bitmap* bitmap, int width, int height, int bitsPerPixel);
int L_FreeBitmap(imaging::Bitmap* bitmap);
/// The colours that painting the bitmap needs; none for true colour.
int L_CreatePaintPalette(const imaging::Bitmap* bitmap, imaging::Palette* palette);
/// Stretches the whole bitmap over `target`, which may reach far beyond the surface.
int L_PaintDC(canvas::Surface* surface, imaging::Bitmap* bitmap, const QRectF* target);
/// Clockwise, by a multiple of 90 degrees.
int L_RotateBitmap(imaging::Bitmap* bitmap, int angle, int flags);
int L_ReverseBitmap(imaging::Bitmap* bitmap);
int L_FlipBitmap(imaging::Bitmap* bitmap);
int L_GetBitmapColors(const imaging::Bitmap* bitmap, int first, int count, QRgb* colors);
int L_PutBitmapColors(imaging::Bitmap* bitmap, int first, int count, const QRgb* colors);
}
