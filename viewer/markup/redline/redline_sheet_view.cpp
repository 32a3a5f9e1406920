/*
 * Shows one redline and keeps the two lists its editing rests on, the selection and the undo list.
 * Picks arrive as pixels, become entity ids and are stored as offsets, which are turned back into
 * ids whenever an entity is highlighted, copied or deleted. Deleting moves records from the
 * selection to the undo list, and records of new markup are pushed there by the tools. Drawing
 * runs from the bottom up: the engine's drawing first, then the highlight, then notes and links,
 * so that the later layers stay visible.
 */
#include "viewer/markup/redline/redline_sheet_view.h"

#include <unordered_set>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/main_view.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/redline_sheet.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"

namespace {

constexpr char kNoteLayer[] = "BRMKNOTE";
constexpr char kLinkLayer[] = "BRMKLINK";
constexpr int kPickCapacity = 64;
constexpr double kPickSide = 8.0;
/// A click picks two, so that the engine has room to count, and keeps one.
constexpr int kClickCapacity = 2;

// The index starts at -1, and callers test for 0 or more before they switch the layer or compare
// an entity with it.
int layerIndex(DwgRecord* drawing, const char* name) {
    int index = -1;
    dwgLayerFind(drawing, name, &index);
    return index;
}

// A rectangle without width and height counts as a click and gives one id at most; any other
// rectangle gives every entity it touches. An id of 0 means no entity and never reaches the
// caller.
std::vector<DwgEntId> pick(ViewRecord* view, const Rect2& pixels) {
    const bool isPoint = pixels.x0 == pixels.x1 && pixels.y0 == pixels.y1;
    if (isPoint) {
        std::vector<DwgEntId> ids(kClickCapacity, 0);
        std::vector<int32_t> viewports(kClickCapacity, 0);
        const Vec2 point{pixels.x0, pixels.y0};
        const int hits =
            viewPickByPoint(view, &point, kPickSide, kClickCapacity, ids.data(), viewports.data());
        if (hits <= 0 || ids[0] == 0) return {};
        return {ids[0]};
    }
    int capacity = kPickCapacity;
    for (;;) {
        std::vector<DwgEntId> ids(capacity, 0);
        std::vector<int32_t> viewports(capacity, 0);
        const int hits =
            viewPickByRect(view, PICK_TOUCHING, &pixels, capacity, ids.data(), viewports.data());
        if (hits < 0) return {};
        // The engine stores one fewer than it has room for.
        if (hits >= capacity) {
            // A full buffer may have cut the list short, so the pick is repeated with room for one
            // more than the count. With room for 64, a count of 63 is complete, while a count of
            // 200 leads to a second pick with room for 201.
            capacity = hits + 1;
            continue;
        }
        ids.resize(std::min(hits, capacity));
        std::erase(ids, DwgEntId{0});
        return ids;
    }
}

}  // namespace

CQvRedVw::CQvRedVw(const CQvEngDwg& drawing, const CQvDevice& device, MapRecord* map)
    : CQvOzraVw(drawing, device, map) {
    m_bCanSnap = false;
}

// Null when the view has no sheet or its sheet is of another type, so callers test the answer
// before they reach for notes or links.
CQvRed* CQvRedVw::redline() const {
    return dynamic_cast<CQvRed*>(m_pSheet);
}

int CQvRedVw::ApplyDisplaySettings() {
    CQvOzraVw::ApplyDisplaySettings();
    const CQvDoc* document = m_pSheet ? m_pSheet->m_pDocument : nullptr;
    // The document's own options win; the application's stand in while the view has no document.
    const CRedOptGroup& options = document ? document->m_redOptions : QvApp().m_redOptions;
    QvEnsureRedlineLayer(m_binding.view, options.m_strLayer, true);
    QvSetRedlineLayerColor(m_binding.view, options.m_nColor1);

    ViewControl control{};
    // The control is read first and written back whole, so that the fields not set here keep their
    // values.
    viewGetViewControl(m_binding.view, &control);
    control.linetypes = 1;
    control.fill = 0;
    control.polylineWidths = VIEW_WIDTHS_ON;
    control.cull = 0;
    viewSetViewControl(m_binding.view, &control);
    return 0;
}

