/*
 * Answers a request for scan lines by drawing the image through an affine transform into a buffer
 * of the requested orientation, pixel layout and depth. run() fixes the buffer size and transform,
 * checks coverage, clips, picks the full image or its quarter-size copy, and then lets one of
 * three paths allocate the buffer, chain raster filters and pull them through fill(). The steps
 * share m_transform, m_source, m_polygon and m_buffer and depend on that order, since
 * chooseSource() rewrites the transform that earlier steps use. A filter owns the one it reads
 * from, so a failing step deletes the chain built so far. On success make() gives the buffer to
 * the reply.
 */
#include "rasterentity/definition/scan_line_maker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "geometry/curves/clip_boundary.h"
#include "raster/filters/affine.h"
#include "raster/filters/color_adjust.h"
#include "raster/filters/conversion.h"
#include "raster/filters/dither.h"
#include "raster/filters/filter.h"
#include "raster/filters/lookup_table.h"
#include "raster/filters/palette_map.h"
#include "raster/filters/scale.h"
#include "raster/filters/transform_2d.h"
#include "rasterentity/definition/polygon_spans.h"
#include "rasterentity/imaging/break_hook_scope.h"
#include "rasterentity/include/raster_image_def.h"

namespace {

constexpr int kLastOrientation = 7;
/// How far the mapped image may fall short of the buffer on each side, in pixels.
constexpr double kCoverTolerance = 1.5;
/// The largest buffer that a request may ask for; a larger one fails as out of memory.
constexpr std::size_t kLargestBufferBytes = std::size_t{1} << 30;
constexpr double kNeutralTolerance = 1e-7;
// Floor for the divisor in the work estimate of fill(), so that a transform that nearly flattens
// the image does not divide by zero.
constexpr double kSmallestAreaScale = 1e-7;
/// A pixel of the quarter-size copy stands for four by four pixels of the image. The copy is made
/// by picking, so it holds the first pixel of each block: its pixel p lies at 4p of the image.
constexpr double kReducedFactor = 4;
constexpr double kReducedOffset = 0;
constexpr double kBiLevelThreshold = 0.5;
// chooseSource() divides the threshold by four: the quarter-size copy serves scales up to 0.25, or
// up to 0.125 for a bi-level image outside draft mode.
constexpr double kThreshold = 1;
constexpr int kPaletteMaxDepth = 8;
/// Interpolated values of a bi-level image from here on count as the foreground's background.
constexpr int kOpaqueFrom = 224;
constexpr int kLevels = 256;
constexpr std::int32_t kAllBands = -1;
constexpr int kBytesPerPixel = 4;
constexpr int kPackedBytesPerPixel = 3;
constexpr double kHalfPixel = 0.5;
/// How far beyond a buffer's own pixels the best-quality resampling reads.
constexpr double kFilterReach = 2;

// Rows are padded to whole groups of four bytes: 5 becomes 8, while 8 and 0 stay.
std::size_t roundUp4(std::size_t value) {
    return (value + 3) / 4 * 4;
}

CsRgb8 colorOf(const KxGiScanLineColor& color, std::uint8_t alpha) {
    return CsRgb8(color.bytes[0], color.bytes[1], color.bytes[2], alpha);
}

CsRgb8 opaque(const CsRgb8& colour) {
    return CsRgb8(colour.red(), colour.green(), colour.blue(), kLevels - 1);
}

Lm2DTransform toRasterTransform(const KxGeMatrix2d& matrix) {
    Lm2DTransform transform;
    for (unsigned row = 0; row < Lm2DTransform::order; ++row)
        for (unsigned column = 0; column < Lm2DTransform::order; ++column)
            transform(row, column) = matrix.entry[row][column];
    return transform;
}

/// The orientation of the buffer as a change of its coordinates, a and c the largest x and y of
/// the request's rectangle.
KxGeMatrix2d orientationMatrix(int orientation, double a, double c) {
    const KxGeVector2d x(1, 0);
    const KxGeVector2d y(0, 1);
    struct Frame {
        KxGePoint2d origin;
        KxGeVector2d xAxis;
        KxGeVector2d yAxis;
    };
    Frame frame{KxGePoint2d(0, 0), x, y};
    // Each case names where the origin and the axes of the buffer go. With a = 99, orientation 5
    // takes (10, 3) to (3, 89): x runs down from row 99 and y becomes the column. An unknown
    // orientation leaves the buffer as it is.
    switch (orientation) {
        case 1:
            frame = {KxGePoint2d(0, c), x, -y};
            break;
        case 2:
            frame = {KxGePoint2d(a, 0), -x, y};
            break;
        case 3:
            frame = {KxGePoint2d(a, c), -x, -y};
            break;
        case 4:
            frame = {KxGePoint2d(0, 0), y, x};
            break;
        case 5:
            frame = {KxGePoint2d(0, a), -y, x};
            break;
        case 6:
            frame = {KxGePoint2d(c, 0), y, -x};
            break;
        case 7:
            frame = {KxGePoint2d(c, a), -y, -x};
            break;
        default:
            return KxGeMatrix2d::kIdentity;
    }
    return KxGeMatrix2d::alignCoordSys(KxGePoint2d::kOrigin, x, y, frame.origin, frame.xAxis,
                                       frame.yAxis);
}

// Orientations 4 to 7 exchange x and y, so the buffer's width comes from the request's height and
// the reverse.
bool hasOddQuarterTurns(int orientation) {
    return orientation >= 4 && orientation <= kLastOrientation;
}

/// The largest scale of the transform's linear part and the scale of its areas.
void scalesOf(const KxGeMatrix2d& m, double& largest, double& area) {
    // The scales come from the eigenvalues of the linear part. For scales of 0.2 and 0.1 the trace
    // is 0.3, the determinant 0.02 and the root 0.1, which gives 0.2 as the largest and 0.02 as
    // the area.
    const double trace = m.entry[0][0] + m.entry[1][1];
    const double det = m.det();
    const double discriminant = trace * trace - 4 * det;
    if (discriminant >= 0) {
        const double root = std::sqrt(discriminant);
        largest = (std::fabs(trace) + root) / 2;
        area = largest * (std::fabs(trace) - root) / 2;
        return;
    }
    // A turning transform has a complex pair of eigenvalues, both of modulus sqrt(det). A quarter
    // turn at scale 0.5 has trace 0 and determinant 0.25, hence 0.5 and 0.25.
    largest = std::sqrt(det);
    area = det;
}

/// The pixel of the type and space that is nearest to white.
LmPixel whitePixel(const LmImg& image) {
    LmPixel pixel;
    pixel.type = image->pixTyp();
    const CsSpace& space = image->colorSpace();
    if (space.isPalette()) {
        // Starts below the darkest sum, 0, so that even an all-black palette yields an entry.
        // Among equally bright entries the first one wins.
        int brightest = -1;
        for (int i = 0; i < space.entryCount(); ++i) {
            const CsRgb8 colour = space.paletteColor(space.firstIndex() + i);
            const int sum = colour.red() + colour.green() + colour.blue();
            if (sum > brightest) {
                brightest = sum;
                pixel.value[0] = space.firstIndex() + i;
            }
        }
        return pixel;
    }
    for (int& value : pixel.value) value = kLevels - 1;
    return pixel;
}

/// Copies the pixels `first` to `last` of one row, of 1, 8 or 32 bits.
void copySpan(const std::uint8_t* from, std::uint8_t* to, std::int32_t first, std::int32_t last,
              int bitsPerPixel) {
    if (bitsPerPixel == 1) {
        for (std::int32_t x = first; x <= last; ++x) {
            // The leftmost pixel is the highest bit: pixel 10 is bit 0x20 of byte 1. Going bit by
            // bit keeps the neighbours that share a byte with the ends of the span.
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
            std::uint8_t& target = to[x / 8];
            target = static_cast<std::uint8_t>((target & ~bit) | (from[x / 8] & bit));
        }
        return;
    }
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bitsPerPixel) / 8;
    // Both ends are inclusive, hence the + 1: pixels 2 to 4 at 32 bits are 12 bytes from offset 8.
    // The caller must pass last >= first, or the unsigned length becomes huge.
    std::memcpy(to + first * bytesPerPixel, from + first * bytesPerPixel,
                static_cast<std::size_t>(last - first + 1) * bytesPerPixel);
}

