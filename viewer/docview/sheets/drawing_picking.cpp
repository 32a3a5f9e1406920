// Finding the entities of a drawing sheet view under the pointer, and describing them.

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <new>
#include <utility>

#include "platform/system/bytes.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/abort_handlers.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"

namespace {

constexpr int kPickCapacity = 100;
constexpr int kMostPickedAtPoint = 8;
constexpr int kFirstExtendedCode = 1000;
constexpr int kAxisCodeStep = 10;
constexpr int kRealDigits = 8;

// Holds the result of one rectangle pick: ids[i] and viewports[i] belong to the same hit, and only
// the first count entries count. Use a new object for each pick, because keep takes the first zero
// id as the end and would count ids left over from an earlier, longer result.
struct Picked {
    std::array<DwgEntId, kPickCapacity> ids{};
    std::array<std::int32_t, kPickCapacity> viewports{};
    int count = 0;

    void byDrawing(ViewRecord* view, int mode, const Rect2& pixels) {
        keep(viewPickByRect(view, mode, &pixels, kPickCapacity, ids.data(), viewports.data()));
    }

    void fromDisplayList(DevRecord* device, const Rect2& pixels) {
        keep(devVelithPickRectFromDL(device, &pixels, kPickCapacity, ids.data(), viewports.data()));
    }

private:
    /// The engine counts more hits than it stores.
    void keep(int hits) {
        // If no id is zero, the search stops at the end of the array, so 130 hits on a full array
        // give a count of 100. Five hits with three ids stored give 3, and a negative answer gives
        // 0.
        const auto stored = std::ranges::find(ids, DwgEntId{0}) - ids.begin();
        count = std::clamp<int>(hits, 0, stored);
    }
};

// Reads one entity and frees it when the scope ends, so text taken from the record has to be
// copied before then. Id 0 is never passed to the reader and leaves isRead false, which makes is()
// answer false for every type.
struct ReadEntity {
    ReadEntity(DwgRecord* drawing, DwgEntId id) {
        isRead = id != 0 && dwgEntGet(drawing, id, &record) == DWG_OK;
    }
    ~ReadEntity() { dwgEntFree(&record); }
    ReadEntity(const ReadEntity&) = delete;
    ReadEntity& operator=(const ReadEntity&) = delete;

    bool is(DwgEntTypeCode type) const { return isRead && record.header.type == type; }

