/*
 * Turns an entity record into the bytes of an element, as the decoder expects them. The shared
 * layouts first write the fields of the type into a buffer, and in doing so collect the options,
 * flags and elevation. Only then can framed write the header and common fields, which depend on
 * these, and put them in front. encodeElement answers nothing for a record that the drawing cannot
 * hold; otherwise it seals the result.
 */
#include "viewengine/model/entities/element_encoder.h"

#include <algorithm>

#include "viewengine/model/entities/element_layouts.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/files/crc16.h"
#include "viewengine/model/vector_operators.h"

namespace tarvos {
namespace {

/// Writes the fields of a type, and notes what the element's header must then say. See
/// element_layouts.h for what the layouts ask of it.
class ElementEncoder : public FieldWriter {
public:
    ElementEncoder(int version, const DwgEntHeader& header)
        : m_version(version), m_header(header) {}

    int version() const { return m_version; }
    // Points are written in full, so the flat form does not arise. Because position notes no
    // elevation, a LINE does not get the flag that would make the decoder read it as flat.
    bool isFlat() const { return false; }
    bool failed() const { return m_failed; }
    void position(const Vec3& point) { field(point); }

    // Hands the wish back, so that a layout can note the bit and decide on the field in one step.
    bool option(int bits, bool wanted) {
        if (wanted) m_options |= bits;
        return wanted;
    }

    bool sequenceFollows(bool wanted) { return flag(kSequenceFollows, wanted); }

    void elevation(double z) {
        // An element has room for one elevation, and the first one noted holds. Planar points at z
        // = 5 and z = 7 both come back at 5.
        if (!m_elevation) m_elevation = z;
    }

    void planar(const Vec3& point) {
        fields(point.x, point.y);
        elevation(point.z);
    }

    void extrusion(int bit) {
        // The usual direction is left out, and the decoder then keeps its default. Others are
        // stored at unit length.
        if (!option(bit, m_header.extrusion != kZAxis)) return;
        Vec3 unit;
        vec3Normalize(&unit, &m_header.extrusion);
        field(unit);
    }

    template <std::size_t N>
    void text(const char (&source)[N]) {
        countedText(textOf(source));
    }

    void ownedText(const char* source) { countedText(orEmpty(source)); }

    template <class T>
    void array(const T* source, int32_t count) {
        // A negative count, or a missing array with a count above 0, fails the whole element. Once
        // set, the mark stays.
        m_failed = m_failed || count < 0 || (count > 0 && !source);
        for (int i = 0; i < count && !m_failed; ++i) field(source[i]);
    }

    /// The whole element but for its CRC: the header, the common fields, then what was written.
    platform::Bytes framed(int type, platform::ByteView eed) {
        FieldWriter out;
        // Room for the header, which is stored last because its size and flags are known only
        // after commonFields.
        out.bytes.resize(DwgEntElementHeader::kSize);
        commonFields(out, eed);
        out.field(platform::ByteView(bytes));
        // Holds the place of the CRC, so that the size in the header covers it.
        if (m_version >= DWG_VERSION_11) out.field(uint16_t{0});

        const DwgEntElementHeader head{static_cast<uint8_t>(type), m_flags,
                                       static_cast<uint16_t>(out.bytes.size()), m_header.layer,
                                       m_options};
        head.storeAt(out.bytes.data());
        return std::move(out.bytes);
    }

private:
    bool flag(ElementFlag bit, bool wanted) {
        if (wanted) m_flags |= bit;
        return wanted;
    }

    void countedText(std::string_view text) {
        storedAs<uint16_t>(text.size());
        field(platform::asBytes(text));
    }

