#pragma once

// The conversion filter: it makes any filter deliver the pixel type, colour-space kind and layout
// that its reader asks for, one conversion stage per output plane.

#include "raster/filters/read_context.h"

/// The conversion kinds, from the source space's kind and the target space's kind.
enum LmConversionKind : int32_t {
    LmConvertNone = 0,  ///< no stage exists for the pair
    LmConvertBitonalToBitonal = 1,
    LmConvertBitonalToGray = 2,
    LmConvertBitonalToIndex = 3,
    LmConvertBitonalToRgb = 4,
    LmConvertGrayToBitonal = 5,
    LmConvertGrayToGray = 6,
    LmConvertGrayToPalette = 7,
    LmConvertGrayToRgb = 8,
    LmConvertPaletteToBitonal = 9,
    LmConvertPaletteToGray = 10,
    LmConvertPaletteToPalette = 11,
    LmConvertPaletteToRgb = 12,
    LmConvertRgbToBitonal = 13,
    LmConvertRgbToGray = 14,
    LmConvertRgbToPalette = 15,
    LmConvertRgbToRgb = 16,
};

LmConversionKind lmConversionKind(CsKind source, CsKind target);

class LmConversionFilter : public LmReadContext {
public:
    /// A conversion of `source` (owned) to the target; its stages are made by buildStages().
    LmConversionFilter(LmReadContext* source, LmPixTyp const& pixTyp, CsSpace const& colorSpace,
                       bool planar, LmPixel const& key);

    /// Makes one stage per output plane; false when the kinds have no stage or memory runs out.
    bool buildStages();

    LmReadContext* source() const { return inputContext(0); }
    LmPixel const& key() const { return m_key; }
    LmConversionKind kind() const { return m_kind; }
    /// Step `step` (0 the first row) of source plane `plane`: every stage of one step shares the
    /// rows pulled for it, so the source is pulled once per step.
    LmBuffer const* sourceRow(int32_t plane, int32_t step);

    void rewindOwnRows() override;

private:
    LmRowSource* makeStage(int32_t plane);

    LmPixel m_key;
    LmConversionKind m_kind;
    int32_t m_cachedStep = -1;
    LmBuffer const* m_cachedRows[maxPlanes] = {};
};

/// A conversion filter over `source`, built directly (the diffusing factories use this): null,
/// with the source still the caller's, when no stage serves or memory runs out.
LmReadContext* lmNewConversionFilter(LmReadContext* source, LmPixTyp const& pixTyp,
                                     CsSpace const& colorSpace, bool planar, LmPixel const& key);

/// Makes `input` deliver `pixTyp` (0: the natural pixel type of `colorSpace`) in `colorSpace`'s
/// kind, with `pixel` as the transparency key of conversions to gray. Into a palette space the
/// result is labelled with that space. Answers the converted filter, which owns the input; the
/// input itself when nothing is to be done; null when the conversion is refused, the input then
/// staying the caller's. Gray or RGB input into a palette is refused: newLmfDiffuse makes that.
Lmf* newLmfConvert(Lmf* input, CsSpace const& colorSpace, LmPixTyp const& pixTyp,
                   LmPixel const& pixel);
