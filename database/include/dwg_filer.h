#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "database/include/filer_types.h"
#include "database/include/handle.h"
#include "database/include/object_id.h"
#include "database/include/resbuf.h"
#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"

class KxDbIdRefQueue;
class KxGeScale3d;

/// A stream of typed values, into which an object writes its fields and from which it reads them
/// back in the same order.
///
/// A failure sticks: later operations do nothing and fail too, so an object files all its fields
/// and looks at the status once.
///
///     filer->write(m_center, m_radius, m_name);
///     filer->writeHardPointer(m_styleId);
///     return filer->filerStatus();
///
///     filer->read(m_center, m_radius, m_name);
///     filer->readHardPointer(m_styleId);
///     m_points.resize(filer->readCount<int32_t>(KxDbDwgFiler::kMinPoint3dBits));
///     for (KxGePoint3d& point : m_points) filer->read(point);
///     return filer->filerStatus();
class KxDbDwgFiler : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbDwgFiler);

    /// The fewest bits that one value takes in any filer: see checkCount.
    static constexpr int kMinNumberBits = 2;
    static constexpr int kMinPoint3dBits = 6;
    static constexpr int kMinPoint2dBits = 16;
    static constexpr int kMinByteBits = 8;
    static constexpr int kMinIdBits = 8;

    KxDbDwgFiler() = default;
    KxDbDwgFiler(const KxDbDwgFiler&) = delete;
    KxDbDwgFiler& operator=(const KxDbDwgFiler&) = delete;

    virtual Ozra::ErrorStatus filerStatus() const = 0;
    virtual KxDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Ozra::ErrorStatus status) = 0;
    virtual void resetFilerStatus() = 0;

    /// The format being filed. By default the current one.
    virtual Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                         KxDb::MaintenanceReleaseVersion& maintenance) const;

    virtual Ozra::ErrorStatus readHardOwnershipId(KxDbHardOwnershipId* id) = 0;
    virtual Ozra::ErrorStatus writeHardOwnershipId(const KxDbHardOwnershipId& id) = 0;
    virtual Ozra::ErrorStatus readSoftOwnershipId(KxDbSoftOwnershipId* id) = 0;
    virtual Ozra::ErrorStatus writeSoftOwnershipId(const KxDbSoftOwnershipId& id) = 0;
    virtual Ozra::ErrorStatus readHardPointerId(KxDbHardPointerId* id) = 0;
    virtual Ozra::ErrorStatus writeHardPointerId(const KxDbHardPointerId& id) = 0;
    virtual Ozra::ErrorStatus readSoftPointerId(KxDbSoftPointerId* id) = 0;
    virtual Ozra::ErrorStatus writeSoftPointerId(const KxDbSoftPointerId& id) = 0;

    virtual Ozra::ErrorStatus readChar(char* value) = 0;
    virtual Ozra::ErrorStatus writeChar(char value) = 0;
    /// The caller frees the text with freeKxDbString. It is null after a failure.
    virtual Ozra::ErrorStatus readString(char** text) = 0;
    virtual Ozra::ErrorStatus writeString(const char* text) = 0;
    /// The caller frees the bytes with freeKxDbBuffer. They are null after a failure.
    virtual Ozra::ErrorStatus readBChunk(kds_binary* chunk) = 0;
    virtual Ozra::ErrorStatus writeBChunk(const kds_binary& chunk) = 0;
    virtual Ozra::ErrorStatus readKxDbHandle(KxDbHandle* handle) = 0;
    virtual Ozra::ErrorStatus writeKxDbHandle(const KxDbHandle& handle) = 0;
    virtual Ozra::ErrorStatus readInt32(int32_t* value) = 0;
    virtual Ozra::ErrorStatus writeInt32(int32_t value) = 0;
    virtual Ozra::ErrorStatus readInt16(int16_t* value) = 0;
    virtual Ozra::ErrorStatus writeInt16(int16_t value) = 0;
    virtual Ozra::ErrorStatus readUInt32(uint32_t* value) = 0;
    virtual Ozra::ErrorStatus writeUInt32(uint32_t value) = 0;
    virtual Ozra::ErrorStatus readUInt16(uint16_t* value) = 0;
    virtual Ozra::ErrorStatus writeUInt16(uint16_t value) = 0;
    virtual Ozra::ErrorStatus readUInt8(uint8_t* value) = 0;
    virtual Ozra::ErrorStatus writeUInt8(uint8_t value) = 0;
    virtual Ozra::ErrorStatus readBoolean(bool* value) = 0;
    virtual Ozra::ErrorStatus writeBoolean(bool value) = 0;
    virtual Ozra::ErrorStatus readDouble(double* value) = 0;
    virtual Ozra::ErrorStatus writeDouble(double value) = 0;
    virtual Ozra::ErrorStatus readPoint2d(KxGePoint2d* point) = 0;
    virtual Ozra::ErrorStatus writePoint2d(const KxGePoint2d& point) = 0;
    virtual Ozra::ErrorStatus readPoint3d(KxGePoint3d* point) = 0;
    virtual Ozra::ErrorStatus writePoint3d(const KxGePoint3d& point) = 0;
    virtual Ozra::ErrorStatus readVector2d(KxGeVector2d* vector) = 0;
    virtual Ozra::ErrorStatus writeVector2d(const KxGeVector2d& vector) = 0;
    virtual Ozra::ErrorStatus readVector3d(KxGeVector3d* vector) = 0;
    virtual Ozra::ErrorStatus writeVector3d(const KxGeVector3d& vector) = 0;
    virtual Ozra::ErrorStatus readScale3d(KxGeScale3d* scale) = 0;
    virtual Ozra::ErrorStatus writeScale3d(const KxGeScale3d& scale) = 0;
    virtual Ozra::ErrorStatus readBytes(void* bytes, size_t count) = 0;
    virtual Ozra::ErrorStatus writeBytes(const void* bytes, size_t count) = 0;

    /// Only filers that stay in memory take addresses. For the others these are fatal.
    virtual Ozra::ErrorStatus readAddress(void** address);
    virtual Ozra::ErrorStatus writeAddress(const void* address);

    /// `method` is a KxDb::SeekMethod.
    virtual Ozra::ErrorStatus seek(int64_t offset, int method) = 0;
    virtual int64_t tell() const = 0;

    /// Takes references that an object holds outside its id fields. By default they are ignored.
    virtual Ozra::ErrorStatus addReferences(KxDbIdRefQueue& references);

    virtual KxDbFilerController& controller();

    /// How much is left to read at most. A filer whose data comes from outside must override
    /// this; the default sets no limit.
    virtual int64_t bitsLeft() const;

    // Short forms ---------------------------------------------------------------------------------

    bool isOk() const { return filerStatus() == Ozra::eOk; }

    /// Sets the status unless an earlier failure has, and answers the status.
    Ozra::ErrorStatus fail(Ozra::ErrorStatus status);

    /// Files each value by the operation of its exact type, and answers the first failure.
    /// Beside the types of the operations above they take `std::string`, `int8_t`, and any value
    /// with `dwgIn` and `dwgOut` (colours, dates). An enum must be cast to its filed width.
    template <class... Values>
    Ozra::ErrorStatus read(Values&... values) {
        Ozra::ErrorStatus first = Ozra::eOk;
        (keepFirst(first, readValue(values)), ...);
        return first;
    }

    template <class... Values>
    Ozra::ErrorStatus write(const Values&... values) {
        Ozra::ErrorStatus first = Ozra::eOk;
        (keepFirst(first, writeValue(values)), ...);
        return first;
    }

    /// The next value, or zero after a failure: `m_kind = Kind(filer->next<int16_t>());`.
    template <class Value>
    Value next() {
        Value value{};
        readValue(value);
        return value;
    }

    /// For members that are plain ids. A failed read gives the null id.
    Ozra::ErrorStatus readHardOwner(KxDbObjectId& id);
    Ozra::ErrorStatus readSoftOwner(KxDbObjectId& id);
    Ozra::ErrorStatus readHardPointer(KxDbObjectId& id);
    Ozra::ErrorStatus readSoftPointer(KxDbObjectId& id);
    Ozra::ErrorStatus writeHardOwner(KxDbObjectId id);
    Ozra::ErrorStatus writeSoftOwner(KxDbObjectId id);
    Ozra::ErrorStatus writeHardPointer(KxDbObjectId id);
    Ozra::ErrorStatus writeSoftPointer(KxDbObjectId id);

    /// Whether the filer is sound and what is left of it can hold `count` items that take at
    /// least `bitsEach`. A count that is negative or too great fails the filer with eOutOfRange.
    /// Every count from a file must pass this before it sizes an array or bounds a loop.
    bool checkCount(int64_t count, int bitsEach = 1);

    /// Reads a count that was filed as `Filed` and checks it. Zero after any failure.
    template <class Filed>
    int32_t readCount(int bitsEach = 1) {
        const Filed count = next<Filed>();
        return checkCount(count, bitsEach) ? static_cast<int32_t>(count) : 0;
    }

    /// Replaces `bytes`, a string or a vector of bytes, by the next `count`, which is checked.
    template <class Bytes>
    Ozra::ErrorStatus readByteArray(Bytes& bytes, int64_t count) {
        bytes.clear();
        if (!checkCount(count, kMinByteBits)) return filerStatus();
        bytes.resize(static_cast<size_t>(count));
        return readBytes(bytes.data(), bytes.size());
    }

