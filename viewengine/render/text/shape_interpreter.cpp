// Draws the characters of a text through a view's device, one shape definition at a time. Each
// definition runs as its decoded program (glyph_program.h), which its font keeps for the next text.
//
// Its twin is database/vectorize/fonts/shape_interpreter.cpp, which runs the same bytes (their
// meaning is in platform/system/shape_bytes.h) for the database's entities. The two answer
// differently on purpose: this one keeps points in text units and draws on the view's device, draws
// no arc for an octant count of 0, and steps over a reserved command; the database's places shapes
// in world coordinates for a graphics target, can measure, draws a whole circle for a count of 0,
// and stops at a reserved command with a message.

#include "viewengine/render/text/shape_interpreter.h"

#include <span>

#include "platform/system/code_page.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/scoped_value.h"
#include "viewengine/render/text/glyph_program.h"

namespace tarvos {
namespace {

constexpr int kMissingCharacter = '?';
constexpr size_t kStackSize = 16;
constexpr size_t kMaxDepth = 32;
/// Subshapes that call each other many times over would otherwise never end.
constexpr size_t kMaxBytesPerCharacter = 65536;

bool selectsBigFont(const EscapeRange& range, int code) {
    constexpr int kLastCodeOfEmptyRange = 0x81;
    const int high = code >> 8;
    if (range.first == 0 && range.last == 0 && code <= kLastCodeOfEmptyRange) return false;
    return (range.first <= high && high <= range.last) || code > range.last;
}

/// For the bytes in which the system's code page differs from Unicode; else '?'.
int viewShxAnsiToUnicode(int code) {
    constexpr int kFirst = 0x80;
    constexpr int kLast = 0x9F;
    if (code < kFirst || code > kLast) return kMissingCharacter;
    return platform::CodePage::system().characterOf(uint16_t(code)).value_or(kMissingCharacter);
}

}  // namespace

ShapeInterpreter::ShapeInterpreter(ViewRecord& view, const DwgEntHeader& text, TextFonts fonts,
                                   bool isVertical)
    : m_view(view),
      m_fonts(fonts),
      m_isVertical(isVertical && fonts.main->information.allowsVertical &&
                   (!fonts.big || fonts.big->information.allowsVertical)),
      m_pen(view, text),
      m_keepsPrograms(viewShapeKeepsPrograms()) {
    m_pen.moveTo({});
}

void ShapeInterpreter::viewShapeChar(int code) {
    m_baseScale = 1;
    m_bytesLeft = kMaxBytesPerCharacter;
    viewShapeInterpret(code);
}

const ShxFont& ShapeInterpreter::fontOf(int code) const {
    const auto selects = [code](const EscapeRange& range) { return selectsBigFont(range, code); };
    const bool isBig = m_fonts.big && std::ranges::any_of(m_fonts.big->escapeRanges, selects);
    return isBig ? *m_fonts.big : *m_fonts.main;
}

double ShapeInterpreter::scaleOf(const ShxFont& font) const {
    const double above = font.information.above;
    const bool isSame =
        m_keptScale.isKept && m_keptScale.base == m_baseScale && m_keptScale.above == above;
    if (!isSame) m_keptScale = {m_baseScale, above, m_baseScale / above, true};
    return m_keptScale.scale;
}

bool ShapeInterpreter::viewShapeInterpret(int code) {
    const ShxFont& font = fontOf(code);
    const ShapeDefinition* definition = viewShxGetDef(font, code);
    if (definition) return run(font, code, *definition);
    if (!font.isBig) {
        const int unicode = viewShxAnsiToUnicode(code);
        definition = viewShxGetDef(font, unicode);
        if (definition) return run(font, unicode, *definition);
    }
    return code == kMissingCharacter || viewShapeInterpret(kMissingCharacter);
}

bool ShapeInterpreter::run(const ShxFont& font, int code, const ShapeDefinition& definition) {
    if (std::ranges::count(m_running, &definition) > 0) return true;
    if (m_running.size() == kMaxDepth || definition.commands.size() > m_bytesLeft) return false;
    m_bytesLeft -= definition.commands.size();

    m_running.push_back(&definition);
    m_pen.beginCharacter();
    bool goesOn = true;
    if (m_keepsPrograms) {
        goesOn = runProgram(font, font.programs.of(font, code, definition, m_isVertical));
    } else {
        goesOn = runProgram(font, decodeGlyph(font, definition, m_isVertical));
    }
    m_running.pop_back();
    return goesOn;
}

bool ShapeInterpreter::runProgram(const ShxFont& font, const GlyphProgram& program) {
    for (const GlyphOp& op : program.ops) {
        if (!runOp(font, program, op)) return false;
    }
    return !program.isDamaged;
}

bool ShapeInterpreter::runOp(const ShxFont& font, const GlyphProgram& program, const GlyphOp& op) {
    using Kind = GlyphOp::Kind;
    switch (op.kind) {
        case Kind::Lines:
            m_pen.goSteps(&program.steps[op.first], op.count, scaleOf(font));
            return true;
        case Kind::Bulges:
            return drawBulges(font, &program.bulges[op.first], op.count);
        case Kind::PenDown:
        case Kind::PenUp:
            m_pen.isDown = op.kind == Kind::PenDown;
            return true;
        case Kind::DivideScale:
            m_baseScale /= int(op.first);
            return true;
        case Kind::MultiplyScale:
            m_baseScale *= int(op.first);
            return true;
        case Kind::Push:
            return push();
        case Kind::Pop:
            return pop();
        case Kind::Arc:
            return drawArc(font, program.arcs[op.first]);
        case Kind::Subshape:
            return drawSubshape(font, program.subshapes[op.first]);
    }
    return false;
}

bool ShapeInterpreter::push() {
    if (m_positions.size() == kStackSize) return false;
    m_positions.push_back(m_pen.position());
    return true;
}

bool ShapeInterpreter::pop() {
    if (m_positions.empty()) return false;
    m_pen.moveTo(m_positions.back());
    m_positions.pop_back();
    return true;
}

bool ShapeInterpreter::drawBulges(const ShxFont& font, const GlyphBulge* bulges, uint32_t count) {
    // Nothing in a run of bulges changes the scale, and each leaves the pen at its end.
    const double scale = scaleOf(font);
    Vec2 position = m_pen.position();
    for (const GlyphBulge& bulge : std::span(bulges, count)) {
        const Vec2 end = position + bulge.step * scale;
        if (!m_pen.bulgeTo(end, bulge.bulge)) return false;
        position = end;
    }
    return true;
}

bool ShapeInterpreter::drawArc(const ShxFont& font, const GlyphArc& shape) {
    const double radius = shape.size * scaleOf(font);
    const Vec2 centre = m_pen.position() - shape.toPen * radius;
    DwgArc arc{{centre.x, centre.y, 0}, radius, shape.from, shape.to};
    if (shape.isClockwise) std::swap(arc.startAngle, arc.endAngle);
    return m_pen.arcTo(arc, centre + shape.toEnd * radius);
}

bool ShapeInterpreter::drawSubshape(const ShxFont& font, const GlyphSubshape& subshape) {
    if (!subshape.isPlaced) return viewShapeInterpret(subshape.code);

    const Vec2 caller = m_pen.position();
    const Vec2 origin = caller + subshape.origin * scaleOf(font);
    const Mat2 placement{subshape.factors.x, 0, 0, subshape.factors.y, origin.x, origin.y};
    Mat4 placementInSpace;
    mat4FromMat2(&placementInSpace, &placement);

    bool goesOn = true;
    {
        MapRecord& map = *m_view.map;
        const ScopedValue inPlane(map.windowToPixel, placement * map.windowToPixel);
        const ScopedValue inSpace(map.entityToPixel, placementInSpace * map.entityToPixel);
        m_pen.followMap();
        m_pen.moveTo({});
        goesOn = viewShapeInterpret(subshape.code);
    }
    m_pen.followMap();
    m_pen.moveTo(caller);
    return goesOn;
}

}  // namespace tarvos
