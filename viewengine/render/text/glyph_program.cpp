// Decodes a shape definition's bytes into the program that a text runs for it.
//
// Every command is read as the interpreter would read it when it met the command, and its damage
// ends the program where the interpreter's run would end: a command that fails ends the character
// as failed, and bytes that run out end it as sound. What the decoder cannot know (the scale, the
// pen, the stack, the fonts of the text) is left to the run.

#include "viewengine/render/text/glyph_program.h"

#include <cmath>
#include <utility>

#include "viewengine/model/vector_operators.h"
#include "viewengine/render/text/shx_font.h"

using namespace platform::shape;
using platform::ByteReader;
using platform::ByteView;

namespace tarvos {
namespace {

constexpr int kOctantCount = 8;
constexpr double kDiagonal = 0.70710681;
// Counterclockwise from the X axis in steps of 45 degrees, so that index 2 points straight up.
constexpr Vec2 kOctants[kOctantCount] = {
    {1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
constexpr double kOctantAngle = kFullTurn / kOctantCount;
// An offset byte divides one octant into 255 parts: 85 stands for 15 degrees and 255 for the full
// 45.
constexpr double kOffsetUnit = kOctantAngle / 255;
// A stored 127 is a bulge of 1, which is a half circle.
constexpr double kBulgeUnit = 1.0 / 127;

// GlyphPrograms::of keeps programs without looking at this switch, so a caller that is to heed it
// must ask viewShapeKeepsPrograms first.
bool s_keepsPrograms = true;

/// The last operand of an arc.
struct OctantByte {
    explicit OctantByte(int byte)
        : sense((byte & 0x80) ? -1 : 1), start(byte >> 4 & 0x07), count(byte & 0x0F) {}

    int sense;
    int start;
    int count;
};

// Takes -8 and up, since % would keep a negative sign. Arcs stay within -8 to 15: a start of 0 to
// 7, and at most 8 octants either way.
int wrappedOctant(int octant) {
    return (octant + kOctantCount) % kOctantCount;
}

Vec2 unitVector(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

/// The two signed bytes of a displacement, as they are stored.
struct Displacement {
    int8_t x = 0;
    int8_t y = 0;

    bool isZero() const { return x == 0 && y == 0; }
    Vec2 vector() const { return {double(x), double(y)}; }
};

/// A byte that is not there reads as 0.
Displacement readDisplacement(ByteReader& bytes) {
    constexpr size_t kSize = 2;
    // Short input is read byte by byte, so that the reader notes the failure: a lone last byte 5
    // gives x = 5 and y = 0.
    if (bytes.remaining() < kSize) {
        const int8_t x = bytes.read<int8_t>();
        return {x, bytes.read<int8_t>()};
    }
    const ByteView both = bytes.take(kSize);
    if (both.empty()) return {};
    return {static_cast<int8_t>(both[0]), static_cast<int8_t>(both[1])};
}

// A stored 0 means unscaled. Otherwise the byte is a size measured against the unit: 10 with a
// unit of 20 gives 0.5.
double readFactor(ByteReader& bytes, int unit) {
    const double size = bytes.read<int8_t>();
    return size == 0 ? 1 : size / unit;
}

// Makes one pass over the bytes and serves for one glyph, since decode moves the program out. Ops
// refer to steps, bulges, arcs and subshapes by their index in the program's lists, so items may
// only be appended. Font and definition must outlive the decoder.
class GlyphDecoder {
public:
    GlyphDecoder(const ShxFont& font, const ShapeDefinition& definition, bool isVertical)
        : m_font(font), m_bytes(definition.commands), m_isVertical(isVertical) {}

    GlyphProgram decode() {
        bool goesOn = true;
        while (goesOn) {
            // A read past the last byte gives 0, which is also the end command, so bytes that run
            // out between two commands end the program as sound.
            const int command = m_bytes.read<uint8_t>();
            if (command == kEnd) break;
            goesOn = decodeCommand(command);
        }
        // A pen command at the very end has no step to go with and would be lost without this.
        addPenChange();
        m_program.isDamaged = !goesOn;
        return std::move(m_program);
    }

private:
    using Kind = GlyphOp::Kind;

    /// False where the command's damage ends the character.
    bool decodeCommand(int command) {
        switch (command) {
            case kPenDown:
            case kPenUp:
                // Noted but not written yet. Of several pen commands in a row the last one counts:
                // down, up, vector gives a step with the pen up.
                m_penChange = command == kPenDown ? PenChange::Down : PenChange::Up;
                return true;
            case kDivideScale:
                return decodeDivisor();
            case kMultiplyScale:
                return add(Kind::MultiplyScale, m_bytes.read<uint8_t>());
            case kPush:
                return add(Kind::Push);
            case kPop:
                return add(Kind::Pop);
            case kSubshape:
                return decodeSubshape();
            case kDisplacement:
            case kDisplacements:
                return decodeSegments(false, command == kDisplacements);
            case kOctantArc:
            case kFractionalArc:
                return decodeArc(command == kFractionalArc);
            case kBulgeArc:
            case kBulgeArcs:
                return decodeSegments(true, command == kBulgeArcs);
            case kIfVertical:
                // The command that follows is meant for vertical text. Otherwise it is passed over
                // with its operands, so a glyph can have two different programs, and GlyphPrograms
                // keeps them apart by orientation.
                if (!m_isVertical) skipCommand();
                return true;
            case kReserved:
                return true;
            default:
                // Any other byte is a vector, with its length in the high half and one of 16
                // directions in the low half: 0x24 goes 2 units straight up.
                const Step& direction = vectorDirection(command);
                addStep({{direction.x, direction.y}, double(vectorLength(command))});
                return true;
        }
    }

    // A pending pen change is written first, so that the run meets it before this op. The result
    // is always true, for callers to return as their own.
    bool add(Kind kind, uint32_t operand = 0) {
        addPenChange();
        m_program.ops.push_back({kind, operand});
        return true;
    }

    /// A change of the pen goes with the step after it; with none, it stands on its own.
    void addPenChange() {
        const PenChange change = std::exchange(m_penChange, PenChange::Keep);
        if (change == PenChange::Down) m_program.ops.push_back({Kind::PenDown});
        if (change == PenChange::Up) m_program.ops.push_back({Kind::PenUp});
    }

    /// Steps one after the other make one run.
    void addStep(GlyphStep step) {
        // With the pen stored in the step, a change does not break the run: vector, pen up, vector
        // is one Lines op with a count of 2.
        step.pen = std::exchange(m_penChange, PenChange::Keep);
        addToRun(Kind::Lines, m_program.steps);
        m_program.steps.push_back(step);
    }

    void addBulge(GlyphBulge bulge) {
        // For a bulge the change becomes an op of its own, which ends the current run.
        addPenChange();
        addToRun(Kind::Bulges, m_program.bulges);
        m_program.bulges.push_back(bulge);
    }

    // Must be called before the item is appended, since the list's size is then the item's index:
    // a run that begins with the fifth step has operand 4. The items of a run lie side by side,
    // because an op of another kind in between starts a new run.
    template <class Item>
    void addToRun(Kind kind, const std::vector<Item>& items) {
        std::vector<GlyphOp>& ops = m_program.ops;
        if (!ops.empty() && ops.back().kind == kind) {
            ++ops.back().count;
        } else {
            ops.push_back({kind, static_cast<uint32_t>(items.size()), 1});
        }
    }

    bool decodeDivisor() {
        const int divisor = m_bytes.read<uint8_t>();
        // A missing divisor reads as 0 too, so both cases end the character as failed.
        return divisor != 0 && add(Kind::DivideScale, divisor);
    }

    bool decodeSegments(bool hasBulges, bool isList) {
        do {
            const Displacement step = readDisplacement(m_bytes);
            // This test comes before the one for failure. A list that runs out where a pair would
            // begin reads 0, 0 and ends as sound, while one cut after an x of 5 is damaged. No
            // bulge byte follows the closing pair.
            if (isList && step.isZero()) return true;
            const int bulge = hasBulges ? m_bytes.read<int8_t>() : 0;
            if (m_bytes.failed()) return false;

            // Without a bulge the segment is straight, and without a displacement there is no
            // chord to bend. Such a segment is still added as a step, and so takes a pen change
            // along.
            if (bulge == 0 || step.isZero()) {
                addStep({step.vector()});
            } else {
                addBulge({step.vector(), bulge * kBulgeUnit});
            }
        } while (isList);
        return true;
    }

    bool decodeArc(bool isFractional) {
        // The operands come in this order: two offsets and a two-byte size for a fractional arc, a
        // single size byte for an octant arc, then the octant byte. That makes 5 or 2 bytes, the
        // amounts that skipCommand passes over.
        const double startOffset = isFractional ? m_bytes.read<uint8_t>() * kOffsetUnit : 0;
        const double endOffset = isFractional ? m_bytes.read<uint8_t>() * kOffsetUnit : 0;
        const int size = isFractional ? m_bytes.readBigEndian<uint16_t>() : m_bytes.read<uint8_t>();
        const OctantByte octants(m_bytes.read<uint8_t>());
        if (m_bytes.failed() || octants.count > kOctantCount) return false;

        // An end offset lies within the last octant that is counted.
        const int wholeOctants = octants.count - (endOffset != 0 ? 1 : 0);
        const int endOctant = wrappedOctant(octants.start + octants.sense * wholeOctants);
        GlyphArc arc;
        // The two angles need not be in order: start 7 with count 2 gives 315 and 45 degrees. The
        // way round is told by isClockwise.
        arc.from = octants.start * kOctantAngle + octants.sense * startOffset;
        arc.to = endOctant * kOctantAngle + octants.sense * endOffset;
        // Octant arcs take exact zeros and ones from the table, where cos and sin could leave
        // small remainders.
        arc.toPen = isFractional ? unitVector(arc.from) : kOctants[octants.start];
        arc.toEnd = isFractional ? unitVector(arc.to) : kOctants[endOctant];
        arc.size = size;
        arc.isClockwise = octants.sense < 0;
        m_program.arcs.push_back(arc);
        return add(Kind::Arc, static_cast<uint32_t>(m_program.arcs.size() - 1));
    }

    // The length depends on the font: two bytes in a Unicode font, otherwise one byte unless that
    // is 0. In a big font the 0 opens a long form of 7 bytes in all: the 0, a two-byte code, a
    // two-byte origin and two factors.
    GlyphSubshape readSubshape() {
        if (m_font.kind == FontKind::Unicode) return {m_bytes.readBigEndian<uint16_t>()};
        if (const int number = m_bytes.read<uint8_t>()) return {number};
        if (!m_font.isBig) return {m_bytes.read<uint8_t>()};

        GlyphSubshape subshape{.code = m_bytes.readBigEndian<uint16_t>(), .isPlaced = true};
        subshape.origin = readDisplacement(m_bytes).vector();
        subshape.factors.x = readFactor(m_bytes, m_font.information.above);
        subshape.factors.y = readFactor(m_bytes, m_font.information.width);
        return subshape;
    }

    bool decodeSubshape() {
        const GlyphSubshape subshape = readSubshape();
        // Missing bytes read as 0, which looks like a valid code, so failure has to be asked for
        // before the subshape is stored.
        if (m_bytes.failed()) return false;
        m_program.subshapes.push_back(subshape);
        return add(Kind::Subshape, static_cast<uint32_t>(m_program.subshapes.size() - 1));
    }

    // Passes over one command without adding to the program. Vectors and pen commands have no
    // operands, so reading the command byte is enough for them.
    void skipCommand() {
        switch (const int command = m_bytes.read<uint8_t>()) {
            case kDivideScale:
            case kMultiplyScale:
            case kIfVertical:
                m_bytes.skip(1);
                break;
            case kDisplacement:
            case kOctantArc:
                m_bytes.skip(2);
                break;
            case kBulgeArc:
                m_bytes.skip(3);
                break;
            case kFractionalArc:
                m_bytes.skip(5);
                break;
            case kSubshape:
                // Read and dropped, since the length depends on the font and on the first byte.
                readSubshape();
                break;
            case kDisplacements:
            case kBulgeArcs:
                // A bulge byte follows each pair except the closing 0, 0. Input that runs out also
                // ends the loop, because missing bytes read as 0.
                while (!readDisplacement(m_bytes).isZero()) {
                    m_bytes.skip(command == kBulgeArcs ? 1 : 0);
                }
                break;
        }
    }

    const ShxFont& m_font;
    ByteReader m_bytes;
    bool m_isVertical;
    /// Made by the last pen command, and still to be given to a step.
    PenChange m_penChange = PenChange::Keep;
    GlyphProgram m_program;
};

}  // namespace

GlyphProgram decodeGlyph(const ShxFont& font, const ShapeDefinition& definition, bool isVertical) {
    return GlyphDecoder(font, definition, isVertical).decode();
}

// Decodes a glyph at its first use and keeps the program. Low codes index a table that is made
// when first needed; the others, negative ones included, go to a second container. The font is not
// part of the key, so one object must serve a single font, and the first definition given for a
// code and orientation stays in use.
const GlyphProgram& GlyphPrograms::of(const ShxFont& font, int code,
                                      const ShapeDefinition& definition, bool isVertical) {
    const int orientation = isVertical ? 1 : 0;
    if (code >= 0 && code < kDirectCodes) {
        std::vector<Kept>& first = m_first[orientation];
        if (first.empty()) first.resize(kDirectCodes);
        Kept& kept = first[code];
        return kept ? *kept : keep(kept, font, definition, isVertical);
    }
    Kept& kept = m_others[orientation][code];
    return kept ? *kept : keep(kept, font, definition, isVertical);
}

const GlyphProgram& GlyphPrograms::keep(Kept& kept, const ShxFont& font,
                                        const ShapeDefinition& definition, bool isVertical) {
    kept = std::make_unique<const GlyphProgram>(decodeGlyph(font, definition, isVertical));
    return *kept;
}

// Returns the former setting, so that a caller can put it back.
bool viewShapeKeepPrograms(bool keep) {
    return std::exchange(s_keepsPrograms, keep);
}

bool viewShapeKeepsPrograms() {
    return s_keepsPrograms;
}

}  // namespace tarvos
