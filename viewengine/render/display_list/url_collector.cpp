/*
 * Turns the points drawn for a linked entity into an area that carries the link's text.
 * beginEntity looks up the link of the outermost entity, points arrive through addPoint, and the
 * matching endEntity closes the area if there is a link and at least one point. Entities drawn
 * inside it add to the same points. Areas pile up until clear.
 */
#include "viewengine/render/display_list/url_collector.h"

#include <algorithm>

#include "viewengine/include/extended_data.h"

namespace {

constexpr std::size_t kLeastOutlinePoints = 3;

bool hasOutline(int type) {
    constexpr int kTypes[] = {DWG_ENT_POLYLINE, DWG_ENT_CIRCLE, DWG_ENT_ARC,
                              DWG_ENT_ELLIPSE,  DWG_ENT_TRACE,  DWG_ENT_SOLID,
                              DWG_ENT_RAY,      DWG_ENT_XLINE,  DWG_ENT_3DFACE};
    return std::ranges::find(kTypes, type) != std::end(kTypes);
}

std::optional<std::string> linkOf(const DwgRecord* dwg, const DwgEntRecord* record) {
    if (!record || !record->header.eed) return std::nullopt;
    std::uint8_t* item = dwgEEDIndex(dwg, record, "PE_URL");
    if (!item) return std::nullopt;

    const std::uint8_t* nextApplication = dwgEEDNext(item, record);
    const std::uint8_t* end =
        nextApplication ? nextApplication : record->header.eed + record->header.eedSize;
    // The scan ends where the next application's data starts, or at the end of the record's data,
    // so a text of another application is not taken for the link.
    while (item && item < end) {
        int code = 0;
        char value[DWG_EED_VALUE_SIZE] = {};
        item = dwgEEDScan(item, &code, value);
        if (code == DWG_EED_TEXT) return value;
    }
    return std::nullopt;
}

// Needs at least one point. The first corner is repeated to close the ring: (1,5) and (4,2) give
// (1,2), (1,5), (4,5), (4,2), (1,2).
std::vector<Vec2> rectangleAround(const std::vector<Vec2>& points) {
    const auto [left, right] = std::ranges::minmax(points, {}, &Vec2::x);
    const auto [bottom, top] = std::ranges::minmax(points, {}, &Vec2::y);
    return {{left.x, bottom.y},
            {left.x, top.y},
            {right.x, top.y},
            {right.x, bottom.y},
            {left.x, bottom.y}};
}

}  // namespace

void UrlCollector::beginEntity(const DwgRecord* dwg, const DwgEntRecord* record) {
    if (++m_depth > 0) return;
    m_points.clear();
    m_text = linkOf(dwg, record);
    m_isOutline = m_text && hasOutline(record->header.type);
}

void UrlCollector::endEntity() {
    // Depth is -1 outside entities and 0 in the outermost one. A nested end just counts down, and
    // an end without a begin, as after clear, does nothing.
    if (m_depth < 0 || m_depth-- > 0) return;
    if (m_text && !m_points.empty()) finishArea();
    m_text.reset();
}

void UrlCollector::clear() {
    *this = {};
}

void UrlCollector::finishArea() {
    const bool isOutline = m_isOutline && m_points.size() >= kLeastOutlinePoints;
    // A deque leaves its earlier vectors in place as it grows, so the pointers already stored in
    // areas stay good.
    std::vector<Vec2>& points =
        m_areaPoints.emplace_back(isOutline ? m_points : rectangleAround(m_points));
    UrlArea& area = m_areas.emplace_back();
    m_text->copy(area.text, sizeof area.text - 1);
    area.pointCount = std::uint32_t(points.size());
    area.points = points.data();
}
