#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/include/scan_lines.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/matrix2d.h"
#include "raster/filters/polygon.h"
#include "raster/filters/read_context.h"
#include "raster/image/color_space.h"
#include "raster/image/image.h"

class Lmf;
class RasterImageDefStdImp;

/// One scan-line request of a definition: the chain of raster filters from the image in memory,
/// or its quarter-size copy, to a buffer laid out as the request asks, turned, clipped,
/// colour-adjusted and, where asked, transparent.
class ScanLineMaker {
public:
    /// What the entity asks beyond the request.
    struct Options {
        bool draft = false;
        bool transparency = false;
        double brightness = 0;
        double contrast = 0;
        double fade = 0;
    };

    ScanLineMaker(RasterImageDefStdImp& definition, const KxGiRequestScanLines& request,
                  const KxGeMatrix2d& pixelToBuffer, const Options& options);
    ~ScanLineMaker();
    ScanLineMaker(const ScanLineMaker&) = delete;
    ScanLineMaker& operator=(const ScanLineMaker&) = delete;

    /// The answer, which the entity's freeScanLines frees; its buffer is null on failure.
    KxGiSentScanLines* make(KxGePoint2dArray* clipPoints);

private:
    enum class Path { kBitonal, kPalette, kTrueColor, kUnsupported };

    Ozra::ErrorStatus run(KxGePoint2dArray* clipPoints);
    void orientBuffer();
    bool imageCoversBuffer() const;
    bool clipToBuffer(KxGePoint2dArray& points);
    Path pathOfRequest() const;
    void chooseSource();
    Ozra::ErrorStatus makeByPath(Path path);
    /// The pixels of the full image that the buffer shows, with what the filters read around
    /// them.
    LmRect imageAreaOfBuffer() const;
    bool allocateBuffer(std::size_t rowBytes, std::size_t allocatedRowBytes);

    Ozra::ErrorStatus makeBitonal();
    Ozra::ErrorStatus makePalette();
    Ozra::ErrorStatus makeTrueColor();

    /// The affine stage over the chosen source, then the colour adjustment towards `fadeColor`.
    Lmf* affineStage(int quality, const CsRgb8& fadeColor);
    Lmf* addColorAdjustment(Lmf* filter, const CsRgb8& fadeColor) const;
    /// An interpolated bi-level image read as a ramp from the foreground where it is set to the
    /// background where it is clear, that level transparent when transparency is asked for.
    Lmf* rampOfBiLevel(Lmf* filter, const CsRgb8& background, const CsRgb8& foreground,
                       const CsRgb8& transparent) const;
    /// Pixels and palette entries that would be transparent are made opaque.
    Lmf* makeOpaque(Lmf* filter) const;
    /// Wraps the output image around the buffer.
    bool makeOutput(const LmPixTyp& type, const CsSpace& space);
    /// Fills the output from the filter, only inside the clip polygon when there is one.
    Ozra::ErrorStatus fill(Lmf* filter);
    Ozra::ErrorStatus fillWhole(Lmf* filter);
    Ozra::ErrorStatus fillInsidePolygon(Lmf* filter);
    void keepTransparentColorApart();
    void reorderBytes();

    bool sourceIsBiLevel() const;
    bool sourceHasAlphaOrPalette() const;

    RasterImageDefStdImp& m_definition;
    const KxGiRequestScanLines& m_request;
    Options m_options;
    KxGeMatrix2d m_transform;
    int m_width = 0;
    int m_height = 0;
    bool m_clipping = false;
    std::vector<LmPolygonPointReal> m_polygon;
    LmImg m_source;
    double m_areaScale = 1;
    uint8_t* m_buffer = nullptr;
    std::size_t m_rowBytes = 0;
    std::size_t m_allocatedRowBytes = 0;
    LmImg m_output;
};
