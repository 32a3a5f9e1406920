/*
 * Turns the context's current entity record into the bytes of one stored record and puts them in
 * the context's record buffer. The common values and then the fields of the entity type are
 * appended to a body, and every optional value that is written sets a bit in one of three flag
 * words. The header carries flags and the total length, so it is built last, around the finished
 * body, and a checksum closes the record.
 */
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/fatal_error.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/crc16.h"

namespace {

using namespace KxR12;
using Field = KxDbEntityField;

constexpr int kJumpEncoded = 2;

/// Builds the body of a record, and the flags that tell what is in it.
class Encoder {
public:
    // A negative type means an erased entity. The encoder compares the absolute value, and frame()
    // turns the sign into kErasedTypeBit.
    explicit Encoder(KxDbLegacyContext& context)
        : m_context(context), m_record(context.entityRecord()), m_type(std::abs(m_record.type)) {}

    platform::Bytes run();

private:
    template <class Stored, class Value>
    void put(Value value) {
        platform::appendLittle(m_body, static_cast<Stored>(value));
    }
    // Returns its condition, so that one test both sets the bit and decides whether the value is
    // written; the two cannot disagree.
    static bool mark(int& flags, int flag, bool isPresent) {
        if (isPresent) flags |= flag;
        return isPresent;
    }
    double elevation() const;
    void putCommonValues();
    int32_t byteOf(const Field& field) const;
    void putValue(const Field& field);
    void putFields();
    platform::Bytes frame() const;

