/*
 * Holds markup items, draws their shape while they are dragged, and picks, selects, numbers,
 * removes and restores them. An item keeps an offset to its entity, and each drawing step reads
 * the entity anew. A store has two lists that share ownership of the items: `m_items`, whose order
 * gives the numbers from 1, and `m_selection`. Selection is also kept as a flag on each item, so
 * the flag and the list have to change together. A removed item keeps its last number, which later
 * tells `Reinsert` where it belongs.
 */
#include "viewer/markup/redline/items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/canvas/surface.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/include/map.h"
#include "viewer/docview/engine_view.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/extended_data.h"
#include "viewer/markup/redline/item_drawing.h"
#include "viewer/services/application_services.h"

namespace {

canvas::Point shifted(canvas::Point point, canvas::Point shift) {
    return {point.x + shift.x, point.y + shift.y};
}

}  // namespace

// Records

COzraItem::COzraItem(std::int32_t entityOffset, int kind)
    : m_nEntity(entityOffset), m_nKind(kind) {}

DwgEntId COzraItem::entityId(const DwgRecord* drawing) const {
    // The offset has meaning only for the drawing it was made with, so the same drawing must be
    // passed here and to `setEntityId`.
    return dwgOffsetToEntid(drawing, m_nEntity);
}

void COzraItem::setEntityId(const DwgRecord* drawing, DwgEntId id) {
    m_nEntity = dwgEntidToOffset(drawing, id);
}

const Vec3& COzraItem::SetMoveOffset(const Vec3& offset) {
    m_moveOffset = offset;
    return m_moveOffset;
}

void COzraItem::Draw(CQvEngDwgView* binding, canvas::Surface& surface,
                     const DragPositions& positions) {
    if (!binding) return;
    DwgRecord* drawing = binding->document.handle();
    const DwgEntId id = entityId(drawing);
    const EntityReading entity(drawing, id);
    if (!entity.isRead()) return;

    // An anchor of `kDragEnded` ends the drag: nothing is drawn, and the kept polyline pixels are
    // dropped so that the next drag converts them afresh.
    const bool hasEnded = positions.anchor.x == kDragEnded.x && positions.anchor.y == kDragEnded.y;
    if (hasEnded) {
        m_outline.clear();
        return;
    }
    // A polyline's vertices are converted once, at the first step of a drag, and reused until it
    // ends; the other types are converted at each step. A polyline without readable vertices draws
    // nothing.
    if (entity->header.type == DWG_ENT_POLYLINE && m_outline.empty() &&
        !cacheOutline(*binding, id, entity->polyline.flags & DWG_PLINE_CLOSED)) {
        return;
    }

    const QvXorPen pen(surface);
    const bool hasMoved =
        positions.previous.x != positions.anchor.x || positions.previous.y != positions.anchor.y;
    // Exclusive-or erases a shape drawn a second time in the same place. With the anchor at x =
    // 100, the previous position at 110 and the current at 115, the shape is erased at a shift of
    // 10 and drawn at 15. A previous position equal to the anchor skips the erasing.
    if (hasMoved) {
        drawOutline(*binding, surface, *entity,
                    QvWholePixel({positions.previous.x - positions.anchor.x,
                                  positions.previous.y - positions.anchor.y}));
    }
    drawOutline(*binding, surface, *entity,
                QvWholePixel({positions.current.x - positions.anchor.x,
                              positions.current.y - positions.anchor.y}));
}

bool COzraItem::cacheOutline(CQvEngDwgView& binding, DwgEntId id, bool isClosed) {
    DwgRecord* drawing = binding.document.handle();
    const PolylineVertices vertices(drawing, id);
    if (!vertices.isRead()) return false;
    const bool is3D = QvIs3DMap(binding);
    // The points are appended, so `m_outline` must be empty on entry, as `Draw` checks.
    for (const Vec3& point : vertices.points()) {
        Vec2 pixel{};
        QvToPixel(&binding, is3D, point, pixel);
        m_outline.push_back(QvWholePixel(pixel));
    }
    // A closed polyline gets its first point again, because `surface.polyline` draws an open run
    // of segments.
    if (isClosed && !m_outline.empty()) m_outline.push_back(m_outline.front());
    return !m_outline.empty();
}