bool isNeutral(double value, double neutral) {
    return std::fabs(value - neutral) <= kNeutralTolerance;
}

}  // namespace

ScanLineMaker::ScanLineMaker(RasterImageDefStdImp& definition, const KxGiRequestScanLines& request,
                             const KxGeMatrix2d& pixelToBuffer, const Options& options)
    : m_definition(definition),
      m_request(request),
      m_options(options),
      m_transform(pixelToBuffer) {}

// Sets the size of the buffer and adds the orientation to the transform. It must run once: a
// second call would turn the buffer again.
void ScanLineMaker::orientBuffer() {
    // Widened to 64 bits first, because the difference of two 32-bit coordinates can overflow. The
    // corners may come in either order.
    const std::int64_t spanX = std::llabs(static_cast<std::int64_t>(m_request.x1) - m_request.x0);
    const std::int64_t spanY = std::llabs(static_cast<std::int64_t>(m_request.y1) - m_request.y0);
    const bool odd = hasOddQuarterTurns(m_request.orientation);
    // Both ends of the rectangle are included: x from 0 to 99 makes 100 columns.
    const std::int64_t width = (odd ? spanY : spanX) + 1;
    const std::int64_t height = (odd ? spanX : spanY) + 1;
    m_width = static_cast<int>(std::min<std::int64_t>(width, INT32_MAX));
    m_height = static_cast<int>(std::min<std::int64_t>(height, INT32_MAX));
    // The orientation stands on the left, so it applies after the step from image pixels to the
    // unturned buffer.
    m_transform = orientationMatrix(m_request.orientation, static_cast<double>(spanX),
                                    static_cast<double>(spanY)) *
                  m_transform;
}

