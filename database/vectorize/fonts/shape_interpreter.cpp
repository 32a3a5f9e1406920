// Runs the commands of a shape. Shape files and big fonts speak one dialect and unifonts another.
//
// Its twin is viewengine/render/text/shape_interpreter.cpp, which runs the same bytes (their
// meaning is in platform/system/shape_bytes.h) for the view engine's own drawings. The two answer
// differently on purpose: this one places shapes in world coordinates, hands lines, arcs and
// circles to a graphics target and can measure instead of drawing, draws a whole circle for an
// octant count of 0, and stops with a message at a reserved command; the engine's draws in text
// units through a view's device, draws no arc for a count of 0, and steps over a reserved command.

#include <array>
#include <utility>

#include "database/core/legacy/style_fonts.h"
#include "database/core/legacy_math.h"
#include "database/vectorize/fonts/current_fonts.h"
#include "database/vectorize/fonts/font_messages.h"
#include "database/vectorize/fonts/shape_pen.h"
#include "platform/system/shape_bytes.h"

namespace {

using KxGe::kPi;
using KxGe::kTwoPi;

using namespace platform::shape;

constexpr int kOctants = 8;
constexpr double kOctant = kTwoPi / kOctants;

// Subshapes can form cycles, or multiply each other's work without any.
constexpr int kMaxNesting = 16;
// One budget for a whole call of shdraw, shared by the shape and its subshapes. Each command costs
// a step, and so does each nonzero pair in a list of displacements.
constexpr int kMaxSteps = 200'000;

// Unpacks the last operand byte of an octant or fractional arc. Bit 7 gives the direction, bits 4
// to 6 the starting octant and the low three bits the count, where 0 stands for all eight. So 0x92
// starts at 45 degrees and runs clockwise over two octants, to -45 degrees.
struct OctantCode {
    explicit OctantCode(uint8_t byte)
        : direction(byte & 0x80 ? -1 : 1),
          startOctant(byte >> 4 & 0x07),
          octants(byte & 0x07 ? byte & 0x07 : kOctants) {}

