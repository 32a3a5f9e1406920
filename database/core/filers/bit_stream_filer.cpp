/*
 * Stores and reads typed values as packed bits in one KxDbBitStream, with short forms for common
 * numbers. The status is the stream's own, and it sticks, so a method can make several stream
 * calls in a row and answer for them with the last status. Wider values are built from narrower
 * ones: strings and binary chunks are a counted run of bytes, and handles a count byte with their
 * bytes. Nothing in the stream tells the type of a value, so a reader must ask for the same types
 * in the same order as the writer gave them.
 */
#include "database/core/filers/bit_stream_filer.h"

#include <cstring>
#include <limits>

#include "database/core/id_ref_queue.h"
#include "database/include/memory.h"
#include "database/runtime/code_page_text.h"
#include "geometry/foundation/values.h"

namespace {

constexpr int kByteBits = KxDbBitStream::kByteBits;

/// A number begins with two bits that tell its form.
constexpr int kFormBits = 2;
// These values are the two bits as they stand in the stream, so changing one changes the format. A
// failed read gives zero, which selects the full form; the raw read after it then gives zero too.
enum IntegerForm : uint32_t { kFullInteger = 0, kOneByte = 1, kZero = 2, kShort256 = 3 };
enum RealForm : uint32_t { kFullReal = 0, kRealOne = 1, kRealZero = 2 };

constexpr uint16_t kByteValues = 256;

// Zero has no case of its own: the value simply keeps its initial 0. The result is assigned even
// after a failure, and is then 0.
template <class Unsigned>
Ozra::ErrorStatus readInteger(KxDbBitStream& stream, Unsigned* result) {
    Unsigned value = 0;
    switch (stream.readBits(kFormBits)) {
        case kFullInteger:
            value = stream.readRaw<Unsigned>();
            break;
        case kOneByte:
            value = static_cast<Unsigned>(stream.readBits(kByteBits));
            break;
        case kShort256:
            // The form stands for 256 only in a 16-bit integer; in a 32-bit one it reads as 0, and
            // writeInteger does not use it there.
            value = sizeof value == sizeof(uint16_t) ? kByteValues : 0;
            break;
    }
    *result = value;
    return stream.status();
}

// Picks the shortest form: 0 takes 2 bits, 5 takes 10, and 256 takes 2 as a 16-bit value but 34 as
// a 32-bit one. Signed callers pass their bits as unsigned, so -1 in 16 bits is 65535 and takes
// the full 18.
template <class Unsigned>
Ozra::ErrorStatus writeInteger(KxDbBitStream& stream, Unsigned value) {
    if (value == 0) return stream.writeBits(kZero, kFormBits);
    if (value < kByteValues) {
        // Form and byte go in one write, the form on top: 5 becomes 0x105, ten bits that read 01
        // and then 00000101.
        return stream.writeBits(kOneByte << kByteBits | value, kFormBits + kByteBits);
    }
    if (value == kByteValues && sizeof value == sizeof(uint16_t)) {
        return stream.writeBits(kShort256, kFormBits);
    }
    stream.writeBits(kFullInteger, kFormBits);
    return stream.writeRaw(value);
}

double readReal(KxDbBitStream& stream) {
    switch (stream.readBits(kFormBits)) {
        case kFullReal:
            return stream.readRaw<double>();
        case kRealOne:
            return 1.0;
        // Covers the zero form and also the fourth pattern, which has no name among the real
        // forms.
        default:
            return 0.0;
    }
}

}  // namespace

// A source is read to its end here, and a failure in it shows as the filer's status from the
// start. A null source gives an empty stream, ready for writing.
KxDbBitStreamFiler::KxDbBitStreamFiler(KxDbDatabase* database, KxDbPageSource* source)
    : m_stream(source ? KxDbBitStream(*source) : KxDbBitStream()), m_database(database) {}

KxDbBitStreamFiler::~KxDbBitStreamFiler() = default;

// Readies the filer for other data without building a new one. A stream that ran out of memory
// keeps that status through this, so the filer stays failed.
void KxDbBitStreamFiler::reset() {
    m_stream.reset();
    m_database = nullptr;
    m_referringStub = nullptr;
    m_mapping = nullptr;
    m_recordClass = 0;
    m_nullErasedRefs = true;
    m_collecting = false;
    m_separateReferences = false;
    m_dataEnd = 0;
    m_referencePosition = 0;
    m_collected.clear();
    m_addedReferences.reset();
    controller().clearFlags();
}

Ozra::ErrorStatus KxDbBitStreamFiler::filerStatus() const {
    return m_stream.status();
}

