#pragma once

// Raster images in the manner of the view engine, over the imaging library. A null object answers
// DWG_ERR_ARGUMENT where a status is expected, and -1 where a number is.

#include <string>

#include "viewengine/include/view.h"
#include "viewer/imaging/imaging.h"

/// The type code of an image, and of its view.
inline constexpr int kImageType = 3;

/// One page of an image file.
struct QvImgObject;
using QvImgView = ViewRecord;

/// Loads the imaging library, for good. False when it, or any of its entry points, is missing.
bool QvImgBind(const std::string& directory);
/// 1 for an image that can be read, -1 for a kind that is left to other viewers, otherwise 0.
int QvImgIdentify(const std::string& path);

/// Loads the first page. Null on failure, and then `failure`, where given, holds the library's
/// answer that says why (imaging::kKindNotRead for a sound image of a kind that is not read).
QvImgObject* QvImgLoad(const std::string& path, int* failure = nullptr);
int QvImgFree(QvImgObject* image);

MapRecord* QvImgGetMap(const QvImgObject* image);
/// The size is that of the page as it is turned now.
int QvImgGetInfo(const QvImgObject* image, imaging::FileInfo& info);
/// In dots for each inch; 0 when the file gives none.
int QvImgGetXResolution(const QvImgObject* image);
int QvImgGetFileName(const QvImgObject* image, std::string& name);
int QvImgFirstPage(const QvImgObject* image);
int QvImgPageCount(const QvImgObject* image);
int QvImgCurrentPage(const QvImgObject* image);
/// 1 when the page was loaded. Otherwise 0, and the old page stays.
int QvImgSetPage(QvImgObject* image, int page);

QvImgView* QvImgViewNew(QvImgObject* image, DevRecord* device, MapRecord* map);
int QvImgViewFree(QvImgView* view);
/// Paints on the surface of the view's device, which is one of `devWIN2New`.
int QvImgViewDraw(QvImgView* view);
/// Empty for an image in true colour.
imaging::Palette QvImgCreatePalette(const QvImgView* view);

/// Clockwise, in degrees.
int QvImgRotate(QvImgView* view, int angle, int flags = imaging::kRotateResize);
/// The first mirrors left to right, and the second top to bottom.
int QvImgReverse(QvImgView* view);
int QvImgFlip(QvImgView* view);
int QvImgIsBitonal(const QvImgView* view);
/// -1, and no change, for an image that is not bitonal.
int QvImgInvert(QvImgView* view);
