// Coordinates, lines, arcs and encoded polylines.

#include "viewengine/render/pictures/hpgl_interpreter.h"

namespace tarvos {
namespace {

constexpr double kRadiansPerDegree = kFullTurn / 360;
constexpr int kDefaultChordDegrees = 5;

/// The bytes of an encoded polyline.
enum EncodedByte {
    kSevenBits = '7',
    kPenNumber = ':',
    kEndOfPolyline = ';',
    kPenUpPair = '<',
    kAbsolutePair = '=',
    kFractionDigits = '>',
    // The flags are all below this byte, so one comparison tells a digit from a flag.
    kFirstDigit = 63,
    // The last digit of a number comes from a higher range: with eight bits, bytes 63 to 126 carry
    // on and those from 191 end it.
    kFirstLastDigitOfSevenBits = 95,
    kFirstLastDigitOfEightBits = 191
};

constexpr int kSevenBitDigitBits = 5;
// A little over log2 of 10, which is about 3.32.
constexpr double kBitsPerDecimal = 3.33;
/// A number with more bits is out of range anyway.
constexpr int kMaxEncodedBits = 48;

}  // namespace

Vec2 HpglInterpreter::toDevice(Vec2 point) const {
    const MapRecord& map = m_view.plotterMap;
    return map.kind == MAP_2D ? point * map.windowToPixel
                              : xyOf(Vec3{point.x, point.y, 0} * map.worldToPixel);
}

/// The corners keep their order, so that the angles of an arc keep their sense.
Rect2 HpglInterpreter::toDevice(const Rect2& box) const {
    const Vec2 first = toDevice(Vec2{box.x0, box.y0});
    const Vec2 second = toDevice(Vec2{box.x1, box.y1});
    return {first.x, first.y, second.x, second.y};
}

// A size has no origin, so only the ratio of span to window counts: with a span of 1000 and a
// window from 0 to 100, 5 becomes 50. The divisors are not zero, as setScaling refuses an empty
// window.
Vec2 HpglInterpreter::toPlotterSize(Vec2 size) const {
    if (!m_modes.scaling) return size;
    const Rect2& window = *m_modes.scaling;
    const Vec2 spanned = timesEach(size, m_view.span());
    return {spanned.x / (window.x1 - window.x0), spanned.y / (window.y1 - window.y0)};
}

Vec2 HpglInterpreter::toPlotterPoint(Vec2 values, Coordinates kind) const {
    if (kind == Coordinates::Relative)
        return wholeUnits(m_view.position + wholeUnits(toPlotterSize(values)));
    if (!m_modes.scaling) return wholeUnits(values);
    // The window's first corner falls on p1: with p1 at 200, a span of 1000 and a window from 0 to
    // 100, 5 becomes 250.
    return wholeUnits(m_view.p1 +
                      toPlotterSize(values - Vec2{m_modes.scaling->x0, m_modes.scaling->y0}));
}

Vec2 HpglInterpreter::readPoint(Coordinates kind) {
    return toPlotterPoint({m_reader.findNumber(), m_reader.findNumber()}, kind);
}

bool HpglInterpreter::isInking() const {
    return m_view.pens[m_view.currentPen].colour != 0;
}

void HpglInterpreter::plotTo(Vec2 point) {
    const Vec2 previous = m_view.position;
    // Set before the branches, because noteFirstPolygonPoint reads it.
    m_view.position = point;
    if (isInPolygon()) {
        hpglPolyAdd(point, m_view.isPenDown);
        noteFirstPolygonPoint();
    } else if (m_view.isPenDown && isInking()) {
        m_dev->ops.lineTo(m_dev, toDevice(point));
        m_view.growExtents(rectOf(previous, point));
    } else {
        m_dev->ops.moveTo(m_dev, toDevice(point));
    }
}

void HpglInterpreter::penUp() {
    // Set before any numbers are read, so that this command's own points already obey it.
    m_view.isPenDown = false;
    plotInCurrentMode();
}

void HpglInterpreter::penDown() {
    m_view.isPenDown = true;
    plotInCurrentMode();
}

// A pen command has no kind of coordinates of its own and follows the last plot().
void HpglInterpreter::plotInCurrentMode() {
    if (m_reader.numberFollows())
        plot(m_modes.isRelative ? Coordinates::Relative : Coordinates::Absolute);
}

void HpglInterpreter::plot(Coordinates kind) {
    while (m_reader.numberFollows()) plotTo(readPoint(kind));
    // Also reached when no number follows, so a bare PA or PR still sets the kind for later pen
    // commands.
    m_modes.isRelative = kind == Coordinates::Relative;
    m_modes.carriageReturn = m_view.position;
}

void HpglInterpreter::arc(Coordinates kind) {
    const Vec2 centre = readPoint(kind);
    const double sweep = m_reader.integerOr(0) * kRadiansPerDegree;
    const int chordDegrees = m_reader.integerOr(kDefaultChordDegrees);
    if (sweep == 0) return;

    // The arc starts where the pen is, which gives both radius and start angle: from {100, 0}
    // around {0, 0}, a sweep of 90 degrees ends at {0, 100}.
    const Vec2 spoke = m_view.position - centre;
    const double radius = lengthOf(spoke);
    const double start = std::atan2(spoke.y, spoke.x);
    const Rect2 box = rectAround(centre, radius, radius);
    m_view.growExtents(box);
    m_view.position =
        wholeUnits(centre + Vec2{std::cos(start + sweep), std::sin(start + sweep)} * radius);
    m_modes.carriageReturn = m_view.position;

    // More than a turn would only draw over itself. The position above uses the full sweep, so 450
    // degrees draws a whole circle but ends a quarter turn past the start.
    const double drawnSweep = std::clamp(sweep, -kFullTurn, kFullTurn);
    if (isInPolygon()) return hpglArcToPolygon(box, start, drawnSweep, chordDegrees);
    if (isInking()) {
        const Rect2 bounds = toDevice(box);
        // The device gets rising angles, so a negative sweep is drawn from its far end: a start of
        // 30 degrees with a sweep of -90 runs from 300 to 390. Two turns are added because fmod
        // keeps the sign, and the sum can be as low as minus one and a half turns.
        const double from = std::fmod(start + std::min(drawnSweep, 0.0) + 2 * kFullTurn, kFullTurn);
        m_dev->ops.arc(m_dev, &bounds, from, from + std::abs(drawnSweep));
    }
    m_dev->ops.moveTo(m_dev, toDevice(m_view.position));
}

void HpglInterpreter::circle() {
    const int radius = m_reader.readInteger();
    const int chordDegrees = m_reader.integerOr(kDefaultChordDegrees);
    const Vec2 radii = wholeUnits(toPlotterSize({double(radius), double(radius)}));
    const Rect2 box = rectAround(m_view.position, radii.x, radii.y);
    m_view.growExtents(box);
    if (isInPolygon()) {
        closeSubpolygon(true);
        hpglArcToPolygon(box, 0, kFullTurn, chordDegrees);
    } else if (isInking()) {
        // toDevice keeps the order of the corners, which a flipped axis can reverse. A whole
        // circle has no sense of turning to lose, so they can be sorted.
        const Rect2 bounds = ordered(toDevice(box));
        m_dev->ops.circle(m_dev, &bounds);
        m_dev->ops.moveTo(m_dev, toDevice(m_view.position));
    }
}

void HpglInterpreter::encodedPolyline() {
    Encoding encoding;
    while (!m_reader.isAtEnd() && m_reader.peek() != kEndOfPolyline) {
        if (m_reader.peek() >= kFirstDigit) {
            plotEncodedPairs(encoding, Coordinates::Relative);
        } else if (!applyEncodedFlag(m_reader.take(), encoding)) {
            // A byte that is neither a digit nor a known flag has been taken by now; what follows
            // it is left to the reader.
            m_result = DWG_FAILED;
            break;
        }
    }
    m_modes.carriageReturn = m_view.position;
}

bool HpglInterpreter::applyEncodedFlag(int flag, Encoding& encoding) {
    switch (flag) {
        case kSevenBits:
            encoding.digitBits = kSevenBitDigitBits;
            return true;
        case kPenNumber: {
            const int pen = truncated(readEncodedNumber(encoding));
            // The number is read in either case, so the reader stays in step. Inside a polygon the
            // pen is kept and the command fails, but the polyline goes on.
            if (isInPolygon()) m_result = DWG_FAILED;
            if (!isInPolygon() && pen >= 0 && pen < HPGL_MAX_PENS) m_view.currentPen = pen;
            return true;
        }
        case kPenUpPair:
            m_view.isPenDown = false;
            // plotEncodedPairs puts the pen down after a pair, so a lone pair needs it raised
            // again. In "<=" no pair follows the first flag, and the pen is still up for the
            // absolute pair.
            if (plotEncodedPairs(encoding, Coordinates::Relative) == 1) m_view.isPenDown = false;
            return true;
        case kAbsolutePair:
            plotEncodedPairs(encoding, Coordinates::Absolute);
            return true;
        case kFractionDigits: {
            const double digits = readEncodedNumber(encoding);
            if (digits < 0) m_result = DWG_FAILED;
            // Decimal digits become whole bits: 2 digits need 6.66, so 7 bits, and the divisor is
            // 128.
            encoding.divisor = std::exp2(std::ceil(std::max(digits, 0.0) * kBitsPerDecimal));
            return true;
        }
        default:
            return false;
    }
}

double HpglInterpreter::readEncodedNumber(const Encoding& encoding) {
    const int firstLastDigit = encoding.digitBits == kSevenBitDigitBits
                                   ? kFirstLastDigitOfSevenBits
                                   : kFirstLastDigitOfEightBits;
    // Digits come lowest first. With eight bits, bytes 71 and 194 give 8 + 3 * 64 = 200, which
    // stands for 100. Without any digit the answer is 0.
    uint64_t value = 0;
    int shift = 0;
    for (bool isLast = false; !isLast && m_reader.peek() >= kFirstDigit;) {
        const int byte = m_reader.take();
        isLast = byte >= firstLastDigit;
        value += uint64_t(byte - (isLast ? firstLastDigit : int{kFirstDigit})) << shift;
        // Capped so that the shift stays below the width of the value, however many digits follow.
        shift = std::min(shift + encoding.digitBits, kMaxEncodedBits);
    }
    // The lowest bit is the sign: 11 gives -5.
    const double size = double(value / 2);
    return value % 2 == 0 ? size : -size;
}

/// Answers how many there were. A move puts the pen down for the next.
int HpglInterpreter::plotEncodedPairs(const Encoding& encoding, Coordinates firstPair) {
    int count = 0;
    while (m_reader.peek() >= kFirstDigit) {
        const Vec2 pair{readEncodedNumber(encoding), readEncodedNumber(encoding)};
        // Only the first pair can be absolute; those after it start from the position just
        // reached.
        const bool isAbsolute = count == 0 && firstPair == Coordinates::Absolute;
        const Vec2 origin = isAbsolute ? Vec2{} : m_view.position;
        plotTo(wholeUnits(origin + wholeUnits(pair * (1 / encoding.divisor))));
        // Comes after plotTo, so a raised pen holds for one pair only.
        m_view.isPenDown = true;
        ++count;
    }
    return count;
}

}  // namespace tarvos