void COzraItem::drawOutline(CQvEngDwgView& binding, canvas::Surface& surface,
                            const DwgEntRecord& entity, canvas::Point shift) {
    const bool is3D = QvIs3DMap(binding);
    auto pixelOf = [&](const Vec3& world) {
        Vec2 pixel{};
        QvToPixel(&binding, is3D, world, pixel);
        // The point is cut to whole pixels before the shift is added. The figure thus has the same
        // pixels at every shift, which the erasing pass relies on.
        return shifted(QvWholePixel(pixel), shift);
    };
    auto closedFigure = [&](std::initializer_list<Vec3> corners) {
        std::vector<canvas::Point> figure;
        for (const Vec3& corner : corners) figure.push_back(pixelOf(corner));
        figure.push_back(figure.front());
        surface.polyline(figure);
    };

    switch (entity.header.type) {
        case DWG_ENT_LINE: {
            const std::array<canvas::Point, 2> segment{pixelOf(entity.line.start),
                                                       pixelOf(entity.line.end)};
            surface.polyline(segment);
            break;
        }
        case DWG_ENT_CIRCLE: {
            const Vec3& centre = entity.circle.centre;
            const double radius = entity.circle.radius;
            // The circle is drawn as the ellipse within the box of centre plus and minus radius.
            // Pixel y may run against drawing y, so `low` can lie below `high` on the surface, and
            // the box is normalized.
            const canvas::Point low = pixelOf({centre.x - radius, centre.y - radius, centre.z});
            const canvas::Point high = pixelOf({centre.x + radius, centre.y + radius, centre.z});
            surface.ellipse(canvas::Rect{low.x, low.y, high.x, high.y}.normalized());
            break;
        }
        case DWG_ENT_TEXT: {
            const Vec3& at = entity.text.insertion;
            // The width is an estimate of one text height for each byte: 5 bytes at height 2.5
            // give 12.5. The box lies along the x and y axes.
            const double width = std::strlen(entity.text.text) * entity.text.height;
            closedFigure({at,
                          {at.x + width, at.y, at.z},
                          {at.x + width, at.y + entity.text.height, at.z},
                          {at.x, at.y + entity.text.height, at.z}});
            break;
        }
        case DWG_ENT_TRACE:
        case DWG_ENT_SOLID:
        case DWG_ENT_3DFACE: {
            const Vec3* corners = entity.face.corners;
            // Going round as 0, 3, 2, 1 gives the same closed loop as 0, 1, 2, 3, in the other
            // direction.
            closedFigure({corners[0], corners[3], corners[2], corners[1]});
            break;
        }
        case DWG_ENT_POLYLINE: {
            std::vector<canvas::Point> figure;
            // These points are already pixels, so only the shift is added.
            for (canvas::Point point : m_outline) figure.push_back(shifted(point, shift));
            surface.polyline(figure);
            break;
        }
        default:
            break;
    }
}

// Lists

ItemPtr CQvItemList::RemoveHead() {
    if (m_items.empty()) return nullptr;
    // The pointer is moved out first, since `pop_front` destroys the list's own entry.
    ItemPtr item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

ItemPtr CQvItemList::RemoveTail() {
    if (m_items.empty()) return nullptr;
    ItemPtr item = std::move(m_items.back());
    m_items.pop_back();
    return item;
}

bool CQvItemList::Remove(const COzraItem* item) {
    // Items are compared by address, and only the first match goes. An item listed twice needs a
    // second call.
    const auto found = std::ranges::find(m_items, item, &ItemPtr::get);
    if (found == m_items.end()) return false;
    m_items.erase(found);
    return true;
}

bool CQvItemList::Contains(const COzraItem* item) const {
    return std::ranges::find(m_items, item, &ItemPtr::get) != m_items.end();
}

COzraItem* CQvItemList::GetAt(int index) const {
    // The shared pointer is a temporary, so the caller gets no ownership: the result lives only as
    // long as the list or another owner holds the item.
    return SharedAt(index).get();
}

ItemPtr CQvItemList::SharedAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return *std::next(m_items.begin(), index);
}

