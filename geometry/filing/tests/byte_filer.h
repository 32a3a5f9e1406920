#pragma once

#include <cstring>
#include <vector>

#include "geometry/filing/filer.h"

/// A filer over a byte stream in memory: a flag and a whole number as four bytes, a byte as one,
/// each coordinate as the eight bytes of a double, all little-endian as the machine has them. A
/// read past the end fails with eEndOfFile. A write can be made to fail after a given number of
/// items.
class ByteFiler final : public KxGeFiler {
public:
    ByteFiler() = default;
    explicit ByteFiler(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    int itemsWritten() const { return m_itemsWritten; }
    int itemsRead() const { return m_itemsRead; }
    /// The writes after this many items fail with eOutOfDisk.
    void failWritesAfter(int items) { m_writeLimit = items; }

    Ozra::ErrorStatus readBoolean(int* value) override { return take(value); }
    Ozra::ErrorStatus writeBoolean(int value) override { return put(int32_t(value)); }
    Ozra::ErrorStatus readInt8(int8_t* value) override { return take(value); }
    Ozra::ErrorStatus writeInt8(int8_t value) override { return put(value); }
    Ozra::ErrorStatus readInt16(int16_t* value) override { return take(value); }
    Ozra::ErrorStatus writeInt16(int16_t value) override { return put(value); }
    Ozra::ErrorStatus readLong(int32_t* value) override { return take(value); }
    Ozra::ErrorStatus writeLong(int32_t value) override { return put(value); }
    Ozra::ErrorStatus readUInt8(uint8_t* value) override { return take(value); }
    Ozra::ErrorStatus writeUInt8(uint8_t value) override { return put(value); }
    Ozra::ErrorStatus readUInt16(uint16_t* value) override { return take(value); }
    Ozra::ErrorStatus writeUInt16(uint16_t value) override { return put(value); }
    Ozra::ErrorStatus readUInt32(uint32_t* value) override { return take(value); }
    Ozra::ErrorStatus writeUInt32(uint32_t value) override { return put(value); }
    Ozra::ErrorStatus readDouble(double* value) override { return take(value); }
    Ozra::ErrorStatus writeDouble(double value) override { return put(value); }
    Ozra::ErrorStatus readPoint2d(KxGePoint2d* point) override { return take(point); }
    Ozra::ErrorStatus writePoint2d(const KxGePoint2d& point) override { return put(point); }
    Ozra::ErrorStatus readPoint3d(KxGePoint3d* point) override { return take(point); }
    Ozra::ErrorStatus writePoint3d(const KxGePoint3d& point) override { return put(point); }
    Ozra::ErrorStatus readVector2d(KxGeVector2d* vector) override { return take(vector); }
    Ozra::ErrorStatus writeVector2d(const KxGeVector2d& vector) override { return put(vector); }
    Ozra::ErrorStatus readVector3d(KxGeVector3d* vector) override { return take(vector); }
    Ozra::ErrorStatus writeVector3d(const KxGeVector3d& vector) override { return put(vector); }

private:
    template <class T>
    Ozra::ErrorStatus put(const T& value) {
        if (m_itemsWritten >= m_writeLimit) return Ozra::eOutOfDisk;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
        ++m_itemsWritten;
        return Ozra::eOk;
    }
    template <class T>
    Ozra::ErrorStatus take(T* value) {
        if (m_bytes.size() - m_position < sizeof(T)) return Ozra::eEndOfFile;
        std::memcpy(value, m_bytes.data() + m_position, sizeof(T));
        m_position += sizeof(T);
        ++m_itemsRead;
        return Ozra::eOk;
    }

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    int m_itemsWritten = 0;
    int m_itemsRead = 0;
    int m_writeLimit = INT32_MAX;
};

/// Hand-written streams: the items appended in order.
class Bytes {
public:
    Bytes& flag(int32_t value) { return add(value); }
    Bytes& count(int32_t value) { return add(value); }
    Bytes& real(double value) { return add(value); }
    Bytes& byte(uint8_t value) { return add(value); }
    Bytes& point(double x, double y) { return real(x).real(y); }
    Bytes& point(double x, double y, double z) { return real(x).real(y).real(z); }
    std::vector<uint8_t> bytes() const { return m_bytes; }

private:
    template <class T>
    Bytes& add(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};
