#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/geometry.h"

namespace canvas {

/// The font that is wanted. The nearest installed one is taken.
struct FontRequest {
    /// A `characterSet` that takes the font by its other attributes alone.
    static constexpr int kAnyCharacterSet = -1;

    std::string family = {};  ///< UTF-8; empty for the desktop's own.
    /// Below 0, the size of the em square; above 0, ascent plus descent; 0, a size to read at.
    int height = 0;
    int averageWidth = 0;  ///< Stretches the font; 0 keeps its own proportions.
    int escapement = 0;    ///< Tenths of a degree, counter-clockwise.
    int weight = 400;      ///< 400 is regular and 700 is bold.
    bool isItalic = false;
    bool isFixedPitch = false;
    /// Where the family is not named or not installed, an installed font of this character set
    /// is taken in place of one of another (0 is ANSI and 2 symbol).
    int characterSet = kAnyCharacterSet;

    auto operator<=>(const FontRequest&) const = default;
};

/// In logical units, but for `emSquare`, which is in the font's design units.
struct FontMetrics {
    int height = 0;  ///< Ascent plus descent.
    int ascent = 0;  ///< The whole ascent: all that any glyph may reach above the baseline.
    /// The ascent that the font gives for setting type, which may be less than `ascent`. It is
    /// `ascent` where the font does not say.
    int outlineAscent = 0;
    int descent = 0;
    int internalLeading = 0;  ///< What `height` has beyond the em square's size.
    int externalLeading = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int capitalHeight = 0;
    int emSquare = 0;
    int weight = 0;
    int italicAngle = 0;  ///< Tenths of a degree; negative leans to the right.
    bool isItalic = false;
    bool isFixedPitch = false;
    int characterSet = 0;  ///< 2 for a font with a symbol character map; 0 for ANSI.
    /// Whether the font has the tables of an outline font's metrics, as TrueType and OpenType do.
    bool hasOutlineMetrics = false;
    // The font's first and last characters, the one that it shows for a character it has not,
    // and the one that it breaks words at.
    char16_t firstCharacter = 0;
    char16_t lastCharacter = 0;
    char16_t defaultCharacter = 0;
    char16_t breakCharacter = u' ';
};

/// A glyph's box and advance, from its origin on the baseline, with y upwards.
struct GlyphMetrics {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;

    int rightBearing() const { return advance - left - width; }
};

/// One closed contour of a glyph, from its origin on the baseline, with y upwards.
struct GlyphContour {
    struct Segment {
        bool isCurve = false;  ///< A quadratic curve through `control`; else a straight line.
        PointF control;
        PointF end;
    };
    PointF start;
    std::vector<Segment> segments;
};

/// An outline font at one size: a cheap value. Measures ignore the escapement, and no pair of
/// characters is kerned but by `kernedAdvances`.
class Font {
public:
    /// Nothing is looked up until the font is first used.
    explicit Font(FontRequest request = {}) : m_request(std::move(request)) {}

    const FontRequest& request() const { return m_request; }

    /// The family that was found for the request, as the installed fonts name it.
    std::string family() const;
    FontMetrics metrics() const;

    bool hasGlyph(char16_t character) const;
    GlyphMetrics glyphMetrics(char16_t character) const;
    std::vector<GlyphContour> glyphOutline(char16_t character) const;

    /// One for each character.
    std::vector<int> advances(std::u16string_view text) const;
    std::vector<int> kernedAdvances(std::u16string_view text) const;

    struct Face;
    const Face& face() const;

private:
    /// What `metrics` keeps once it has found it.
    FontMetrics measuredMetrics() const;

    FontRequest m_request;
    mutable std::shared_ptr<const Face> m_face;
};

}  // namespace canvas
