/*
 * Turns the entities of a drawing into DXF groups, guided by the loaded description.
 * writeDxfEntities walks the entity section and makes one EntityWriter for each entity to be
 * written; that reads fields by offset from the raw record, replaces indexes by names and radians
 * by degrees, and passes the values to the DxfGroupWriter. Groups come out in the order of the
 * description, and some depend on earlier ones: alignment before the second point of a text, code
 * 3 before code 1 for an MTEXT.
 */
#include "viewengine/model/dxf/entity_writer.h"

#include <cmath>

#include "viewengine/include/dxf.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/include/handles.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/vector_operators.h"

namespace tarvos {
namespace {

enum GroupCode {
    kStart = 0,
    kText = 1,
    kName = 2,
    kOtherName = 3,
    kHandle = 5,
    kLinetype = 6,
    kTextStyle = 7,
    kLayer = 8,
    kX = 10,
    kSecondX = 11,
    kY = 20,
    kZ = 30,
    kFirstReal = 40,
    kSecondReal = 41,
    kFirstAngle = 50,
    kLastAngle = 58,
    kEntitiesFollow = 66,
    kHorizontalAlignment = 72,
    kVerticalAlignment = 73,
    kSubclass = 100,
    kExtrusionX = 210,
    kExtendedData = 1000,
};

// Ten: the y and z codes of a point lie 10 and 20 above its x code, as in 10, 20, 30 or 210, 220,
// 230.
constexpr int kNextCoordinate = kY - kX;
constexpr std::size_t kTextChunk = 250;
constexpr std::size_t kAnonymousPrefixLength = 2;
constexpr double kDegreesPerRadian = 57.29577951308232;

bool isCoordinateOf(int code, int xCode) {
    return code == xCode || code == xCode + kNextCoordinate || code == xCode + 2 * kNextCoordinate;
}

// Null means that the entity gets no subclass markers at all, not even the common one.
const char* subclassOf(int type) {
    switch (type) {
        case DWG_ENT_RAY:
            return "KxDbRay";
        case DWG_ENT_MLINE:
            return "KxDbMline";
        case DWG_ENT_XLINE:
            return "KxDbXline";
        case DWG_ENT_MTEXT:
            return "KxDbMText";
        case DWG_ENT_SPLINE:
            return "KxDbSpline";
        case DWG_ENT_ELLIPSE:
            return "KxDbEllipse";
        case DWG_ENT_TOLERANCE:
            return "KxDbFcf";
        case DWG_ENT_LEADER:
            return "KxDbLeader";
        default:
            return nullptr;
    }
}

/// Writes the groups of one entity.
class EntityWriter {
public:
    EntityWriter(DwgRecord* dwg, const DwgEntRecord& entity, DxfGroupWriter& out)
        : m_dwg(dwg),
          m_entity(entity),
          m_type(entity.header.type),
          m_out(out),
          m_textLeft(m_type == DWG_ENT_MTEXT ? orEmpty(entity.mtext.text) : "") {}

    void write(const DxfDescription& description) {
        m_out.text(kStart, dxfEntityName(m_type));
        if (const char* subclass = subclassOf(m_type)) {
            m_out.text(kSubclass, "KxDbEntity");
            m_out.text(kSubclass, subclass);
        }
        // The groups common to all entities come first, then those of the type itself.
        for (const int entry : {int{DWG_ENT_NONE}, m_type}) {
            if (!description.entities[entry]) continue;
            for (const GroupDescriptor& group : *description.entities[entry]) writeGroup(group);
        }
        if (m_type == DWG_ENT_VIEWPORT) writeExtendedData(viewportData(m_entity.viewport));
    }

private:
    bool isText() const {
        return m_type == DWG_ENT_TEXT || m_type == DWG_ENT_ATTDEF || m_type == DWG_ENT_ATTRIB;
    }

    // The loader has checked that offset and length stay inside a DwgEntRecord, so a descriptor
    // from elsewhere must keep to the same limit.
    platform::ByteView fieldOf(const GroupDescriptor& group) const {
        return {reinterpret_cast<const uint8_t*>(&m_entity) + group.offset,
                static_cast<std::size_t>(group.length)};
    }

