/*
 * Links and notes are stored as entities of the drawing, a link as a closed polyline and a note as
 * a block insert, with the target or text in extended data attached to the entity. The stores fill
 * their lists from the drawing by Load and then draw, copy, move and restore the items. An item's
 * text is read when it is needed and emptied afterwards, so the drawing remains its one lasting
 * home. A change to an entity can give it a new id, which the item must take over at once.
 */
#include "viewer/markup/redline/notes_links.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas/surface.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/include/map.h"
#include "viewengine/include/memory.h"
#include "viewengine/include/tables.h"
#include "viewer/docview/engine_view.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/unit_view.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/extended_data.h"
#include "viewer/markup/redline/item_drawing.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/shell/application.h"
#include "viewer/shell/support/messages.h"

namespace {

constexpr char kNoteApplication[] = "BRMKNOTE";
constexpr char kLinkApplication[] = "PE_URL";
constexpr char kNoteBlock[] = "BRMKNOTE";
constexpr char kNoteLayer[] = "BRMKNOTE";
constexpr char kLinkLayer[] = "BRMKLINK";
constexpr std::string_view kFilePrefix = "file://";
// Used only when the link layer has to be created; a layer that is already in the drawing keeps
// its own colour.
constexpr int kLinkLayerColour = 7;
constexpr char kPadding = 'X';

/// Offsets in a block of extended data.
enum : int {
    // A block starts with a marker byte, two bytes for the application's index and then its items.
    // An item of text is a marker, a length byte and the characters, which puts the first
    // characters at 5.
    kApplicationIndexAt = 1,
    kFirstItemAt = 3,
    kFirstTextAt = 5,
    kFieldLength = 255,       ///< a note's text field
    kLinkStringsLength = 253  ///< a link's target and padding together
};
/// The longest target that the earlier form of links keeps.
constexpr std::size_t kEarlierTargetLength = 239;

// Extended data

int applicationIndex(DwgRecord* drawing, const char* name, bool create) {
    // Gives the index of the application's entry, which extended data uses in place of the name.
    // Without `create` a missing entry gives -1 and the drawing is not changed. Callers test for a
    // negative index in either case, since adding the entry can fail too.
    int index = -1;
    if (dwgAppidFind(drawing, name, &index) == DWG_OK && index >= 0) return index;
    if (!create) return -1;
    DwgAppid application;
    dwgAppidReset(&application);
    dwgAppidSetup(&application, name);
    dwgAppidAdd(drawing, &application, &index);
    return index;
}

/// The bytes of an application's block, from its marker to the next application or the end.
struct EedBlock {
    // Points into the record's own extended data, so it is valid only until setEed frees that
    // memory.
    std::uint8_t* start = nullptr;
    int size = 0;

