#pragma once

// Filters that make pixels from nothing or smooth them: a constant image, colour gradients
// between two points, and a separable low-pass filter.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"

/// The caller's shaping of gradient positions, implemented wholly by the caller.
class LmGradientFunc {
public:
    /// Never called by the library; it stands where a destructor would.
    virtual void reserved();
    /// The shaped position t' of position t (0 ... 1) for channel 0 red, 1 green, 2 blue, 3 alpha.
    virtual double shape(int32_t channel, double t) = 0;

protected:
    ~LmGradientFunc() = default;
};

/// An image of `size` whose every pixel is `pixel`. Null when `pixTyp` cannot hold `colorSpace`,
/// when the pixel's type has fewer bands than `pixTyp`, or for an empty size.
Lmf* newLmfConst(LmSize const& size, LmPixTyp const& pixTyp, CsSpace const& colorSpace,
                 LmPixel const& pixel);

/// A gradient from `from` to `to` through the colours of the palette `stops` (at `positions`, or
/// evenly spaced when null; referenced, not copied), shaped by `shaping` when given. Pixel type 2
/// delivers the red component, 3 and 4 whole colours; the colour space is the palette's base.
/// Null for an unknown shape or interpolation, a pixel type other than 2, 3 or 4, an empty size,
/// stops that are no palette, or positions that are not ascending within 0 ... 1.
Lmf* newLmfGradient(LmSize const& size, LmPixTyp const& pixTyp, Lmf::Gradient shape,
                    Lmf::GradientType interpolation, LmSize const& from, LmSize const& to,
                    CsSpace const& stops, double const* positions, LmGradientFunc* shaping);

/// The input smoothed by a separable kernel of `size` taps (size / 2 + 1 weights a side, the
/// centre counted once). Sizes below 2 answer the input itself. Null for a kernel other than the
/// four of Lmf::Filter, a size above 2047, or memory running out.
Lmf* newLmfLowPass(Lmf* input, Lmf::Filter kernel, unsigned long size);
