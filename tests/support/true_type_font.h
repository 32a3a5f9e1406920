#pragma once

#include <string>

namespace test {

/// What a small TrueType font of the tests' own making is like. Its em square is 1000 units.
struct TrueTypeFontDesign {
    std::string family;
    /// A symbol font maps its characters through the symbol character map, at U+F000 and above;
    /// another maps them through the Unicode one and covers Latin 1.
    bool isSymbol = false;
    int ascent = 800;             ///< The whole ascent, as the horizontal header gives it.
    int typographicAscent = 800;  ///< The "OS/2" table's.
    int descent = 200;
};

/// The bytes of a font file with a square for each of "A", "B" and " " and a notdef box.
std::string trueTypeFont(const TrueTypeFontDesign& design);

}  // namespace test