    explicit operator bool() const { return start != nullptr; }
    // Null when the block ends right after its index, so a block without items is not read past
    // its end.
    std::uint8_t* firstItem() const { return size > kFirstItemAt ? start + kFirstItemAt : nullptr; }
};

// An entity can carry data of several applications one after another. The block ends where the
// next one starts: with 520 bytes in all, a block at 0 and the next at 260, the size is 260. The
// last block runs to the end of the data.
EedBlock findBlock(DwgRecord* drawing, const DwgEntRecord& record, const char* application) {
    if (!record.header.eed || record.header.eedSize == 0) return {};
    std::uint8_t* start = dwgEEDIndex(drawing, &record, application);
    if (!start) return {};
    std::uint8_t* end = record.header.eed + record.header.eedSize;
    std::uint8_t* next = dwgEEDNext(start, &record);
    // A next position that lies outside the data or does not advance is ignored, which keeps the
    // size positive and within the record.
    if (next && next > start && next < end) end = next;
    return {start, static_cast<int>(end - start)};
}

/// The first string item of the block that `classify` accepts, and the bytes left from it on.
template <class Accept>
std::uint8_t* findItem(const EedBlock& block, int& left, Accept accept) {
    std::uint8_t* item = block.firstItem();
    // Counts from the first item, not from the start of the block. On success it holds the bytes
    // from the found item on, which is the limit that itemText expects.
    left = block.size - kFirstItemAt;
    while (item && left > 0) {
        if (accept(QvClassifyItemText(item, left))) return item;
        item = QvNextEedItem(item, left);
    }
    return nullptr;
}

/// The text of a string item, bounded by its length byte and by the block.
std::string itemText(const std::uint8_t* item, int left, std::size_t skip) {
    // The marker and the length byte must both be there before item[1] is read.
    if (left < 2) return {};
    // The length byte comes from the file and is not taken at its word: 200 with 10 bytes left
    // gives 8 characters.
    const std::size_t length = std::min<std::size_t>(item[1], left - 2);
    const char* text = reinterpret_cast<const char*>(item + 2);
    std::string_view view(text, length);
    // The skip is limited to the text's size because substr throws when it starts past the end.
    view = view.substr(std::min(skip, view.size()));
    // Anything after a zero byte is left out; without one, find gives npos and the whole text is
    // kept.
    return std::string(view.substr(0, view.find('\0')));
}

std::vector<std::uint8_t> noteBlock(int application, std::string_view text) {
    std::vector<std::uint8_t> block(kItemDataSize, 0);
    block[0] = DWG_EED_APPLICATION;
    // The index is stored low byte first, so 0x0102 becomes 02 01.
    block[kApplicationIndexAt] = static_cast<std::uint8_t>(application & 0xFF);
    block[kApplicationIndexAt + 1] = static_cast<std::uint8_t>(application >> 8);
    block[kFirstItemAt] = DWG_EED_TEXT;
    QvSetItemText(&block[kFirstItemAt], text, kFieldLength);
    return block;
}

/// The target string, then the padding item that fills the block to its size.
std::vector<std::uint8_t> linkBlock(int application, std::string_view target) {
    std::vector<std::uint8_t> block(kItemDataSize, 0);
    block[0] = DWG_EED_APPLICATION;
    block[kApplicationIndexAt] = static_cast<std::uint8_t>(application & 0xFF);
    block[kApplicationIndexAt + 1] = static_cast<std::uint8_t>(application >> 8);
    block[kFirstItemAt] = DWG_EED_TEXT;
    // The limit keeps the length within its single byte and leaves room for the padding item's two
    // leading bytes even when no padding is needed.
    const std::size_t length = std::min<std::size_t>(target.size(), kLinkStringsLength);
    block[kFirstItemAt + 1] = static_cast<std::uint8_t>(length);
    std::memcpy(&block[kFirstTextAt], target.data(), length);
    const std::size_t padAt = kFirstTextAt + length;
    const std::size_t padLength = kLinkStringsLength - length;
    block[padAt] = DWG_EED_TEXT;
    block[padAt + 1] = static_cast<std::uint8_t>(padLength);
    std::fill_n(&block[padAt + 2], padLength, static_cast<std::uint8_t>(kPadding));
    return block;
}

/// Gives a record extended data of its own.
bool setEed(DwgEntRecord& record, const std::vector<std::uint8_t>& data) {
    // Allocated with the engine's own allocator, because the record's data is released with
    // globalMemFree.
    auto* copy = static_cast<std::uint8_t*>(globalMemAlloc(data.size()));
    if (!copy) return false;
    std::memcpy(copy, data.data(), data.size());
    // The old data is released only after the new copy exists, so a failed allocation leaves the
    // record as it was.
    if (record.header.eed) globalMemFree(record.header.eed);
    record.header.eed = copy;
    record.header.eedSize = static_cast<uint16_t>(data.size());
    return true;
}

/// The record's extended data with one application's block replaced by `block`.
bool replaceBlock(DwgEntRecord& record, const EedBlock& old,
                  const std::vector<std::uint8_t>& block) {
    std::uint8_t* begin = record.header.eed;
    std::uint8_t* end = begin + record.header.eedSize;
    // Builds the new data in a vector of its own first: `old` points into the memory that setEed
    // releases. The blocks of other applications before and after it are carried over unchanged,
    // and the new block may differ in size.
    std::vector<std::uint8_t> data(begin, old.start);
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), old.start + old.size, end);
    return setEed(record, data);
}

// Geometry in pixels

