#pragma once

#include <span>

#include "viewengine/include/bridge_styles.h"
#include "viewengine/include/view.h"

namespace tarvos {

/// Takes the pieces of a pattern. Places are distances from the start of a segment.
class DashPen {
public:
    /// A dot has no length.
    virtual void drawDash(double from, double to) const = 0;
    virtual void drawSymbol(const Ltype13Dash& element, double at) const = 0;

protected:
    ~DashPen() = default;
};

/// How far a pattern has got at the end of a segment.
struct DashPhase {
    std::size_t index = 0;
    double remaining = 0;  ///< of that element; never negative
};

/// A linetype at a scale. It reads the drawing's table in place, so it is cheap to copy.
class DashPattern {
public:
    /// Draws plain lines.
    DashPattern() = default;
    /// The linetype may be BYLAYER or BYBLOCK. The view's linetype switch is obeyed.
    DashPattern(const ViewRecord& view, int linetype, double scale);

    bool isOn() const { return !m_elements.empty(); }
    double period() const { return m_period; }
    /// False where the dashes would be too many to draw or too close to see.
    bool suits(double length) const;

    /// The phase at which a line starts so that both of its ends look alike.
    DashPhase centredPhase(double length) const;
    DashPhase startPhase() const;

    /// The length is at least one period.
    void drawCentred(double length, const DashPen& pen) const;
    void drawContinued(double length, DashPhase& phase, const DashPen& pen) const;

    /// The TEXT that shows an element's shape or text at a point of a line with that direction.
    DwgEntRecord symbolRecord(const ViewRecord& view, const Ltype13Dash& element, const Vec3& point,
                              double angle) const;

private:
    double lengthAt(std::size_t index) const { return m_elements[index].length * m_scale; }
    double leadIn(double length) const;
    void drawPiece(std::size_t index, double from, double to, const DashPen& pen) const;

    std::span<const Ltype13Dash> m_elements;
    double m_scale = 1;
    double m_period = 0;      ///< as the linetype states it
    double m_advance = 0;     ///< as its elements add up
    double m_longestGap = 0;  ///< in whole units
};

}  // namespace tarvos