bool ScanLineMaker::imageCoversBuffer() const {
    const KxGeVector2d size = m_definition.size();
    // Pixel centres lie at integers, so the image extends half a pixel beyond its first and last
    // centre.
    const KxGePoint2d corners[] = {
        {-0.5, -0.5}, {size.x - 0.5, -0.5}, {-0.5, size.y - 0.5}, {size.x - 0.5, size.y - 0.5}};
    KxGePoint2d low(HUGE_VAL, HUGE_VAL);
    KxGePoint2d high(-HUGE_VAL, -HUGE_VAL);
    for (KxGePoint2d corner : corners) {
        corner.transformBy(m_transform);
        low.set(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high.set(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    // Compares bounding boxes only, so a rotated image can pass and still miss corners of the
    // buffer. At scale 1, an image 100 wide ends at 99.5: a buffer of 102 columns falls short by
    // 1.5 and passes, one of 103 does not.
    return low.x <= kCoverTolerance && low.y <= kCoverTolerance &&
           (m_width - 1) - high.x <= kCoverTolerance && (m_height - 1) - high.y <= kCoverTolerance;
}

// Brings the clip polygon into the buffer and notes what it leaves. The caller's points are
// transformed in place. Needs the oriented transform, and must come before chooseSource() makes
// the transform start from the smaller copy.
bool ScanLineMaker::clipToBuffer(KxGePoint2dArray& points) {
    for (KxGePoint2d& point : points) point.transformBy(m_transform);
    const KxGeClipBoundary2d window(KxGePoint2d(0, 0), KxGePoint2d(m_width, m_height));
    KxGePoint2dArray clipped;
    KxGe::ClipCondition condition = KxGe::kClipUnclassified;
    if (window.clipPolygon(points, clipped, condition) != KxGe::kClipSucceeded) return false;
    // The whole buffer lies inside the polygon, so there is nothing to clip and the plain fill is
    // used.
    if (condition == KxGe::kClipEnclosedOddly) return true;
    m_clipping = true;
    // Nothing of the buffer is inside. Clipping stays on with an empty polygon, which the makers
    // take as a sign to return the buffer in its fill colour.
    if (condition == KxGe::kClipNotEnclosed || condition == KxGe::kClipEnclosedEvenly) return true;
    for (const KxGePoint2d& point : clipped) m_polygon.push_back({point.x, point.y});
    return true;
}

ScanLineMaker::Path ScanLineMaker::pathOfRequest() const {
    switch (m_request.organization) {
        case kGiImageBitonal:
            return Path::kBitonal;
        case kGiImagePalette:
            // A palette request of depth 1 takes the bi-level path, which then writes one byte a
            // pixel instead of one bit.
            return m_request.colorDepth == 1 ? Path::kBitonal : Path::kPalette;
        case kGiImageRGBA:
        case kGiImageBGRA:
        case kGiImageARGB:
        case kGiImageABGR:
        case kGiImageBGR:
        case kGiImageRGB:
            return Path::kTrueColor;
        default:
            return Path::kUnsupported;
    }
}

// Asks about m_source, so it is meaningful only after chooseSource() has run.
bool ScanLineMaker::sourceIsBiLevel() const {
    return m_source->colorSpace().isBitonal();
}

bool ScanLineMaker::sourceHasAlphaOrPalette() const {
    const LmPixTyp type = m_source->pixTyp();
    return type == LmPixTyp::Bitonal || type == LmPixTyp::Rgba ||
           m_source->colorSpace().isPalette();
}

// Switches to the quarter-size copy when the image is shrunk enough for it to suffice, which saves
// reading the full image.
void ScanLineMaker::chooseSource() {
    LmImg& image = *m_definition.m_image;
    m_source = image;
    double largest = 0;
    scalesOf(m_transform, largest, m_areaScale);
    const bool biLevel = image->colorSpace().isBitonal();
    const double threshold = (!m_options.draft && biLevel) ? kBiLevelThreshold : kThreshold;
    if (largest > threshold / 4) return;
    const LmImg* reduced = m_definition.reducedImage();
    // Without a reduced copy the full image serves, with the transform unchanged.
    if (reduced == nullptr) return;
    m_source = *reduced;
    KxGeMatrix2d scaling = KxGeMatrix2d::scaling(kReducedFactor);
    scaling.setTranslation(KxGeVector2d(kReducedOffset, kReducedOffset));
    // The scaling stands on the right because a pixel of the copy is first taken to its place in
    // the image. At scale 0.2 the transform becomes 0.8 from the copy, and the area scale goes
    // from 0.04 to 0.64.
    m_transform = m_transform * scaling;
    m_areaScale *= kReducedFactor * kReducedFactor;
}

// Takes two row lengths: the one the caller will see and the one the pixels are made in. They
// differ for packed true colour alone.
bool ScanLineMaker::allocateBuffer(std::size_t rowBytes, std::size_t allocatedRowBytes) {
    const std::size_t rows = static_cast<std::size_t>(m_height);
    // Dividing the limit avoids an overflow in the product: rows of 4096 bytes allow 262144 rows.
    if (allocatedRowBytes == 0 || rows > kLargestBufferBytes / allocatedRowBytes) return false;
    m_buffer = new (std::nothrow) std::uint8_t[allocatedRowBytes * rows]();
    m_rowBytes = rowBytes;
    m_allocatedRowBytes = allocatedRowBytes;
    return m_buffer != nullptr;
}

bool ScanLineMaker::makeOutput(const LmPixTyp& type, const CsSpace& space) {
    // The image is laid over m_buffer, so whatever is written to m_output appears there. The
    // buffer must be allocated first and stay until the filling is done.
    m_output = LmImg(lmImgRepConstructor6(m_buffer, LmSize(m_width, m_height), type, space));
    return m_output.isValid();
}

// Takes over the filter and returns the chain to go on with, or null after deleting it. A null
// filter passes through, which lets affineStage() hand on its result unchecked. Bi-level images
// and neutral settings add no stage.
Lmf* ScanLineMaker::addColorAdjustment(Lmf* filter, const CsRgb8& fadeColor) const {
    if (filter == nullptr || m_source->colorSpace().isBitonal()) return filter;
    if (isNeutral(m_options.brightness, LmColorAdjustTable::neutralBrightness) &&
        isNeutral(m_options.contrast, LmColorAdjustTable::neutralContrast) &&
        isNeutral(m_options.fade, LmColorAdjustTable::neutralFade))
        return filter;
    const std::unique_ptr<LmColorAdjustTable> table(
        newLmColorAdjustTable(m_options.brightness, m_options.contrast, m_options.fade, fadeColor));
    if (!table) {
        delete filter;
        return nullptr;
    }
    Lmf* adjusted = newLmfColorAdjust(filter, *table);
    if (adjusted == nullptr) delete filter;
    return adjusted;
}

Lmf* ScanLineMaker::affineStage(int quality, const CsRgb8& fadeColor) {
    Lmf* filter =
        newLmfAnyAffine(m_source, toRasterTransform(m_transform), LmSize(m_width, m_height),
                        static_cast<Lmf::Quality>(quality), whitePixel(m_source));
    // A filter that exists but is not valid is turned into null, so that callers have one sign of
    // failure to test.
    if (filter != nullptr && filter->isValid() == 0) {
        delete filter;
        return nullptr;
    }
    return addColorAdjustment(filter, fadeColor);
}

Ozra::ErrorStatus ScanLineMaker::fill(Lmf* filter) {
    // The chain belongs to this method from here on and is freed on return, whether the fill
    // succeeds, fails or is broken off.
    const std::unique_ptr<Lmf> owned(filter);
    // Estimates the image pixels read for each buffer pixel, plus one for writing it. A buffer of
    // 1000 by 1000 at an area scale of 0.25 gives 1000000 * (4 + 1) = 5000000.
    const double work = static_cast<double>(m_width) * m_height *
                        (1 / std::max(m_areaScale, kSmallestAreaScale) + 1);
    BreakHookScope hook = BreakHookScope::forWork(work);
    const Ozra::ErrorStatus status = m_clipping ? fillInsidePolygon(filter) : fillWhole(filter);
    // A break by the user outranks the status of the fill, since the buffer may be filled in part.
    if (hook.restoreAndAskBreak()) return Ozra::eUserBreak;
    return status;
}

Ozra::ErrorStatus ScanLineMaker::fillWhole(Lmf* filter) {
    // Reports no failure of its own: pixels that could not be read are found afterwards by run().
    m_output->write(filter, lmOffsetOrigin, kAllBands, nullptr, 0, lmPixelNull);
    return Ozra::eOk;
}

Ozra::ErrorStatus ScanLineMaker::fillInsidePolygon(Lmf* filter) {
    // The rows go to a second buffer of the same layout, and only the pixels inside the polygon
    // are taken over, so that the others keep the colour that the buffer was filled with. The
    // raster library's own write takes a polygon but fills its whole rectangle.
    const std::size_t bytes = m_allocatedRowBytes * static_cast<std::size_t>(m_height);
    const std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[bytes]());
    if (!rows) return Ozra::eOutOfMemory;
    const LmImg staged(lmImgRepConstructor6(rows.get(), LmSize(m_width, m_height),
                                            m_output->pixTyp(), m_output->colorSpace()));
    if (!staged.isValid()) return Ozra::eOutOfMemory;
    staged->write(filter, lmOffsetOrigin, kAllBands, nullptr, 0, lmPixelNull);
    const int bitsPerPixel = m_output->pixTyp().bitsPerPixel();
    const PolygonSpans spans(m_polygon, m_width, m_height);
    spans.forEachSpan([&](std::int32_t row, std::int32_t first, std::int32_t last) {
        const std::size_t offset = static_cast<std::size_t>(row) * m_allocatedRowBytes;
        // The same offset serves both buffers because their rows are equally long.
        copySpan(rows.get() + offset, m_buffer + offset, first, last, bitsPerPixel);
    });
    return Ozra::eOk;
}

Ozra::ErrorStatus ScanLineMaker::makeBitonal() {
    const bool bytes = m_request.organization == kGiImagePalette;
    if (m_request.colorDepth != 1) return Ozra::eInvalidInput;
    // For 10 pixels the rows are 12 bytes long in the byte form, and in the bit form 2 bytes
    // padded to 4.
    const std::size_t rowBytes = bytes ? roundUp4(static_cast<std::size_t>(m_width))
                                       : roundUp4((static_cast<std::size_t>(m_width) + 7) / 8);
    if (!allocateBuffer(rowBytes, rowBytes)) return Ozra::eOutOfMemory;
    // White is index 0, so zeroed memory is a white buffer; the clearing under a clip relies on
    // this order.
    const CsRgb8 whiteThenBlack[] = {csWhite, csBlack};
    const CsSpace space(csSpaceRepConstructor1(csGray, 2, 0, whiteThenBlack, "bi-level output"));
    const LmPixTyp type = bytes ? LmPixTyp::Byte : LmPixTyp::Bitonal;
    if (space.isNull() || !makeOutput(type, space)) return Ozra::eOutOfMemory;
    if (m_clipping) {
        std::memset(m_buffer, 0, m_rowBytes * static_cast<std::size_t>(m_height));
        // Fewer than three points enclose nothing: the cleared buffer is already the answer.
        if (m_polygon.size() < 3) return Ozra::eOk;
    }
    const bool biLevel = sourceIsBiLevel();
    // Picking the nearest pixel keeps a bi-level source at two levels, so it needs no dithering.
    // Other sources are interpolated, except in drafts, and then diffused to black and white.
    const int quality = (m_options.draft || biLevel) ? Lmf::QualityNearest : Lmf::QualityBest;
    Lmf* filter = affineStage(quality, csWhite);
    if (filter != nullptr && !biLevel) {
        Lmf* diffused = newLmfDiffuse(filter, space);
        // A stage that could not be made has not taken over its input, so the input is deleted
        // here; null then falls through to the check below.
        if (diffused == nullptr) delete filter;
        filter = diffused;
    }
    if (filter != nullptr && bytes) {
        // Maps 0 and 1 to themselves; the lookup is there to turn single bits into whole bytes.
        static const unsigned char kIdentity[] = {0, 1};
        Lmf* lookedUp = newLmfLut8(filter, kIdentity, 2);
        if (lookedUp == nullptr) delete filter;
        filter = lookedUp;
    }
    if (filter == nullptr) return Ozra::eInvalidInput;
    return fill(filter);
}

Ozra::ErrorStatus ScanLineMaker::makePalette() {
    const int depth = m_request.colorDepth;
    if (depth < 1 || depth > kPaletteMaxDepth || m_request.paletteData == nullptr)
        return Ozra::eInvalidInput;
    // The definition keeps this table, so it is not deleted here.
    const LmPaletteMapTable* table =
        m_definition.displayPaletteMap(m_request, m_options.transparency);
    if (table == nullptr) return Ozra::eOutOfMemory;
    // One byte a pixel whatever the depth: a request of depth 4 still gets a whole byte for each
    // index.
    const std::size_t rowBytes = roundUp4(static_cast<std::size_t>(m_width));
    if (!allocateBuffer(rowBytes, rowBytes)) return Ozra::eOutOfMemory;
    if (!makeOutput(LmPixTyp::Byte, table->colorSpace())) return Ozra::eOutOfMemory;
    // In a palette request the first byte of a colour is its index in the palette.
    const std::uint8_t transparentIndex = m_request.transparentColor.bytes[0];
    const std::uint8_t backgroundIndex = m_request.backgroundColor.bytes[0];
    const std::uint8_t foregroundIndex = m_request.foregroundColor.bytes[0];
    if (m_clipping) {
        std::memset(m_buffer, transparentIndex, m_rowBytes * static_cast<std::size_t>(m_height));
        if (m_polygon.size() < 3) return Ozra::eOk;
    }
    const CsRgb8 fadeColor = table->colorSpace().paletteColor(backgroundIndex);
    const bool biLevel = sourceIsBiLevel();
    const int quality = m_options.draft ? Lmf::QualityNearest : Lmf::QualityBest;
    Lmf* filter = affineStage(quality, fadeColor);
    if (filter == nullptr) return Ozra::eInvalidInput;
    if (biLevel && filter->colorSpace().isBitonal()) {
        // Position 0 stands for clear pixels and 1 for set ones, so the clear ones get the
        // transparent index when transparency is on.
        const unsigned char indices[] = {
            m_options.transparency ? transparentIndex : backgroundIndex, foregroundIndex};
        Lmf* lookedUp = newLmfLut8(filter, indices, 2);
        if (lookedUp == nullptr) {
            delete filter;
            return Ozra::eInvalidInput;
        }
        // The looked-up values are already indices of the requested palette. Naming that palette
        // as their space lets them reach the output as they are.
        lookedUp->setColorSpace(table->colorSpace());
        return fill(lookedUp);
    }
    bool useAlpha = m_options.transparency && sourceHasAlphaOrPalette();
    if (biLevel) {
        // A palette request names its colours by index: the ramp runs between their entries.
        const CsSpace& palette = table->colorSpace();
        const CsRgb8 transparent = palette.paletteColor(transparentIndex);
        filter =
            rampOfBiLevel(filter, opaque(palette.paletteColor(backgroundIndex)),
                          opaque(palette.paletteColor(foregroundIndex)),
                          CsRgb8(transparent.red(), transparent.green(), transparent.blue(), 0));
        if (filter == nullptr) return Ozra::eInvalidInput;
        // The clear end of the ramp has alpha 0, so the conversion must heed alpha even if the
        // source itself had none.
        useAlpha = m_options.transparency;
    }
    Lmf* converted = newLmfColorToAnyPaletteConvert(filter, static_cast<Lmf::Quality>(quality),
                                                    table, useAlpha ? 1 : 0, 0);
    if (converted == nullptr || converted->isValid() == 0) {
        // An invalid converter already owns the filter, so deleting it frees both. If none was
        // made, the filter is still ours to delete.
        delete (converted != nullptr ? converted : filter);
        return Ozra::eInvalidInput;
    }
    return fill(converted);
}

// Colours an interpolated bi-level image by giving its levels a palette. Takes over the filter:
// the result replaces it, and on null it has been deleted.
Lmf* ScanLineMaker::rampOfBiLevel(Lmf* filter, const CsRgb8& background, const CsRgb8& foreground,
                                  const CsRgb8& transparent) const {
    if (m_options.transparency) {
        unsigned char levels[kLevels];
        for (int i = 0; i < kLevels; ++i)
            levels[i] = static_cast<unsigned char>(i < kOpaqueFrom ? i : kLevels - 1);
        // Levels from 224 up become 255, so 230 turns fully clear while 200 keeps its mixed
        // colour. Without this, pixels that are almost clear would keep a visible tint.
        Lmf* lookedUp = newLmfLut8(filter, levels, kLevels);
        if (lookedUp == nullptr) {
            delete filter;
            return nullptr;
        }
        filter = lookedUp;
    }
    // Interpolated, a bi-level image is 255 where it is clear and 0 where it is set: the ramp
    // runs from the foreground at 0 to the background at 255, the level made transparent.
    const std::int32_t counts[] = {kLevels, 0, 0};
    CsSpace ramp(
        csSpaceRepConstructor2(csGray, counts, 0, foreground, background, "bi-level ramp"));
    if (ramp.isNull()) {
        delete filter;
        return nullptr;
    }
    // Only the last entry is made transparent; the lookup above has gathered the nearly clear
    // levels there.
    if (m_options.transparency) ramp.setPaletteColor(kLevels - 1, transparent);
    filter->setColorSpace(ramp);
    return filter;
}

Ozra::ErrorStatus ScanLineMaker::makeTrueColor() {
    if (m_request.colorDepth != 24 && m_request.colorDepth != 32) return Ozra::eInvalidInput;
    // Pixels are made in four bytes each and packed in place afterwards. Five pixels take 20 bytes
    // while working and, packed, 15 padded to 16, so the packed row never exceeds the working one.
    const std::size_t allocated = static_cast<std::size_t>(m_width) * kBytesPerPixel;
    const bool packed =
        m_request.organization == kGiImageBGR || m_request.organization == kGiImageRGB;
    const std::size_t rowBytes =
        packed ? roundUp4(static_cast<std::size_t>(m_width) * kPackedBytesPerPixel) : allocated;
    if (!allocateBuffer(rowBytes, allocated)) return Ozra::eOutOfMemory;
    if (!makeOutput(LmPixTyp::Rgba, csRgb)) return Ozra::eOutOfMemory;
    const CsRgb8 transparent = colorOf(m_request.transparentColor, 0);
    if (m_clipping) {
        std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(m_buffer);
        std::fill_n(pixels, static_cast<std::size_t>(m_width) * m_height, transparent.word);
        if (m_polygon.size() < 3) {
            // The fill colour is in the working order, so it needs reordering even when no pixel
            // of the image is drawn.
            reorderBytes();
            return Ozra::eOk;
        }
    }
    const CsRgb8 background = colorOf(m_request.backgroundColor, 255);
    const CsRgb8 foreground = colorOf(m_request.foregroundColor, 255);
    const bool biLevel = sourceIsBiLevel();
    const int quality = m_options.draft ? Lmf::QualityNearest : Lmf::QualityBest;
    Lmf* filter = affineStage(quality, background);
    if (filter == nullptr) return Ozra::eInvalidInput;
    if (biLevel && filter->colorSpace().isBitonal()) {
        // Index 0 is a clear pixel and 1 a set one, as in makePalette().
        const CsRgb8 colours[] = {m_options.transparency ? transparent : background, foreground};
        Lmf* lookedUp = newLmfLut32(filter, colours, 2);
        if (lookedUp == nullptr) {
            delete filter;
            return Ozra::eInvalidInput;
        }
        filter = lookedUp;
    } else if (biLevel) {
        filter = rampOfBiLevel(filter, background, foreground, transparent);
        if (filter == nullptr) return Ozra::eInvalidInput;
    } else if (!m_options.transparency && sourceHasAlphaOrPalette()) {
        filter = makeOpaque(filter);
        if (filter == nullptr) return Ozra::eInvalidInput;
    }
    const Ozra::ErrorStatus status = fill(filter);
    if (status != Ozra::eOk) return status;
    // Must precede reorderBytes(): it looks for alpha in the fourth byte, which packing discards,
    // and compares colours in the working order.
    keepTransparentColorApart();
    reorderBytes();
    return Ozra::eOk;
}

Lmf* ScanLineMaker::makeOpaque(Lmf* filter) const {
    if (filter->pixTyp() == LmPixTyp::Rgba) {
        CsRgb8 ramp[kLevels];
        for (int i = 0; i < kLevels; ++i) {
            const auto level = static_cast<std::uint8_t>(i);
            // Each level maps to itself in the three colours, while alpha comes out as 255
            // whatever it was.
            ramp[i] = CsRgb8(level, level, level, kLevels - 1);
        }
        Lmf* lookedUp = newLmfLut32(filter, ramp, kLevels);
        if (lookedUp == nullptr) delete filter;
        return lookedUp;
    }
    const CsSpace& space = filter->colorSpace();
    if (!space.isPalette()) return filter;
    CsSpace opaque = space;
    bool changed = false;
    for (int i = 0; i < space.entryCount(); ++i) {
        const int index = space.firstIndex() + i;
        const CsRgb8 colour = space.paletteColor(index);
        // Just fully transparent entries are changed; an entry with partial alpha keeps it.
        if (colour.alpha() != 0) continue;
        opaque.setPaletteColor(index, CsRgb8(colour.red(), colour.green(), colour.blue(), 255));
        changed = true;
    }
    if (changed) filter->setColorSpace(opaque);
    return filter;
}

// Packed rows have no alpha, so the transparent colour itself must mark the transparent pixels.
// Those get exactly that colour, and visible pixels that happen to match it are moved one step
// away.
void ScanLineMaker::keepTransparentColorApart() {
    const bool packed =
        m_request.organization == kGiImageBGR || m_request.organization == kGiImageRGB;
    if (!packed || sourceIsBiLevel() || !(m_options.transparency || m_clipping)) return;
    const KxGiScanLineColor& t = m_request.transparentColor;
    constexpr std::uint8_t kMiddle = 127;
    // Steps towards the middle so that the byte cannot wrap: 0 becomes 1, 127 becomes 128, 128
    // becomes 127 and 255 becomes 254.
    const std::uint8_t nudged = t.bytes[2] <= kMiddle ? t.bytes[2] + 1 : t.bytes[2] - 1;
    // True when neither a clip nor the source supplies transparent pixels; an alpha of 0 is then
    // not taken as a mark.
    const bool onlyColours = !m_clipping && (!m_options.transparency || !sourceHasAlphaOrPalette());
    const std::size_t count = static_cast<std::size_t>(m_width) * m_height;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* pixel = m_buffer + i * kBytesPerPixel;
        const bool isT = pixel[0] == t.bytes[0] && pixel[1] == t.bytes[1] && pixel[2] == t.bytes[2];
        if (!onlyColours && pixel[3] == 0) {
            std::copy_n(t.bytes, 3, pixel);
            continue;
        }
        if (isT) pixel[2] = nudged;
    }
}

// Puts the working order of red, green, blue and alpha into the requested one, in place. The
// three-byte layouts also close the rows up from the working to the final row length.
void ScanLineMaker::reorderBytes() {
    const std::size_t rows = static_cast<std::size_t>(m_height);
    const std::size_t width = static_cast<std::size_t>(m_width);
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint8_t* source = m_buffer + row * m_allocatedRowBytes;
        std::uint8_t* packedRow = m_buffer + row * m_rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* p = source + x * kBytesPerPixel;
            // All four bytes are read before one is written, since source and target overlap.
            // Going upwards is needed as well: pixel 4 of the first row is read from bytes 16 to
            // 19 and written to 12 to 14, behind what is still unread.
            const std::uint8_t b0 = p[0];
            const std::uint8_t b1 = p[1];
            const std::uint8_t b2 = p[2];
            const std::uint8_t b3 = p[3];
            std::uint8_t* q = packedRow + x * kPackedBytesPerPixel;
            switch (m_request.organization) {
                case kGiImageBGRA:
                    p[0] = b2;
                    p[2] = b0;
                    break;
                case kGiImageARGB:
                    p[0] = b3;
                    p[1] = b0;
                    p[2] = b1;
                    p[3] = b2;
                    break;
                case kGiImageABGR:
                    p[0] = b3;
                    p[1] = b2;
                    p[2] = b1;
                    p[3] = b0;
                    break;
                case kGiImageBGR:
                    q[0] = b2;
                    q[1] = b1;
                    q[2] = b0;
                    break;
                case kGiImageRGB:
                    q[0] = b0;
                    q[1] = b1;
                    q[2] = b2;
                    break;
                // The remaining organization is already in the working order.
                default:
                    break;
            }
        }
    }
}

