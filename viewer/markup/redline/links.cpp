// Links: closed outlines on their own layer whose data names a target.

#include "viewer/markup/redline/notes_links.h"

#include <algorithm>
#include <cstring>

#include "platform/canvas/surface.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/include/map.h"
#include "viewengine/include/tables.h"
#include "viewer/docview/engine_view.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/unit_view.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/extended_data.h"
#include "viewer/markup/redline/item_drawing.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/services/application_services.h"

namespace {

constexpr char kLinkLayer[] = "BRMKLINK";
// WriteTarget puts this before the target and ReadTarget strips it again. It counts against the
// 253 bytes of kLinkStringsLength, so 246 bytes are left for the target itself.
constexpr std::string_view kFilePrefix = "file://";
constexpr int kLinkLayerColour = 7;
constexpr char kPadding = 'X';
/// A link's target and padding together.
constexpr int kLinkStringsLength = 253;
/// The longest target that the earlier form of links keeps.
constexpr std::size_t kEarlierTargetLength = 239;

/// The target string, then the padding item that fills the block to its size.
std::vector<std::uint8_t> linkBlock(int application, std::string_view target) {
    // The target and the padding share 253 bytes, so the two items fill the same space whatever
    // the target's length: 20 bytes of target get 233 of padding, and 253 or more get a padding
    // item of length 0. Longer targets are cut. Both lengths fit the single byte that holds them.
    std::vector<std::uint8_t> block = eed::blockStart(application, kItemDataSize);
    const std::size_t length = std::min<std::size_t>(target.size(), kLinkStringsLength);
    block[eed::kFirstItemAt + 1] = static_cast<std::uint8_t>(length);
    std::memcpy(&block[eed::kFirstTextAt], target.data(), length);
    const std::size_t padAt = eed::kFirstTextAt + length;
    const std::size_t padLength = kLinkStringsLength - length;
    block[padAt] = DWG_EED_TEXT;
    block[padAt + 1] = static_cast<std::uint8_t>(padLength);
    std::fill_n(&block[padAt + 2], padLength, static_cast<std::uint8_t>(kPadding));
    return block;
}

// Counts the edges that a ray from the point towards greater x crosses; an odd count means inside.
// For a square from 0 to 10 and the point (5, 5), the edge at x = 10 toggles and the one at x = 0
// does not. An empty polygon answers false, since the loop never runs.
bool insidePolygon(std::span<const canvas::Point> polygon, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        // The first test passes only for edges whose ends lie on different sides of y. It thereby
        // skips horizontal edges and the zero-length edge of a repeated point, so the division
        // never has a zero divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / double(b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Two segments cross when the ends of each lie on opposite sides of the other, and a product of 0
// lets a touch count too. For (0,0)-(10,0) and (5,-5)-(5,5) the sides are -1 and 1, then 1 and -1,
// so both products are -1. The multiplication is done in 64 bits because products of pixel
// distances can exceed an int.
bool segmentsCross(canvas::Point a, canvas::Point b, canvas::Point c, canvas::Point d) {
    auto side = [](canvas::Point p, canvas::Point q, canvas::Point r) {
        const long long cross = static_cast<long long>(q.x - p.x) * (r.y - p.y) -
                                static_cast<long long>(q.y - p.y) * (r.x - p.x);
        return (cross > 0) - (cross < 0);
    };
    return side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
}

// Three tests, the cheapest first: a polygon point in the box, a box corner in the polygon, then
// an edge crossing a side. The second finds a box wholly inside a large outline, the third a box
// that cuts through an outline without either holding a corner of the other.
bool polygonMeetsRect(std::span<const canvas::Point> polygon, const Rect2& rect) {
    Rect2 box{};
    drect_set(&box, rect.x0, rect.y0, rect.x1, rect.y1);
    for (const canvas::Point& p : polygon) {
        if (p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1) return true;
    }
    const canvas::Point corners[] = {{int(box.x0), int(box.y0)},
                                     {int(box.x1), int(box.y0)},
                                     {int(box.x1), int(box.y1)},
                                     {int(box.x0), int(box.y1)}};
    for (const canvas::Point& corner : corners) {
        if (insidePolygon(polygon, corner.x, corner.y)) return true;
    }
    // Consecutive points only are joined, so the polygon must repeat its first point at the end,
    // as outlinePixels provides. The box has no such repeat; there the remainder leads from corner
    // 3 back to corner 0.
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            if (segmentsCross(polygon[i], polygon[i + 1], corners[k], corners[(k + 1) % 4])) {
                return true;
            }
        }
    }
    return false;
}