bool CQvItemList::InsertAt(int index, ItemPtr item) {
    // An index equal to the count is allowed and puts the item at the end.
    if (index < 0 || index > GetCount()) return false;
    m_items.insert(std::next(m_items.begin(), index), std::move(item));
    return true;
}

// Stores

CQvItemStore::~CQvItemStore() = default;

double CQvItemStore::tolerance() const {
    return QvApp().m_noteOptions.m_nNoteWidth;
}

bool CQvItemStore::isSelected(const CQvQuery* item) const {
    for (const ItemPtr& selected : m_selection) {
        // The match is by entity and not by address, so another item for the same entity counts as
        // selected too.
        if (selected && selected->GetEntity() == item->GetEntity()) return true;
    }
    return false;
}

void CQvItemStore::ClearSelection() {
    for (const ItemPtr& item : m_selection) {
        // The flags are reset through the selection list, so this has to come before the list is
        // emptied.
        if (item) static_cast<CQvQuery&>(*item).SetSelected(false);
    }
    m_selection.RemoveAll();
}

CQvQuery* CQvItemStore::findHit(CQvEngDwgView& binding, const Rect2& pixels,
                                bool newestFirst) const {
    // A rectangle without width and height is a click and is tested with the tolerance; any other
    // is tested with `InRect`.
    const bool isPoint = pixels.x0 == pixels.x1 && pixels.y0 == pixels.y1;
    auto hits = [&](const ItemPtr& entry) {
        auto* item = static_cast<CQvQuery*>(entry.get());
        return isPoint ? item->HitTest(binding, pixels.x0, pixels.y0, tolerance())
                       : item->InRect(binding, pixels);
    };
    if (newestFirst) {
        for (auto entry = m_items.end(); entry != m_items.begin();) {
            --entry;
            // An empty entry ends the search in either direction; it is not skipped.
            if (!*entry) break;
            if (hits(*entry)) return static_cast<CQvQuery*>(entry->get());
        }
        return nullptr;
    }
    for (const ItemPtr& entry : m_items) {
        if (!entry) break;
        if (hits(entry)) return static_cast<CQvQuery*>(entry.get());
    }
    return nullptr;
}

int CQvItemStore::SelectAt(CQvEngDwgView& binding, const Rect2& pixels, unsigned flags) {
    const bool isPoint = pixels.x0 == pixels.x1 && pixels.y0 == pixels.y1;
    CQvQuery* hit = findHit(binding, pixels, flags & kSelectNewestFirst);
    if (!hit) {
        // On a miss, a click keeps the selection if `kSelectAddOnly` is set, a rectangle if
        // `kSelectKeep` is.
        const bool keeps = isPoint ? flags & kSelectAddOnly : flags & kSelectKeep;
        if (!keeps) ClearSelection();
        return 0;
    }
    // With `kSelectAddOnly` an item already selected stays so and nothing changes; a new one
    // replaces the selection unless `kSelectKeep` is set too. Without it, a click replaces the
    // selection unless `kSelectKeep` is set, and a rectangle adds its one hit to what is there.
    if (flags & kSelectAddOnly) {
        if (isSelected(hit)) return 1;
        if (!(flags & kSelectKeep)) ClearSelection();
    } else if (isPoint && !(flags & kSelectKeep)) {
        ClearSelection();
    }
    // The flag is set after any clearing, which would otherwise reset it when the hit was already
    // selected.
    hit->SetSelected(true);
    m_selection.AddTail(sharedOf(hit));
    return 1;
}

int CQvItemStore::SelectNext(int /*ignored*/) {
    if (m_items.IsEmpty()) return 0;
    if (m_selection.IsEmpty()) {
        ItemPtr first = m_items.SharedAt(0);
        static_cast<CQvQuery&>(*first).SetSelected(true);
        m_selection.AddHead(std::move(first));
        return 1;
    }
    // The first flagged item in list order counts as the current one. After the last item the
    // selection becomes empty and the answer is still 1: with 3 items and the third selected, one
    // call clears and the next selects item 1.
    for (auto entry = m_items.begin(); entry != m_items.end(); ++entry) {
        if (!static_cast<CQvQuery&>(**entry).IsSelected()) continue;
        const auto next = std::next(entry);
        ClearSelection();
        if (next != m_items.end()) {
            static_cast<CQvQuery&>(**next).SetSelected(true);
            m_selection.AddTail(*next);
        }
        return 1;
    }
    return 0;
}