// Returns a reply in every outcome: with the buffer and its row length, or with one of the two
// failure flags set.
KxGiSentScanLines* ScanLineMaker::make(KxGePoint2dArray* clipPoints) {
    auto* sent = new KxGiSentScanLines;
    Ozra::ErrorStatus status = run(clipPoints);
    if (status == Ozra::eOk) {
        sent->buffer = m_buffer;
        sent->rowLength = static_cast<std::int32_t>(m_rowBytes);
        // The reply owns the buffer now; without this the destructor would free it under the
        // caller.
        m_buffer = nullptr;
        return sent;
    }
    delete[] m_buffer;
    m_buffer = nullptr;
    // A break sets userBreak alone, so the caller can tell it from a failure.
    sent->userBreak = status == Ozra::eUserBreak ? 1 : 0;
    sent->failed = status == Ozra::eUserBreak ? 0 : 1;
    return sent;
}

Ozra::ErrorStatus ScanLineMaker::run(KxGePoint2dArray* clipPoints) {
    orientBuffer();
    if (!imageCoversBuffer()) return Ozra::eInvalidInput;
    if (clipPoints != nullptr && !clipToBuffer(*clipPoints)) return Ozra::eInvalidInput;
    const Path path = pathOfRequest();
    if (path == Path::kUnsupported) return Ozra::eInvalidInput;
    // Taken before chooseSource(), because the area is in pixels of the full image and the
    // transform may afterwards start from the quarter-size copy.
    const LmRect imageArea = imageAreaOfBuffer();
    chooseSource();
    const Ozra::ErrorStatus status = makeByPath(path);
    if (status != Ozra::eOk) return status;
    // Pixels that could not be read from the image file came out as zeros: a blank in place of
    // the picture is no answer.
    if ((*m_definition.m_image)->hasFailedRead(imageArea)) return Ozra::eFileAccessErr;
    return Ozra::eOk;
}