bool isPlainPlanView(const CQvEngDwgView& binding) {
    MapView3D view = QvUnitMapView3D();
    mapGet3D(binding.viewMap, &view);
    return view.direction.x == 0 && view.direction.y == 0 && view.direction.z == 1.0 &&
           view.twist == 0;
}

}  // namespace

// Links

int CQvLink::WriteEntity(DwgRecord* drawing, std::span<const Vec2> points, int paperSpace) {
    // Answers 1 only when the header, every vertex and the end marker were added. The parts must
    // go in that order, because a polyline in the drawing is a header followed by its vertices up
    // to the SEQEND.
    if (!drawing || points.empty()) return 0;
    int layer = -1;
    dwgLayerFind(drawing, kLinkLayer, &layer);
    if (layer < 0) {
        DwgLayer record;
        dwgLayerReset(&record);
        dwgLayerSetup(&record, kLinkLayer, kLinkLayerColour, DWG_KEEP, DWG_KEEP);
        dwgLayerAdd(drawing, &record, &layer);
        if (layer < 0) return 0;
    }
    // With true the application name is registered when the drawing lacks it; Load passes false,
    // so that merely reading a drawing adds nothing to it.
    const int application = eed::applicationIndex(drawing, kLinkApplication, true);
    if (application < 0) return 0;

    // Builds one part with the common header and lets `fill` set what is special to its type. When
    // `fill` refuses, nothing is added and the id is 0, which the callers take as failure.
    auto addPart = [&](int type, auto fill) {
        NewEntity part(type);
        dwgEntSetup(part.get(), type, layer, DWG_COLOUR_BYLAYER, DWG_LTYPE_BYLAYER);
        part->header.paperSpace = static_cast<uint16_t>(paperSpace);
        if (!fill(part.record())) return DwgEntId{0};
        return dwgEntAdd(drawing, DWG_ENTITY_SECTION, part.get());
    };
    // The header carries the link data from the start, with kLinkPrefix in place of a target.
    // WriteTarget only replaces an existing block and answers -1 without one, so a new link needs
    // WriteEntity first and WriteTarget after it.
    const DwgEntId header = addPart(DWG_ENT_POLYLINE, [&](DwgEntRecord& record) {
        record.polyline.flags |= DWG_PLINE_CLOSED;
        record.polyline.point = {points[0].x, points[0].y, 0};
        return eed::setEed(record, linkBlock(application, kLinkPrefix));
    });
    if (!header) return 0;
    setEntityId(drawing, header);

    m_vertices.clear();
    for (const Vec2& point : points) {
        const DwgEntId vertex = addPart(DWG_ENT_VERTEX, [&](DwgEntRecord& record) {
            record.vertex.point = {point.x, point.y, 0};
            return true;
        });
        if (!vertex) return 0;
        m_vertices.push_back({point.x, point.y, 0});
    }
    return addPart(DWG_ENT_SEQEND, [](DwgEntRecord&) { return true; }) ? 1 : 0;
}

// Answers the target's length, or -1 when the entity cannot be read or holds no target. A length
// of 0 is a valid answer, so callers test the sign. On -1 m_strTarget keeps its former text. The
// block of the note application is looked at first and decides alone when it is present.
int CQvLink::ReadTarget(DwgRecord* drawing) {
    const EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return -1;
    if (const eed::Block earlier = eed::findBlock(drawing, *entity, kNoteApplication)) {
        int left = 0;
        const std::uint8_t* item =
            eed::findItem(earlier, left, [](int kind) { return kind == kLinkItem; });
        if (!item) return -1;
        m_strTarget = eed::itemText(item, left, kLinkPrefix.size()).substr(0, kEarlierTargetLength);
        return static_cast<int>(m_strTarget.size());
    }
    if (const eed::Block block = eed::findBlock(drawing, *entity, kLinkApplication)) {
        const std::uint8_t* item = block.firstItem();
        const int left = block.size - eed::kFirstItemAt;
        if (!item || item[0] != DWG_EED_TEXT) return -1;
        m_strTarget = eed::itemText(item, left, 0);
        if (m_strTarget.starts_with(kFilePrefix)) m_strTarget.erase(0, kFilePrefix.size());
        return static_cast<int>(m_strTarget.size());
    }
    return -1;
}

