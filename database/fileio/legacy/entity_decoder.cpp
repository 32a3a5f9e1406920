/*
 * Turns the bytes of release-12 entity records into the legacy entity record, in two steps that
 * share the context's record buffer. The read step brings one record from the file into the buffer
 * and checks its length, its type and, if enabled, its checksum. The decode step relies on a
 * filled buffer and walks it once, from the header through the common values to the fields of the
 * type. Faults are noted in the context's state and answered as -1.
 */
#include <algorithm>

#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/library.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/crc16.h"
#include "database/runtime/real_repair.h"

namespace {

using namespace KxR12;
using Field = KxDbEntityField;

// The header has the type in byte 0 and the flags in byte 1, followed by three little-endian
// words: length, layer and options. An extended length adds a fourth word at byte 8.
constexpr int kLengthOffset = 2;
constexpr int kLayerOffset = 4;
constexpr int kOptionsOffset = 6;
// Tested in place in the options word, while the options of fields are shifted out from the lowest
// bit up.
constexpr uint16_t kVertexHasNoPosition = 0x4000;
constexpr int kOldByBlockLinetype = 255;
// An old vertex stores only this many leading entries of its field table. The others keep their
// defaults.
constexpr size_t kOldVertexFieldCount = 6;

// The number and text serve the plain EREAD message. While a drawing is being recovered, the
// numbered library text takes their place, with the record's position.
struct Fault {
    int number;
    int recoveryMessage;
    const char* text = "";
};

constexpr Fault kBadLength = {1, 15212};
constexpr Fault kShortRead = {3, 15213};
constexpr Fault kBadType = {4, 15214};
constexpr Fault kBadXdata = {5, 15215};
constexpr Fault kBadChecksum = {6, 15216, "CRC"};
constexpr Fault kLongHandle = {8, 15217};
constexpr Fault kNegativeTextLength = {9, 15218};

/// Notes the damage of the record in the buffer, which the context read.
int fail(KxDbLegacyContext& context, const Fault& fault, int number = 0) {
    KxDbLegacyState& reader = context.state();
    if (reader.isRecovering) {
        const long position = static_cast<long>(context.recordBuffer().position);
        return kxdbNoteDamage(reader, fault.recoveryMessage, position, number);
    }
    // Extended data with a size of -3 gives "EREAD 5 -3", and a wrong checksum, which passes no
    // number, gives "EREAD 6 CRC".
    const char* format = number == 0 ? "EREAD %d %s" : "EREAD %d %s%d";
    return kxdbNoteDamage(reader, kxdbFormat(format, fault.number, fault.text, number));
}

/// Reads on until the buffer has that size.
bool fillTo(platform::Bytes& bytes, int64_t size, KxAfFile* file) {
    const size_t filled = bytes.size();
    // The size is that of the whole buffer: with 8 bytes present and a size of 10, two more are
    // read. It must not be smaller than what is there. Comparing with the rest of the file before
    // resizing keeps a damaged length from claiming a huge buffer.
    const int64_t missing = size - std::ssize(bytes);
    if (missing > afsize(file) - aftell(file)) return false;
    bytes.resize(size);
    return missing == 0 || afread(bytes.data() + filled, missing, 1, file) == 1;
}

// Needs the first 8 bytes in the buffer, and answers 8 or, with an extended length, 10.
size_t headerSizeOf(const platform::Bytes& bytes) {
    const bool isExtended =
        platform::loadLittle<uint16_t>(&bytes[kLengthOffset]) & kLengthExtension;
    return kRecordHeaderSize + (isExtended ? sizeof(int16_t) : 0);
}

int64_t statedLengthOf(const platform::Bytes& bytes) {
    const int word = platform::loadLittle<uint16_t>(&bytes[kLengthOffset]);
    if (!(word & kLengthExtension)) return word;
    const int64_t units = platform::loadLittle<int16_t>(&bytes[kRecordHeaderSize]);
    // A word of 0x8014 with one unit gives 20 + 32768 = 32788. Negative units make the length
    // negative, which the caller rejects as too short.
    return (word & ~kLengthExtension) + units * kLengthExtension;
}

int checksumSizeOf(int version) {
    return version >= kFirstWithChecksums ? kChecksumSize : 0;
}

// The last two bytes hold the checksum and are not covered by it, so this is only for versions
// that have one.
bool isChecksumRight(const platform::Bytes& bytes) {
    const size_t covered = bytes.size() - kChecksumSize;
    return kxdbCrc16(kCrc16Seed, bytes.data(), covered) ==
           platform::loadLittle<uint16_t>(&bytes[covered]);
}

void takeHeader(const platform::Bytes& bytes, KxDbEntityRecord& record) {
    const int type = bytes[0] & ~kErasedTypeBit;
    const bool mayLead = type == kInsert || type == kOtherEntity;
    // An erased entity carries its type negated: byte 0x81 becomes -1. Code that asks for the kind
    // of entity therefore takes the absolute value.
    record.type = static_cast<int16_t>(bytes[0] & kErasedTypeBit ? -type : type);
    record.layerIndex = platform::loadLittle<int16_t>(&bytes[kLayerOffset]);
    // A polyline is followed by further entities whatever its flag says. For the two types that
    // may lead others, the flag decides.
    record.entitiesFollow = type == kPolyline || (mayLead && (bytes[1] & kEntitiesFollow));
}

class Decoder {
public:
    // The record must already have its type from takeHeader. The reader sees the buffer without
    // its checksum, so a field that runs past the end cannot pick up checksum bytes.
    explicit Decoder(KxDbLegacyContext& context)
        : m_context(context),
          m_buffer(context.recordBuffer()),
          m_record(context.entityRecord()),
          m_reader(platform::ByteView(m_buffer.bytes)
                       .first(m_buffer.bytes.size() - checksumSizeOf(m_buffer.version))),
          m_type(std::abs(m_record.type)),
          m_flags(m_buffer.bytes[1]),
          m_options(platform::loadLittle<uint16_t>(&m_buffer.bytes[kOptionsOffset])),
          m_isOld(m_buffer.version < kFirstWith3dPoints) {
        m_reader.skip(headerSizeOf(m_buffer.bytes));
    }