    std::string_view textIn(const GroupDescriptor& group) const {
        const std::string_view field = platform::asText(fieldOf(group));
        // A text that fills its field may have no terminator; find then gives npos and the whole
        // field is taken.
        return field.substr(0, field.find('\0'));
    }

    double numberIn(const GroupDescriptor& group) const {
        // The zeroed buffer widens short fields: a single byte 200 read as a 32-bit integer gives
        // 200. It also allows fields at unaligned offsets.
        uint8_t value[sizeof(double)] = {};
        std::copy_n(fieldOf(group).begin(), std::min<std::size_t>(group.length, sizeof value),
                    value);
        if (group.kind & kRealGroup) return platform::loadLittle<double>(value);
        if (group.kind & kInt16Group) return platform::loadLittle<int16_t>(value);
        if (group.kind & kByteGroup) return value[0];
        return platform::loadLittle<int32_t>(value);
    }

    /// The field as the index of a table record.
    int indexIn(const GroupDescriptor& group) const {
        const auto index = static_cast<int>(std::llround(numberIn(group)));
        // Sixteen-bit indexes are read as signed. Index 40000 arrives as -25536, and the cast
        // brings back 40000.
        return (group.kind & kInt16Group) ? static_cast<uint16_t>(index) : index;
    }

    void writeGroup(const GroupDescriptor& group) {
        // Only optional groups can stand for a list or be left out for having their default. The
        // list is tried first, because its true result means that nothing more is to be written
        // for this descriptor.
        if ((group.kind & kOptionalGroup) && (writeRepeated(group.code) || !isWanted(group)))
            return;
        if (!DxfGroupWriter::holdsText(group.code)) {
            m_out.number(group.code, resolvedNumber(group));
        } else if (const std::optional<std::string> text = resolvedText(group)) {
            m_out.text(group.code, *text);
        }
        // isWanted lets the second point of a text through only after one of these groups was
        // written, so their descriptors must precede codes 11, 21 and 31.
        if (group.code == kHorizontalAlignment || group.code == kVerticalAlignment)
            m_isAligned = true;
    }

    bool isWanted(const GroupDescriptor& group) const {
        // The extrusion is judged as a whole vector: for (0, 1, 0) all three coordinates are
        // written, including those that are 0.
        if (isCoordinateOf(group.code, kExtrusionX)) return m_entity.header.extrusion != kZAxis;
        if (isText() && isCoordinateOf(group.code, kSecondX)) return m_isAligned;
        if (group.kind & kTextGroup) return textIn(group) != group.defaultText;
        // The comparison uses the stored value, before resolvedNumber converts it, so the default
        // of an angle is in radians.
        return numberIn(group) != group.defaultNumber;
    }

    /// Writes an optional group that stands for a whole list. False for any other.
    bool writeRepeated(int code) {
        // Every optional group of a spline except the extrusion ends here. Codes 20 and 30 write
        // nothing themselves, as writePoints has already put out y and z along with x.
        if (m_type == DWG_ENT_SPLINE && !isCoordinateOf(code, kExtrusionX)) {
            const DwgSpline& spline = m_entity.spline;
            if (code == kX) writePoints(code, spline.controlPoints, spline.controlPointCount);
            if (code == kSecondX) writePoints(code, spline.fitPoints, spline.fitPointCount);
            // The code is tested in the loop condition, so for other codes the loop does not run;
            // null knots count as none.
            for (int i = 0; code == kFirstReal && spline.knots && i < spline.knotCount; ++i)
                m_out.number(code, spline.knots[i]);
            return true;
        }
        if (m_type == DWG_ENT_LEADER && isCoordinateOf(code, kX)) {
            if (code == kX)
                writePoints(code, m_entity.leader.vertices, m_entity.leader.vertexCount);
            return true;
        }
        if (m_type != DWG_ENT_MTEXT || code != kOtherName) return false;
        // A text of 600 characters gives two pieces of 250 here and leaves 100 for code 1. Exactly
        // 250 characters stay whole, so the last piece is empty only for an empty text.
        for (; m_textLeft.size() > kTextChunk; m_textLeft.remove_prefix(kTextChunk)) {
            m_out.text(code, m_textLeft.substr(0, kTextChunk));
        }
        return true;
    }

