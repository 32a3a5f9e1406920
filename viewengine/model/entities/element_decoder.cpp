/*
 * Turns stored elements back into entity records. decode sets the defaults, reads the common
 * fields and then lets the shared layouts read those of the type; this order is fixed, since the
 * common fields come first in the element and supply the elevation. dwgEntGet then completes
 * blocks, viewports and multilines with what the layouts do not give. dwgEntGetHeader stops after
 * the common fields.
 */
#include "viewengine/include/bridge.h"
#include "viewengine/include/entities.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/element_access.h"
#include "viewengine/model/entities/element_layouts.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/files/r12_reader.h"
#include "viewengine/model/tables/paper_viewports.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;
using platform::ByteView;

namespace {

/// Reads one element. See element_layouts.h for what the layouts ask of it.
class ElementDecoder : public FieldReader {
public:
    ElementDecoder(DwgRecord& dwg, const Element& element, DwgEntHeader& header)
        : FieldReader(bytesOf(dwg, element)), m_dwg(dwg), m_head(element.head), m_header(header) {
        skip(DwgEntElementHeader::kSize);
    }

    /// Fills in what the element has of the header, and answers its extended data.
    ByteView commonFields() {
        // The fields have no tags, so they must be read in the order in which the encoder's
        // commonFields writes them. An extra byte of 0x06 announces both extended data, which
        // follows at once, and a paper space field, which comes last.
        const uint8_t extra = has(kHasExtraByte) ? read<uint8_t>() : 0;
        const ByteView eed = (extra & kHasEed) ? take(read<uint16_t>()) : ByteView();
        // Layer 0 stands for the layer that the drawing currently hands down.
        m_header.layer = m_head.layer != 0 ? m_head.layer : m_dwg.inheritLayer;
        if (has(kHasColour)) storedAs<uint8_t>(m_header.colour);
        if (has(kHasLinetype)) {
            m_header.linetype =
                version() >= DWG_VERSION_11 ? read<uint16_t>() : widenedLinetype(read<uint8_t>());
        }
        // In a flat element the flag has no value behind it. Reading one would shift every later
        // field.
        if (has(kHasElevation) && !isFlat()) field(m_elevation);
        if (has(kHasThickness)) field(m_header.thickness);
        if (has(kHasHandle)) handle();
        if (extra & kInPaperSpace) field(m_header.paperSpace);
        return eed;
    }

    int status() const {
        // Lack of memory is reported ahead of a format error.
        if (m_outOfMemory) return DWG_ERR_MEMORY;
        return failed() ? DWG_ERR_FORMAT : DWG_OK;
    }

    int version() const { return m_dwg.version; }
    // The second argument serves the encoder, which is told what to store. Here the stored bits
    // decide, and all the asked ones must be set.
    bool option(int bits, bool) const { return (m_head.options & bits) == bits; }
    bool sequenceFollows(bool) const { return has(kSequenceFollows); }
    void elevation(double& z) const { z = m_elevation; }

    /// Whether the elevation flag says that all points lie at z = 0.
    bool isFlat() const {
        const int code = m_head.code();
        const bool isSpatial = code == DWG_ENT_LINE || code == DWG_ENT_POINT ||
                               code == DWG_ENT_3DLINE || code == DWG_ENT_3DFACE;
        // For these types the flag changes its meaning with release 10: a LINE then stores x and y
        // and no elevation, while in an older drawing the flag still announces a value.
        return isSpatial && has(kHasElevation) && version() >= DWG_VERSION_10;
    }

    void planar(Vec3& point) {
        fields(point.x, point.y);
        elevation(point.z);
    }

    void position(Vec3& point) {
        // Without a z of its own, a point takes the common elevation. In a flat element that was
        // not read and is still 0.
        if (isFlat() || version() < DWG_VERSION_10) {
            planar(point);
        } else {
            field(point);
        }
    }

    void extrusion(int bit) {
        if (option(bit, true)) field(m_header.extrusion);
    }

    template <std::size_t N>
    void text(char (&target)[N]) {
        paddedText(target, read<uint16_t>());
    }