int CQvLink::WriteTarget(DwgRecord* drawing) {
    EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return 0;
    const int application = eed::applicationIndex(drawing, kLinkApplication, true);
    if (application < 0) return 0;
    eed::Block block = eed::findBlock(drawing, *entity, kLinkApplication);
    // Falling back to the block of the note application lets a link of the earlier form be
    // rewritten: its block is replaced by one of the link application, which is how Load converts
    // such links.
    if (!block) block = eed::findBlock(drawing, *entity, kNoteApplication);
    if (!block) return -1;

    const std::string target = std::string(kFilePrefix) + m_strTarget;
    if (!eed::replaceBlock(entity.record(), block, linkBlock(application, target))) return -1;
    // The replaced entity may come back under another id, so the record takes over the id that the
    // engine answers.
    const DwgEntId replaced =
        dwgEntReplace(drawing, DWG_ENTITY_SECTION, entityId(drawing), &entity.record());
    if (replaced) {
        setEntityId(drawing, replaced);
    } else {
        QvErrorBox(text::kLinkNotWritten);
    }
    // The answer counts the target without its prefix, after the cut. A target of 300 bytes makes
    // 307 with the prefix, 253 are kept, and 246 is returned.
    const std::size_t kept = std::min(target.size(), std::size_t{kLinkStringsLength});
    return static_cast<int>(kept - kFilePrefix.size());
}

// Converted anew from the drawing coordinates at each call, so the outline follows the view's
// present zoom and position. The first point is repeated at the end: four vertices give five
// points, and no vertices give none.
std::vector<canvas::Point> CQvLink::outlinePixels(CQvEngDwgView& binding) const {
    std::vector<canvas::Point> pixels;
    const bool is3D = QvIs3DMap(binding);
    for (const Vec3& vertex : m_vertices) {
        Vec2 pixel{};
        QvToPixel(&binding, is3D, vertex, pixel);
        pixels.push_back(QvWholePixel(pixel));
    }
    if (!pixels.empty()) pixels.push_back(pixels.front());
    return pixels;
}

bool CQvLink::InRect(CQvEngDwgView& binding, const Rect2& pixels) {
    const std::vector<canvas::Point> outline = outlinePixels(binding);
    return outline.size() > 1 && polygonMeetsRect(outline, pixels);
}

// Only the interior counts, so the tolerance has no part in it. More than two points here means at
// least two vertices, because the closing point is included.
bool CQvLink::HitTest(CQvEngDwgView& binding, double x, double y, double /*tolerance*/) {
    const std::vector<canvas::Point> outline = outlinePixels(binding);
    return outline.size() > 2 && insidePolygon(outline, x, y);
}

void CQvLink::SetSelected(bool selected) {
    // A link that loses its selection may still show its highlight. The flag tells the next
    // incremental DrawOutlines to draw that highlight once more, which removes it.
    if (m_bSelected && !selected) m_bErasePending = true;
    CQvQuery::SetSelected(selected);
}

int CQvLink::EraseEntity(DwgRecord* drawing) {
    dwgEntDelete(drawing, DWG_ENTITY_SECTION, entityId(drawing));
    return 1;
}

void CQvLink::DrawMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                        const DragPositions& positions) {
    if (!QvApp().m_linkOptions.m_nLinkDependent) return;
    const std::vector<canvas::Point> outline = outlinePixels(binding);
    QvDrawDragFeedback(surface, positions, [&](canvas::Point shift) {
        std::vector<canvas::Point> moved;
        for (const canvas::Point& p : outline) moved.push_back({p.x + shift.x, p.y + shift.y});
        surface.polyline(moved);
    });
}