bool insidePolygon(std::span<const canvas::Point> polygon, double x, double y) {
    // Counts the edges that a ray from the point towards larger x crosses; an odd count is inside.
    // In a square from (0, 0) to (10, 10), the point (5, 5) crosses only the edge at x = 10.
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        // Treating one end of an edge as open counts a shared corner once. It also skips level
        // edges, including the empty one between the two equal end points of a closed outline, so
        // the division never has a zero divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / double(b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// The segments cross when the ends of each lie on different sides of the other. A product of 0
// counts as well, so a segment that just touches the other is a crossing.
bool segmentsCross(canvas::Point a, canvas::Point b, canvas::Point c, canvas::Point d) {
    auto side = [](canvas::Point p, canvas::Point q, canvas::Point r) {
        // Widened before multiplying, because the product of two pixel distances can exceed an
        // int.
        const long long cross = static_cast<long long>(q.x - p.x) * (r.y - p.y) -
                                static_cast<long long>(q.y - p.y) * (r.x - p.x);
        return (cross > 0) - (cross < 0);
    };
    return side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
}

// Three tests are needed, from cheap to costly: a corner of the link in the rectangle, a corner of
// the rectangle in the link, and crossing edges. The last catches a strip from x = -5 to 15 and y
// = 4 to 6 across a rectangle from 0 to 10, where neither has a corner inside the other.
bool polygonMeetsRect(std::span<const canvas::Point> polygon, const Rect2& rect) {
    Rect2 box{};
    // The comparisons below need x0 <= x1 and y0 <= y1 in this box.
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
    // Visits neighbouring points only, so the polygon must repeat its first point at the end, as
    // outlinePixels makes it do.
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            if (segmentsCross(polygon[i], polygon[i + 1], corners[k], corners[(k + 1) % 4])) {
                return true;
            }
        }
    }
    return false;
}

// How far the pointer is from where the drag began: an anchor of (100, 100) and a position of
// (130, 90) give (30, -10).
Vec2 pixelOffset(const DragPositions& positions, const Vec2& at) {
    return {at.x - positions.anchor.x, at.y - positions.anchor.y};
}

/// Draws the shape at the previous offset, to erase it, and at the current one.
template <class DrawAt>
void drawDragFeedback(canvas::Surface& surface, const DragPositions& positions, DrawAt drawAt) {
    // With exclusive-or drawing, the same shape drawn twice restores the picture. The pen object
    // has to live until both shapes are drawn.
    const QvXorPen pen(surface);
    const bool hasMoved =
        positions.previous.x != positions.current.x || positions.previous.y != positions.current.y;
    // Without a move there is no earlier shape at another place, and the shape is drawn once.
    // Drawing it twice at the same place would cancel it out.
    if (hasMoved) drawAt(QvWholePixel(pixelOffset(positions, positions.previous)));
    drawAt(QvWholePixel(pixelOffset(positions, positions.current)));
}

// True only when looking straight down without a twist. The comparison is exact, so a view tilted
// ever so slightly does not count.
bool isPlainPlanView(const CQvEngDwgView& binding) {
    MapView3D view = QvUnitMapView3D();
    mapGet3D(binding.viewMap, &view);
    return view.direction.x == 0 && view.direction.y == 0 && view.direction.z == 1.0 &&
           view.twist == 0;
}

}  // namespace

// Links

int CQvLink::WriteEntity(DwgRecord* drawing, std::span<const Vec2> points, int paperSpace) {
    // Writes a link as the drawing format needs it: the polyline's header, one entity for each
    // vertex, then the end of the sequence. The order matters, since vertices belong to the header
    // before them. Gives 1 only when all parts were added.
    if (!drawing || points.empty()) return 0;
    int layer = -1;
    dwgLayerFind(drawing, kLinkLayer, &layer);
    if (layer < 0) {
        DwgLayer record;
        // The layer is made when the first link needs it, so a drawing without links does not gain
        // one.
        dwgLayerReset(&record);
        dwgLayerSetup(&record, kLinkLayer, kLinkLayerColour, DWG_KEEP, DWG_KEEP);
        dwgLayerAdd(drawing, &record, &layer);
        if (layer < 0) return 0;
    }
    const int application = applicationIndex(drawing, kLinkApplication, true);
    if (application < 0) return 0;

    // Gives every part the same layer and space. It returns 0 both when `fill` fails and when the
    // engine does not take the entity, so the callers need one test.
    auto addPart = [&](int type, auto fill) {
        NewEntity part(type);
        dwgEntSetup(part.get(), type, layer, DWG_COLOUR_BYLAYER, DWG_LTYPE_BYLAYER);
        part->header.paperSpace = static_cast<uint16_t>(paperSpace);
        if (!fill(part.record())) return DwgEntId{0};
        return dwgEntAdd(drawing, DWG_ENTITY_SECTION, part.get());
    };
    const DwgEntId header = addPart(DWG_ENT_POLYLINE, [&](DwgEntRecord& record) {
        record.polyline.flags |= DWG_PLINE_CLOSED;
        record.polyline.point = {points[0].x, points[0].y, 0};
        // The data starts with just the prefix. WriteTarget replaces this block later and gives -1
        // when it finds none.
        return setEed(record, linkBlock(application, kLinkPrefix));
    });
    if (!header) return 0;
    // Taken over before the vertices are written, so that a link left half written can still be
    // erased by its id.
    setEntityId(drawing, header);

    m_vertices.clear();
    for (const Vec2& point : points) {
        const DwgEntId vertex = addPart(DWG_ENT_VERTEX, [&](DwgEntRecord& record) {
            record.vertex.point = {point.x, point.y, 0};
            return true;
        });
        if (!vertex) return 0;
        // Grows with each vertex written, so after a failure the list holds just the vertices that
        // reached the drawing.
        m_vertices.push_back({point.x, point.y, 0});
    }
    return addPart(DWG_ENT_SEQEND, [](DwgEntRecord&) { return true; }) ? 1 : 0;
}

