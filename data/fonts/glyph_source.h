#pragma once

#include <complex>
#include <map>
#include <string>
#include <vector>

using Point = std::complex<double>;
using Stroke = std::vector<Point>;

struct Glyph {
    double width = 0;
    std::vector<Stroke> strokes;
};

/// The glyphs of one font. Its readers throw std::runtime_error for a faulty file.
class GlyphSource {
public:
    static constexpr int kCapitalHeight = 21;
    static constexpr int kDescent = 7;

    /// A Hershey font that holds the printable ASCII characters in their order.
    void readHershey(const std::string& path);
    /// See README.md.
    void readGlyphs(const std::string& path);

    /// By Unicode value.
    const std::map<int, Glyph>& characters() const { return m_characters; }
    /// The glyphs named by a word, by that word.
    const std::map<std::string, Glyph>& parts() const { return m_parts; }

private:
    Glyph readSteps(std::istream& line) const;
    const Glyph& readEarlierGlyph(std::istream& line) const;

    std::map<int, Glyph> m_characters;
    std::map<std::string, Glyph> m_parts;
};