    void ownedText(char*& target) {
        const std::string_view stored = platform::asText(take(read<uint16_t>()));
        // The copy writes no terminator, so the extra character relies on allocateArray for its
        // zero.
        if (allocate(target, stored.size() + 1)) stored.copy(target, stored.size());
    }

    template <class T>
    void array(T*& target, int32_t& count) {
        // The layout must have read the count before it asks for the array.
        const ByteView stored = take(count * sizeof(T));
        if (!stored.empty() && allocate(target, count)) {
            std::memcpy(target, stored.data(), stored.size());
        } else {
            // Keeps count and array in agreement when the data is cut short or memory runs out, so
            // that nobody walks through an array that is not there.
            count = 0;
        }
    }

private:
    bool has(ElementFlag flag) const { return m_head.flags & flag; }

    void handle() {
        const ByteView stored = take(read<uint8_t>());
        const std::size_t kept = std::min<std::size_t>(stored.size(), DWG_HANDLE_SIZE);
        // Handles are stored without leading zeros and set flush right: the two bytes 01 2F land
        // in the last two places. The places before them keep their defaults.
        std::copy_n(stored.begin(), kept, std::end(m_header.handle) - kept);
    }

    template <class T>
    bool allocate(T*& target, std::size_t count) {
        target = allocateArray<T>(count);
        m_outOfMemory = m_outOfMemory || !target;
        return target;
    }

    const DwgRecord& m_dwg;
    DwgEntElementHeader m_head;
    DwgEntHeader& m_header;
    double m_elevation = 0;
    bool m_outOfMemory = false;
};

/// The layout that an element has; none for one that claims to be a face record by its type.
int layoutOf(const DwgEntElementHeader& head) {
    if (head.code() == DWG_ENT_FACE_RECORD) return DWG_ENT_NONE;
    // A face record is stored as a VERTEX and told apart by its options, all of which must be set.
    const bool isFace = (head.options & layout::kFaceRecordOptions) == layout::kFaceRecordOptions;
    return head.code() == DWG_ENT_VERTEX && isFace ? DWG_ENT_FACE_RECORD : head.code();
}

bool keepsEed(const DwgRecord& dwg, int type) {
    const int filter = dwg.filters.eedFilter;
    // A viewport needs its extended data whatever the filter says, because completeViewport reads
    // the view from it.
    if (type == DWG_ENT_VIEWPORT || (filter & DWG_KEEP_ALL_EED)) return true;
    return (filter & DWG_KEEP_TEXT_EED) && (type == DWG_ENT_TEXT || type == DWG_ENT_ATTRIB);
}

void completeBlock(const DwgRecord& dwg, DwgBlockBegin& block) {
    // The name and flags come from the block table, so they can be filled in only while a valid
    // block is the current one.
    if (!dwg.blocks.has(dwg.curBlock)) return;
    setText(block.name, dwg.blocks.nameAt(dwg.curBlock));
    block.flags = dwg.blocks[dwg.curBlock].flags;
    if (block.storedName[0] == '\0') setText(block.storedName, textOf(block.name));
}

int completeViewport(const DwgRecord& dwg, DwgEntRecord& record) {
    const uint8_t* section = dwgEEDIndex(&dwg, &record, kEngineApplication);
    if (!section) return DWG_FAILED;
    const int status =
        dwgEED2VPort(&record, section, record.header.eed + record.header.eedSize - section);
    if (status != DWG_OK) return status == DWG_ERR_VIEWPORT_DATA ? DWG_ERR_FORMAT : status;

    DwgViewport& viewport = record.viewport;
    const Rect2& window = viewport.config.corners;
    DwgViewBlock& view = viewport.config.view;
    const double height = window.y1 - window.y0;
    // The width follows from the proportions of the window: a view height of 10 in a window 4 wide
    // and 2 high gives 20. A window without height would divide by zero, and gets a square view
    // instead.
    view.width = height != 0 ? view.height * (window.x1 - window.x0) / height : view.height;
    viewport.number = viewportNumber(dwg, viewport.id);
    // With no filter set, the data was kept just for the reading above.
    if (dwg.filters.eedFilter == 0) dropEed(record.header);
    return DWG_OK;
}

int decode(DwgRecord& dwg, const Element& element, DwgEntRecord& record) {
    const int type = layoutOf(element.head);
    // An element without a layout keeps its own code in the record, even though the reading fails.
    // A 3DLINE comes out as a LINE, but type still picks its own layout for the stored fields.
    const int code = type == DWG_ENT_NONE ? element.head.code() : type;
    dwgEntDefault(&record, code == DWG_ENT_3DLINE ? DWG_ENT_LINE : code);
    record.header.paperSpace = 0;

    ElementDecoder in(dwg, element, record.header);
    const ByteView eed = in.commonFields();
    if (keepsEed(dwg, type) && !setEed(record.header, eed)) return DWG_ERR_MEMORY;
    return layout::entity(in, type, record) ? in.status() : DWG_FAILED;
}

/// Reads the VERTEX elements behind an MLINE, and leaves `element` at the last one read.
int completeMline(DwgRecord& dwg, Element& element, DwgMline& mline) {
    // From here the count says how many vertices were read, so it matches the array even after an
    // early return.
    const int expected = std::exchange(mline.vertexCount, 0);
    if (expected == 0) return DWG_OK;
    mline.vertices = allocateArray<Vec3>(expected);
    if (!mline.vertices) return DWG_ERR_MEMORY;

    while (mline.vertexCount < expected) {
        element = nextElement(dwg, element);
        if (element.head.code() == DWG_ENT_SEQEND) break;
        // This also catches the end of the chain, where the empty element has type 0.
        if (layoutOf(element.head) != DWG_ENT_VERTEX) return DWG_FAILED;
        if (element.head.isErased()) continue;

        DwgEntRecord vertex;
        const int status = decode(dwg, element, vertex);
        mline.vertices[mline.vertexCount++] = vertex.vertex.point;
        // The temporary record is freed before its status is looked at, so that a failure does not
        // leak it.
        dwgEntFree(&vertex);
        if (status != DWG_OK) return status;
    }
    return DWG_OK;
}

}  // namespace