int CQvRedVw::Draw(const DrawRequest& request) {
    // TILEMODE is 0 while paper space is shown and 1 for model space. It has to be set before the
    // drawing is drawn below.
    const int16_t tileMode = m_binding.GetPaperSpace() == kPaperSpaceShown ? 0 : 1;
    dwgSetHeaderVar(drawing(), "TILEMODE", &tileMode);
    devWIN2SetDC(m_binding.device.device, request.attributes, request.output);

    const int noteLayer = layerIndex(drawing(), kNoteLayer);
    // The engine does not draw the note layer at all: notes are painted further down from their
    // own store, and only when their switch is on. The link layer follows the link switch instead.
    if (noteLayer >= 0) viewDwgSetLayer(m_binding.view, noteLayer, VIEW_LAYER_OFF);
    const int linkLayer = layerIndex(drawing(), kLinkLayer);
    const bool showsLinks = QvApp().m_linkOptions.m_nLinkSwitch1 != 0;
    if (linkLayer >= 0) {
        viewDwgSetLayer(m_binding.view, linkLayer, showsLinks ? VIEW_LAYER_ON : VIEW_LAYER_OFF);
    }

    const int status = m_binding.Draw();
    // The markup is held in memory: it stays open, and can still be saved elsewhere.
    if (status == DWG_ERR_OPEN || status == DWG_ERR_VERSION) {
        std::string name;
        m_binding.document.GetFileName(name);
        const bool gone = status == DWG_ERR_OPEN;
        QvErrorBox(gone ? text::kDrawingGone(name) : text::kRedlineDrawingChanged(name));
        // Leaves before the highlight, the notes and the links, so none of them is painted. Any
        // other status falls through, and the overlays are still drawn.
        return status;
    }
    canvas::Surface& surface = *request.output;
    if (!m_selection.IsEmpty()) {
        const CQvDoc* document = m_pSheet ? m_pSheet->m_pDocument : nullptr;
        HighlightSelection(surface, document ? document->m_redOptions.m_nColor2 : 3);
    }
    if (CQvRed* sheet = redline()) {
        if (!sheet->m_notes.IsEmpty() && QvApp().m_noteOptions.m_nNoteSwitch1) {
            sheet->m_notes.Draw(m_binding, surface);
        }
        if (!sheet->m_links.IsEmpty()) sheet->m_links.Draw(m_binding, surface);
    }
    return status;
}

