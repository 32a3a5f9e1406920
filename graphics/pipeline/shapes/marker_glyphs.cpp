/*
 * Builds the standard marker glyphs as byte strings, once, and hands out pointers to them by
 * symbol number. Shared pieces are joined behind a common header, and a symbol is simply an index
 * into the resulting table.
 */
#include "graphics/pipeline/shapes/marker_glyphs.h"

#include <vector>

namespace {

using Bytes = std::vector<std::int8_t>;

// The pieces carry no end command of their own, as one in the middle would cut the glyph short.
Bytes glyph(std::initializer_list<Bytes> pieces, std::int8_t anchor_x = 0,
            std::int8_t anchor_y = 0) {
    constexpr std::int8_t format = 1;
    // A coordinate of 64 is one marker size from the anchor. The 45 of cross and square puts their
    // corners at about 63.6, almost on the circle.
    constexpr std::int8_t extent = 64;
    Bytes bytes{format, anchor_x, anchor_y, extent, extent};
    for (const Bytes& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
    bytes.push_back(VL_Glyph::end);
    return bytes;
}

std::vector<Bytes> make_glyphs() {
    const Bytes filled{VL_Glyph::start_filling};
    const Bytes dot{VL_Glyph::dot, 0, 0};
    const Bytes plus{2, -64, 0, 64, 0, 2, 0, -64, 0, 64};
    const Bytes cross{2, -45, -45, 45, 45, 2, -45, 45, 45, -45};
    const Bytes circle{VL_Glyph::ellipse, -64, -64, 64, 64};
    const Bytes inner_circle{VL_Glyph::ellipse, -22, -22, 22, 22};
    const Bytes square{5, -45, -45, -45, 45, 45, 45, 45, -45, -45, -45};
    const Bytes diamond{5, -64, 0, 0, 64, 64, 0, 0, -64, -64, 0};
    const Bytes triangles[] = {
        {4, 0, 64, -55, -32, 55, -32, 0, 64},  // up
        {4, 0, -64, -55, 32, 55, 32, 0, -64},  // down
        {4, -64, 0, 32, -55, 32, 55, -64, 0},  // left
        {4, 64, 0, -32, -55, -32, 55, 64, 0},  // right
    };

    // The position in this list is the symbol number: dot is 0 and the filled diamond 17, so a new
    // entry belongs at the end of the whole table.
    std::vector<Bytes> glyphs{
        glyph({dot}),
        glyph({plus}),
        glyph({cross}),
        glyph({cross, plus}),
        glyph({circle}),
        glyph({circle, dot}),
        glyph({circle, plus}),
        glyph({circle, cross}),
        glyph({circle, inner_circle}),
        glyph({filled, circle}),
        glyph({square}),
        glyph({square, dot}),
        glyph({square, cross}),
        glyph({filled, square}),
        glyph({diamond}),
        glyph({diamond, dot}),
        glyph({diamond, plus}),
        glyph({filled, diamond}),
    };
    // Each direction adds five symbols, from 18 on. Byte 0 is the point count, so bytes 1 and 2
    // are the tip.
    for (const Bytes& triangle : triangles) {
        const std::int8_t tip_x = triangle[1];
        const std::int8_t tip_y = triangle[2];
        glyphs.insert(glyphs.end(),
                      {glyph({triangle}), glyph({triangle, dot}), glyph({filled, triangle}),
                       glyph({triangle}, tip_x, tip_y), glyph({filled, triangle}, tip_x, tip_y)});
    }
    return glyphs;
}

}  // namespace

const std::int8_t* VD_Standard_Marker_Glyph(int symbol) {
    // The table never changes after the first call, so the pointers handed out stay good.
    static const std::vector<Bytes> glyphs = make_glyphs();
    return symbol >= 0 && symbol < std::ssize(glyphs) ? glyphs[symbol].data() : nullptr;
}
