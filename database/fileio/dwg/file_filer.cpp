/*
 * Moves typed values to and from a buffered file. Most calls funnel into readRaw and writeRaw,
 * which do nothing once m_status is bad, and from there into readBytes and writeBytes, which touch
 * the file and feed the controller's checksum while it is on. Texts and chunks go as a 16-bit
 * count followed by their bytes, handles as a one-byte count and theirs. A file must be set
 * through setFile or adoptFile before a transfer, and a run of calls can be checked once at its
 * end through the shared status.
 */
#include "database/fileio/dwg/file_filer.h"

#include <climits>
#include <cstring>

#include "database/include/memory.h"
#include "geometry/foundation/values.h"
#include "platform/system/bytes.h"

void KxDbDwgFileFiler::adoptFile(KxAfFilePtr file) {
    // m_file is a second, plain pointer to the adopted file. A later setFile redirects the
    // transfers but leaves the adopted file held here.
    m_ownedFile = std::move(file);
    m_file = m_ownedFile.get();
}

void KxDbDwgFileFiler::setVersion(int version, int maintenanceVersion) {
    m_version = version;
    m_maintenanceVersion = maintenanceVersion;
}

Ozra::ErrorStatus KxDbDwgFileFiler::dwgVersion(KxDbDwgVersion& version,
                                               KxDb::MaintenanceReleaseVersion& maintenance) const {
    // Until setVersion is called, this answers kNoVersion and kNoMaintenanceVersion, still with
    // eOk.
    version = static_cast<KxDbDwgVersion>(m_version);
    maintenance = static_cast<KxDb::MaintenanceReleaseVersion>(m_maintenanceVersion);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDwgFileFiler::filerStatus() const {
    return m_status;
}

KxDb::FilerType KxDbDwgFileFiler::filerType() const {
    return KxDb::kFilerFile;
}

void KxDbDwgFileFiler::setFilerStatus(Ozra::ErrorStatus status) {
    m_status = status;
}

void KxDbDwgFileFiler::resetFilerStatus() {
    // After a failure readRaw and writeRaw pass over their work, so this call is what lets
    // transfers resume. It does not move the file position.
    setFilerStatus(Ozra::eOk);
}

Ozra::ErrorStatus KxDbDwgFileFiler::seek(int64_t offset, int method) {
    // A failed seek shows in the returned value alone. m_status stays as it was, so a later isOk()
    // does not tell of it.
    return afseek(m_file, offset, method) == 0 ? Ozra::eOk : Ozra::eFilerError;
}

int64_t KxDbDwgFileFiler::tell() const {
    return aftell(m_file);
}

int64_t KxDbDwgFileFiler::bitsLeft() const {
    // A position past the end counts as nothing left rather than as a negative number. At byte 40
    // of a 100-byte file the answer is 60 * 8 = 480.
    return std::max<int64_t>(afsize(m_file) - tell(), 0) * CHAR_BIT;
}

// Bytes -----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbDwgFileFiler::readBytes(void* bytes, size_t count) {
    // A short read is a failure, and its bytes do not enter the checksum. The caller's memory may
    // be partly overwritten by then.
    if (afread(bytes, 1, count, m_file) != count) return fail(Ozra::eFilerError);
    if (controller().isCrcOn()) controller().updateCrc(bytes, count);
    // Answering m_status instead of eOk keeps an earlier failure visible, since a direct caller
    // gets here without the isOk() test of readRaw.
    return m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeBytes(const void* bytes, size_t count) {
    if (controller().isCrcOn()) controller().updateCrc(bytes, count);
    return afwrite(bytes, 1, count, m_file) == count ? m_status : fail(Ozra::eFilerError);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeWithCrc(uint8_t* buffer, size_t length) {
    // The checksum must be complete before it is stored behind the data, and its own two bytes are
    // not fed into it. With a length of 10, bytes 10 and 11 take the checksum and 12 bytes go out
    // in a single write.
    if (controller().isCrcOn()) controller().updateCrc(buffer, length);
    platform::storeLittle(buffer + length, controller().crc());
    const size_t count = length + sizeof(uint16_t);
    return afwrite(buffer, 1, count, m_file) == count ? m_status : fail(Ozra::eFilerError);
}

/// The bytes get a terminator, whether or not the file has one.
Ozra::ErrorStatus KxDbDwgFileFiler::readCounted(char*& bytes, int32_t& length) {
    // Cleared first, so that every failure below leaves the caller with null. A pointer that was
    // there before is overwritten, not freed.
    bytes = nullptr;
    length = readCount<int16_t>(CHAR_BIT);
    if (!isOk()) return m_status;
    // One byte more than the count, for the terminator: a count of 5 allocates 6, and a count of 0
    // still gives a valid empty text. The local owner frees the buffer if the read fails; after a
    // full read it passes to the caller.
    KxDbOwnedText buffer(static_cast<char*>(kxdbAlloc(length + 1)));
    if (!buffer) return Ozra::eOutOfMemory;
    buffer.get()[length] = '\0';
    if (readBytes(buffer.get(), length) == Ozra::eOk) bytes = buffer.release();
    return m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeCounted(const char* bytes, size_t length) {
    // The count is a signed 16-bit number, so 32767 bytes is the most that fits. A longer run is
    // refused before anything is written, which keeps a cut-off count out of the file.
    if (length > INT16_MAX) return fail(Ozra::eOutOfRange);
    return writeInt16(static_cast<int16_t>(length)) == Ozra::eOk ? writeBytes(bytes, length)
                                                                 : m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::readString(char** text) {
    int32_t length = 0;
    return readCounted(*text, length);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeString(const char* text) {
    // The terminator is counted and written too, so "abc" goes out with a count of 4. A null text
    // is written as an empty one, with a count of 1, and therefore reads back as empty and not as
    // null.
    return text ? writeCounted(text, std::strlen(text) + 1) : writeString("");
}

Ozra::ErrorStatus KxDbDwgFileFiler::readBChunk(kds_binary* chunk) {
    return readCounted(chunk->bytes, chunk->length);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeBChunk(const kds_binary& chunk) {
    return writeCounted(chunk.bytes, chunk.length);
}

// Handles and ids -------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbDwgFileFiler::readKxDbHandle(KxDbHandle* handle) {
    const auto count = next<uint8_t>();
    // The count comes from the file and must be checked before it is used to fill the fixed array.
    // On failure the caller's handle keeps its value.
    if (count > KxDbHandle::kMaxBytes) return fail(Ozra::eFilerError);
    uint8_t bytes[KxDbHandle::kMaxBytes];
    if (isOk() && readBytes(bytes, count) == Ozra::eOk) handle->setValueBytes(count, bytes);
    return m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeKxDbHandle(const KxDbHandle& handle) {
    uint8_t count = 0;
    uint8_t bytes[KxDbHandle::kMaxBytes];
    handle.getValueBytes(&count, bytes);
    // The count byte goes first because readKxDbHandle needs it to know how many bytes follow.
    return writeUInt8(count) == Ozra::eOk ? writeBytes(bytes, count) : m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::readId(KxDbObjectId* id, bool isHard) {
    // If the read fails, the caller gets a null id, not the one it held before.
    intptr_t address = 0;
    *id = readRaw(&address) == Ozra::eOk ? KxDbObjectId::fromOldId(address) : KxDbObjectId();
    // A hard reference also marks its target as referenced; a soft one leaves the target alone. A
    // null id has no target to mark.
    if (isHard && *id) kxdbSetReferenced(*id);
    return m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::readHardOwnershipId(KxDbHardOwnershipId* id) {
    return readId(id, true);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeHardOwnershipId(const KxDbHardOwnershipId& id) {
    // writeRaw takes the size from the type of its argument, so what asOldId() returns must be as
    // wide as the intptr_t that readId reads.
    return writeRaw(id.asOldId());
}

Ozra::ErrorStatus KxDbDwgFileFiler::readSoftOwnershipId(KxDbSoftOwnershipId* id) {
    return readId(id, false);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeSoftOwnershipId(const KxDbSoftOwnershipId& id) {
    return writeRaw(id.asOldId());
}

Ozra::ErrorStatus KxDbDwgFileFiler::readHardPointerId(KxDbHardPointerId* id) {
    return readId(id, true);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeHardPointerId(const KxDbHardPointerId& id) {
    return writeRaw(id.asOldId());
}

Ozra::ErrorStatus KxDbDwgFileFiler::readSoftPointerId(KxDbSoftPointerId* id) {
    return readId(id, false);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeSoftPointerId(const KxDbSoftPointerId& id) {
    return writeRaw(id.asOldId());
}

// Numbers ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbDwgFileFiler::readChar(char* value) {
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeChar(char value) {
    return writeRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readInt32(int32_t* value) {
    // The pointer's type decides how many bytes are read. After an earlier failure the value is
    // left untouched, so the caller should not rely on it without checking the status.
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeInt32(int32_t value) {
    return writeRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readInt16(int16_t* value) {
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeInt16(int16_t value) {
    return writeRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readUInt32(uint32_t* value) {
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeUInt32(uint32_t value) {
    return writeRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readUInt16(uint16_t* value) {
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeUInt16(uint16_t value) {
    return writeRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readUInt8(uint8_t* value) {
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeUInt8(uint8_t value) {
    return writeRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readDouble(double* value) {
    return readRaw(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeDouble(double value) {
    return writeRaw(value);
}

// A boolean takes four bytes in the file, and any value other than 0 reads as true.
Ozra::ErrorStatus KxDbDwgFileFiler::readBoolean(bool* value) {
    *value = next<int32_t>() != 0;
    return m_status;
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeBoolean(bool value) {
    return writeInt32(value);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readPoint2d(KxGePoint2d* point) {
    return read(point->x, point->y);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writePoint2d(const KxGePoint2d& point) {
    // The order of the components is the whole format here, as no count or tag goes with them. It
    // has to match the reading method, as it does for the vectors and scales below.
    return write(point.x, point.y);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readPoint3d(KxGePoint3d* point) {
    return read(point->x, point->y, point->z);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writePoint3d(const KxGePoint3d& point) {
    return write(point.x, point.y, point.z);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readVector2d(KxGeVector2d* vector) {
    return read(vector->x, vector->y);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeVector2d(const KxGeVector2d& vector) {
    return write(vector.x, vector.y);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readVector3d(KxGeVector3d* vector) {
    return read(vector->x, vector->y, vector->z);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeVector3d(const KxGeVector3d& vector) {
    return write(vector.x, vector.y, vector.z);
}

Ozra::ErrorStatus KxDbDwgFileFiler::readScale3d(KxGeScale3d* scale) {
    return read(scale->sx, scale->sy, scale->sz);
}

Ozra::ErrorStatus KxDbDwgFileFiler::writeScale3d(const KxGeScale3d& scale) {
    return write(scale.sx, scale.sy, scale.sz);
}
