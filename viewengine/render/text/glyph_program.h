#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/system/shape_bytes.h"
#include "viewengine/include/linear_algebra.h"

struct ShxFont;

namespace tarvos {

using ShapeDefinition = platform::shape::Definition;

/// What a step does with the pen before it goes.
enum class PenChange : uint8_t { Keep, Down, Up };

/// A straight step of the pen: `direction` times `length` times the scale in force, drawn while
/// the pen is down. A displacement is its own direction with a length of 1.
struct GlyphStep {
    Vec2 direction{};
    double length = 1;
    PenChange pen = PenChange::Keep;
};

/// A displacement to the end of an arc of that bulge.
struct GlyphBulge {
    Vec2 step{};
    double bulge = 0;
};

/// An arc of whole octants or of fractions, all but its radius's scale known from its bytes.
struct GlyphArc {
    double from = 0;
    double to = 0;
    /// From the centre to the pen, and to the arc's end, as unit vectors.
    Vec2 toPen{};
    Vec2 toEnd{};
    int size = 0;
    bool isClockwise = false;
};

/// The operands of a call of a subshape.
struct GlyphSubshape {
    int code = 0;
    bool isPlaced = false;
    Vec2 origin{};
    Vec2 factors{1, 1};
};

/// One command of a glyph, or a run of straight steps, with the pen's changes between them, that
/// nothing else comes between.
struct GlyphOp {
    enum class Kind : uint8_t {
        Lines,
        Bulges,
        PenDown,
        PenUp,
        DivideScale,
        MultiplyScale,
        Push,
        Pop,
        Arc,
        Subshape,
    };

    Kind kind;
    /// The divisor or factor of a scale; else the first step, bulge, arc or subshape it stands for.
    uint32_t first = 0;
    /// The steps or bulges of a run.
    uint32_t count = 0;
};

/// A glyph's shape bytes decoded once: what running them does, in its order, with every operand
/// read and every table looked up. Only what depends on the text it is drawn in is left to the
/// run: the scale, the pen, the stack and which fonts a subshape's code selects.
struct GlyphProgram {
    std::vector<GlyphOp> ops;
    std::vector<GlyphStep> steps;
    std::vector<GlyphBulge> bulges;
    std::vector<GlyphArc> arcs;
    std::vector<GlyphSubshape> subshapes;
    /// The bytes end in damage: after its ops the character ends there.
    bool isDamaged = false;
};

/// The program of a definition of the font, in vertical or horizontal text: the commands for
/// vertical text only are kept in the one and passed over in the other.
GlyphProgram decodeGlyph(const ShxFont& font, const ShapeDefinition& definition, bool isVertical);

/// The programs of one font's definitions, each decoded the first time it is asked for. They live
/// and go with their font, whose bytes never change: a font freed or read again has programs of
/// its own.
class GlyphPrograms {
public:
    GlyphPrograms() = default;
    GlyphPrograms(const GlyphPrograms&) = delete;
    GlyphPrograms& operator=(const GlyphPrograms&) = delete;

    /// The program of the font's definition of `code`, which must be that definition.
    const GlyphProgram& of(const ShxFont& font, int code, const ShapeDefinition& definition,
                           bool isVertical);

private:
    using Kept = std::unique_ptr<const GlyphProgram>;
    static constexpr int kOrientations = 2;

    const GlyphProgram& keep(Kept& kept, const ShxFont& font, const ShapeDefinition& definition,
                             bool isVertical);

    /// By code, for the codes that the font finds without a search.
    std::array<std::vector<Kept>, kOrientations> m_first{};
    std::array<std::map<int, Kept>, kOrientations> m_others{};
};

/// Whether texts keep each glyph's program for the next, which they do unless a test asks them to
/// decode every glyph anew each time it is drawn. Answers what was set before.
bool viewShapeKeepPrograms(bool keep);
bool viewShapeKeepsPrograms();

}  // namespace tarvos