    void writePoints(int code, const Vec3* points, int count) {
        // A null array writes nothing, whatever the count says.
        for (int i = 0; points && i < count; ++i) {
            m_out.number(code, points[i].x);
            m_out.number(code + kNextCoordinate, points[i].y);
            m_out.number(code + 2 * kNextCoordinate, points[i].z);
        }
    }

    double resolvedNumber(const GroupDescriptor& group) const {
        // Angles are stored in radians: a field of pi / 2 is written as 90.
        if (group.code >= kFirstAngle && group.code <= kLastAngle)
            return numberIn(group) * kDegreesPerRadian;
        // Written as 1 whatever the field holds, because the vertices follow as entities of their
        // own.
        if (m_type == DWG_ENT_POLYLINE && group.code == kEntitiesFollow) return 1;
        if (m_type != DWG_ENT_VIEWPORT) return numberIn(group);

        // A viewport is stored by its corners but written as centre and size. Corners (0.5, 0) and
        // (1, 1) give centre (0.75, 0.5), width 0.5 and height 1.
        const Rect2& window = m_entity.viewport.config.corners;
        switch (group.code) {
            case kX:
                return (window.x0 + window.x1) / 2;
            case kY:
                return (window.y0 + window.y1) / 2;
            case kZ:
                return 0;
            case kFirstReal:
                return window.x1 - window.x0;
            case kSecondReal:
                return window.y1 - window.y0;
            default:
                return numberIn(group);
        }
    }

    // An empty name becomes no value, and writeGroup then leaves out the group, code included.
    static std::optional<std::string> unlessEmpty(std::string_view name) {
        return name.empty() ? std::nullopt : std::optional<std::string>(name);
    }

    std::string_view linetypeName(int index) const {
        // These special indexes stand for no table record and must be tested before the lookup.
        // Any other index that the table lacks falls back to record 0.
        if (index == DWG_LTYPE_BYLAYER) return "BYLAYER";
        if (index == DWG_LTYPE_BYBLOCK || index == DWG_LTYPE_BYBLOCK_OLD) return "BYBLOCK";
        return m_dwg->linetypes.nameAt(m_dwg->linetypes.has(index) ? index : 0);
    }

    // The first matching case wins. Fields that hold a table index are replaced by the record's
    // name; whatever matches no case is written as the text in the field.
    std::optional<std::string> resolvedText(const GroupDescriptor& group) const {
        const auto is = [&](int code, std::initializer_list<int> types) {
            return group.code == code && std::ranges::count(types, m_type) != 0;
        };
        char buffer[DWG_TEXT_SIZE] = {};
        if (group.code == kLayer) return unlessEmpty(m_dwg->layers.nameAt(indexIn(group)));
        if (group.code == kLinetype) return unlessEmpty(linetypeName(indexIn(group)));
        if (group.code == kHandle) {
            dwgHandleUnpack(m_entity.header.handle, buffer);
            return unlessEmpty(buffer);
        }
        if (is(kName, {DWG_ENT_SHAPE})) {
            dwgShapeName(m_dwg, &m_entity, buffer);
            return unlessEmpty(buffer);
        }
        if (is(kName, {DWG_ENT_INSERT, DWG_ENT_DIMENSION}))
            return unlessEmpty(m_dwg->blocks.nameAt(indexIn(group)));
        // Takes what writeRepeated has left over. Without an optional code 3 descriptor earlier in
        // the list, nothing was taken off and a longer text would be cut at 250 characters.
        if (is(kText, {DWG_ENT_MTEXT})) return std::string(m_textLeft.substr(0, kTextChunk));
        if (is(kText, {DWG_ENT_TOLERANCE})) return std::string(orEmpty(m_entity.tolerance.text));
        if (is(kOtherName, {DWG_ENT_LEADER, DWG_ENT_TOLERANCE, DWG_ENT_DIMENSION})) {
            return unlessEmpty(m_dwg->dimStyles.nameAt(indexIn(group)));
        }
        if (is(kOtherName, {DWG_ENT_BLOCK}) && (m_entity.block.flags & DWG_BLOCK_ANONYMOUS)) {
            // An anonymous block keeps just the first two characters of its name: "*U12" is
            // written as "*U".
            return std::string(textIn(group).substr(0, kAnonymousPrefixLength));
        }
        if (is(kTextStyle, {DWG_ENT_TEXT, DWG_ENT_ATTDEF, DWG_ENT_ATTRIB, DWG_ENT_MTEXT})) {
            return unlessEmpty(m_dwg->textStyles.nameAt(indexIn(group)));
        }
        return std::string(textIn(group));
    }

