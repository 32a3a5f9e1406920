#pragma once

// The value kinds of the graphics interface.

#include <cstdint>

/// What a drawing pass is for.
enum KxGiRegenType : int32_t {
    kRegenUnset = 0,
    kRegenDisplay = 2,
    kRegenHideOrShade = 3,
    kRegenRender = 4,
    kRegenForExplode = 5,
    kRegenForProxyGraphics = 6,
};

/// Whose chord deviation is asked for.
enum KxGiDeviationType : int32_t {
    kDeviationOfCircle = 0,
    kDeviationOfCurve = 1,
    kDeviationOfBoundary = 2,
    kDeviationOfIsoline = 3,
    kDeviationOfFacet = 4,
};

/// How an arc is closed.
enum KxGiArcType : int32_t { kArcOpen = 0, kArcSector = 1, kArcChord = 2 };

/// Whether closed primitives are filled. Traits that keep no fill type answer kFillUnset.
enum KxGiFillType : int32_t { kFillUnset = 0, kFillSolid = 1, kFillOutline = 2 };

/// The values of the visibility arrays of edges and faces.
enum KxGiVisibility : uint8_t { kGiHidden = 0, kGiShown = 1, kGiShownAsOutline = 2 };

/// The length of a text that ends at its terminating zero.
inline constexpr int32_t kGiWholeText = -1;