KxDb::FilerType KxDbBitStreamFiler::filerType() const {
    return KxDb::kFilerFile;
}

// May replace an earlier failure, except eOutOfMemory, which also outlasts resetFilerStatus.
void KxDbBitStreamFiler::setFilerStatus(Ozra::ErrorStatus status) {
    m_stream.setStatus(status);
}

void KxDbBitStreamFiler::resetFilerStatus() {
    m_stream.setStatus(Ozra::eOk);
}

Ozra::ErrorStatus KxDbBitStreamFiler::dwgVersion(
    KxDbDwgVersion& version, KxDb::MaintenanceReleaseVersion& maintenance) const {
    if (m_versionSource) return m_versionSource->dwgVersion(version, maintenance);
    return KxDbDwgFiler::dwgVersion(version, maintenance);
}

// Goes to whole bytes only; a position inside a byte has to be set on the stream.
Ozra::ErrorStatus KxDbBitStreamFiler::seek(int64_t offset, int method) {
    return m_stream.seek(offset, method);
}

int64_t KxDbBitStreamFiler::tell() const {
    return m_stream.tell();
}

Ozra::ErrorStatus KxDbBitStreamFiler::readBytes(void* bytes, size_t count) {
    return m_stream.readBytes(bytes, count);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeBytes(const void* bytes, size_t count) {
    return m_stream.writeBytes(bytes, count);
}

// Takes 32 bits as they stand, with no form before them, so it cannot read what writeUInt32 wrote.
Ozra::ErrorStatus KxDbBitStreamFiler::readRawUInt32(uint32_t* value) {
    *value = m_stream.readRaw<uint32_t>();
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::readBoolean(bool* value) {
    *value = m_stream.readBits(1) != 0;
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeBoolean(bool value) {
    return m_stream.writeBits(value, 1);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readChar(char* value) {
    return readUInt8(reinterpret_cast<uint8_t*>(value));
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeChar(char value) {
    return writeUInt8(static_cast<uint8_t>(value));
}

// A byte has no form bits: it always takes eight bits, even when it is 0.
Ozra::ErrorStatus KxDbBitStreamFiler::readUInt8(uint8_t* value) {
    *value = static_cast<uint8_t>(m_stream.readBits(kByteBits));
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeUInt8(uint8_t value) {
    return m_stream.writeBits(value, kByteBits);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readInt16(int16_t* value) {
    return readInteger(m_stream, reinterpret_cast<uint16_t*>(value));
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeInt16(int16_t value) {
    return writeInteger(m_stream, static_cast<uint16_t>(value));
}

Ozra::ErrorStatus KxDbBitStreamFiler::readUInt16(uint16_t* value) {
    return readInteger(m_stream, value);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeUInt16(uint16_t value) {
    return writeInteger(m_stream, value);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readInt32(int32_t* value) {
    return readInteger(m_stream, reinterpret_cast<uint32_t*>(value));
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeInt32(int32_t value) {
    return writeInteger(m_stream, static_cast<uint32_t>(value));
}

Ozra::ErrorStatus KxDbBitStreamFiler::readUInt32(uint32_t* value) {
    return readInteger(m_stream, value);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeUInt32(uint32_t value) {
    return writeInteger(m_stream, value);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readDouble(double* value) {
    *value = readReal(m_stream);
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeDouble(double value) {
    // Negative zero equals 0.0 and so comes back as plain zero. NaN equals neither constant and is
    // written in full, in 66 bits.
    if (value == 0.0) return m_stream.writeBits(kRealZero, kFormBits);
    if (value == 1.0) return m_stream.writeBits(kRealOne, kFormBits);
    m_stream.writeBits(kFullReal, kFormBits);
    return m_stream.writeRaw(value);
}

// Coordinates in pairs are raw, 64 bits each even when they are 0 or 1, unlike those of
// readTriple.
Ozra::ErrorStatus KxDbBitStreamFiler::readPair(double& x, double& y) {
    x = m_stream.readRaw<double>();
    y = m_stream.readRaw<double>();
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::writePair(double x, double y) {
    m_stream.writeRaw(x);
    return m_stream.writeRaw(y);
}

// Each coordinate has its own form, so (0, 0, 1) takes 6 bits and no fixed size can be assumed.
Ozra::ErrorStatus KxDbBitStreamFiler::readTriple(double& x, double& y, double& z) {
    x = readReal(m_stream);
    y = readReal(m_stream);
    z = readReal(m_stream);
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::readPoint2d(KxGePoint2d* point) {
    return readPair(point->x, point->y);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writePoint2d(const KxGePoint2d& point) {
    return writePair(point.x, point.y);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readPoint3d(KxGePoint3d* point) {
    return readTriple(point->x, point->y, point->z);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writePoint3d(const KxGePoint3d& point) {
    return write(point.x, point.y, point.z);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readVector2d(KxGeVector2d* vector) {
    return readPair(vector->x, vector->y);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeVector2d(const KxGeVector2d& vector) {
    return writePair(vector.x, vector.y);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readVector3d(KxGeVector3d* vector) {
    return readTriple(vector->x, vector->y, vector->z);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeVector3d(const KxGeVector3d& vector) {
    return write(vector.x, vector.y, vector.z);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readScale3d(KxGeScale3d* scale) {
    return readTriple(scale->sx, scale->sy, scale->sz);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeScale3d(const KxGeScale3d& scale) {
    return write(scale.sx, scale.sy, scale.sz);
}

// Answers a new buffer that the caller owns, with a null after the bytes that the length does not
// count. A length of 0 still gives a buffer. If the bytes themselves cannot be read, the buffer
// stays in `bytes` for the caller to free.
Ozra::ErrorStatus KxDbBitStreamFiler::readCountedBytes(char*& bytes, int32_t& length) {
    bytes = nullptr;
    length = readCount<uint16_t>(kByteBits);
    if (!isOk()) return filerStatus();
    if (newKxDbBuffer(bytes, length + 1) != Ozra::eOk) return fail(Ozra::eOutOfMemory);
    bytes[length] = '\0';
    return readBytes(bytes, static_cast<size_t>(length));
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeCountedBytes(const char* bytes, size_t length) {
    // Tested before the count goes out, so that the stream never holds a count without its bytes.
    // A negative chunk length, cast to size_t, is huge and stops here as well.
    if (length > std::numeric_limits<uint16_t>::max()) return fail(Ozra::eStringTooLong);
    writeUInt16(static_cast<uint16_t>(length));
    return writeBytes(bytes, length);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readString(char** text) {
    int32_t length = 0;
    if (readCountedBytes(*text, length) != Ozra::eOk) return filerStatus();
    if (controller().codePage() == currentCodePage()) return Ozra::eOk;

    const char* converted = *text;
    // Measured anew, since text counts only up to its first null, which may come before the length
    // that was read.
    length = static_cast<int32_t>(std::strlen(*text));
    convertCodePageText(currentCodePage(), &length, &converted, controller().codePage(), length,
                        *text);
    // An unchanged pointer means that the text read can stay. Otherwise the converted text is
    // copied by its length, and std::string adds the null that c_str() needs.
    if (converted == *text) return Ozra::eOk;
    return fail(updString(std::string(converted, length).c_str(), *text));
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeString(const char* text) {
    // Null is written as an empty text, so the two cannot be told apart when read back.
    if (!text) text = "";
    int length = static_cast<int>(std::strlen(text));
    const char* converted = text;
    if (controller().codePage() != currentCodePage()) {
        convertCodePageText(controller().codePage(), &length, &converted, currentCodePage(), length,
                            text);
    }
    // The count is written after the conversion, which may have changed the number of bytes.
    return writeCountedBytes(converted, static_cast<size_t>(length));
}

// Overwrites the pointer in the chunk without freeing what it held.
Ozra::ErrorStatus KxDbBitStreamFiler::readBChunk(kds_binary* chunk) {
    return readCountedBytes(chunk->bytes, chunk->length);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeBChunk(const kds_binary& chunk) {
    return writeCountedBytes(chunk.bytes, static_cast<size_t>(chunk.length));
}

// Builds the value from the most significant byte down: a count of 2 with 0x01 and 0x2C gives
// 0x12C, which is 300. A failure on the way gives a null handle, not the part read so far.
KxDbHandle KxDbBitStreamFiler::readHandleBytes(int count) {
    if (count > KxDbHandle::kMaxBytes) fail(Ozra::eBrokenHandle);
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << kByteBits | m_stream.readBits(kByteBits);
    return KxDbHandle(m_stream.status() == Ozra::eOk ? value : 0);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeHandleBytes(uint8_t code, const KxDbHandle& handle) {
    uint8_t count = 0;
    uint8_t bytes[KxDbHandle::kMaxBytes];
    handle.getValueBytes(&count, bytes);
    // Code and count share one byte, so the code must leave clear the low bits that the count
    // needs.
    writeUInt8(code | count);
    return writeBytes(bytes, count);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readKxDbHandle(KxDbHandle* handle) {
    *handle = readHandleBytes(next<uint8_t>());
    return m_stream.status();
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeKxDbHandle(const KxDbHandle& handle) {
    return writeHandleBytes(0, handle);
}