    DwgEntRecord record{};
    bool isRead = false;
};

std::string handleText(const std::uint8_t* handle) {
    char text[DWG_HANDLE_TEXT_SIZE] = {};
    dwgHandleUnpack(handle, text);
    return text;
}

// Writes eight significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567.891 gives
// "1234567.9" and 123456789 gives "1.2345679e+08". Sign and exponent included, that stays well
// inside the 32 characters.
std::string realText(const std::uint8_t* value) {
    char text[32];
    const double real = platform::loadLittle<double>(value);
    const auto format = std::chars_format::general;
    return {text, std::to_chars(text, std::end(text), real, format, kRealDigits).ptr};
}

// Opens a group that the caller must close with a bracket: code 40 gives "[1040|".
std::string groupStart(int code) {
    return '[' + std::to_string(kFirstExtendedCode + code) + '|';
}

// Gives only the value; QvEedText puts groupStart before it and the closing bracket after it.
std::string valueText(const DwgRecord* drawing, int code, const std::uint8_t* value) {
    DwgLayer layer{};
    switch (DXFGroupType(code)) {
        case DXF_CLASS_STRING:
            if (code == DWG_EED_TEXT) return reinterpret_cast<const char*>(value);
            return code == DWG_EED_HANDLE ? handleText(value) : "???";
        case DXF_CLASS_NAME:
            if (code != DWG_EED_LAYER) return "Layer name unknown!!!";
            dwgLayerGet(drawing, platform::loadLittle<std::uint16_t>(value), &layer);
            return layer.name;
        case DXF_CLASS_CONTROL:
            return value[0] == 0 ? "{" : "}";
        case DXF_CLASS_POINT:
            // A point becomes three groups, of which the caller opens the first and closes the
            // last. With code 10 and the point 1, 2, 3 the finished text is
            // "[1010|1][1020|2][1030|3]".
            return realText(value) + ']' + groupStart(code + kAxisCodeStep) +
                   realText(value + sizeof(double)) + ']' + groupStart(code + 2 * kAxisCodeStep) +
                   realText(value + 2 * sizeof(double));
        case DXF_CLASS_REAL:
            return realText(value);
        case DXF_CLASS_INT16:
            return std::to_string(platform::loadLittle<std::int16_t>(value));
        case DXF_CLASS_INT32:
            return std::to_string(platform::loadLittle<std::int32_t>(value));
        default:
            return {};
    }
}

/// Reads on from the block reference at which the drawing's walk stands.
std::string attributesText(DwgRecord* drawing) {
    std::string text = "ATTRIBS:";
    while (true) {
        // Each turn moves the drawing's walk one entity further. The first entity that is no
        // attribute, or that cannot be read, ends the list, so this loop needs no end mark of its
        // own.
        const ReadEntity next(drawing, dwgEntNext(drawing));
        if (!next.is(DWG_ENT_ATTRIB)) return text;
        const DwgAttribute& attribute = next.record.attribute;
        text += '[' + std::string(attribute.tag) + '|' + attribute.value.text + ']';
    }
}

/// Empty for anything but a block reference.
std::string insertText(DwgRecord* drawing, DwgEntId id) {
    // Places the walk on this entity, since attributesText takes whatever follows the current
    // position.
    dwgEntGoto(drawing, DWG_ENTITY_SECTION, id);
    const ReadEntity entity(drawing, id);
    if (!entity.is(DWG_ENT_INSERT)) return {};
    const DwgInsert& insert = entity.record.insert;

    std::string text = "ENTITY:INSERT:";
    std::int16_t hasHandles = 0;
    dwgGetHeaderVar(drawing, "HANDLING", &hasHandles);
    if (hasHandles) text += "HANDLE:" + handleText(entity.record.header.handle) + ':';
    DwgBlock block{};
    if (dwgBlockGet(drawing, insert.block, &block) == DWG_OK) {
        text += "BLOCKNAME:" + std::string(block.name) + ':';
    }
    // This moves the walk past the block reference. The extended data below is unaffected, as it
    // comes from the record already read.
    if (insert.attributesFollow) text += attributesText(drawing);
    QvEedText(drawing, entity.record, text);
    return text;
}

}  // namespace

// Answers 1 for everything inside a block definition, but in the entity section only for block
// references, attributes and the ends of their sequences. The block starts as the entity section,
// so a position that is not filled in is judged by type.
int QvEntityFilter(DwgRecord* drawing, const DwgEntHeader* entity) {
    int block = DWG_ENTITY_SECTION;
    dwgEntCur(drawing, &block, nullptr);
    return block != DWG_ENTITY_SECTION || entity->type == DWG_ENT_INSERT ||
           entity->type == DWG_ENT_ATTRIB || entity->type == DWG_ENT_SEQEND;
}

void QvEedText(DwgRecord* drawing, const DwgEntRecord& entity, std::string& text) {
    const DwgEntHeader& header = entity.header;
    if (header.eedSize == 0 || !header.eed) return;
    // With room to spare, so that the scan of an item that is cut short stays inside.
    platform::Bytes data(header.eed, header.eed + header.eedSize);
    data.resize(data.size() + 2 * DWG_EED_VALUE_SIZE);
    // Taken after the resize, which may move the bytes, and measured by the original size, so that
    // the added room does not count as data.
    const std::uint8_t* end = data.data() + header.eedSize;

    int code = 0;
    std::uint8_t value[DWG_EED_VALUE_SIZE] = {};
    // The first scan only steps over the leading item and looks at its code; its value is
    // overwritten by the next scan.
    std::uint8_t* item = dwgEEDScan(data.data(), &code, value);
    if (code == DWG_EED_APPLICATION) text += ":XDATA:[1001|OZRA]";
    while (item && item < end) {
        item = dwgEEDScan(item, &code, value);
        // An item that ends exactly at the end is complete and kept. One that reaches into the
        // added room was cut short and is dropped with all that follows.
        if (item > end) break;
        text += groupStart(code) + valueText(drawing, code, value) + ']';
    }
}

