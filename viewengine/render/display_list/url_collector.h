#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewengine/include/display_list.h"

/// Gathers the outlines of the entities that carry a link, from the lines that are drawn for them.
class UrlCollector {
public:
    /// Entities nest. Only the outermost starts an area, and those within add to it.
    void beginEntity(const DwgRecord* dwg, const DwgEntRecord* record);
    void endEntity();

    bool isActive() const { return m_text.has_value(); }
    /// In eye coordinates.
    void addPoint(Vec2 point) { m_points.push_back(point); }

    std::span<const UrlArea> areas() const { return m_areas; }
    void clear();

private:
    void finishArea();

    int m_depth = -1;
    std::optional<std::string> m_text;
    bool m_isOutline = false;
    std::vector<Vec2> m_points;

    std::vector<UrlArea> m_areas;
    std::deque<std::vector<Vec2>> m_areaPoints;
};