    int run();

private:
    void noteFault(const Fault& fault, int number) {
        // Keeps the first fault only. Decoding goes on after it, and what follows may merely be
        // its consequence.
        if (m_result == 0) m_result = fail(m_context, fault, number);
    }
    // Takes the lowest bit and shifts the rest down, one bit for each optional value. Options of
    // binary 101 mean that the first and third are present and the second is not.
    bool takeOption() { return (std::exchange(m_options, m_options >> 1) & 1) != 0; }
    double readReal();
    std::string readText();
    void readXdata();
    void readHandle();
    void readElevation();
    void readCommonValues();
    void readValue(const Field& field);
    void readFields(std::span<const Field> fields);
    void readOldCorners(int count, bool hasOwnHeights);
    bool readOldLayout();
    void finish();

    // The order of these members matters: they are initialized as declared, and the reader, type,
    // flags and version test are computed from the buffer and record above them.
    KxDbLegacyContext& m_context;
    const KxDbRecordBuffer& m_buffer;
    KxDbEntityRecord& m_record;
    platform::ByteReader m_reader;
    int m_type;
    int m_flags;
    int m_extraFlags = 0;
    unsigned m_options;
    bool m_isOld;
    bool m_hasHeights = true;  ///< whether 3D points have their z
    int m_result = 0;
};

double Decoder::readReal() {
    double value = m_reader.read<double>();
    kxdbRepairReal(value);
    return value;
}

std::string Decoder::readText() {
    const int length = m_reader.read<int16_t>();
    if (length < 0) noteFault(kNegativeTextLength, length);
    // A negative length is noted and then counts as 0, so no bytes are taken for the text.
    const std::string_view bytes = platform::asText(m_reader.take(std::max(length, 0)));

    std::string text(bytes.substr(0, bytes.find('\0')));
    convertStringCodePage(currentCodePage(), text, m_buffer.codePage);
    return text;
}

void Decoder::readXdata() {
    const int size = m_reader.read<int16_t>();
    const bool isImplausible = size == 0 || size > KxDbXData::kMaxByteSize;
    // A negative size is always a fault. Zero or an excessive size is one only during recovery;
    // otherwise the bytes are taken as stated.
    if (size < 0 || (isImplausible && m_context.state().isRecovering)) {
        return noteFault(kBadXdata, size);
    }

    // Taken before the test for erased entities, so that the reader stands at the next value
    // either way.
    const std::string_view bytes = platform::asText(m_reader.take(size));
    // What an erased entity names may be gone.
    if (m_record.type < 0) return;
    KxDbXData& list = xdList(m_context.entityXdata(), m_context.state().currentDrawing);
    if (list.readFromLegacyBytes(bytes, m_buffer.codePage) != Ozra::eOk) noteFault(kBadXdata, size);
}

void Decoder::readHandle() {
    const uint8_t count = m_reader.read<uint8_t>();
    if (count > KxDbHandle::kMaxBytes) return noteFault(kLongHandle, count);
    const platform::ByteView bytes = m_reader.take(count);
    m_record.handle.setValueBytes(static_cast<uint8_t>(bytes.size()), bytes.data());
}

void Decoder::readElevation() {
    const bool isSpatial =
        m_type == kLine || m_type == k3dLine || m_type == kPoint || m_type == k3dFace;
    if (isSpatial && !m_isOld) {
        // Here the flag brings no number. It says that the points come without z, and readValue
        // then sets their z to 0.
        m_hasHeights = false;
    } else {
        m_record.elevation = readReal();
    }
}

// The order of these reads is that of the file, and each value is there only if its flag is set.
// Without the byte of extra flags, everything that it announces counts as absent.
void Decoder::readCommonValues() {
    if (m_flags & kHasExtraFlags) m_extraFlags = m_reader.read<uint8_t>();
    if (m_extraFlags & kHasXdata) readXdata();
    if (m_flags & kHasCommonWords) {
        for (int16_t& word : m_record.commonWords) word = m_reader.read<int16_t>();
    }
    if (m_flags & kHasColor) m_record.color = m_reader.read<uint8_t>();
    if ((m_flags & kHasLinetype) && m_buffer.version >= kFirstWithWideLinetypeIndex) {
        m_record.linetypeIndex = m_reader.read<int16_t>();
    } else if (m_flags & kHasLinetype) {
        const int index = m_reader.read<uint8_t>();
        // One byte cannot hold the by-block index, so 255 stands for it. Other values are the
        // index itself.
        m_record.linetypeIndex = index == kOldByBlockLinetype ? KxDb::kByBlockLinetypeIndex : index;
    }
    if (m_extraFlags & kHasLinetypeScale) m_record.linetypeScale = readReal();
    if (m_flags & kHasElevation) readElevation();
    if (m_flags & kHasThickness) m_record.thickness = readReal();
    if (m_flags & kHasHandle) readHandle();
    if (m_extraFlags & kHasSpace) m_record.paperSpace = m_reader.read<int16_t>();
    m_record.invisible = (m_extraFlags & kIsInvisible) != 0;
}

void Decoder::readValue(const Field& field) {
    switch (field.kind) {
        case Field::kPoint2d:
            // Braces make the reads run from left to right, so x comes before y and z as in the
            // file. The arguments of a plain function call would have no such order.
            field.value<KxGePoint3d>() = {readReal(), readReal(), 0};
            break;
        case Field::kPoint3d:
            field.value<KxGePoint3d>() = {readReal(), readReal(), m_hasHeights ? readReal() : 0};
            break;
        case Field::kVector:
            field.value<KxGeVector3d>() = {readReal(), readReal(), readReal()};
            break;
        case Field::kText:
            field.value<std::string>() = readText();
            break;
        case Field::kByte:
        case Field::kFlagByte:
            field.value<int32_t>() = m_reader.read<uint8_t>();
            break;
        case Field::kShort:
        case Field::kIndexOrNone:
            field.value<int32_t>() = m_reader.read<int16_t>();
            break;
        case Field::kLong:
            field.value<int32_t>() = m_reader.read<int32_t>();
            break;
        default:
            field.value<double>() = readReal();
            break;
    }
}

void Decoder::readFields(std::span<const Field> fields) {
    for (const Field& field : fields) {
        // Only an optional field uses up an option bit. A field that is absent gets its default,
        // or it would keep the value of the entity decoded before.
        if (field.presence == Field::kRequired ||
            (field.presence == Field::kOptional && takeOption())) {
            readValue(field);
        } else {
            field.setDefault();
        }
    }
}

// With heights of their own, each corner is x and y, then z if its option bit is set. For four
// corners and options of binary 0100, only the third has a z. Otherwise all corners share the
// elevation.
void Decoder::readOldCorners(int count, bool hasOwnHeights) {
    for (KxGePoint3d& corner : std::span(m_record.points).first(count)) {
        corner = {readReal(), readReal(), hasOwnHeights ? 0 : m_record.elevation};
        if (hasOwnHeights && takeOption()) corner.z = readReal();
    }
    if (!hasOwnHeights) return;
    m_record.linetypeIndex = 0;
    m_record.thickness = 0;
}

/// False for a type whose layout has not changed.
bool Decoder::readOldLayout() {
    const std::span<const Field> fields = kxdbEntityFields(m_context, m_type);
    // Old layouts fill only part of the fields, so all of them start from their defaults.
    for (const Field& field : fields) field.setDefault();
    m_hasHeights = false;

    switch (m_type) {
        case kPoint:
            readOldCorners(1, false);
            break;
        case kLine:
            readOldCorners(2, false);
            break;
        case k3dLine:
            readOldCorners(2, true);
            break;
        case k3dFace:
            readOldCorners(4, true);
            break;
        case kVertex:
            readFields(fields.first(kOldVertexFieldCount));
            break;
        case kDimension:
            readFields(fields);
            m_record.definitionPoint.z = m_record.elevation;
            for (KxGePoint3d& point : m_record.dimensionPoints) point.z = m_record.elevation;
            break;
        default:
            // Undoes the setting above, because run() now reads this type by its ordinary fields,
            // with z where they have one.
            m_hasHeights = true;
            return false;
    }
    // Corners and dimension points have the elevation as their z by now, so it must not count a
    // second time.
    m_record.elevation = 0;
    return true;
}

void Decoder::finish() {
    if (m_record.type == k3dLine) m_record.type = kLine;
    if (m_type == kVertex && (m_record.vertexFlags & kSpatialVertex)) {
        // The file gives a vertex only x and y. For a spatial one the elevation is really its z,
        // and moves there.
        m_record.vertexPosition.z = std::exchange(m_record.elevation, 0);
    }
    if (m_type == kText || m_type == kAttributeDefinition || m_type == kAttribute) {
        const int bits = m_record.generationFlags;
        m_record.generationFlags = bits & kMirrorBits;
        // The style field supplies the low 8 bits, and bits 3 to 7 of the flags become bits 8 to
        // 12. Flags of 0x0B with a style byte of 5 leave mirror bits of 0x02 and give 0x2105,
        // which is 8453.
        m_record.textStyleIndex |= (bits & kMiddleStyleBits) << kMiddleStyleShift;
        m_record.textStyleIndex |= (bits & kTopStyleBit) << kTopStyleShift;
    }
}

int Decoder::run() {
    readCommonValues();
    // Set before the fields are read, so that a type with its own extrusion can still replace it.
    if (m_type != kVertex && m_type != kSequenceEnd) m_record.extrusion = {0, 0, 1};
    if (m_type == kSequenceEnd) m_record.sequenceWord = m_reader.read<int32_t>();

    std::span<const Field> fields = kxdbEntityFields(m_context, m_type);
    if (m_type == kVertex) m_hasHeights = false;
    if (m_type == kVertex && !m_isOld && (m_options & kVertexHasNoPosition)) {
        // Relies on the position being the first entry of the vertex table.
        fields.front().setDefault();
        fields = fields.subspan(1);
    }
    if (!m_isOld || !readOldLayout()) readFields(fields);

    // The reads are not checked one by one. A record that was too short shows here, unless an
    // earlier fault has been noted.
    if (m_reader.failed()) noteFault(kBadLength, m_type);
    finish();
    return m_result;
}

}  // namespace