// Reads both forms of a link into m_strTarget and gives the length, or -1 when there is nothing to
// read. The earlier form shares the notes' application and is told apart by the kind of its item;
// the present one has the target as the first item under its own application.
int CQvLink::ReadTarget(DwgRecord* drawing) {
    const EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return -1;
    if (const EedBlock earlier = findBlock(drawing, *entity, kNoteApplication)) {
        int left = 0;
        const std::uint8_t* item =
            findItem(earlier, left, [](int kind) { return kind == kLinkItem; });
        if (!item) return -1;
        // Shortened because text after the longest earlier target is not part of it.
        m_strTarget = itemText(item, left, kLinkPrefix.size()).substr(0, kEarlierTargetLength);
        return static_cast<int>(m_strTarget.size());
    }
    if (const EedBlock block = findBlock(drawing, *entity, kLinkApplication)) {
        const std::uint8_t* item = block.firstItem();
        const int left = block.size - kFirstItemAt;
        if (!item || item[0] != DWG_EED_TEXT) return -1;
        m_strTarget = itemText(item, left, 0);
        if (m_strTarget.starts_with(kFilePrefix)) m_strTarget.erase(0, kFilePrefix.size());
        return static_cast<int>(m_strTarget.size());
    }
    return -1;
}

// Stores m_strTarget in the present form. Gives 0 when the entity cannot be read or the
// application cannot be registered, and -1 when there is no block to replace or no memory for the
// new one.
int CQvLink::WriteTarget(DwgRecord* drawing) {
    EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return 0;
    const int application = applicationIndex(drawing, kLinkApplication, true);
    if (application < 0) return 0;
    EedBlock block = findBlock(drawing, *entity, kLinkApplication);
    // Falling back to the earlier block is what converts an old link: that block is replaced by
    // one of the link application.
    if (!block) block = findBlock(drawing, *entity, kNoteApplication);
    if (!block) return -1;

    const std::string target = std::string(kFilePrefix) + m_strTarget;
    if (!replaceBlock(entity.record(), block, linkBlock(application, target))) return -1;
    const DwgEntId replaced =
        dwgEntReplace(drawing, DWG_ENTITY_SECTION, entityId(drawing), &entity.record());
    if (replaced) {
        setEntityId(drawing, replaced);
    } else {
        QvErrorBox(text::kLinkNotWritten);
    }
    // Reports how much of the target was kept. A target of 300 characters makes 307 with the
    // prefix, of which 253 fit, so 246 is returned. The prefix is part of both sizes, so the
    // difference cannot be negative.
    const std::size_t kept = std::min(target.size(), std::size_t{kLinkStringsLength});
    return static_cast<int>(kept - kFilePrefix.size());
}

// Converts the vertices to whole pixels for this view and repeats the first at the end, so that
// drawing and the edge tests see a closed shape. A link without vertices gives an empty list.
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

// A link is hit anywhere inside its outline, so the tolerance is not needed. Unlike a note's test,
// this one does not select.
bool CQvLink::HitTest(CQvEngDwgView& binding, double x, double y, double /*tolerance*/) {
    const std::vector<canvas::Point> outline = outlinePixels(binding);
    return outline.size() > 2 && insidePolygon(outline, x, y);
}

void CQvLink::SetSelected(bool selected) {
    // Remembers that a highlight may still be on the screen; the next DrawOutlines uses the mark
    // and clears it. Clearing a link that was not selected leaves no mark.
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
    drawDragFeedback(surface, positions, [&](canvas::Point shift) {
        std::vector<canvas::Point> moved;
        // Shifts copies of the points; the link's vertices change only when moveBy succeeds.
        for (const canvas::Point& p : outline) moved.push_back({p.x + shift.x, p.y + shift.y});
        surface.polyline(moved);
    });
}