    void commonFields(FieldWriter& out, platform::ByteView eed) {
        const bool isLong = m_version >= DWG_VERSION_11;
        // Releases before 11 have no extra byte, so extended data and paper space are lost there.
        // With both present the byte is 0x06.
        const int extra =
            isLong ? (eed.empty() ? 0 : kHasEed) | (m_header.paperSpace ? kInPaperSpace : 0) : 0;
        if (flag(kHasExtraByte, extra != 0)) out.storedAs<uint8_t>(extra);
        if (extra & kHasEed) out.fields(static_cast<uint16_t>(eed.size()), eed);
        if (flag(kHasColour, m_header.colour != DWG_COLOUR_BYLAYER))
            out.storedAs<uint8_t>(m_header.colour);
        if (flag(kHasLinetype, m_header.linetype != DWG_LTYPE_BYLAYER)) {
            isLong ? out.field(m_header.linetype) : out.storedAs<uint8_t>(m_header.linetype);
        }
        // An elevation of 0 needs no field, since the decoder starts from 0.
        if (flag(kHasElevation, m_elevation.value_or(0) != 0)) out.field(*m_elevation);
        if (flag(kHasThickness, m_header.thickness != 0)) out.field(m_header.thickness);

        platform::ByteView handle = m_header.handle;
        while (!handle.empty() && handle.front() == 0) handle = handle.subspan(1);
        // Only the bytes after the leading zeros are stored, behind their count: a handle ending
        // in 01 2F takes three bytes in all. One of zeros alone is no handle and sets no flag.
        if (flag(kHasHandle, !handle.empty()))
            out.fields(static_cast<uint8_t>(handle.size()), handle);
        if (extra & kInPaperSpace) out.field(m_header.paperSpace);
    }

    int m_version;
    const DwgEntHeader& m_header;
    uint8_t m_flags = 0;
    uint16_t m_options = 0;
    std::optional<double> m_elevation;
    bool m_failed = false;
};

int layoutOf(const DwgEntRecord& record) {
    if (record.header.type != DWG_ENT_VERTEX) return record.header.type;
    // A vertex with the polyface bit but not the mesh bit is a face record; with both it is an
    // ordinary vertex.
    const int kind = record.vertex.flags & (DWG_VERTEX_POLYFACE | DWG_VERTEX_MESH);
    return kind == DWG_VERTEX_POLYFACE ? DWG_ENT_FACE_RECORD : DWG_ENT_VERTEX;
}

bool canHold(const DwgRecord& dwg, const DwgEntRecord& record) {
    if (dwg.version < DWG_VERSION_10) return false;
    // The view of a viewport travels as extended data, which needs release 11.
    if (record.header.type == DWG_ENT_VIEWPORT) return dwg.version >= DWG_VERSION_11;
    if (record.header.type != DWG_ENT_MLINE || record.mline.vertexCount == 0) return true;
    // The vertices are stored as elements of their own, but their count must fit in 16 bits.
    return record.mline.vertices && std::in_range<uint16_t>(record.mline.vertexCount);
}

}  // namespace

std::optional<platform::Bytes> encodeElement(const DwgRecord& dwg, const DwgEntRecord& record) {
    if (!canHold(dwg, record)) return std::nullopt;

    // The layouts serve the decoder too, and so take a record that they could change.
    DwgEntRecord fields = record;
    // Zeros make commonFields leave the handle out. The caller's record keeps its own.
    if (!dwg.hasHandles()) std::ranges::fill(fields.header.handle, 0);
    const int type = layoutOf(record);
    ElementEncoder out(dwg.version, fields.header);
    if (!layout::entity(out, type, fields) || out.failed()) return std::nullopt;

    platform::ByteView eed = eedOf(record.header);
    platform::Bytes view;
    if (type == DWG_ENT_VIEWPORT && eed.empty()) {
        // A viewport without extended data gets it from its fields. The bytes stay in view, since
        // eed merely points to them and is used until framed is done.
        view = viewportData(record.viewport);
        eed = view;
    }
    platform::Bytes element = out.framed(type == DWG_ENT_FACE_RECORD ? DWG_ENT_VERTEX : type, eed);
    // The size field in the header has 16 bits and would have wrapped for a larger element, so the
    // real length is tested.
    if (element.size() > kMaxElementSize) return std::nullopt;
    sealElement(dwg, element);
    return element;
}

// Must follow every change to the bytes of an element, as in toggleErased. Before release 11 there
// is no CRC and nothing happens.
void sealElement(const DwgRecord& dwg, std::span<std::uint8_t> element) {
    if (dwg.version >= DWG_VERSION_11) storeCrc(element);
}

}  // namespace tarvos