private:
    static void keepFirst(Ozra::ErrorStatus& first, Ozra::ErrorStatus status) {
        if (first == Ozra::eOk) first = status;
    }

    Ozra::ErrorStatus readValue(KxDbHardOwnershipId& id) { return readHardOwnershipId(&id); }
    Ozra::ErrorStatus readValue(KxDbSoftOwnershipId& id) { return readSoftOwnershipId(&id); }
    Ozra::ErrorStatus readValue(KxDbHardPointerId& id) { return readHardPointerId(&id); }
    Ozra::ErrorStatus readValue(KxDbSoftPointerId& id) { return readSoftPointerId(&id); }
    Ozra::ErrorStatus readValue(KxDbHandle& handle) { return readKxDbHandle(&handle); }
    Ozra::ErrorStatus readValue(bool& value) { return readBoolean(&value); }
    Ozra::ErrorStatus readValue(char& value) { return readChar(&value); }
    Ozra::ErrorStatus readValue(int8_t& value) { return readChar(reinterpret_cast<char*>(&value)); }
    Ozra::ErrorStatus readValue(uint8_t& value) { return readUInt8(&value); }
    Ozra::ErrorStatus readValue(int16_t& value) { return readInt16(&value); }
    Ozra::ErrorStatus readValue(uint16_t& value) { return readUInt16(&value); }
    Ozra::ErrorStatus readValue(int32_t& value) { return readInt32(&value); }
    Ozra::ErrorStatus readValue(uint32_t& value) { return readUInt32(&value); }
    Ozra::ErrorStatus readValue(double& value) { return readDouble(&value); }
    Ozra::ErrorStatus readValue(KxGePoint2d& point) { return readPoint2d(&point); }
    Ozra::ErrorStatus readValue(KxGePoint3d& point) { return readPoint3d(&point); }
    Ozra::ErrorStatus readValue(KxGeVector2d& vector) { return readVector2d(&vector); }
    Ozra::ErrorStatus readValue(KxGeVector3d& vector) { return readVector3d(&vector); }
    Ozra::ErrorStatus readValue(KxGeScale3d& scale) { return readScale3d(&scale); }
    Ozra::ErrorStatus readValue(std::string& text);

    template <class Value>
    requires requires(Value& value, KxDbDwgFiler* filer) { value.dwgIn(filer); }
    Ozra::ErrorStatus readValue(Value& value) { return value.dwgIn(this); }

    Ozra::ErrorStatus writeValue(const KxDbHardOwnershipId& id) { return writeHardOwnershipId(id); }
    Ozra::ErrorStatus writeValue(const KxDbSoftOwnershipId& id) { return writeSoftOwnershipId(id); }
    Ozra::ErrorStatus writeValue(const KxDbHardPointerId& id) { return writeHardPointerId(id); }
    Ozra::ErrorStatus writeValue(const KxDbSoftPointerId& id) { return writeSoftPointerId(id); }
    Ozra::ErrorStatus writeValue(const KxDbHandle& handle) { return writeKxDbHandle(handle); }
    Ozra::ErrorStatus writeValue(bool value) { return writeBoolean(value); }
    Ozra::ErrorStatus writeValue(char value) { return writeChar(value); }
    Ozra::ErrorStatus writeValue(int8_t value) { return writeChar(static_cast<char>(value)); }
    Ozra::ErrorStatus writeValue(uint8_t value) { return writeUInt8(value); }
    Ozra::ErrorStatus writeValue(int16_t value) { return writeInt16(value); }
    Ozra::ErrorStatus writeValue(uint16_t value) { return writeUInt16(value); }
    Ozra::ErrorStatus writeValue(int32_t value) { return writeInt32(value); }
    Ozra::ErrorStatus writeValue(uint32_t value) { return writeUInt32(value); }
    Ozra::ErrorStatus writeValue(double value) { return writeDouble(value); }
    Ozra::ErrorStatus writeValue(const KxGePoint2d& point) { return writePoint2d(point); }
    Ozra::ErrorStatus writeValue(const KxGePoint3d& point) { return writePoint3d(point); }
    Ozra::ErrorStatus writeValue(const KxGeVector2d& vector) { return writeVector2d(vector); }
    Ozra::ErrorStatus writeValue(const KxGeVector3d& vector) { return writeVector3d(vector); }
    Ozra::ErrorStatus writeValue(const KxGeScale3d& scale) { return writeScale3d(scale); }
    Ozra::ErrorStatus writeValue(const char* text) { return writeString(text); }
    Ozra::ErrorStatus writeValue(const std::string& text) { return writeString(text.c_str()); }

    template <class Value>
    requires requires(const Value& value, KxDbDwgFiler* filer) { value.dwgOut(filer); }
    Ozra::ErrorStatus writeValue(const Value& value) { return value.dwgOut(this); }

    // An enum would be promoted to 32 bits without a word, whatever width the format gives it.
    template <class Value>
    requires std::is_enum_v<Value> Ozra::ErrorStatus writeValue(Value value)
    = delete;

    KxDbFilerController m_controller;
};