// The vertices follow the entity only after the engine has moved it, so memory and drawing still
// agree when it fails. The height is left alone.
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

// Notes

int CQvNote::WriteEntity(DwgRecord* drawing, double x, double y, int paperSpace, double scale) {
    // The steps up to dwgEntAdd leave no entity behind when one fails; at most the application's
    // entry has been added to the drawing.
    int block = -1;
    dwgBlockFind(drawing, kNoteBlock, &block);
    if (block < 0) return 0;
    int layer = -1;
    dwgLayerFind(drawing, kNoteLayer, &layer);

    NewEntity insert(DWG_ENT_INSERT);
    dwgEntSetup(insert.get(), DWG_ENT_INSERT, std::max(layer, 0), DWG_COLOUR_BYLAYER,
                DWG_LTYPE_BYLAYER);
    insert->header.paperSpace = static_cast<uint16_t>(paperSpace);
    insert->insert.insertion = {x, y, 0};
    insert->insert.block = block;
    insert->insert.scale.x = scale;
    insert->insert.scale.y = scale;
    const int application = applicationIndex(drawing, kNoteApplication, true);
    if (application < 0) return 0;
    if (!setEed(insert.record(), noteBlock(application, kNotePrefix))) return 0;

    const DwgEntId id = dwgEntAdd(drawing, DWG_ENTITY_SECTION, insert.get());
    if (!id) return 0;
    setEntityId(drawing, id);
    m_position = {x, y, 0};
    m_scale = scale;
    m_nPaperSpace = paperSpace ? 1 : 0;
    return 1;
}

int CQvNote::ReadText(DwgRecord* drawing) {
    const EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return -1;
    // The returned block points into `entity`, which therefore has to stay alive until the text
    // has been copied out.
    const EedBlock block = findBlock(drawing, *entity, kNoteApplication);
    if (!block) return -1;
    int left = 0;
    const std::uint8_t* item = findItem(block, left, [](int kind) { return kind == kNoteItem; });
    if (!item) return -1;
    m_strText = itemText(item, left, kNotePrefix.size());
    return static_cast<int>(m_strText.size());
}

int CQvNote::WriteText(DwgRecord* drawing) {
    EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return -1;
    const EedBlock block = findBlock(drawing, *entity, kNoteApplication);
    const int application = applicationIndex(drawing, kNoteApplication, false);
    if (!block || application < 0) return -1;
    // The whole block is written anew at full size, whatever size the file gave it.
    const std::string text = m_strText.substr(0, kNotePrefix.size() + kNoteTextLength);
    DwgEntId replaced = 0;
    if (replaceBlock(entity.record(), block, noteBlock(application, text))) {
        replaced = dwgEntReplace(drawing, DWG_ENTITY_SECTION, entityId(drawing), &entity.record());
    }
    if (replaced) {
        setEntityId(drawing, replaced);
    } else {
        QvErrorBox(text::kNoteNotWritten);
    }
    return -1;
}

Vec2 CQvNote::pixelOf(CQvEngDwgView& binding) const {
    Vec2 pixel{};
    QvToPixel(&binding, QvIs3DMap(binding), m_position, pixel);
    return pixel;
}

// Tests in pixels of the given view, so the same rectangle can catch different notes after a zoom.
bool CQvNote::InRect(CQvEngDwgView& binding, const Rect2& pixels) {
    const Vec2 at = pixelOf(binding);
    Rect2 box{};
    drect_set(&box, pixels.x0, pixels.y0, pixels.x1, pixels.y1);
    return at.x >= box.x0 && at.x <= box.x1 && at.y >= box.y0 && at.y <= box.y1;
}

bool CQvNote::HitTest(CQvEngDwgView& binding, double x, double y, double tolerance) {
    const Vec2 at = pixelOf(binding);
    const bool isHit = std::abs(x - at.x) <= tolerance && std::abs(y - at.y) <= tolerance;
    if (isHit) m_bSelected = true;
    return isHit;
}

int CQvNote::EraseEntity(DwgRecord* drawing) {
    return dwgEntDelete(drawing, DWG_ENTITY_SECTION, entityId(drawing));
}

