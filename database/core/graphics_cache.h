#pragma once

#include <array>
#include <cstdint>
#include <memory>

/// What the spatial index keeps of one entity's graphics.
class KxDbGraphicsCache {
public:
    /// Minimum x, y, z and maximum x, y, z in the index's integer space.
    using Extents = std::array<int32_t, 6>;
    enum Form { kWithoutExtents = 0, kPackedExtents = 1, kFullExtents = 2 };

    /// Flags above the serial number.
    enum Flag : uint32_t { kAllocated = 1u << 31, kBit30 = 1u << 30, kBit29 = 1u << 29 };

    /// The form of every record of this library.
    static constexpr Form kLibraryForm = kPackedExtents;
    /// All of the space.
    static constexpr Extents kDefaultExtents = {0, 0, 0, -1, -1, -1};

    /// A record with the next serial number; null for a form that does not exist.
    static std::unique_ptr<KxDbGraphicsCache> create(int form = kLibraryForm);
    virtual ~KxDbGraphicsCache() = default;
    void release() { delete this; }

    uint32_t serialNumber() const { return m_serial & ~(kAllocated | kBit30 | kBit29); }
    bool has(Flag flag) const { return (m_serial & flag) != 0; }
    uint32_t data() const { return m_data; }
    void setData(uint32_t data) { m_data = data; }

    /// The packed form keeps the upper 16 bits of each value, so its box may grow.
    virtual Extents extents() const { return kDefaultExtents; }
    virtual void setExtents(const Extents& /*extents*/) {}

protected:
    KxDbGraphicsCache();

private:
    uint32_t m_serial;
    uint32_t m_data = 0;
};

void kxdbResetGraphicsCacheSerial();