// Picks candidates in the request's rectangle, then lets the engine choose the snap among them.
// The display list is used while it is valid; otherwise the drawing itself is searched, for which
// it is kept open until the return.
int CQvOzraVw::PickInRect(SnapRequest& request, const Vec3* fromPoint) {
    if (!m_pView) return 0;
    const ReopenedDrawing reopened(drawing());
    const ScopedAbortHandler handler(QvPickAbortHandler);
    ViewRecord* view = m_binding.view;
    Picked picked;
    if (IsDisplayListValid()) {
        // Images are switched off only for this pick, and the former setting goes back before the
        // snap is worked out.
        const std::uint8_t images = std::exchange(view->control.images, 0);
        picked.fromDisplayList(m_binding.device.device, request.pickRect);
        view->control.images = images;
    } else {
        picked.byDrawing(view, PICK_TOUCHING, request.pickRect);
    }
    if (picked.count == 0) return 0;
    return viewPickSnapByList(view, &request, fromPoint, picked.count, picked.ids.data(),
                              picked.viewports.data());
}

int CQvOzraVw::PickEntitiesAtPoint(const Vec2& pixel, double aperture) {
    // The engine stores one fewer than its arrays hold.
    constexpr int kRoom = kMostPickedAtPoint + 1;
    std::vector<DwgEntId> ids;
    std::vector<std::int32_t> viewports;
    try {
        ids.resize(kRoom);
        viewports.resize(kRoom);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const int found =
        viewPickByPoint(m_binding.view, &pixel, aperture, kRoom, ids.data(), viewports.data());
    m_selection.DeleteAll();
    // Three limits apply: the engine's count, which may exceed what it stored, the eight places in
    // use, and the first zero id. The old selection is already gone here, so a pick that finds
    // nothing leaves it empty.
    for (int i = 0; i < std::min(found, kMostPickedAtPoint) && ids[i] != 0; ++i) {
        auto item = std::make_shared<COzraItem>(0, kItemAdded);
        item->setEntityId(drawing(), ids[i]);
        m_selection.AddTail(std::move(item));
    }
    return m_selection.GetCount();
}

int CQvOzraVw::InfoAtPoint(const Vec2& pixel, double side, std::string& text,
                           const Highlight& highlight) {
    // The side is in pixels: a side of 10 around (50, 20) gives the square from (45, 15) to (55,
    // 25).
    const double half = side / 2;
    const Rect2 square{pixel.x - half, pixel.y - half, pixel.x + half, pixel.y + half};
    return InfoInRect(square, PICK_TOUCHING, text, highlight);
}

int CQvOzraVw::InfoInRect(const Rect2& pixels, int pickMode, std::string& text,
                          const Highlight& highlight) {
    const ReopenedDrawing reopened(drawing());
    const int wereFiltersOn = dwgSetFilterOnOff(drawing(), 1);
    Picked picked;
    {
        const ScopedAbortHandler handler(QvPickAbortHandler);
        // The filter function is in force for the pick only and has to be popped before the
        // descriptions are made.
        dwgFilterFuncPush(drawing(), QvEntityFilter);
        picked.byDrawing(m_binding.view, pickMode, pixels);
        dwgFilterFuncPop(drawing());
    }
    // The descriptions walk the entities with filtering off, so that the walk from a block
    // reference meets its attributes. The caller's setting comes back after the loop.
    dwgSetFilterOnOff(drawing(), 0);

    const bool highlights = highlight.color != 0 && m_binding.GetPaperSpace() == kModelSpaceShown;
    text.clear();
    for (const DwgEntId id : std::span(picked.ids).first(picked.count)) {
        const std::string description = insertText(drawing(), id);
        if (highlights && !description.empty()) {
            viewEntHighlight(m_binding.view, 1, &id, highlight.color, highlight.width,
                             highlight.lineStyle, highlight.drawMode);
        }
        text += description;
    }
    dwgSetFilterOnOff(drawing(), wereFiltersOn);

    if (text.empty()) return 0;
    // The text always begins and ends with a colon. A block DOOR without handle, attributes or
    // extended data gives ":ENTITY:INSERT:BLOCKNAME:DOOR:", and with an attribute NO of 12
    // ":ENTITY:INSERT:BLOCKNAME:DOOR:ATTRIBS:[NO|12]:".
    text.insert(0, 1, ':');
    if (text.back() != ':') text += ':';
    return 0;
}