// Works in a fixed order: pick, toggle, test for an entity already selected, clear, add. The ids
// are looked up from the stored offsets on each call.
int CQvRedVw::SelectEntities(const Rect2& pixels, unsigned flags) {
    DwgRecord* dwg = drawing();
    const int linkLayer = layerIndex(dwg, kLinkLayer);
    // This is more than a question: it can start a redline or turn the view to plan, so it has to
    // come before the pick, which depends on the view.
    if (m_pView && m_pView->CheckRedlineReady() == kRedlineNotReady) return 0;
    // Reset before the pick, so the count of copies starts again even when the selection ends up
    // unchanged.
    m_nCopies = 0;
    std::vector<DwgEntId> picked = pick(m_binding.view, pixels);
    if (picked.empty()) {
        // Picking empty space clears the selection whatever the flags say, kEntitiesKeep included.
        m_selection.DeleteAll();
        return 0;
    }
    std::unordered_set<DwgEntId> pickedSet(picked.begin(), picked.end());

    // An entity both picked and selected leaves the selection and also the picked list, or it
    // would be added again below. With A and B selected, picking B and C leaves A selected and C
    // to be added. The result is A and C with kEntitiesKeep; without it A is cleared too and only
    // C remains.
    if (flags & kEntitiesToggle) {
        for (auto entry = m_selection.begin(); entry != m_selection.end();) {
            const DwgEntId id = (*entry)->entityId(dwg);
            if (pickedSet.erase(id) == 0) {
                ++entry;
                continue;
            }
            entry = m_selection.erase(entry);
        }
        std::erase_if(picked, [&](DwgEntId id) { return !pickedSet.contains(id); });
    }
    // Built after the toggle, so that it holds only what is still selected.
    std::unordered_set<DwgEntId> selected;
    for (const ItemPtr& record : m_selection) selected.insert(record->entityId(dwg));
    // One picked entity that is already selected keeps the whole selection as it is: with A and B
    // selected, a click on B answers 2.
    if ((flags & kEntitiesUnlessSelected) && !picked.empty()) {
        for (DwgEntId id : picked) {
            if (selected.contains(id)) return m_selection.GetCount();
        }
    }
    if (!(flags & kEntitiesKeep)) {
        m_selection.DeleteAll();
        selected.clear();
    }
    for (DwgEntId id : picked) {
        // Each entity is listed once, or a delete would toggle it twice.
        if (selected.contains(id)) continue;
        DwgEntHeader header{};
        // An entity whose header cannot be read is passed over, and the others are still selected.
        if (dwgEntGetHeader(dwg, id, &header) != DWG_OK) continue;
        if (linkLayer >= 0 && header.layer == linkLayer) continue;
        m_selection.AddTail(std::make_shared<COzraItem>(dwgEntidToOffset(dwg, id), kItemAdded));
        selected.insert(id);
    }
    return m_selection.GetCount();
}

int CQvRedVw::HighlightSelection(canvas::Surface& surface, int colour) {
    if (m_selection.IsEmpty()) return 0;
    // Both the attribute and the output surface become the given one, and HighlightItem relies on
    // this: it draws wherever the device was last directed.
    devWIN2SetDC(m_binding.device.device, &surface, &surface);
    for (const ItemPtr& record : m_selection) HighlightItem(record.get(), colour);
    return 0;
}

int CQvRedVw::HighlightItem(const COzraItem* record, int colour) {
    if (!record) return 0;
    const DwgEntId id = record->entityId(drawing());
    // An id of 0 is skipped, as the record then has no entity to highlight.
    if (id) viewEntHighlight(m_binding.view, 1, &id, colour, 0, 0, 0);
    return 0;
}

int CQvRedVw::MoveSelectedItems(canvas::Surface& surface, const DragPositions& positions) {
    for (const ItemPtr& record : m_selection) record->Draw(&m_binding, surface, positions);
    return 0;
}

int CQvRedVw::DeleteItemEntity(const COzraItem* record) {
    if (!record) return 0;
    // The same call erases and restores, so it must run exactly once for each change of state; a
    // second call would reverse the first.
    dwgEntDelete(drawing(), DWG_ENTITY_SECTION, record->entityId(drawing()));
    return 0;
}

// Takes records from the tail and puts them at the head, which keeps their order: A, B, C in the
// selection become A, B, C at the front of the undo list, and A is popped first. The loop ends
// when RemoveTail gives null.
int CQvRedVw::DeleteSelection() {
    int moved = 0;
    while (ItemPtr record = m_selection.RemoveTail()) {
        DeleteItemEntity(record.get());
        // The kind tells a deleted record from an added one in the undo list, where both are kept
        // together.
        record->SetKind(kItemDeleted);
        m_undo.AddHead(std::move(record));
        ++moved;
    }
    return moved;
}

int CQvRedVw::PushUndoRecord(ItemPtr record) {
    m_undo.AddHead(std::move(record));
    return 1;
}

ItemPtr CQvRedVw::PopSelectedItem() {
    return m_undo.RemoveHead();
}

namespace {

// Drops z, because the redline writers take plan coordinates.
Vec2 shiftedPoint(const Vec3& point, double dx, double dy) {
    return {point.x + dx, point.y + dy};
}

}  // namespace