/// Stands in the public section of a concrete filer, and declares its overrides of the status
/// operations, of every typed read and write but those of addresses, and of `seek` and `tell`.
#define KXDB_DECLARE_DWG_FILER_OPERATIONS()                                         \
    Ozra::ErrorStatus filerStatus() const override;                                 \
    KxDb::FilerType filerType() const override;                                     \
    void setFilerStatus(Ozra::ErrorStatus status) override;                         \
    void resetFilerStatus() override;                                               \
    Ozra::ErrorStatus readHardOwnershipId(KxDbHardOwnershipId* id) override;        \
    Ozra::ErrorStatus writeHardOwnershipId(const KxDbHardOwnershipId& id) override; \
    Ozra::ErrorStatus readSoftOwnershipId(KxDbSoftOwnershipId* id) override;        \
    Ozra::ErrorStatus writeSoftOwnershipId(const KxDbSoftOwnershipId& id) override; \
    Ozra::ErrorStatus readHardPointerId(KxDbHardPointerId* id) override;            \
    Ozra::ErrorStatus writeHardPointerId(const KxDbHardPointerId& id) override;     \
    Ozra::ErrorStatus readSoftPointerId(KxDbSoftPointerId* id) override;            \
    Ozra::ErrorStatus writeSoftPointerId(const KxDbSoftPointerId& id) override;     \
    Ozra::ErrorStatus readChar(char* value) override;                               \
    Ozra::ErrorStatus writeChar(char value) override;                               \
    Ozra::ErrorStatus readString(char** text) override;                             \
    Ozra::ErrorStatus writeString(const char* text) override;                       \
    Ozra::ErrorStatus readBChunk(kds_binary* chunk) override;                       \
    Ozra::ErrorStatus writeBChunk(const kds_binary& chunk) override;                \
    Ozra::ErrorStatus readKxDbHandle(KxDbHandle* handle) override;                  \
    Ozra::ErrorStatus writeKxDbHandle(const KxDbHandle& handle) override;           \
    Ozra::ErrorStatus readInt32(int32_t* value) override;                           \
    Ozra::ErrorStatus writeInt32(int32_t value) override;                           \
    Ozra::ErrorStatus readInt16(int16_t* value) override;                           \
    Ozra::ErrorStatus writeInt16(int16_t value) override;                           \
    Ozra::ErrorStatus readUInt32(uint32_t* value) override;                         \
    Ozra::ErrorStatus writeUInt32(uint32_t value) override;                         \
    Ozra::ErrorStatus readUInt16(uint16_t* value) override;                         \
    Ozra::ErrorStatus writeUInt16(uint16_t value) override;                         \
    Ozra::ErrorStatus readUInt8(uint8_t* value) override;                           \
    Ozra::ErrorStatus writeUInt8(uint8_t value) override;                           \
    Ozra::ErrorStatus readBoolean(bool* value) override;                            \
    Ozra::ErrorStatus writeBoolean(bool value) override;                            \
    Ozra::ErrorStatus readDouble(double* value) override;                           \
    Ozra::ErrorStatus writeDouble(double value) override;                           \
    Ozra::ErrorStatus readPoint2d(KxGePoint2d* point) override;                     \
    Ozra::ErrorStatus writePoint2d(const KxGePoint2d& point) override;              \
    Ozra::ErrorStatus readPoint3d(KxGePoint3d* point) override;                     \
    Ozra::ErrorStatus writePoint3d(const KxGePoint3d& point) override;              \
    Ozra::ErrorStatus readVector2d(KxGeVector2d* vector) override;                  \
    Ozra::ErrorStatus writeVector2d(const KxGeVector2d& vector) override;           \
    Ozra::ErrorStatus readVector3d(KxGeVector3d* vector) override;                  \
    Ozra::ErrorStatus writeVector3d(const KxGeVector3d& vector) override;           \
    Ozra::ErrorStatus readScale3d(KxGeScale3d* scale) override;                     \
    Ozra::ErrorStatus writeScale3d(const KxGeScale3d& scale) override;              \
    Ozra::ErrorStatus readBytes(void* bytes, size_t count) override;                \
    Ozra::ErrorStatus writeBytes(const void* bytes, size_t count) override;         \
    Ozra::ErrorStatus seek(int64_t offset, int method) override;                    \
    int64_t tell() const override