void CQvNote::DrawMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                        const DragPositions& positions) {
    // The option turns off the picture during a drag, not the move itself.
    if (!QvApp().m_noteOptions.m_nNoteDependent) return;
    const int size = CQvNoteStore::symbolSize(surface);
    const canvas::Point at = QvWholePixel(pixelOf(binding));
    drawDragFeedback(surface, positions, [&](canvas::Point shift) {
        const int x = at.x + shift.x;
        const int y = at.y + shift.y;
        const canvas::Point square[] = {{x - size, y - size},
                                        {x + size, y - size},
                                        {x + size, y + size},
                                        {x - size, y + size},
                                        {x - size, y - size}};
        surface.polyline(square);
    });
}

bool CQvNote::moveTo(DwgRecord* drawing, const Vec3& position) {
    const Vec3 offset{position.x - m_position.x, position.y - m_position.y, 0};
    const MoveResult moved = QvMoveEntity(drawing, entityId(drawing), offset);
    if (!moved.id) return false;
    setEntityId(drawing, moved.id);
    // Set to the requested point rather than summed from offsets, so repeated moves gather no
    // rounding error.
    m_position = {position.x, position.y, 0};
    return true;
}

// The link store

int CQvLinkStore::Load(DwgRecord* drawing) {
    const int noteApplication = applicationIndex(drawing, kNoteApplication, false);
    const int linkApplication = applicationIndex(drawing, kLinkApplication, false);
    // Either application is enough, since a drawing can hold links of one form or the other.
    if (noteApplication < 0 && linkApplication < 0) return DWG_FAILED;

    for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
        DwgEntId current = 0;
        // dwgEntNext takes no id and goes on from the drawing's current entity. Reading vertices
        // and rewriting a target can change that place, so it is noted here and restored at the
        // end of the pass.
        dwgEntCur(drawing, nullptr, &current);
        const EntityReading entity(drawing, id);
        if (!entity.isRead()) return DWG_FAILED;
        if (!entity->header.eed || entity->header.eedSize == 0) continue;

        bool isEarlierForm = true;
        // The earlier form is looked for first. A block with a note instead of a link gives no
        // item, and the search goes on with the link application.
        EedBlock block = findBlock(drawing, *entity, kNoteApplication);
        int left = 0;
        const std::uint8_t* item =
            block ? findItem(block, left, [](int kind) { return kind == kLinkItem; }) : nullptr;
        if (!item) {
            isEarlierForm = false;
            block = findBlock(drawing, *entity, kLinkApplication);
            if (!block) continue;
        }
        // Data of a link on anything but a polyline is passed over, so that the rest still load.
        if (entity->header.type != DWG_ENT_POLYLINE) continue;
        const PolylineVertices vertices(drawing, id);
        if (!vertices.isRead()) continue;

        auto* link = new CQvLink;
        link->setEntityId(drawing, id);
        for (const DwgVertex& vertex : vertices.vertices()) {
            // Vertices beyond the limit are dropped and the link is kept with the ones before
            // them.
            if (std::ssize(link->m_vertices) == kLinkVertexLimit) break;
            link->m_vertices.push_back({vertex.point.x, vertex.point.y, 0});
        }
        append(link);
        // Links of the earlier form are rewritten in the present one while loading, so Load can
        // change the drawing. When the target cannot be read, the old data is left alone.
        if (isEarlierForm && link->ReadTarget(drawing) >= 0) {
            link->WriteTarget(drawing);
            link->m_strTarget.clear();
        }
        dwgEntGoto(drawing, DWG_ENTITY_SECTION, current);
    }
    return DWG_OK;
}

int CQvLinkStore::LoadFromRecords(const std::vector<HyperlinkRecord>& records) {
    // The selection goes first because it refers to the items that DeleteAll destroys.
    m_selection.RemoveAll();
    m_items.DeleteAll();
    for (const HyperlinkRecord& record : records) {
        auto* link = new CQvLink;
        for (const Vec2& point : record.outline) link->m_vertices.push_back({point.x, point.y, 0});
        // These links are given no entity here, so the target stays in memory for as long as the
        // link does.
        link->m_strTarget = record.target;
        append(link);
    }
    return DWG_OK;
}

int CQvLinkStore::Draw(CQvEngDwgView& binding, canvas::Surface& surface) {
    // A full picture: the selected links are highlighted, and the others show an outline only when
    // the option asks for it.
    return DrawOutlines(binding, surface, QvApp().m_linkOptions.m_nLinkSwitch1 != 0, false);
}