// The entity moves first. Its vertices follow only when that succeeded, so m_vertices stays in
// step with the drawing, and the id is renewed because the move answers one of its own. Only x and
// y of the vertices change.
bool CQvLink::moveBy(DwgRecord* drawing, const Vec3& offset) {
    const MoveResult moved = QvMoveEntity(drawing, entityId(drawing), offset);
    if (!moved.id) return false;
    setEntityId(drawing, moved.id);
    for (Vec3& vertex : m_vertices) {
        vertex.x += offset.x;
        vertex.y += offset.y;
    }
    return true;
}

// The link store

int CQvLinkStore::Load(DwgRecord* drawing) {
    const int noteApplication = eed::applicationIndex(drawing, kNoteApplication, false);
    const int linkApplication = eed::applicationIndex(drawing, kLinkApplication, false);
    // A drawing that knows neither application cannot hold link data, so the walk through its
    // entities is spared.
    if (noteApplication < 0 && linkApplication < 0) return DWG_FAILED;

    for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
        // dwgEntNext goes on from the engine's current entity, and reading vertices or rewriting a
        // target may change which one that is. The place is noted here and restored at the end of
        // the pass.
        DwgEntId current = 0;
        dwgEntCur(drawing, nullptr, &current);
        const EntityReading entity(drawing, id);
        if (!entity.isRead()) return DWG_FAILED;
        if (!entity->header.eed || entity->header.eedSize == 0) continue;

        // A block of the note application may just as well belong to a note. It counts as an
        // earlier link only when it holds a kLinkItem; otherwise the link application's block is
        // tried.
        bool isEarlierForm = true;
        eed::Block block = eed::findBlock(drawing, *entity, kNoteApplication);
        int left = 0;
        const std::uint8_t* item =
            block ? eed::findItem(block, left, [](int kind) { return kind == kLinkItem; })
                  : nullptr;
        if (!item) {
            isEarlierForm = false;
            block = eed::findBlock(drawing, *entity, kLinkApplication);
            if (!block) continue;
        }
        // Data of a link on anything but a polyline is passed over, so that the rest still load.
        if (entity->header.type != DWG_ENT_POLYLINE) continue;
        const PolylineVertices vertices(drawing, id);
        if (!vertices.isRead()) continue;

        auto link = std::make_shared<CQvLink>();
        link->setEntityId(drawing, id);
        for (const DwgVertex& vertex : vertices.vertices()) {
            if (std::ssize(link->m_vertices) == kLinkVertexLimit) break;
            link->m_vertices.push_back({vertex.point.x, vertex.point.y, 0});
        }
        append(link);
        // An earlier link is converted in the drawing at once. The string is then emptied, because
        // the target lives in the entity's data and is read from there when it is wanted.
        if (isEarlierForm && link->ReadTarget(drawing) >= 0) {
            link->WriteTarget(drawing);
            link->m_strTarget.clear();
        }
        dwgEntGoto(drawing, DWG_ENTITY_SECTION, current);
    }
    return DWG_OK;
}

int CQvLinkStore::LoadFromRecords(const std::vector<HyperlinkRecord>& records) {
    m_selection.RemoveAll();
    m_items.DeleteAll();
    for (const HyperlinkRecord& record : records) {
        auto link = std::make_shared<CQvLink>();
        for (const Vec2& point : record.outline) link->m_vertices.push_back({point.x, point.y, 0});
        // These links are not written to a drawing here, so the target stays in the record, unlike
        // after Load.
        link->m_strTarget = record.target;
        append(std::move(link));
    }
    return DWG_OK;
}

int CQvLinkStore::Draw(CQvEngDwgView& binding, canvas::Surface& surface) {
    return DrawOutlines(binding, surface, QvApp().m_linkOptions.m_nLinkSwitch1 != 0, false);
}

