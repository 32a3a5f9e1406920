/*
 * Passes each operation defined here to the filer at m_target and hands back its answer unchanged.
 * Status, position and checksum state therefore live in the target, and whoever uses the target
 * directly shares them. A derived filer can override the few operations it wants to change and
 * leave the rest to reach the target. Nothing here checks m_target, so it must be set before the
 * first call and stay alive through the last.
 */
#include "database/include/forwarding_filer.h"

Ozra::ErrorStatus KxDbForwardingFiler::filerStatus() const {
    // A failure that the target had before the forwarder came into use shows here too.
    return m_target->filerStatus();
}

KxDb::FilerType KxDbForwardingFiler::filerType() const {
    // Code that branches on the kind of filer treats the forwarder like its target.
    return m_target->filerType();
}

void KxDbForwardingFiler::setFilerStatus(Ozra::ErrorStatus status) {
    // The failure is recorded in the target and outlasts the forwarder.
    m_target->setFilerStatus(status);
}

void KxDbForwardingFiler::resetFilerStatus() {
    // Clears the target's failure for all its users, not just one met through this filer.
    m_target->resetFilerStatus();
}

// Each of the four kinds of id goes to the operation of the same kind. The kinds must not be
// merged, since a target may treat one of them differently, as KxDbSharedCopyFiler does when it
// reads ownership ids.
Ozra::ErrorStatus KxDbForwardingFiler::readHardOwnershipId(KxDbHardOwnershipId* id) {
    return m_target->readHardOwnershipId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeHardOwnershipId(const KxDbHardOwnershipId& id) {
    return m_target->writeHardOwnershipId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::readSoftOwnershipId(KxDbSoftOwnershipId* id) {
    return m_target->readSoftOwnershipId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeSoftOwnershipId(const KxDbSoftOwnershipId& id) {
    return m_target->writeSoftOwnershipId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::readHardPointerId(KxDbHardPointerId* id) {
    return m_target->readHardPointerId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeHardPointerId(const KxDbHardPointerId& id) {
    return m_target->writeHardPointerId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::readSoftPointerId(KxDbSoftPointerId* id) {
    return m_target->readSoftPointerId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeSoftPointerId(const KxDbSoftPointerId& id) {
    return m_target->writeSoftPointerId(id);
}

Ozra::ErrorStatus KxDbForwardingFiler::readChar(char* value) {
    return m_target->readChar(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeChar(char value) {
    return m_target->writeChar(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readString(char** text) {
    // The pointer that the target hands out goes straight to the caller with no copy between, so
    // the target's rule for releasing it holds.
    return m_target->readString(text);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeString(const char* text) {
    return m_target->writeString(text);
}

Ozra::ErrorStatus KxDbForwardingFiler::readBChunk(kds_binary* chunk) {
    return m_target->readBChunk(chunk);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeBChunk(const kds_binary& chunk) {
    return m_target->writeBChunk(chunk);
}

Ozra::ErrorStatus KxDbForwardingFiler::readKxDbHandle(KxDbHandle* handle) {
    return m_target->readKxDbHandle(handle);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeKxDbHandle(const KxDbHandle& handle) {
    return m_target->writeKxDbHandle(handle);
}

// Numbers keep their width and sign on the way: each goes to the operation of its own type, so the
// target files the same sequence of items as if it were called directly.
Ozra::ErrorStatus KxDbForwardingFiler::readInt32(int32_t* value) {
    return m_target->readInt32(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeInt32(int32_t value) {
    return m_target->writeInt32(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readInt16(int16_t* value) {
    return m_target->readInt16(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeInt16(int16_t value) {
    return m_target->writeInt16(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readUInt32(uint32_t* value) {
    return m_target->readUInt32(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeUInt32(uint32_t value) {
    return m_target->writeUInt32(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readUInt16(uint16_t* value) {
    return m_target->readUInt16(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeUInt16(uint16_t value) {
    return m_target->writeUInt16(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readUInt8(uint8_t* value) {
    return m_target->readUInt8(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeUInt8(uint8_t value) {
    return m_target->writeUInt8(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readBoolean(bool* value) {
    return m_target->readBoolean(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeBoolean(bool value) {
    return m_target->writeBoolean(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::readDouble(double* value) {
    return m_target->readDouble(value);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeDouble(double value) {
    return m_target->writeDouble(value);
}

// Points, vectors and scales go over whole, not as separate numbers, which leaves their layout to
// the target.
Ozra::ErrorStatus KxDbForwardingFiler::readPoint2d(KxGePoint2d* point) {
    return m_target->readPoint2d(point);
}

Ozra::ErrorStatus KxDbForwardingFiler::writePoint2d(const KxGePoint2d& point) {
    return m_target->writePoint2d(point);
}

Ozra::ErrorStatus KxDbForwardingFiler::readPoint3d(KxGePoint3d* point) {
    return m_target->readPoint3d(point);
}

Ozra::ErrorStatus KxDbForwardingFiler::writePoint3d(const KxGePoint3d& point) {
    return m_target->writePoint3d(point);
}

Ozra::ErrorStatus KxDbForwardingFiler::readVector2d(KxGeVector2d* vector) {
    return m_target->readVector2d(vector);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeVector2d(const KxGeVector2d& vector) {
    return m_target->writeVector2d(vector);
}

Ozra::ErrorStatus KxDbForwardingFiler::readVector3d(KxGeVector3d* vector) {
    return m_target->readVector3d(vector);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeVector3d(const KxGeVector3d& vector) {
    return m_target->writeVector3d(vector);
}

Ozra::ErrorStatus KxDbForwardingFiler::readScale3d(KxGeScale3d* scale) {
    return m_target->readScale3d(scale);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeScale3d(const KxGeScale3d& scale) {
    return m_target->writeScale3d(scale);
}

Ozra::ErrorStatus KxDbForwardingFiler::readBytes(void* bytes, size_t count) {
    // The count is passed on unchecked, so the buffer must have room for that many bytes.
    return m_target->readBytes(bytes, count);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeBytes(const void* bytes, size_t count) {
    return m_target->writeBytes(bytes, count);
}

Ozra::ErrorStatus KxDbForwardingFiler::readAddress(void** address) {
    // Needs a target that files addresses, such as KxDbDwgCopyFiler; the version in KxDbDwgFiler
    // aborts.
    return m_target->readAddress(address);
}

Ozra::ErrorStatus KxDbForwardingFiler::writeAddress(const void* address) {
    return m_target->writeAddress(address);
}

Ozra::ErrorStatus KxDbForwardingFiler::seek(int64_t offset, int method) {
    // Moves the target's own position, so the next read or write made directly on the target
    // starts there as well.
    return m_target->seek(offset, method);
}

Ozra::ErrorStatus KxDbForwardingFiler::addReferences(KxDbIdRefQueue& references) {
    // Without this step the references would meet the default of KxDbDwgFiler, which drops them
    // and answers eOk.
    return m_target->addReferences(references);
}

int64_t KxDbForwardingFiler::tell() const {
    // The position is the target's, so a value taken here can be used to seek in either filer.
    return m_target->tell();
}

int64_t KxDbForwardingFiler::bitsLeft() const {
    // Gives the target's real limit in place of the unlimited default, so a count check made
    // against this filer refuses what the target cannot hold.
    return m_target->bitsLeft();
}

KxDbFilerController& KxDbForwardingFiler::controller() {
    // A checksum started through this reference is started for the target itself.
    return m_target->controller();
}