int CQvLinkStore::DrawOutlines(CQvEngDwgView& binding, canvas::Surface& surface, bool showOutlines,
                               bool isIncremental) {
    // Outlines appear only in an untwisted view from above; in any other view nothing is drawn and
    // the erase marks stay set.
    if (IsEmpty() || !isPlainPlanView(binding)) return 0;
    constexpr int kThickHighlight = 8;
    const int width = QvApp().m_linkOptions.m_nLinkChoice ? 0 : kThickHighlight;
    int visited = 0;
    for (COzraItem* item : m_items) {
        auto* link = static_cast<CQvLink*>(item);
        const std::vector<canvas::Point> outline = link->outlinePixels(binding);
        // A picture drawn afresh has no highlight left to erase.
        const bool isHighlighted =
            isIncremental ? link->IsSelected() != link->m_bErasePending : link->IsSelected();
        if (isHighlighted) {
            QvDrawOutline(surface, outline, width, true);
        } else if (showOutlines) {
            QvDrawOutline(surface, outline, 0, false);
        }
        // Cleared for each link whether or not it was highlighted, so a mark lasts for one drawing
        // only.
        link->m_bErasePending = false;
        ++visited;
    }
    return visited;
}

CQvLink* CQvLinkStore::CopySelected(DwgRecord* drawing, double dx, double dy, int paperSpace) {
    CQvLink* source = firstLink();
    if (!source) return nullptr;
    // A source whose target cannot be read is still copied, with an empty target.
    if (source->ReadTarget(drawing) < 0) source->m_strTarget.clear();
    std::vector<Vec2> points;
    for (const Vec3& vertex : source->m_vertices) points.push_back({vertex.x + dx, vertex.y + dy});

    auto* copy = new CQvLink;
    const bool isWritten = copy->WriteEntity(drawing, points, paperSpace) == 1;
    copy->m_strTarget = source->m_strTarget;
    source->m_strTarget.clear();
    // The target can be written only into an entity that exists, so the order of the two tests
    // matters. Until append, the copy belongs to this method, which deletes it on failure.
    if (!isWritten || copy->WriteTarget(drawing) < 0) {
        delete copy;
        QvErrorBox(text::kLinkNotMade);
        return nullptr;
    }
    copy->m_strTarget.clear();
    append(copy);
    return copy;
}

// The returned link is a new object outside the store that holds the outline, number and entity
// from before the move. It passes to the caller.
CQvLink* CQvLinkStore::MoveSelected(DwgRecord* drawing, double dx, double dy) {
    CQvLink* link = firstLink();
    if (!link) return nullptr;
    auto* before = new CQvLink;
    before->m_vertices = link->m_vertices;
    before->SetNumber(link->GetNumber());
    before->SetEntity(link->GetEntity());
    link->moveBy(drawing, {dx, dy, 0});
    return before;
}

// Places the link so that its first vertex lands on the point; the others keep their distance from
// it. With the first vertex at (15, 12) and the point (10, 10), the whole link moves by (-5, -2).
CQvLink* CQvLinkStore::MoveLinkTo(DwgRecord* drawing, int number, const Vec3& point) {
    auto* link = static_cast<CQvLink*>(itemNumbered(number));
    if (!link || link->m_vertices.empty()) return nullptr;
    const Vec3& first = link->m_vertices.front();
    if (!link->moveBy(drawing, {point.x - first.x, point.y - first.y, 0})) return nullptr;
    return link;
}

CQvLink* CQvLinkStore::RestoreLink(DwgRecord* drawing, CQvLink* link) {
    if (!restoreDeleted(drawing, link)) return nullptr;
    // A restored link has no highlight on the screen, so a mark from before the deletion must not
    // make the next incremental drawing draw one.
    link->m_bErasePending = false;
    return link;
}

CQvQuery* CQvLinkStore::RestoreItem(DwgRecord* drawing, CQvQuery* record) {
    // The cast is unchecked, so the record must be a link.
    return RestoreLink(drawing, static_cast<CQvLink*>(record));
}

CQvQuery* CQvLinkStore::MoveItemBack(DwgRecord* drawing, const CQvQuery& record) {
    const auto& before = static_cast<const CQvLink&>(record);
    // The first vertex is the reference point of the move, so a record without vertices cannot be
    // used.
    if (before.m_vertices.empty()) return nullptr;
    return MoveLinkTo(drawing, before.GetNumber(), before.m_vertices.front());
}

// The note store

int CQvNoteStore::symbolSize(const canvas::Surface& surface) {
    const int size = QvApp().m_noteOptions.m_nNoteWidth;
    constexpr int kPrintedScale = 3;
    return surface.kind() == canvas::SurfaceKind::Printer ? size * kPrintedScale : size;
}