KxDbRecordBuffer& kxdbRecordBuffer() {
    return kxdbLegacyContext().recordBuffer();
}

int kxdbReadEntityRecord(KxDbLegacyContext& context, KxAfFile* file) {
    KxDbRecordBuffer& buffer = context.recordBuffer();
    KxDbEntityRecord& record = context.entityRecord();
    platform::Bytes& bytes = buffer.bytes;
    buffer.version = afdwgversion(file);
    buffer.codePage = afcodepage(file);
    // Noted before the first byte is read, since damage messages name the start of the record.
    buffer.position = aftell(file);
    bytes.clear();
    // The first 8 bytes must be there before headerSizeOf can tell whether two more belong to the
    // header.
    if (!fillTo(bytes, kRecordHeaderSize, file) || !fillTo(bytes, headerSizeOf(bytes), file)) {
        return fail(context, kShortRead);
    }

    takeHeader(bytes, record);
    const int type = std::abs(record.type);
    if (type < kLine || type > kOtherEntity) return fail(context, kBadType, type);

    const int64_t least = std::ssize(bytes) + checksumSizeOf(buffer.version);
    const int64_t length = statedLengthOf(bytes);
    // A jump is exempt from the length check, and only its header and checksum are read.
    if (type != kJump && length < least) return fail(context, kBadLength, type);
    if (!fillTo(bytes, type == kJump ? least : length, file)) return fail(context, kShortRead);

    const bool checks = checksumSizeOf(buffer.version) > 0 && kxdbCrcCheckOption();
    if (checks && !isChecksumRight(bytes)) return fail(context, kBadChecksum);
    // Other types have been read to their full length, so this only skips the rest of a long jump.
    if (length > std::ssize(bytes)) afseek(file, length - std::ssize(bytes), SEEK_CUR);
    return 0;
}

int kxdbDecodeEntityRecord(KxDbLegacyContext& context) {
    KxDbRecordBuffer& buffer = context.recordBuffer();
    KxDbEntityRecord& record = context.entityRecord();
    record.resetCommonValues();
    // Repeated from the read step, because the record may have served other entities since and its
    // common values have just been reset.
    takeHeader(buffer.bytes, record);
    xdReset(context.entityXdata(), context.state().currentDrawing);
    if (std::abs(record.type) != kJump) return Decoder(context).run();

    // A jump has its address in bytes 4 to 7, where other records keep layer and options.
    buffer.jumpAddress = platform::loadLittle<uint32_t>(&buffer.bytes[kLayerOffset]);
    return 0;
}

KxDbSavedEntityRecord kxdbSaveEntityRecord(KxDbLegacyContext& context) {
    // The values are copied, so the context's record stays usable, while its extended data is left
    // empty.
    return {context.entityRecord(), std::exchange(context.entityXdata(), {})};
}

void kxdbRestoreEntityRecord(KxDbLegacyContext& context, KxDbSavedEntityRecord&& saved) {
    context.entityRecord() = std::move(saved.values);
    context.entityXdata() = std::move(saved.xdata);
}
