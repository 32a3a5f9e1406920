// Draws the characters of a text through a view's device, one shape definition at a time.
//
// Its twin is database/vectorize/fonts/shape_interpreter.cpp, which runs the same bytes (their
// meaning is in platform/system/shape_bytes.h) for the database's entities. The two answer
// differently on purpose: this one keeps points in text units and draws on the view's device, draws
// no arc for an octant count of 0, and steps over a reserved command; the database's places shapes
// in world coordinates for a graphics target, can measure, draws a whole circle for a count of 0,
// and stops at a reserved command with a message.

#include "viewengine/render/text/shape_interpreter.h"

#include "platform/system/code_page.h"
#include "platform/system/shape_bytes.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/scoped_value.h"

using namespace platform::shape;
using platform::ByteReader;
using platform::ByteView;

namespace tarvos {
namespace {

constexpr int kMissingCharacter = '?';
constexpr size_t kStackSize = 16;
constexpr size_t kMaxDepth = 32;
/// Subshapes that call each other many times over would otherwise never end.
constexpr size_t kMaxBytesPerCharacter = 65536;

constexpr int kOctantCount = 8;
constexpr double kDiagonal = 0.70710681;
constexpr Vec2 kOctants[kOctantCount] = {
    {1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
constexpr double kOctantAngle = kFullTurn / kOctantCount;
constexpr double kOffsetUnit = kOctantAngle / 255;
constexpr double kBulgeUnit = 1.0 / 127;

/// The last operand of an arc.
struct OctantByte {
    explicit OctantByte(int byte)
        : sense((byte & 0x80) ? -1 : 1), start(byte >> 4 & 0x07), count(byte & 0x0F) {}

    int sense;
    int start;
    int count;
};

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
    if (bytes.remaining() < kSize) {
        const int8_t x = bytes.read<int8_t>();
        return {x, bytes.read<int8_t>()};
    }
    const ByteView both = bytes.take(kSize);
    if (both.empty()) return {};
    return {static_cast<int8_t>(both[0]), static_cast<int8_t>(both[1])};
}

double readFactor(ByteReader& bytes, int unit) {
    const double size = bytes.read<int8_t>();
    return size == 0 ? 1 : size / unit;
}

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
      m_pen(view, text) {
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

double ShapeInterpreter::scaleOf(const Frame& frame) const {
    const double above = frame.font.information.above;
    const bool isSame =
        m_keptScale.isKept && m_keptScale.base == m_baseScale && m_keptScale.above == above;
    if (!isSame) m_keptScale = {m_baseScale, above, m_baseScale / above, true};
    return m_keptScale.scale;
}

bool ShapeInterpreter::viewShapeInterpret(int code) {
    const ShxFont& font = fontOf(code);
    const ShapeDefinition* definition = viewShxGetDef(font, code);
    if (!definition && !font.isBig) definition = viewShxGetDef(font, viewShxAnsiToUnicode(code));
    if (definition) return run(font, *definition);
    return code == kMissingCharacter || viewShapeInterpret(kMissingCharacter);
}

bool ShapeInterpreter::run(const ShxFont& font, const ShapeDefinition& definition) {
    if (std::ranges::count(m_running, &definition) > 0) return true;
    if (m_running.size() == kMaxDepth || definition.commands.size() > m_bytesLeft) return false;
    m_bytesLeft -= definition.commands.size();

    m_running.push_back(&definition);
    m_pen.beginCharacter();
    Frame frame{font, ByteReader(definition.commands)};
    bool goesOn = true;
    while (goesOn) {
        const int command = frame.bytes.read<uint8_t>();
        if (command == kEnd) break;
        goesOn = execute(command, frame);
    }
    m_running.pop_back();
    return goesOn;
}

bool ShapeInterpreter::execute(int command, Frame& frame) {
    switch (command) {
        case kPenDown:
        case kPenUp:
            m_pen.isDown = command == kPenDown;
            return true;
        case kDivideScale:
            return divideScale(frame.bytes.read<uint8_t>());
        case kMultiplyScale:
            m_baseScale *= frame.bytes.read<uint8_t>();
            return true;
        case kPush:
            return push();
        case kPop:
            return pop();
        case kSubshape:
            return drawSubshape(frame);
        case kDisplacement:
        case kDisplacements:
            return drawSegments(frame, false, command == kDisplacements);
        case kOctantArc:
        case kFractionalArc:
            return drawArc(frame, command == kFractionalArc);
        case kBulgeArc:
        case kBulgeArcs:
            return drawSegments(frame, true, command == kBulgeArcs);
        case kIfVertical:
            if (!m_isVertical) skipCommand(frame);
            return true;
        case kReserved:
            return true;
        default:
            const double length = vectorLength(command) * scaleOf(frame);
            const Step& direction = vectorDirection(command);
            m_pen.goTo(m_pen.position() + Vec2{direction.x, direction.y} * length);
            return true;
    }
}

bool ShapeInterpreter::divideScale(int divisor) {
    if (divisor == 0) return false;
    m_baseScale /= divisor;
    return true;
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

bool ShapeInterpreter::drawSegments(Frame& frame, bool hasBulges, bool isList) {
    // Nothing in a list of segments changes the scale, and each segment leaves the pen at its end.
    const double scale = scaleOf(frame);
    Vec2 position = m_pen.position();
    do {
        const Displacement step = readDisplacement(frame.bytes);
        if (isList && step.isZero()) return true;
        const int bulge = hasBulges ? frame.bytes.read<int8_t>() : 0;
        if (frame.bytes.failed()) return false;

        const Vec2 end = position + step.vector() * scale;
        if (bulge == 0 || step.isZero()) {
            m_pen.goTo(end);
        } else if (!m_pen.bulgeTo(end, bulge * kBulgeUnit)) {
            return false;
        }
        position = end;
    } while (isList);
    return true;
}

bool ShapeInterpreter::drawArc(Frame& frame, bool isFractional) {
    ByteReader& bytes = frame.bytes;
    const double startOffset = isFractional ? bytes.read<uint8_t>() * kOffsetUnit : 0;
    const double endOffset = isFractional ? bytes.read<uint8_t>() * kOffsetUnit : 0;
    const int size = isFractional ? bytes.readBigEndian<uint16_t>() : bytes.read<uint8_t>();
    const OctantByte octants(bytes.read<uint8_t>());
    if (bytes.failed() || octants.count > kOctantCount) return false;

    // An end offset lies within the last octant that is counted.
    const int wholeOctants = octants.count - (endOffset != 0 ? 1 : 0);
    const int endOctant = wrappedOctant(octants.start + octants.sense * wholeOctants);
    const double from = octants.start * kOctantAngle + octants.sense * startOffset;
    const double to = endOctant * kOctantAngle + octants.sense * endOffset;
    const Vec2 toPen = isFractional ? unitVector(from) : kOctants[octants.start];
    const Vec2 toEnd = isFractional ? unitVector(to) : kOctants[endOctant];

    const double radius = size * scaleOf(frame);
    const Vec2 centre = m_pen.position() - toPen * radius;
    DwgArc arc{{centre.x, centre.y, 0}, radius, from, to};
    if (octants.sense < 0) std::swap(arc.startAngle, arc.endAngle);
    return m_pen.arcTo(arc, centre + toEnd * radius);
}

ShapeInterpreter::Subshape ShapeInterpreter::readSubshape(Frame& frame) {
    ByteReader& bytes = frame.bytes;
    if (frame.font.kind == FontKind::Unicode) return {bytes.readBigEndian<uint16_t>()};
    if (const int number = bytes.read<uint8_t>()) return {number};
    if (!frame.font.isBig) return {bytes.read<uint8_t>()};

    Subshape subshape{.code = bytes.readBigEndian<uint16_t>(), .isPlaced = true};
    subshape.origin = readDisplacement(bytes).vector();
    subshape.factors.x = readFactor(bytes, frame.font.information.above);
    subshape.factors.y = readFactor(bytes, frame.font.information.width);
    return subshape;
}

bool ShapeInterpreter::drawSubshape(Frame& frame) {
    const Subshape subshape = readSubshape(frame);
    if (frame.bytes.failed()) return false;
    if (!subshape.isPlaced) return viewShapeInterpret(subshape.code);

    const Vec2 caller = m_pen.position();
    const Vec2 origin = caller + subshape.origin * scaleOf(frame);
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

void ShapeInterpreter::skipCommand(Frame& frame) {
    ByteReader& bytes = frame.bytes;
    switch (const int command = bytes.read<uint8_t>()) {
        case kDivideScale:
        case kMultiplyScale:
        case kIfVertical:
            bytes.skip(1);
            break;
        case kDisplacement:
        case kOctantArc:
            bytes.skip(2);
            break;
        case kBulgeArc:
            bytes.skip(3);
            break;
        case kFractionalArc:
            bytes.skip(5);
            break;
        case kSubshape:
            readSubshape(frame);
            break;
        case kDisplacements:
        case kBulgeArcs:
            while (!readDisplacement(bytes).isZero()) bytes.skip(command == kBulgeArcs ? 1 : 0);
            break;
    }
}

}  // namespace tarvos
