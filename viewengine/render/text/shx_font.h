#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/bytes.h"
#include "platform/system/shape_bytes.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/render/text/glyph_program.h"

namespace tarvos {

using ShapeDefinition = platform::shape::Definition;

/// What shape 0 of a text font says.
struct FontInformation {
    int above = 1;  ///< the height of capitals, in the units of the shapes
    int width = 1;  ///< of the characters of a big font
    bool allowsVertical = true;
};

/// It decides where a font has the degree, plus-minus and diameter signs.
enum class FontKind { Shapes10, Shapes11, Unicode };

/// How many of the lowest shape numbers a font finds without a search: the characters of most text.
constexpr int kDirectCodes = 256;

/// The lead bytes of a big font's characters.
struct EscapeRange {
    uint16_t first;
    uint16_t last;
};

}  // namespace tarvos

/// A compiled shape file, held in memory.
struct ShxFont {
    ShxFont() = default;
    ShxFont(const ShxFont&) = delete;
    ShxFont& operator=(const ShxFont&) = delete;

    /// Its key in the cache.
    std::string name;
    /// The text styles that hold it.
    int useCount = 1;
    /// No other font of this run has the same.
    uint64_t serial = 0;

    tarvos::FontKind kind = tarvos::FontKind::Shapes10;
    bool isBig = false;
    tarvos::FontInformation information;
    std::vector<tarvos::EscapeRange> escapeRanges;
    /// By shape number. They lie in `content`.
    std::map<int, tarvos::ShapeDefinition> definitions;
    /// Those of the numbers below `kDirectCodes`, or null, looked up for every character drawn.
    std::array<const tarvos::ShapeDefinition*, tarvos::kDirectCodes> firstDefinitions{};
    platform::Bytes content;
    /// The definitions as texts run them, decoded on first use.
    mutable tarvos::GlyphPrograms programs;
};

namespace tarvos {

/// A shape file or a Unicode font, and a big font. Null for content that is damaged.
std::unique_ptr<ShxFont> dwgShxReadFile(platform::Bytes content);
std::unique_ptr<ShxFont> dwgShxReadBigFont(platform::Bytes content);

/// Null when the font has no such shape.
const ShapeDefinition* viewShxGetDef(const ShxFont& font, int code);
/// The lowest number of a shape of that name, in any case.
std::optional<int> dwgShapeFindInFont(const ShxFont& font, std::string_view name);

}  // namespace tarvos
