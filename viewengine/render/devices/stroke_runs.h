#pragma once

#include <vector>

#include "viewengine/include/device.h"

namespace tarvos {

/// Moves and lines for a device, gathered and handed over as one call of its strokes. What the
/// device is given in the end is what the moves and lines themselves would have given it, so long
/// as nothing else reaches the device in between: hand over first.
class StrokeRuns {
public:
    explicit StrokeRuns(DevRecord* dev) : m_dev(dev) {}
    StrokeRuns(const StrokeRuns&) = delete;
    StrokeRuns& operator=(const StrokeRuns&) = delete;
    ~StrokeRuns() { handOver(); }

    void moveTo(Vec2 point) {
        m_counts.push_back(1);
        m_points.push_back(point);
    }

    /// With no run begun since the last hand-over, the line goes to the device at once.
    void lineTo(Vec2 point) {
        if (m_counts.empty()) {
            m_dev->ops.lineTo(m_dev, point);
            return;
        }
        ++m_counts.back();
        m_points.push_back(point);
    }

    void handOver() {
        if (m_counts.empty()) return;
        m_dev->ops.strokes(m_dev, static_cast<int>(m_counts.size()), m_counts.data(),
                           m_points.data());
        m_counts.clear();
        m_points.clear();
    }

private:
    DevRecord* m_dev;
    std::vector<int> m_counts;
    std::vector<Vec2> m_points;
};

}  // namespace tarvos