Ozra::ErrorStatus ScanLineMaker::makeByPath(Path path) {
    switch (path) {
        case Path::kBitonal:
            return makeBitonal();
        case Path::kPalette:
            return makePalette();
        default:
            return makeTrueColor();
    }
}

// The bounding box, in pixels of the full image, of what the buffer shows. run() asks about failed
// reads in this area alone, so a failure elsewhere does not spoil the answer.
LmRect ScanLineMaker::imageAreaOfBuffer() const {
    const KxGeMatrix2d bufferToImage = m_transform.inverse();
    // The outer edges of the last pixels, not their centres: a width of 100 spans -0.5 to 99.5.
    const double right = m_width - kHalfPixel;
    const double bottom = m_height - kHalfPixel;
    const KxGePoint2d corners[] = {
        {-kHalfPixel, -kHalfPixel}, {right, -kHalfPixel}, {-kHalfPixel, bottom}, {right, bottom}};
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    for (const KxGePoint2d& corner : corners) {
        const KxGePoint2d inImage = bufferToImage * corner;
        minX = std::min(minX, inImage.x);
        minY = std::min(minY, inImage.y);
        maxX = std::max(maxX, inImage.x);
        maxY = std::max(maxY, inImage.y);
    }
    // The filters read a few pixels beyond the buffer's own to interpolate its edges.
    const LmSize size = (*m_definition.m_image)->size();
    const auto toPixel = [](double value, std::int32_t extent) {
        // Clamped before the cast, as a double beyond the 32-bit range has no defined conversion.
        // For an extent of 640, a value of 1e12 becomes 641.
        const double clamped = std::clamp(value, -1.0, static_cast<double>(extent) + 1);
        return static_cast<std::int32_t>(std::floor(clamped));
    };
    // At scale 1 with a buffer 100 wide on a larger image, the left side is -2.5 clamped to -1,
    // and the right side is 99.5 + 2 + 1, floored to 102.
    return {toPixel(minX - kFilterReach, size.width), toPixel(minY - kFilterReach, size.height),
            toPixel(maxX + kFilterReach + 1, size.width),
            toPixel(maxY + kFilterReach + 1, size.height)};
}

ScanLineMaker::~ScanLineMaker() {
    delete[] m_buffer;
}