void CQvItemStore::Renumber() {
    int number = 1;
    // Keeps each number equal to the list position plus 1. `RemoveSelected` and `Reinsert` turn
    // numbers back into positions, so every insertion or removal must be followed by this.
    for (const ItemPtr& item : m_items) static_cast<CQvQuery&>(*item).SetNumber(number++);
}

CQvQuery* CQvItemStore::itemNumbered(int number) const {
    for (const ItemPtr& item : m_items) {
        if (static_cast<CQvQuery&>(*item).GetNumber() == number) {
            return static_cast<CQvQuery*>(item.get());
        }
    }
    return nullptr;
}

void CQvItemStore::append(std::shared_ptr<CQvQuery> item) {
    // The reference is taken before the move, after which `item` is null. The list then keeps the
    // object alive.
    CQvQuery& appended = *item;
    m_items.AddTail(std::move(item));
    appended.SetNumber(m_items.GetCount());
}

std::shared_ptr<CQvQuery> CQvItemStore::sharedOf(const CQvQuery* item) const {
    for (const ItemPtr& entry : m_items) {
        // Gives back the list's own shared ownership for a plain pointer, so that the selection
        // can hold the item as well. Null when the item is not in the list.
        if (entry.get() == item) return std::static_pointer_cast<CQvQuery>(entry);
    }
    return nullptr;
}

std::shared_ptr<CQvQuery> CQvItemStore::RemoveAt(DwgRecord* drawing, int index) {
    auto item = std::static_pointer_cast<CQvQuery>(m_items.SharedAt(index));
    if (!item) return nullptr;
    // The local pointer keeps the item alive after it leaves the list. `Renumber` no longer
    // reaches it, so number 2 of 4 still says 2 while the rest become 1 to 3. The selection is not
    // touched; `RemoveSelected` takes the item out of it beforehand.
    m_items.Remove(item.get());
    item->EraseEntity(drawing);
    Renumber();
    return item;
}

std::shared_ptr<CQvQuery> CQvItemStore::RemoveSelected(DwgRecord* drawing, int limit) {
    // Repeated calls take items from the head until `limit` entries are left: with 3 different
    // items selected and a limit of 1, two calls remove and the third answers null.
    if (m_selection.IsEmpty() || limit >= m_selection.GetCount()) return nullptr;
    const ItemPtr item = m_selection.RemoveHead();
    // The same item may be listed twice in the selection.
    while (m_selection.Remove(item.get())) {
    }
    return RemoveAt(drawing, static_cast<const CQvQuery&>(*item).GetNumber() - 1);
}

bool CQvItemStore::Reinsert(std::shared_ptr<CQvQuery> item) {
    // The number is read before the item is moved away. Number 2 goes back to index 1 and the
    // later items move up. Several removed items regain their places only when put back in the
    // reverse order of their removal.
    const int index = item->GetNumber() - 1;
    if (!m_items.InsertAt(index, std::move(item))) return false;
    Renumber();
    return true;
}

bool CQvItemStore::restoreDeleted(DwgRecord* drawing, const std::shared_ptr<CQvQuery>& item) {
    // The number is checked before the entity is touched, so a refused item changes nothing. One
    // past the count is valid, as the removed item may have been the last.
    if (!item || item->GetNumber() < 1 || item->GetNumber() > GetCount() + 1) return false;
    item->EraseEntity(drawing);
    // The item is no longer in `m_selection`, and a flag left over from before the removal would
    // mislead `SelectNext`, which goes by the flags.
    item->SetSelected(false);
    return Reinsert(item);
}

int CQvItemStore::DrawSelectedMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                                    const DragPositions& positions) {
    // Only the first selected item shows the drag, however many are selected.
    CQvQuery* first = firstSelected();
    if (!first) return -1;
    first->DrawMoved(binding, surface, positions);
    return 0;
}