// Reads from this view's drawing and writes to the target's, which may be another one. The record
// must not be null. The copy is made anew by the redline writers from the values passed here, so
// nothing else of the source entity is carried over.
ItemPtr CQvRedVw::CopyItemEntity(const COzraItem* record, CQvEngDwgView& target, double dx,
                                 double dy, int paperSpace) {
    DwgRecord* dwg = drawing();
    const DwgEntId id = record->entityId(dwg);
    const EntityReading entity(dwg, id);
    if (!entity.isRead()) return nullptr;
    ViewRecord* view = target.view;
    DwgEntId copy = 0;
    switch (entity->header.type) {
        case DWG_ENT_LINE: {
            const Vec2 start = shiftedPoint(entity->line.start, dx, dy);
            const Vec2 end = shiftedPoint(entity->line.end, dx, dy);
            copy = QvAddRedlineLine(view, start.x, start.y, end.x, end.y, paperSpace);
            break;
        }
        case DWG_ENT_CIRCLE: {
            const Vec2 centre = shiftedPoint(entity->circle.centre, dx, dy);
            copy = QvAddRedlineCircle(view, centre.x, centre.y, entity->circle.radius, paperSpace);
            break;
        }
        case DWG_ENT_TEXT: {
            const Vec2 at = shiftedPoint(entity->text.insertion, dx, dy);
            copy = QvAddRedlineText(view, at.x, at.y, entity->text.height, entity->text.rotation,
                                    entity->text.text, paperSpace);
            break;
        }
        case DWG_ENT_TRACE: {
            const Vec2 low = shiftedPoint(entity->trace.corners[0], dx, dy);
            // A trace stores its corners in a zigzag, so corner 3 lies opposite corner 0: (0,0),
            // (4,0), (0,2), (4,2). A 3D face goes round its edge, (0,0), (4,0), (4,2), (0,2), and
            // there the opposite corner is number 2.
            const Vec2 high = shiftedPoint(entity->trace.corners[3], dx, dy);
            copy = QvAddRedlineRect(view, low.x, low.y, high.x, high.y, paperSpace);
            break;
        }
        case DWG_ENT_3DFACE: {
            const Vec2 low = shiftedPoint(entity->face.corners[0], dx, dy);
            const Vec2 high = shiftedPoint(entity->face.corners[2], dx, dy);
            copy = QvAddRedlineRect(view, low.x, low.y, high.x, high.y, paperSpace);
            break;
        }
        case DWG_ENT_POLYLINE: {
            const PolylineVertices vertices(dwg, id);
            std::vector<Vec2> points;
            std::vector<Vec2> widths;
            double bulge = 0;
            for (const DwgVertex& vertex : vertices.vertices()) {
                points.push_back(shiftedPoint(vertex.point, dx, dy));
                // Widths count as unset only when both are negative, and are then written as 0;
                // any other pair is passed on as it is.
                const bool isUnset = vertex.startWidth < 0 && vertex.endWidth < 0;
                widths.push_back(isUnset ? Vec2{0, 0} : Vec2{vertex.startWidth, vertex.endWidth});
                // The writer takes one bulge for the whole polyline, so the last vertex decides
                // it; without vertices it stays 0.
                bulge = vertex.bulge;
            }
            const bool closed = entity->polyline.flags & DWG_PLINE_CLOSED;
            copy = QvAddRedlinePolyline(view, points, widths, closed, static_cast<float>(bulge),
                                        paperSpace);
            break;
        }
        default:
            // Entity types without a case above cannot be copied, and the caller gets null just as
            // for an entity that cannot be read.
            return nullptr;
    }
    if (!copy) return nullptr;
    // Records hold offsets, whatever drawing they were written to.
    return std::make_shared<COzraItem>(dwgEntidToOffset(target.document.handle(), copy),
                                       kItemAdded);
}
