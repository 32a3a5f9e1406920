/*
 * Keeps written values in a growing byte buffer, from which they can be read back in the same
 * order. Reading and writing share one position, so a caller seeks to the start between the two.
 * Typed calls come down to writeBytes, readBytes or take, with short forms for small integers,
 * common reals and lengths. A failed byte transfer sets a status that makes later transfers fail
 * until it is reset, though reading an id neither checks nor sets it. Values are raw memory and
 * ids are addresses, so the content has meaning only inside the running process.
 */
#include "database/core/filers/copy_filer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "database/include/memory.h"
#include "geometry/foundation/values.h"

KXRX_DEFINE_CLASS(KxDbDwgCopyFiler, KxDbDwgFiler);

namespace {

constexpr size_t kInitialCapacity = 512;

/// A compact integer is one byte, or this one and then the whole value.
constexpr uint8_t kWideInteger = 0xFF;

/// A length is 16 bits, or this value and then a compact integer.
constexpr uint16_t kWideLength = 0xFFFF;

enum RealTag : uint8_t { kRealZero = 0, kRealOne = 1, kRealFollows = 2 };

}  // namespace

KxDbDwgCopyFiler::KxDbDwgCopyFiler() : m_bytes(kInitialCapacity) {}

// The buffer never gets smaller than its initial size, so this resize does not have to allocate.
// The old bytes are not cleared.
void KxDbDwgCopyFiler::reset() {
    m_bytes.resize(kInitialCapacity);
    m_bytes.shrink_to_fit();
    m_position = 0;
    m_writeMark = 0;
    m_status = Ozra::eOk;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::filerStatus() const {
    return m_status;
}

KxDb::FilerType KxDbDwgCopyFiler::filerType() const {
    return KxDb::kFilerCopy;
}

void KxDbDwgCopyFiler::setFilerStatus(Ozra::ErrorStatus status) {
    m_status = status;
}

void KxDbDwgCopyFiler::resetFilerStatus() {
    m_status = Ozra::eOk;
}

// The vector's size is the room available, not the amount of data, which m_writeMark tracks. Both
// a failed allocation and an impossible size end up as false.
bool KxDbDwgCopyFiler::growTo(size_t size) {
    try {
        m_bytes.resize(size);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool KxDbDwgCopyFiler::take(void* bytes, size_t count) {
    // The subtraction cannot wrap, because seek and writeBytes enlarge the buffer before they move
    // the position beyond it.
    if (count > m_bytes.size() - m_position) return false;
    std::copy_n(m_bytes.data() + m_position, count, static_cast<uint8_t*>(bytes));
    m_position += count;
    return true;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readBytes(void* bytes, size_t count) {
    if (m_status != Ozra::eOk || !take(bytes, count)) m_status = Ozra::eFilerError;
    return m_status;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeBytes(const void* bytes, size_t count) {
    const size_t end = m_position + count;
    // Growth at least doubles the buffer, to keep many small writes cheap. One byte written at
    // position 512 of 512 gives 1024, while 1000 bytes written at position 100 give 1100.
    const bool canWrite = m_status == Ozra::eOk &&
                          (end <= m_bytes.size() || growTo(std::max(end, 2 * m_bytes.size())));
    if (!canWrite) {
        m_status = Ozra::eFilerError;
        return m_status;
    }
    std::copy_n(static_cast<const uint8_t*>(bytes), count, m_bytes.data() + m_position);
    m_position = end;
    // This is the end of the latest write, not the furthest one. After seeking back and
    // overwriting, kSeekEnd counts from the end of the overwritten part.
    m_writeMark = end;
    return Ozra::eOk;
}

// Its own errors are only returned and do not change the filer's status. The position then stays
// where it was.
Ozra::ErrorStatus KxDbDwgCopyFiler::seek(int64_t offset, int method) {
    if (m_status != Ozra::eOk) return m_status;
    size_t origin = 0;
    switch (method) {
        case KxDb::kSeekStart:
            break;
        case KxDb::kSeekCurrent:
            origin = m_position;
            break;
        case KxDb::kSeekEnd:
            origin = m_writeMark;
            break;
        default:
            return Ozra::eInvalidInput;
    }
    // From origin 100, an offset of -100 is allowed and -101 is not. This check also lets the
    // unsigned sum below come out right for negative offsets.
    if (offset < -static_cast<int64_t>(origin)) return Ozra::eOutOfRange;
    const size_t target = origin + static_cast<size_t>(offset);
    // A target beyond the buffer enlarges it, which keeps the position within the bounds that take
    // relies on.
    if (target > m_bytes.size() && !growTo(target)) return Ozra::eOutOfMemory;
    m_position = target;
    return Ozra::eOk;
}

int64_t KxDbDwgCopyFiler::tell() const {
    return static_cast<int64_t>(m_position);
}

// The wide form is as long as the type, so a value must be read with the width it was written
// with. On failure the value keeps what the caller put in it.
template <class Unsigned>
bool KxDbDwgCopyFiler::takeCompact(Unsigned& value) {
    uint8_t first = 0;
    if (!take(&first, sizeof first)) return false;
    if (first == kWideInteger) return take(&value, sizeof value);
    value = first;
    return true;
}

template <class Unsigned>
Ozra::ErrorStatus KxDbDwgCopyFiler::readCompact(Unsigned& value) {
    if (m_status != Ozra::eOk || !takeCompact(value)) m_status = Ozra::eFilerError;
    return m_status;
}

// A 32-bit 200 takes one byte. 255 equals the marker and therefore needs the wide form, as 300
// does: five bytes in all.
template <class Unsigned>
Ozra::ErrorStatus KxDbDwgCopyFiler::writeCompact(Unsigned value) {
    if (value < kWideInteger) return writeUInt8(static_cast<uint8_t>(value));
    writeUInt8(kWideInteger);
    return writeBytes(&value, sizeof value);
}

// Reads what writeAddress stored for the id's stub. It uses takeCompact directly, so running out
// of data gives eEndOfFile without failing the filer, and the id is then made from zero.
Ozra::ErrorStatus KxDbDwgCopyFiler::readId(KxDbObjectId& id) {
    uintptr_t value = 0;
    const bool wasRead = takeCompact(value);
    id = KxDbObjectId::fromOldId(static_cast<intptr_t>(value));
    return wasRead ? Ozra::eOk : Ozra::eEndOfFile;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readSized(char*& bytes, int32_t& length) {
    // Cleared first, so that an early failure leaves the caller no stale pointer.
    bytes = nullptr;
    length = next<uint16_t>();
    if (length == kWideLength) length = next<int32_t>();
    if (m_status != Ozra::eOk) return m_status;
    // Checked before allocating, so a damaged length cannot ask for a huge buffer. A negative
    // length turns into a very large unsigned one and fails here too.
    if (static_cast<size_t>(length) > m_bytes.size() - m_position) return fail(Ozra::eFilerError);
    if (newKxDbBuffer(bytes, length) != Ozra::eOk) return fail(Ozra::eOutOfMemory);
    return readBytes(bytes, static_cast<size_t>(length));
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeSized(const char* bytes, size_t length) {
    if (length > std::numeric_limits<int32_t>::max()) return fail(Ozra::eFilerError);
    // Clamping yields the wide marker by itself. A length of 70000 is stored as 0xFFFF and then as
    // a compact integer, and so is 65535, which would otherwise be mistaken for the marker.
    writeUInt16(static_cast<uint16_t>(std::min<size_t>(length, kWideLength)));
    if (length >= kWideLength) writeInt32(static_cast<int32_t>(length));
    return writeBytes(bytes, length);
}

// The stored length includes the terminator. The last byte is set to zero all the same, so the
// text ends inside its buffer whatever was stored.
Ozra::ErrorStatus KxDbDwgCopyFiler::readString(char** text) {
    int32_t size = 0;
    if (readSized(*text, size) != Ozra::eOk) return m_status;
    (*text)[std::max(size - 1, 0)] = '\0';
    return Ozra::eOk;
}

// Null is stored as an empty string and so reads back as one, not as null.
Ozra::ErrorStatus KxDbDwgCopyFiler::writeString(const char* text) {
    if (!text) text = "";
    return writeSized(text, std::strlen(text) + 1);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readBChunk(kds_binary* chunk) {
    *chunk = {};
    if (m_status != Ozra::eOk) return m_status;
    // A failed read leaves an empty chunk, never a length without its bytes.
    if (readSized(chunk->bytes, chunk->length) != Ozra::eOk) *chunk = {};
    // Callers see missing data as eEndOfFile, and the status keeps that value. Running out of
    // memory stays eOutOfMemory.
    if (m_status == Ozra::eFilerError) m_status = Ozra::eEndOfFile;
    return m_status;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeBChunk(const kds_binary& chunk) {
    return writeSized(chunk.bytes, static_cast<size_t>(chunk.length));
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readKxDbHandle(KxDbHandle* handle) {
    const auto count = next<uint8_t>();
    uint8_t bytes[KxDbHandle::kMaxBytes];
    // Must precede the read, which would otherwise run past the local array.
    if (count > sizeof bytes) return fail(Ozra::eFilerError);
    if (readBytes(bytes, count) == Ozra::eOk) handle->setValueBytes(count, bytes);
    return m_status;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeKxDbHandle(const KxDbHandle& handle) {
    uint8_t count = 0;
    uint8_t bytes[KxDbHandle::kMaxBytes];
    handle.getValueBytes(&count, bytes);
    writeUInt8(count);
    return writeBytes(bytes, count);
}

// Any byte other than zero counts as true. On failure the caller's value is untouched.
Ozra::ErrorStatus KxDbDwgCopyFiler::readBoolean(bool* value) {
    const auto byte = next<uint8_t>();
    if (m_status == Ozra::eOk) *value = byte != 0;
    return m_status;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readDouble(double* value) {
    const auto tag = next<uint8_t>();
    if (m_status != Ozra::eOk) return m_status;
    // Any tag other than the two constants means that the full value follows.
    if (tag != kRealZero && tag != kRealOne) return readBytes(value, sizeof *value);
    *value = tag == kRealOne ? 1.0 : 0.0;
    return Ozra::eOk;
}

// 0.0 and 1.0 take one byte, other values nine. Negative zero compares equal to 0.0 and so loses
// its sign.
Ozra::ErrorStatus KxDbDwgCopyFiler::writeDouble(double value) {
    if (value == 0.0) return writeUInt8(kRealZero);
    if (value == 1.0) return writeUInt8(kRealOne);
    writeUInt8(kRealFollows);
    return writeBytes(&value, sizeof value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readAddress(void** address) {
    uintptr_t value = 0;
    if (readCompact(value) == Ozra::eOk) *address = reinterpret_cast<void*>(value);
    return m_status;
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeAddress(const void* address) {
    return writeCompact(reinterpret_cast<uintptr_t>(address));
}

// The four kinds of id share one form and the kind is not stored, so a reader that asks for the
// wrong kind goes unnoticed.
Ozra::ErrorStatus KxDbDwgCopyFiler::readHardOwnershipId(KxDbHardOwnershipId* id) {
    return readId(*id);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeHardOwnershipId(const KxDbHardOwnershipId& id) {
    return writeAddress(id.stub());
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readSoftOwnershipId(KxDbSoftOwnershipId* id) {
    return readId(*id);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeSoftOwnershipId(const KxDbSoftOwnershipId& id) {
    return writeAddress(id.stub());
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readHardPointerId(KxDbHardPointerId* id) {
    return readId(*id);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeHardPointerId(const KxDbHardPointerId& id) {
    return writeAddress(id.stub());
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readSoftPointerId(KxDbSoftPointerId* id) {
    return readId(*id);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeSoftPointerId(const KxDbSoftPointerId& id) {
    return writeAddress(id.stub());
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readChar(char* value) {
    return readBytes(value, sizeof *value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeChar(char value) {
    return writeBytes(&value, sizeof value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readUInt8(uint8_t* value) {
    return readBytes(value, sizeof *value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeUInt8(uint8_t value) {
    return writeBytes(&value, sizeof value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readInt16(int16_t* value) {
    return readBytes(value, sizeof *value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeInt16(int16_t value) {
    return writeBytes(&value, sizeof value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readUInt16(uint16_t* value) {
    return readBytes(value, sizeof *value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeUInt16(uint16_t value) {
    return writeBytes(&value, sizeof value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeBoolean(bool value) {
    return writeUInt8(value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readInt32(int32_t* value) {
    return readCompact(*reinterpret_cast<uint32_t*>(value));
}

// Negative numbers become large unsigned ones, so -1 takes the five-byte form.
Ozra::ErrorStatus KxDbDwgCopyFiler::writeInt32(int32_t value) {
    return writeCompact(static_cast<uint32_t>(value));
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readUInt32(uint32_t* value) {
    return readCompact(*value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeUInt32(uint32_t value) {
    return writeCompact(value);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readPoint2d(KxGePoint2d* point) {
    return read(point->x, point->y);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writePoint2d(const KxGePoint2d& point) {
    return write(point.x, point.y);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readPoint3d(KxGePoint3d* point) {
    return read(point->x, point->y, point->z);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writePoint3d(const KxGePoint3d& point) {
    return write(point.x, point.y, point.z);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readVector2d(KxGeVector2d* vector) {
    return read(vector->x, vector->y);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeVector2d(const KxGeVector2d& vector) {
    return write(vector.x, vector.y);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readVector3d(KxGeVector3d* vector) {
    return read(vector->x, vector->y, vector->z);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeVector3d(const KxGeVector3d& vector) {
    return write(vector.x, vector.y, vector.z);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::readScale3d(KxGeScale3d* scale) {
    return read(scale->sx, scale->sy, scale->sz);
}

Ozra::ErrorStatus KxDbDwgCopyFiler::writeScale3d(const KxGeScale3d& scale) {
    return write(scale.sx, scale.sy, scale.sz);
}

// The id is still read, to move the position past it, and only then dropped. A copy read through
// this filer thus gets no ownership of the original's objects, while its pointer ids are kept.
Ozra::ErrorStatus KxDbSharedCopyFiler::readHardOwnershipId(KxDbHardOwnershipId* id) {
    const Ozra::ErrorStatus status = KxDbDwgCopyFiler::readHardOwnershipId(id);
    id->setNull();
    return status;
}

Ozra::ErrorStatus KxDbSharedCopyFiler::readSoftOwnershipId(KxDbSoftOwnershipId* id) {
    const Ozra::ErrorStatus status = KxDbDwgCopyFiler::readSoftOwnershipId(id);
    id->setNull();
    return status;
}