    void writeExtendedData(platform::ByteView data) {
        // An item is one byte for its kind, then its value. A size of 0 ends the walk, so the
        // subtraction below cannot wrap.
        while (const std::size_t size = eedItemSize(data)) {
            writeItem(data[0], data.subspan(1, size - 1));
            data = data.subspan(size);
        }
    }

    void writeItem(int item, platform::ByteView value) {
        // Item 70 becomes code 1070. DXFGroupType is asked about the item, while the group writer
        // goes by the full code.
        const int code = kExtendedData + item;
        FieldReader in(value);
        switch (DXFGroupType(item)) {
            case DXF_CLASS_CONTROL:
                return m_out.text(code, in.read<uint8_t>() ? "}" : "{");
            case DXF_CLASS_INT16:
                return m_out.number(code, in.read<int16_t>());
            case DXF_CLASS_INT32:
                return m_out.number(code, in.read<int32_t>());
            case DXF_CLASS_REAL:
                return m_out.number(code, in.read<double>());
            case DXF_CLASS_POINT: {
                Vec3 point;
                in.field(point);
                return writePoints(code, &point, 1);
            }
            case DXF_CLASS_NAME: {
                const int index = in.read<uint16_t>();
                return m_out.text(code, item == DWG_EED_LAYER ? m_dwg->layers.nameAt(index)
                                                              : m_dwg->appids.nameAt(index));
            }
            default:
                return m_out.text(code, stringItem(item, value));
        }
    }

    static std::string stringItem(int item, platform::ByteView value) {
        // The text starts after the first byte of the value.
        if (item == DWG_EED_TEXT) return std::string(platform::asText(value.subspan(1)));
        // Two hexadecimal digits for each byte of the largest value.
        char digits[2 * DWG_EED_VALUE_SIZE];
        if (item == DWG_EED_HANDLE) {
            dwgHandleUnpack(value.data(), digits);
            return digits;
        }
        const int length = dwgBinaryUnpack(value.data() + 1, value[0], digits);
        // Digits must come in pairs, so an odd number gets a leading zero: "A5F" becomes "0A5F".
        return std::string(length % 2, '0') + digits;
    }

    DwgRecord* m_dwg;
    const DwgEntRecord& m_entity;
    int m_type;
    DxfGroupWriter& m_out;
    // Must stay declared after m_type, since members are initialised in order of declaration and
    // this initialiser reads m_type. It points into the entity's text, so the entity must outlive
    // the writer.
    std::string_view m_textLeft;  ///< of an MTEXT
    bool m_isAligned = false;
};

}  // namespace

void writeDxfEntities(DwgRecord* dwg, const DxfDescription& description, DxfGroupWriter& out) {
    out.text(kStart, "SECTION");
    out.text(kName, "ENTITIES");

    const WalkGuard walk(dwg);
    int previousType = DWG_ENT_NONE;
    for (DwgEntId id = dwgEntFirst(dwg, DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg)) {
        const ScopedEntity entity(dwg, id);
        const int type = entity.header.type;
        const bool endsMline =
            std::exchange(previousType, type) == DWG_ENT_MLINE && type == DWG_ENT_SEQEND;
        // The range check has to precede the use of type as an index into the described entities.
        if (type == DWG_ENT_NONE || type >= DWG_ENT_TYPE_COUNT || type == DWG_ENT_MLINE ||
            endsMline)
            continue;
        if (description.entities[type]) EntityWriter(dwg, entity, out).write(description);
    }

    out.text(kStart, "ENDSEC");
    out.text(kStart, "EOF");
}

}  // namespace tarvos
