#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "graphics/displaylist/unwritten_allocator.h"
#include "viewengine/include/device.h"

namespace tarvos {

/// Moves and lines for a device, gathered and handed over as one call of its strokes. What the
/// device is given in the end is what the moves and lines themselves would have given it, so long
/// as nothing else reaches the device in between: hand over first. While an exception leaves the
/// drawing, what was gathered and is still to be handed over is let go, since the device may be
/// what failed; otherwise a failure of the device at the last hand-over leaves as it would from a
/// move.
class StrokeRuns {
public:
    explicit StrokeRuns(DevRecord* dev)
        : m_dev(dev), m_buffers(takeBuffers()), m_exceptionsAtStart(std::uncaught_exceptions()) {}
    StrokeRuns(const StrokeRuns&) = delete;
    StrokeRuns& operator=(const StrokeRuns&) = delete;
    ~StrokeRuns() noexcept(false) {
        const SparedBuffers spared(m_buffers);
        if (std::uncaught_exceptions() == m_exceptionsAtStart) handOver();
    }

    void moveTo(Vec2 point) {
        m_buffers->counts.push_back(1);
        m_buffers->points.push_back(point);
    }

    /// A move and one line after it.
    void segment(Vec2 from, Vec2 to) {
        m_buffers->counts.push_back(kPointsOfASegment);
        m_buffers->points.push_back(from);
        m_buffers->points.push_back(to);
    }

    /// The segments from each point to the next, each a move and one line after it, as
    /// `segment` of each pair in turn gathers them.
    void chain(std::span<const Vec2> points) {
        if (points.size() < kPointsOfASegment) return;
        const std::size_t segments = points.size() - 1;
        std::vector<int>& counts = m_buffers->counts;
        counts.resize(counts.size() + segments, kPointsOfASegment);
        auto& gathered = m_buffers->points;
        const std::size_t first = gathered.size();
        gathered.resize(first + kPointsOfASegment * segments);
        Vec2* ends = gathered.data() + first;
        for (std::size_t index = 0; index < segments; ++index) {
            ends[kPointsOfASegment * index] = points[index];
            ends[kPointsOfASegment * index + 1] = points[index + 1];
        }
    }

    /// With no run begun since the last hand-over, the line goes to the device at once.
    void lineTo(Vec2 point) {
        if (m_buffers->counts.empty()) {
            m_dev->ops.lineTo(m_dev, point);
            return;
        }
        ++m_buffers->counts.back();
        m_buffers->points.push_back(point);
    }

    /// The moves and lines of `count` points, as `moveTo` and `lineTo` of each in turn would
    /// gather them, with the room for all found at once: `pointAt(i, point)` puts the i-th point
    /// in `point` and answers whether it is a line to there. False, with nothing gathered, where
    /// no run is begun, since a line then goes to the device at once.
    template <class PointAt>
    bool addPoints(std::size_t count, PointAt&& pointAt) {
        std::vector<int>& counts = m_buffers->counts;
        if (counts.empty()) return false;
        auto& points = m_buffers->points;
        const std::size_t first = points.size();
        points.resize(first + count);
        Vec2* room = points.data() + first;
        int runCount = counts.back();
        for (std::size_t i = 0; i < count; ++i) {
            if (pointAt(i, room[i])) {
                ++runCount;
                continue;
            }
            counts.back() = runCount;
            counts.push_back(1);
            runCount = 1;
        }
        counts.back() = runCount;
        return true;
    }

    void handOver() {
        std::vector<int>& counts = m_buffers->counts;
        if (counts.empty()) return;
        m_dev->ops.strokes(m_dev, static_cast<int>(counts.size()), counts.data(),
                           m_buffers->points.data());
        counts.clear();
        m_buffers->points.clear();
    }

private:
    static constexpr int kPointsOfASegment = 2;

    struct Buffers {
        std::vector<int> counts;
        /// Room made for points about to be written is not written twice.
        std::vector<Vec2, DL::UnwrittenAllocator<Vec2>> points;
    };

    /// Puts the buffers back for the next gathering when it goes, however the gathering ends.
    class SparedBuffers {
    public:
        explicit SparedBuffers(std::unique_ptr<Buffers>& buffers) : m_buffers(buffers) {}
        SparedBuffers(const SparedBuffers&) = delete;
        SparedBuffers& operator=(const SparedBuffers&) = delete;
        ~SparedBuffers() {
            m_buffers->counts.clear();
            m_buffers->points.clear();
            try {
                spareBuffers().push_back(std::move(m_buffers));
            } catch (const std::bad_alloc&) {
                // Without room to keep them, they are freed with the gathering.
            }
        }

    private:
        std::unique_ptr<Buffers>& m_buffers;
    };

    /// Every text and every circle gathers its strokes: the room grown for one is kept for the
    /// next, and one gathering within another takes room of its own.
    static std::vector<std::unique_ptr<Buffers>>& spareBuffers() {
        thread_local std::vector<std::unique_ptr<Buffers>> spare;
        return spare;
    }

    static std::unique_ptr<Buffers> takeBuffers() {
        std::vector<std::unique_ptr<Buffers>>& spare = spareBuffers();
        if (spare.empty()) return std::make_unique<Buffers>();
        std::unique_ptr<Buffers> taken = std::move(spare.back());
        spare.pop_back();
        return taken;
    }

    DevRecord* m_dev;
    std::unique_ptr<Buffers> m_buffers;
    int m_exceptionsAtStart;
};

}  // namespace tarvos
