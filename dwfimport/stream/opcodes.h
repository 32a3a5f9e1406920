#pragma once

// The encoding of a DWF stream: its signature, and the opcode that starts each object. The whole
// format is described in docs/dwf-stream.md.

#include <array>
#include <cstdint>

namespace zt {

inline constexpr std::array<uint8_t, 8> kSignature = {0x89, 'Z', 'T', 'D', 'W', 'F', '\r', '\n'};
inline constexpr uint8_t kVersion = 1;
/// What the reader must see before it knows that a stream is a DWF.
inline constexpr std::size_t kHeaderSize = kSignature.size() + 1;

/// The largest object that a stream may hold, so that a damaged length cannot ask for more.
inline constexpr uint32_t kLargestObject = 1u << 30;

enum class Opcode : uint8_t {
    EndOfDwf = 0x01,
    Units = 0x02,
    View = 0x03,
    NamedView = 0x04,
    ColorMap = 0x05,
    Layer = 0x06,
    Font = 0x07,
    Text = 0x08,
    Polyline = 0x09,
    Polygon = 0x0A,
    Polytriangle = 0x0B,
    Polymarker = 0x0C,
    Ellipse = 0x0D,
    Fill = 0x0E,
    Image = 0x0F,
    Comment = 0x10,
    // Attributes of the rendition.
    ColorIndex = 0x20,
    ColorRgb = 0x21,
    LineWeight = 0x22,
    Visibility = 0x23,
    Url = 0x24,
    MarkerSymbol = 0x25,
};

/// The bits of a layer object's flags.
enum LayerFlag : uint8_t { kLayerVisible = 0x01, kLayerNamed = 0x02 };
/// The bits of a font object's flags.
enum FontFlag : uint8_t { kFontWideName = 0x01, kFontName = 0x02 };

}  // namespace zt
