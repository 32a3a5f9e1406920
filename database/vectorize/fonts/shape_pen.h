#pragma once

#include <optional>
#include <vector>

#include "database/include/extents.h"
#include "database/include/world_draw.h"

/// The shape engine's one pen. It moves in the frame of the placement, where the text starts at
/// the origin and is one unit high, and either draws into a target or collects a box.
class KxDbShapePen {
public:
    enum MeasureMode { kDrawing = 0, kMeasuring = 1, kMeasuringSpaces = 2 };

    static constexpr size_t kStackSize = 4;

    /// Starts a text or shape. The matrices lead from the frame to where a box is measured, and to
    /// the world.
    void place(const KxGeMatrix3d& placement, const KxGeMatrix3d& toWorld,
               const KxGePoint3d& start);

    void line(const KxGePoint3d& from, const KxGePoint3d& to);
    /// Counter-clockwise; a full circle for a sweep of one turn. Measuring leaves these out.
    void arc(const KxGePoint3d& center, double radius, double startAngle, double sweep);
    void measure(const KxGePoint3d& point) { box.addPoint(m_placement * point); }

    /// Scales the advance of the character just drawn, if tracking is on. Answers whether it is.
    bool track();
    void setTracking(bool on);

    bool isMeasuring() const { return measureMode != kDrawing; }
    /// Whether the target or the user wants drawing to end.
    bool isStopped() const;
    KxGePoint3d worldPosition() const { return m_toWorld * position; }
    const KxGePoint3d& start() const { return m_start; }

    KxGiWorldDraw* target = nullptr;
    KxGePoint3d position;
    bool isDown = true;
    /// What the commands of the shapes drawn so far have made of 1.
    double scale = 1;
    std::vector<KxGePoint3d> stack;
    /// Rises by one while a space is measured.
    int measureMode = kDrawing;
    KxDbExtents box;

private:
    KxGeMatrix3d m_placement;
    KxGeMatrix3d m_toWorld;
    KxGePoint3d m_start;
    bool m_targetSaidStop = false;
    bool m_isTracking = false;
    std::optional<KxGePoint3d> m_endOfLastCharacter;
};

KxDbShapePen& kxdbPen();