int CQvLinkStore::DrawOutlines(CQvEngDwgView& binding, canvas::Surface& surface, bool showOutlines,
                               bool isIncremental) {
    // Answers the number of links visited, drawn or not, and 0 for a view that is tilted or
    // twisted, where no outline is drawn.
    if (IsEmpty() || !isPlainPlanView(binding)) return 0;
    constexpr int kThickHighlight = 8;
    const int width = QvApp().m_linkOptions.m_nLinkChoice ? 0 : kThickHighlight;
    int visited = 0;
    for (const ItemPtr& item : m_items) {
        auto* link = static_cast<CQvLink*>(item.get());
        const std::vector<canvas::Point> outline = link->outlinePixels(binding);
        // A picture drawn afresh has no highlight left to erase.
        const bool isHighlighted =
            isIncremental ? link->IsSelected() != link->m_bErasePending : link->IsSelected();
        // In an incremental draw a newly selected link gets its highlight, and a deselected one
        // has it drawn again and so removed. One that was deselected and selected again since the
        // last draw is left alone, as its highlight is still on the screen.
        if (isHighlighted) {
            QvDrawOutline(surface, outline, width, true);
        } else if (showOutlines) {
            QvDrawOutline(surface, outline, 0, false);
        }
        link->m_bErasePending = false;
        ++visited;
    }
    return visited;
}

std::shared_ptr<CQvLink> CQvLinkStore::CopySelected(DwgRecord* drawing, double dx, double dy,
                                                    int paperSpace) {
    CQvLink* source = firstLink();
    if (!source) return nullptr;
    // A failed read leaves the old text in m_strTarget, so it is cleared; otherwise the copy could
    // take over a stale target.
    if (source->ReadTarget(drawing) < 0) source->m_strTarget.clear();
    std::vector<Vec2> points;
    for (const Vec3& vertex : source->m_vertices) points.push_back({vertex.x + dx, vertex.y + dy});

    auto copy = std::make_shared<CQvLink>();
    const bool isWritten = copy->WriteEntity(drawing, points, paperSpace) == 1;
    copy->m_strTarget = source->m_strTarget;
    source->m_strTarget.clear();
    // WriteTarget runs only after the entity was written. Its answer of 0 passes, since a link may
    // have an empty target.
    if (!isWritten || copy->WriteTarget(drawing) < 0) {
        QvErrorBox(text::kLinkNotMade);
        return nullptr;
    }
    copy->m_strTarget.clear();
    append(copy);
    return copy;
}

std::shared_ptr<CQvLink> CQvLinkStore::MoveSelected(DwgRecord* drawing, double dx, double dy) {
    CQvLink* link = firstLink();
    if (!link) return nullptr;
    // The snapshot is taken before the move changes the vertices and perhaps the entity's offset.
    // MoveItemBack later needs its number to find the link and its first vertex to find the old
    // place.
    auto before = std::make_shared<CQvLink>();
    before->m_vertices = link->m_vertices;
    before->SetNumber(link->GetNumber());
    before->SetEntity(link->GetEntity());
    link->moveBy(drawing, {dx, dy, 0});
    return before;
}

CQvLink* CQvLinkStore::MoveLinkTo(DwgRecord* drawing, int number, const Vec3& point) {
    auto* link = static_cast<CQvLink*>(itemNumbered(number));
    if (!link || link->m_vertices.empty()) return nullptr;
    const Vec3& first = link->m_vertices.front();
    // The first vertex goes to `point` and the rest keep their distance from it: with the first at
    // (30, 20) and a point of (10, 5), all shift by (-20, -15). The offset is computed before the
    // call, so it does not matter that moveBy changes the vertex behind `first`.
    if (!link->moveBy(drawing, {point.x - first.x, point.y - first.y, 0})) return nullptr;
    return link;
}

CQvLink* CQvLinkStore::RestoreLink(DwgRecord* drawing, const std::shared_ptr<CQvLink>& link) {
    if (!restoreDeleted(drawing, link)) return nullptr;
    // Deselecting the link on its way back can set the flag, yet no highlight of it is on the
    // screen. Left set, it would make the next incremental draw paint one.
    link->m_bErasePending = false;
    return link.get();
}

CQvQuery* CQvLinkStore::RestoreItem(DwgRecord* drawing, const std::shared_ptr<CQvQuery>& record) {
    // The cast is unchecked: a record handed to this store must be a CQvLink. The same holds for
    // MoveItemBack.
    return RestoreLink(drawing, std::static_pointer_cast<CQvLink>(record));
}

CQvQuery* CQvLinkStore::MoveItemBack(DwgRecord* drawing, const CQvQuery& record) {
    const auto& before = static_cast<const CQvLink&>(record);
    if (before.m_vertices.empty()) return nullptr;
    return MoveLinkTo(drawing, before.GetNumber(), before.m_vertices.front());
}
