// The shared pen: clipping, and lines that follow the linetype pattern.

#include <limits>
#include <numeric>

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

/// With more periods than this in reach, a pattern cannot be told from a continuous line.
constexpr double kMaxPeriods = 1e5;
constexpr double kPeriodTolerance = 1e-10;
/// How far a dash may reach into the last piece, in device units.
constexpr double kEndTolerance = 1;

/// One segment and the device's pattern along it.
class DashedSegment {
public:
    DashedSegment(DevRecord* dev, Vec2 end)
        : m_dev(dev),
          m_lengths(dev->pattern.lengths,
                    std::min<int>(dev->pattern.count, LTYPE_PATTERN_MAX_DASHES)),
          m_start(dev->attributes.position),
          m_end(end),
          m_length(lengthOf(end - m_start)),
          m_period(std::accumulate(m_lengths.begin(), m_lengths.end(), 0.0)) {}

    void draw() {
        Vec2 enters = m_start;
        Vec2 leaves = m_end;
        const bool holdsPattern = m_period > 0 && m_length >= m_period && std::isfinite(m_length);
        if (!holdsPattern || !clipSegment(enters, leaves, reachOf(*m_dev)) ||
            lengthOf(leaves - enters) > kMaxPeriods * m_period) {
            m_dev->ops.rawLineTo(m_dev, m_end);
            return;
        }
        m_direction = (m_end - m_start) * (1 / m_length);
        drawPieces(lengthOf(enters - m_start), lengthOf(leaves - m_start));
    }

private:
    Vec2 pointAt(double distance) const { return m_start + m_direction * distance; }

    void dashTo(Vec2 point, double length) const {
        (length == 0 ? m_dev->ops.point : m_dev->ops.rawLineTo)(m_dev, point);
    }

    /// Only the periods from the distance `from` to `to`, and the last one, are walked.
    void drawPieces(double from, double to) {
        const double periods = std::floor(m_length / m_period + kPeriodTolerance);
        const double endPiece = (m_length - periods * m_period) / 2 + m_lengths[0] / 2;
        m_lastStop = m_length + kEndTolerance - endPiece;
        dashTo(m_lengths[0] == 0 ? m_start : pointAt(endPiece), m_lengths[0]);

        const double first = std::clamp(std::floor((from - endPiece) / m_period), 0.0, periods - 1);
        const double last = std::clamp(std::floor((to - endPiece) / m_period), first, periods - 1);
        const int inReach = truncated(std::min(last - first, kMaxPeriods)) + 1;
        bool goesOn = true;
        for (int i = 0; goesOn && i < inReach; ++i) {
            goesOn = drawPeriod(endPiece + (first + i) * m_period);
        }
        if (last < periods - 1) drawPeriod(endPiece + (periods - 1) * m_period);
        dashTo(m_end, m_lengths[0]);
    }

    /// From the end of one first dash to the end of the next. False once the last piece is reached.
    bool drawPeriod(double distance) {
        const size_t count = m_lengths.size();
        for (size_t step = 1; step <= count; ++step) {
            const size_t index = step % count;
            m_dev->attributes.dashIndex = static_cast<uint16_t>(index);
            distance += m_lengths[index];
            if (distance >= m_length || distance > m_lastStop) return false;
            if (index % 2 == 0) {
                dashTo(pointAt(distance), m_lengths[index]);
            } else {
                m_dev->ops.rawMoveTo(m_dev, pointAt(distance));
            }
        }
        return true;
    }

    DevRecord* m_dev;
    std::span<const double> m_lengths;
    Vec2 m_start;
    Vec2 m_end;
    double m_length;
    double m_period;
    Vec2 m_direction{};
    double m_lastStop = 0;
};

}  // namespace

Rect2 tarvos::reachOf(const DevRecord& dev) {
    constexpr double kFar = std::numeric_limits<double>::max();
    constexpr double kPenRoom = 256;
    // The generic device does not clip, and a display list is shown again through other windows.
    if (dev.driverId == DEV_DRIVER_GENERIC || dev.driverId == DEV_DRIVER_DISPLAY_LIST) {
        return {-kFar, -kFar, kFar, kFar};
    }
    return inflated(dev.clip, kPenRoom);
}

int devOutcode(const DevRecord* dev, Vec2 point) {
    if (!isFinite(point)) return DEV_OUT_X0;
    const Rect2& clip = dev->clip;
    int code = 0;
    if (clip.x0 - point.x > kNegligible) {
        code = DEV_OUT_X0;
    } else if (point.x - clip.x1 > kNegligible) {
        code = DEV_OUT_X1;
    }
    if (clip.y0 - point.y > kNegligible) {
        code |= DEV_OUT_Y0;
    } else if (point.y - clip.y1 > kNegligible) {
        code |= DEV_OUT_Y1;
    }
    return code;
}

bool devClipLine(const DevRecord* dev, Vec2& from, Vec2& to, int fromCode, int toCode) {
    if (fromCode == 0 && toCode == 0) return true;
    if (fromCode & toCode) return false;
    if (dev->clip.x0 > dev->clip.x1 || dev->clip.y0 > dev->clip.y1) return false;

    // An end that is inside only by the tolerance stays where it is.
    Rect2 clip = dev->clip;
    if (fromCode == 0) clip = united(clip, rectOf(from, from));
    if (toCode == 0) clip = united(clip, rectOf(to, to));
    return clipSegment(from, to, clip);
}

void devRaySegment(DevRecord* dev, Vec2 from, Vec2 to) {
    dev->ops.moveTo(dev, from);
    dev->ops.lineTo(dev, to);
}

namespace tarvos::shared {

void moveTo(DevRecord* dev, Vec2 point) {
    dev->ops.rawMoveTo(dev, point);
    dev->attributes.position = point;
    dev->attributes.dashIndex = 0;
}

void lineTo(DevRecord* dev, Vec2 point) {
    if (!dev->attributes.patternActive || dev->pattern.count <= 1) {
        dev->ops.rawLineTo(dev, point);
    } else if (point != dev->attributes.position) {
        DashedSegment(dev, point).draw();
    }
    dev->attributes.position = point;
}

void point(DevRecord* dev, Vec2 point) {
    // The raw line, since a dotted pattern would ask for this dot again.
    const Vec2 end{point.x + 1, point.y};
    dev->ops.moveTo(dev, point);
    dev->ops.rawLineTo(dev, end);
    dev->attributes.position = end;
}

}  // namespace tarvos::shared