int dwgEntGet(DwgRecord* dwg, DwgEntId id, DwgEntRecord* record) {
    // Cleared first, so that a failure leaves no header data of an earlier entity.
    record->header = {};
    if (dwg->isBridged()) return dwg13EntGet(dwg, id, record);

    Element element = elementAt(*dwg, id);
    if (!element) return DWG_FAILED;
    int status = decode(*dwg, element, *record);
    if (status != DWG_OK) {
        // Its vertices were not read.
        if (record->header.type == DWG_ENT_MLINE) record->mline.vertexCount = 0;
        return status;
    }

    if (record->header.type == DWG_ENT_BLOCK) completeBlock(*dwg, record->block);
    if (record->header.type == DWG_ENT_VIEWPORT) status = completeViewport(*dwg, *record);
    if (record->header.type == DWG_ENT_MLINE) {
        status = completeMline(*dwg, element, record->mline);
        // The current entity moves on to the last element read. A step from there then starts
        // behind the vertices instead of giving them out as entities.
        if (id == dwg->curEntity) dwg->curEntity = element.id;
    }
    return status;
}

int dwgEntGetHeader(DwgRecord* dwg, DwgEntId id, DwgEntHeader* header) {
    *header = {};
    const Element element = dwg->isBridged() ? Element{} : elementAt(*dwg, id);
    if (!element) return DWG_FAILED;

    DwgEntRecord defaults;
    dwgEntDefault(&defaults, DWG_ENT_NONE);
    *header = defaults.header;
    header->type = static_cast<uint8_t>(element.head.code());
    ElementDecoder in(*dwg, element, *header);
    // The extended data that this answers is dropped, so the header comes without it.
    in.commonFields();
    // The erased state is reported for elements on file. For one in memory the caller gets the
    // plain status.
    return element.head.isErased() && !isMemoryId(id) ? kElementErased : in.status();
}