int CQvNoteStore::Load(DwgRecord* drawing) {
    // A missing application gives DWG_FAILED with the store untouched, whereas an unreadable
    // entity later on ends the walk with the notes found so far already appended.
    if (applicationIndex(drawing, kNoteApplication, false) < 0) return DWG_FAILED;
    for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
        const EntityReading entity(drawing, id);
        if (!entity.isRead()) return DWG_FAILED;
        const EedBlock block = findBlock(drawing, *entity, kNoteApplication);
        int left = 0;
        if (!block || !findItem(block, left, [](int kind) { return kind == kNoteItem; })) continue;
        if (entity->header.type != DWG_ENT_INSERT) continue;
        auto* note = new CQvNote;
        note->setEntityId(drawing, id);
        note->m_position = entity->insert.insertion;
        // Notes are handled in the plane, and both writing and moving them use a height of 0 too.
        note->m_position.z = 0;
        note->m_scale = entity->insert.scale.x;
        note->m_nPaperSpace = entity->header.paperSpace ? 1 : 0;
        note->SetSelected(false);
        append(note);
    }
    return DWG_OK;
}

int CQvNoteStore::Draw(CQvEngDwgView& binding, canvas::Surface& surface) {
    if (IsEmpty()) return 0;
    const int size = symbolSize(surface);
    const int paperSpace = viewDwgGetPaperSpace(binding.view) ? 1 : 0;
    const CNoteOptGroup& options = QvApp().m_noteOptions;
    constexpr int kSelectedNoteColour = 12;
    int visited = 0;
    for (COzraItem* item : m_items) {
        auto* note = static_cast<CQvNote*>(item);
        ++visited;
        // Skipped after counting, so notes of the other space are in the result but not in the
        // picture.
        if (note->m_nPaperSpace != paperSpace) continue;
        const int colour = note->IsSelected() ? kSelectedNoteColour : options.m_nNoteColor;
        QvDrawNoteSymbol(surface, QvWholePixel(note->pixelOf(binding)), size, colour,
                         note->GetNumber());
    }
    return visited;
}

CQvNote* CQvNoteStore::CopySelected(DwgRecord* drawing, double x, double y, int paperSpace) {
    CQvNote* source = firstNote();
    if (!source) return nullptr;
    if (source->ReadText(drawing) < 0) source->m_strText.clear();
    auto* copy = new CQvNote;
    if (!copy->WriteEntity(drawing, x, y, paperSpace, source->m_scale)) {
        // The copy is not in the list yet, so it has to be deleted here.
        delete copy;
        source->m_strText.clear();
        QvErrorBox(text::kNoteNotMade);
        return nullptr;
    }
    copy->m_strText = std::string(kNotePrefix) + source->m_strText;
    copy->WriteText(drawing);
    copy->m_strText.clear();
    source->m_strText.clear();
    m_items.AddTail(copy);
    Renumber();
    return copy;
}

CQvNote* CQvNoteStore::MoveSelectedTo(DwgRecord* drawing, double x, double y) {
    CQvNote* note = firstNote();
    if (!note) return nullptr;
    auto* before = new CQvNote;
    before->m_position = note->m_position;
    before->m_scale = note->m_scale;
    before->m_nPaperSpace = note->m_nPaperSpace;
    // The number is what ties this record to the live note later, when its entity may have another
    // id.
    before->SetNumber(note->GetNumber());
    before->SetEntity(note->GetEntity());
    note->moveTo(drawing, {x, y, 0});
    return before;
}

CQvNote* CQvNoteStore::MoveNoteTo(DwgRecord* drawing, int number, const Vec3& point) {
    auto* note = static_cast<CQvNote*>(itemNumbered(number));
    // itemNumbered can find nothing; the cast keeps the null, which is tested before the note is
    // used.
    if (!note || !note->moveTo(drawing, point)) return nullptr;
    return note;
}

CQvNote* CQvNoteStore::RestoreNote(DwgRecord* drawing, CQvNote* note) {
    return restoreDeleted(drawing, note) ? note : nullptr;
}

CQvQuery* CQvNoteStore::RestoreItem(DwgRecord* drawing, CQvQuery* record) {
    return RestoreNote(drawing, static_cast<CQvNote*>(record));
}

CQvQuery* CQvNoteStore::MoveItemBack(DwgRecord* drawing, const CQvQuery& record) {
    const auto& before = static_cast<const CQvNote&>(record);
    // Uses the ordinary move, so the way back also updates the entity's id and the note's
    // position.
    return MoveNoteTo(drawing, before.GetNumber(), before.m_position);
}