    KxDbLegacyContext& m_context;
    const KxDbEntityRecord& m_record;
    int m_type;
    platform::Bytes m_body;
    int m_flags = 0;
    int m_extraFlags = 0;
    int m_options = 0;
};

// Zero leaves the elevation out of the record. A spatial vertex sends its z this way, because
// putValue() drops the z of a vertex point.
double Encoder::elevation() const {
    if (m_type == kLine || m_type == k3dLine || m_type == kPoint || m_type == k3dFace) return 0;
    const bool isSpatialVertex = m_type == kVertex && (m_record.vertexFlags & kSpatialVertex);
    return isSpatialVertex ? m_record.vertexPosition.z : m_record.elevation;
}

void Encoder::putCommonValues() {
    const KxDbEntityRecord& record = m_record;
    mark(m_flags, kEntitiesFollow, record.entitiesFollow);
    mark(m_extraFlags, kIsInvisible, record.invisible != 0);
    // One nonzero word is enough to write them all, so 0 and 5 both go out.
    if (mark(m_flags, kHasCommonWords, record.commonWords[0] != 0 || record.commonWords[1] != 0)) {
        for (const int16_t word : record.commonWords) put<int16_t>(word);
    }
    if (mark(m_flags, kHasColor, record.color != KxCmColor::kByLayer)) put<uint8_t>(record.color);
    if (mark(m_flags, kHasLinetype, record.linetypeIndex != KxDb::kByLayerLinetypeIndex)) {
        put<int16_t>(record.linetypeIndex);
    }
    if (mark(m_extraFlags, kHasLinetypeScale, record.linetypeScale != 1))
        put<double>(record.linetypeScale);
    if (mark(m_flags, kHasElevation, elevation() != 0)) put<double>(elevation());
    if (mark(m_flags, kHasThickness, record.thickness != 0)) put<double>(record.thickness);
    if (mark(m_flags, kHasHandle, !record.handle.isNull())) {
        uint8_t count = 0;
        uint8_t bytes[KxDbHandle::kMaxBytes];
        record.handle.getValueBytes(&count, bytes);
        put<uint8_t>(count);
        m_body.insert(m_body.end(), bytes, bytes + count);
    }
    if (mark(m_extraFlags, kHasSpace, record.paperSpace != 0)) put<int16_t>(record.paperSpace);
    // The extra flags are complete only here, after the last value that can set one, yet their
    // byte belongs in front of the whole body.
    if (mark(m_flags, kHasExtraFlags, m_extraFlags != 0)) {
        m_body.insert(m_body.begin(), static_cast<uint8_t>(m_extraFlags));
    }
}

int32_t Encoder::byteOf(const Field& field) const {
    // The field is recognized by the address of its storage, so this has to stay a reference: a
    // copy would never match.
    const int32_t& value = field.value<int32_t>();
    if (&value != &m_record.generationFlags) return value;

    const int32_t style = m_record.textStyleIndex;
    // Shifts bind tighter than the masks. Only the mirror bits come from the stored flags; the
    // alignment bits come from the style index.
    return (value & kMirrorBits) | (style >> kMiddleStyleShift & kMiddleStyleBits) |
           (style >> kTopStyleShift & kTopStyleBit);
}

void Encoder::putValue(const Field& field) {
    switch (field.kind) {
        case Field::kPoint2d:
        case Field::kPoint3d: {
            const KxGePoint3d& point = field.value<KxGePoint3d>();
            put<double>(point.x);
            put<double>(point.y);
            if (field.kind == Field::kPoint3d && m_type != kVertex) put<double>(point.z);
            break;
        }
        case Field::kVector: {
            const KxGeVector3d& vector = field.value<KxGeVector3d>();
            for (const double component : {vector.x, vector.y, vector.z}) put<double>(component);
            break;
        }
        case Field::kText: {
            // Cut to 32767 bytes, the most that the 16-bit count in front can tell.
            const std::string text = field.value<std::string>().substr(0, INT16_MAX);
            put<int16_t>(text.size());
            m_body.insert(m_body.end(), text.begin(), text.end());
            break;
        }
        case Field::kByte:
        case Field::kFlagByte:
            put<uint8_t>(byteOf(field));
            break;
        case Field::kShort:
        case Field::kIndexOrNone:
            put<int16_t>(field.value<int32_t>());
            break;
        case Field::kLong:
            put<int32_t>(field.value<int32_t>());
            break;
        // Any kind without a case above is read as a double.
        default:
            put<double>(field.value<double>());
            break;
    }
}

void Encoder::putFields() {
    if (m_type == kSequenceEnd) put<int32_t>(m_record.sequenceWord);

    // Each optional field uses up a bit in table order, present or not; required ones use none.
    // With the first and third of three optional fields present, the options are 1 | 4 = 5.
    int option = 1;
    for (const Field& field : kxdbEntityFields(m_context, m_type)) {
        if (field.presence == Field::kRequired) putValue(field);
        if (field.presence != Field::kOptional) continue;

        // A flag byte is judged by its combined value, since the text style can make it nonzero
        // while the stored field is still zero.
        const bool isAbsent =
            field.kind == Field::kFlagByte ? byteOf(field) == 0 : field.isDefault();
        if (mark(m_options, option, !isAbsent)) putValue(field);
        option <<= 1;
    }
}

platform::Bytes Encoder::frame() const {
    size_t length = kRecordHeaderSize + m_body.size() + kChecksumSize;
    // The extra length word counts itself. With K for kLengthExtension, K + 10 bytes become K +
    // 12: the length word holds 12 and the mark K, the extra word holds 1.
    const bool isExtended = m_type == kOtherEntity || length >= kLengthExtension;
    if (isExtended) length += sizeof(int16_t);

    platform::Bytes bytes = {
        static_cast<uint8_t>(m_type | (m_record.type < 0 ? kErasedTypeBit : 0)),
        static_cast<uint8_t>(m_flags)};
    platform::appendLittle<uint16_t>(
        bytes, length % kLengthExtension | (isExtended ? kLengthExtension : 0));
    platform::appendLittle<int16_t>(bytes, m_record.layerIndex);
    platform::appendLittle<uint16_t>(bytes, m_options);
    if (isExtended) platform::appendLittle<int16_t>(bytes, length / kLengthExtension);
    bytes.insert(bytes.end(), m_body.begin(), m_body.end());
    // Covers the header and the body, so nothing may be changed or appended after it.
    platform::appendLittle(bytes, kxdbCrc16(kCrc16Seed, bytes.data(), bytes.size()));
    return bytes;
}

platform::Bytes Encoder::run() {
    putCommonValues();
    putFields();
    return frame();
}

}  // namespace

void kxdbEncodeEntityRecord(KxDbLegacyContext& context) {
    const KxDbEntityRecord& record = context.entityRecord();
    // Testing the absolute value catches an erased jump too, before anything is encoded.
    if (std::abs(record.type) == kJump) kxdb_fatal("!EREAD %d %s", kJumpEncoded, "");
    context.recordBuffer() = {Encoder(context).run(), kLatestVersion, currentCodePage()};
}