    int direction;  ///< -1 is clockwise
    int startOctant;
    int octants;
};

KxGeVector3d radial(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

/// What a shape shares with its subshapes.
struct Nesting {
    int depth = 0;
    int stepsLeft = kMaxSteps;
    /// The scales of x and y within an extended subshape.
    std::optional<KxGeVector2d> cellScale;
};

// Declared ahead because the interpreter and these two functions call each other for subshapes.
bool drawShape(int number, bool isUnicode, Nesting& nesting);
bool drawGlyph(const KxDbUnifont& font, int number, Nesting& nesting);

// Runs the commands of one shape. Each shape has its own reader, so a caller reads on after its
// subshape where it left off. The pen and the nesting are shared, so position, scale and position
// stack carry over from caller to subshape and back.
class Interpreter {
public:
    Interpreter(const KxDbShapeFont& font, int number, platform::ByteView commands,
                Nesting& nesting)
        : m_font(font), m_number(number), m_bytes(commands), m_nesting(nesting) {}

    // The depth is restored on failure too, because drawGlyph looks for depth 0 to recognize the
    // outermost shape. Every shape starts with the pen down, and the caller goes on with whatever
    // pen state its subshape left behind.
    bool run() {
        if (m_nesting.depth == kMaxNesting) return false;
        ++m_nesting.depth;
        m_pen.isDown = true;
        const bool reachedEnd = runCommands();
        --m_nesting.depth;
        if (reachedEnd && m_nesting.depth == 0) endCharacter();
        return reachedEnd;
    }

private:
    uint8_t byte() { return m_bytes.read<uint8_t>(); }
    int word() { return m_bytes.readBigEndian<uint16_t>(); }
    KxGeVector2d displacement() {
        const double x = m_bytes.read<int8_t>();
        return {x, double(m_bytes.read<int8_t>())};
    }

    double vectorScale() const { return m_pen.scale / m_font.above; }
    // Takes a step off the budget each time it gets that far, so it is to be called once per unit
    // of work and not as a plain query. Once the budget is used up, it keeps answering false.
    bool mayGoOn() { return !m_bytes.failed() && !m_pen.isStopped() && --m_nesting.stepsLeft > 0; }

    bool runCommands() {
        for (bool skips = false;;) {
            const uint8_t command = byte();
            // Comes before the command is looked at, so that a read past the end of the bytes
            // can't pass for an end command.
            if (!mayGoOn()) return false;
            if (command == kEnd) return true;

            // Clears the flag while testing it, so just one command is skipped. An end command is
            // handled above and ends the shape even when it was due to be skipped.
            if (std::exchange(skips, false)) {
                skipOperands(command);
            } else if (command == kIfVertical) {
                // The command that follows is meant for vertical text. It is also passed over
                // inside an extended subshape, whatever the style says.
                skips = !kxdbLegacyTextStyle().isVertical || m_nesting.cellScale;
            } else if (!execute(command)) {
                return false;
            }
        }
    }

    void endCharacter() {
        // Called before the condition, and not within it, because it moves the pen as well as
        // answering.
        const bool tracks = m_pen.track();
        if (tracks && m_font.isUnicode() && measuresMoves())
            m_pen.line(m_pen.position, m_pen.start());
    }

    bool execute(uint8_t command) {
        switch (command) {
            case kPenDown:
                m_pen.isDown = true;
                // A pen that is put down counts for the box even if no line follows.
                if (m_pen.isMeasuring()) m_pen.measure(m_pen.position);
                return true;
            case kPenUp:
                m_pen.isDown = false;
                return true;
            case kDivideScale:
                return divideScale(byte());
            case kMultiplyScale:
                m_pen.scale *= byte();
                // The scale carries on from shape to shape until the pen is placed again, so
                // factors pile up. From 1, 128 factors of 255 still fit a double and the next one
                // gives infinity, which ends the shape.
                return std::isfinite(m_pen.scale);
            case kPush:
                return push();
            case kPop:
                return pop();
            case kSubshape:
                return subshape();
            case kDisplacement:
                move(displacement());
                return true;
            case kDisplacements:
                forEachDisplacement([&](const KxGeVector2d& step) { move(step); });
                return true;
            case kOctantArc:
                octantArc();
                return true;
            case kFractionalArc:
                fractionalArc();
                return true;
            case kBulgeArc:
                bulgeArc(displacement());
                return true;
            case kBulgeArcs:
                forEachDisplacement([&](const KxGeVector2d& step) { bulgeArc(step); });
                return true;
            case kReserved:
                reportBadCommand(command);
                return false;
            // What remains are the vectors, which hold direction and length in the command byte
            // itself. The end and the test for vertical text are dealt with in runCommands and
            // don't get here.
            default:
                const Step& direction = vectorDirection(command);
                move(KxGeVector2d(direction.x, direction.y) * vectorLength(command));
                return true;
        }
    }

    // Moves the reader past the operands without acting on them. The sizes must agree with what
    // execute reads, or the next operand would be taken for a command. A fractional arc, for
    // instance, has two offsets, a radius of two bytes and an octant code, which makes 5.
    void skipOperands(uint8_t command) {
        constexpr size_t kExtendedSubshapeSize = 6;
        // clang-format off
        switch (command) {
            case kDivideScale:
            case kMultiplyScale: return m_bytes.skip(1);
            case kDisplacement:
            case kOctantArc:     return m_bytes.skip(2);
            case kBulgeArc:      return m_bytes.skip(3);
            case kFractionalArc: return m_bytes.skip(5);
            case kDisplacements: return forEachDisplacement([](const KxGeVector2d&) {});
            // Each pair is followed by its bulge, but the pair of zeros that ends the list has
            // none.
            case kBulgeArcs:     return forEachDisplacement([&](const KxGeVector2d&) { byte(); });
            case kSubshape:
                if (m_font.isUnicode()) return m_bytes.skip(2);
                // A shape number of 0 announces the extended form: two bytes of number, two of
                // origin, then width and height.
                return m_bytes.skip(byte() == 0 ? kExtendedSubshapeSize : 0);
        }
        // clang-format on
    }

    template <class Action>
    void forEachDisplacement(Action action) {
        // The pair of zeros is consumed but not passed on. If the bytes or the budget run out, the
        // list just ends here, and the next mayGoOn in runCommands stops the shape.
        for (KxGeVector2d step = displacement(); !step.isZeroLength() && mayGoOn();
             step = displacement()) {
            action(step);
        }
    }

    void reportBadCommand(int command) const {
        if (m_font.isUnicode()) {
            KxDbFontMessages::kBadGlyphCommand.print(command);
        } else {
            kxdbPrintf("Bad command '%d' in shape %d\n", command, m_number);
        }
    }

    bool divideScale(uint8_t divisor) {
        if (divisor != 0) m_pen.scale /= divisor;
        return divisor != 0;
    }

    // The position stack.

    bool push() {
        // The stack belongs to the pen, so a subshape pushes onto the same four places as its
        // caller.
        if (m_pen.stack.size() == KxDbShapePen::kStackSize) {
            return reportStackFault("over", KxDbFontMessages::kGlyphStackOverflow);
        }
        m_pen.stack.push_back(m_pen.position);
        return true;
    }

    bool pop() {
        if (m_pen.stack.empty()) {
            return reportStackFault("under", KxDbFontMessages::kGlyphStackUnderflow);
        }
        // Brings back the position alone; scale and pen state stay as they are.
        m_pen.position = m_pen.stack.back();
        m_pen.stack.pop_back();
        return true;
    }

    /// Answers whether the shape goes on, as a glyph of a unifont does.
    bool reportStackFault(const char* prefix, const KxDbFontMessage& glyphMessage) const {
        if (m_font.isUnicode()) {
            glyphMessage.print();
        } else {
            kxdbPrintf("Position stack %sflow in shape %d\n", prefix, m_number);
        }
        return m_font.isUnicode();
    }

    // Subshapes.

    bool subshape() {
        if (m_font.isUnicode()) {
            const int glyph = word();
            // Checked after the number is read, so that a glyph isn't looked up by a truncated
            // number.
            return mayGoOn() &&
                   drawGlyph(static_cast<const KxDbUnifont&>(m_font), glyph, m_nesting);
        }
        const int number = byte();
        if (number == 0) return extendedSubshape();
        // Catches a shape that calls itself directly. A longer cycle, such as 5 calling 6 calling
        // 5, runs until kMaxNesting ends it.
        if (number != m_number) return drawShape(number, false, m_nesting);

        kxdbPrintf("Illegal recursion in shape %d\n", m_number);
        return false;
    }

    /// Draws a shape into a cell of the character, and comes back.
    bool extendedSubshape() {
        // A shape that is made for this ends so far to the right of its own cell.
        constexpr double kGapAfterCell = 3;
        const int number = word();
        const KxGeVector2d origin = displacement();
        const double width = byte();
        const double height = byte();
        if (!mayGoOn()) return false;

        m_pen.isDown = false;
        // Worked out under the scale of the caller and kept, so that exactly the same amount can
        // be taken off again after the cell scale has changed twice.
        const KxGeVector3d offset = scaled(origin);
        m_pen.position += offset;
        // Fits a shape that is `above` units high into the cell. With a scale of 1, `above` at 16
        // and a cell of 8 by 16, a step counts 1/32 in x and 1/16 in y, so 16 steps cover 0.5
        // across and 1 up.
        const auto outer = std::exchange(
            m_nesting.cellScale, KxGeVector2d(width, height) * vectorScale() / m_font.above);
        const bool drawn = drawShape(number, false, m_nesting);
        // Must happen while the cell scale still holds, since the shape made its advance in that
        // scale. With `above` at 16 this goes back 19 steps, the cell and the gap after it.
        m_pen.position += scaled({-std::trunc(m_font.above + kGapAfterCell), 0});
        m_nesting.cellScale = outer;
        m_pen.position -= offset;
        return drawn;
    }

    // Lines.

    KxGeVector3d scaled(const KxGeVector2d& step) const {
        // A cell scale replaces the pen's scale here, so scale commands within the cell don't
        // change the length of its moves.
        const KxGeVector2d scale =
            m_nesting.cellScale.value_or(KxGeVector2d(vectorScale(), vectorScale()));
        return {step.x * scale.x, step.y * scale.y, 0};
    }

    /// Whether moves with the pen up count for the box.
    bool measuresMoves() const {
        // The mode exceeds these limits through the rise that TextWalk adds for a space: from 1 to
        // 2 for a unifont, from 2 to 3 for a shape file. A unifont measured with kMeasuringSpaces
        // is past its limit for every character.
        const int most =
            m_font.isUnicode() ? KxDbShapePen::kMeasuring : KxDbShapePen::kMeasuringSpaces;
        return m_pen.measureMode > most;
    }

    // Operands that were read past the end of the bytes must not reach the target or the box.
    bool leavesMark() const { return !m_bytes.failed() && (m_pen.isDown || measuresMoves()); }

    void move(const KxGeVector2d& step) {
        const KxGePoint3d end = m_pen.position + scaled(step);
        if (leavesMark()) m_pen.line(m_pen.position, end);
        m_pen.position = end;
    }

    // Arcs.

    void octantArc() {
        const double radius = byte() * vectorScale();
        const OctantCode code(byte());
        const double start = code.startOctant * kOctant;
        // The pen stays where it is after a full circle. The sweep is passed as kTwoPi itself
        // because the pen compares it exactly to choose a circle.
        if (code.octants == kOctants) {
            markRoundArc(m_pen.position - radial(radius, start), radius, start, kTwoPi);
        } else {
            arcFromPen(radius, start, start + code.direction * code.octants * kOctant,
                       code.direction);
        }
    }

    /// An offset is filed in 256ths of an octant, and means whole degrees.
    double angleOffset() {
        constexpr double kDegreesPerStep = 45.0 / 256;
        constexpr double kDegree = kPi / 180;
        // Rounds to the nearest degree: a byte of 57 gives 10.02 and so 10 degrees, while 1 and 2
        // give 0.
        return std::floor(byte() * kDegreesPerStep + 0.5) * kDegree;
    }

    void fractionalArc() {
        const double startOffset = angleOffset();
        // Looks ahead through a copy of the reader, so that angleOffset can still read the byte.
        // The raw byte is needed because a small offset rounds to 0 degrees and yet means that the
        // last octant isn't full.
        const bool endsWithinOctant = platform::ByteReader(m_bytes).read<uint8_t>() != 0;
        const double endOffset = angleOffset();
        const double radius = word() * vectorScale();
        const OctantCode code(byte());
        // The octant in which the arc ends is included in the count. Three octants with an end
        // offset of 57 make two whole ones and 10 degrees, so the arc ends 100 degrees after the
        // start of its first octant; with an offset of 0 it ends after 135.
        const int wholeOctants = endsWithinOctant ? code.octants - 1 : code.octants;

        const double base = code.startOctant * kOctant;
        arcFromPen(radius, base + code.direction * startOffset,
                   base + code.direction * (wholeOctants * kOctant + endOffset), code.direction);
    }

    void arcFromPen(double radius, double start, double end, int direction) {
        const KxGePoint3d center = m_pen.position - radial(radius, start);
        // Set before the angles are swapped. The target wants arcs counter-clockwise, but the pen
        // must finish at the end the shape asked for. From 45 clockwise to -45 degrees, the pen
        // goes to -45 and the arc is handed on as 90 degrees from there.
        m_pen.position = center + radial(radius, end);
        if (direction < 0) std::swap(start, end);
        const double sweep = kxdbNormalizeAngle(end - start);
        markRoundArc(center, radius, start, sweep > 0 ? sweep : kTwoPi);
    }

    /// Only a unifont measures the arcs that are given by their octants.
    void markRoundArc(const KxGePoint3d& center, double radius, double start, double sweep) {
        if (m_font.isUnicode() || !m_pen.isMeasuring()) markArc(center, radius, start, sweep);
    }

    void bulgeArc(const KxGeVector2d& step) {
        constexpr double kHalfCircleBulge = 127;
        const double bulge = m_bytes.read<int8_t>() / kHalfCircleBulge;
        // A straight line has no center, and the division by the bulge below would fail to give
        // one.
        if (bulge == 0) return move(step);

        const KxGeVector3d chord = KxGeVector3d(step.x, step.y, 0) * vectorScale();
        const KxGeVector3d left = KxGeVector3d::kZAxis.crossProduct(chord);
        const KxGePoint3d from = m_pen.position;
        // The bulge is the tangent of a quarter of the sweep, and the center lies on the
        // perpendicular through the middle of the chord. For a chord of (2, 0), a bulge of 1 puts
        // it at (1, 0) with radius 1, and a bulge of 0.5 at (1, 0.75) with radius 1.25.
        const KxGePoint3d center = from + (chord + left * ((1 / bulge - bulge) / 2)) / 2;
        // Has to precede markArc: a negative bulge runs clockwise, so its counter-clockwise arc
        // starts from the new position.
        m_pen.position += chord;
        markArc(center, center.distanceTo(from),
                kxdbAngle2d(center, bulge > 0 ? from : m_pen.position),
                4 * std::atan(std::abs(bulge)));
    }

    void markArc(const KxGePoint3d& center, double radius, double start, double sweep) {
        if (!leavesMark()) return;
        if (!m_pen.isMeasuring()) return m_pen.arc(center, radius, start, sweep);

        // Beyond a half circle the box takes in the square around the whole circle, which may be
        // more than the arc fills.
        if (sweep > kPi) {
            for (const double x : {-radius, radius}) {
                for (const double y : {-radius, radius})
                    m_pen.measure(center + KxGeVector3d(x, y, 0));
            }
            return;
        }
        const KxGePoint3d first = center + radial(radius, start);
        const KxGePoint3d last = center + radial(radius, start + sweep);
        // Leads from the middle of the chord to the top of the arc. The chord and its copy moved
        // by this much span a rectangle that holds the arc. For the upper half of a unit circle
        // its corners are (1, 0), (-1, 0), (1, 1) and (-1, 1).
        const KxGeVector3d rise =
            center + radial(radius, start + sweep / 2) - (first + (last - first) / 2);
        m_pen.line(first, last);
        m_pen.line(first + rise, last + rise);
    }

    const KxDbShapeFont& m_font;
    const int m_number;
    platform::ByteReader m_bytes;
    Nesting& m_nesting;
    KxDbShapePen& m_pen = kxdbPen();
};

bool drawGlyph(const KxDbUnifont& font, int number, Nesting& nesting) {
    const auto glyph = number == KxDbShapeFont::kInformationShape
                           ? std::nullopt
                           : kxdbShapeOrReplacement(font, number);
    if (!glyph) {
        KxDbFontMessages::kMissingGlyph.print(number);
        return false;
    }
    if (Interpreter(font, number, glyph->commands, nesting).run()) return true;
    // Nested failures make their callers fail as well, so the message waits for the outermost
    // glyph. A stop that the target or the user asked for isn't reported.
    if (nesting.depth == 0 && !kxdbPen().isStopped()) KxDbFontMessages::kFailedGlyph.print(number);
    return false;
}

// Looks a plain number up in the shape files first, then as a glyph of the current unifont. A
// Unicode number goes straight to the unifont. The information shape is refused by either route.
bool drawShape(int number, bool isUnicode, Nesting& nesting) {
    if (number != KxDbShapeFont::kInformationShape) {
        if (const KxDbShapeFont* font = isUnicode ? nullptr : shfind(number)) {
            const auto shape = kxdbShapeOrReplacement(*font, number);
            return shape && Interpreter(*font, number, shape->commands, nesting).run();
        }
        if (const KxDbUnifont* unifont = kxdbCurrentFonts().unifont()) {
            const std::optional<int> glyph = isUnicode ? number : unifont->glyphNumber(number);
            return glyph && drawGlyph(*unifont, *glyph, nesting);
        }
    }
    kxdbPrintf("** Undefined shape %d\n", number);
    return false;
}

}  // namespace

int shdraw(int number, bool isUnicode, KxGiWorldDraw* draw) {
    kxdbPen().target = draw;
    // A fresh nesting gives each character the full budget, while the pen keeps position and scale
    // from the character before.
    Nesting nesting;
    return drawShape(number, isUnicode, nesting) ? 0 : -1;
}
