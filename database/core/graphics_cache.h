#pragma once

#include <array>
#include <cstdint>
#include <optional>

/// What the spatial index keeps of one entity's graphics. The entity holds its record by value,
/// so that a drawing of many entities pays no allocation for each.
class KxDbGraphicsCache {
public:
    /// Minimum x, y, z and maximum x, y, z in the index's integer space.
    using Extents = std::array<int32_t, 6>;
    enum Form { kWithoutExtents = 0, kPackedExtents = 1, kFullExtents = 2 };

    /// Flags above the serial number.
    enum Flag : uint32_t { kAllocated = 1u << 31, kBit30 = 1u << 30, kBit29 = 1u << 29 };

    /// The library-wide mode, which chooses the form of every record; nothing changes it.
    static constexpr Form kLibraryForm = kPackedExtents;
    /// All of the space.
    static constexpr Extents kDefaultExtents = {0, 0, 0, -1, -1, -1};

    /// A record with the next serial number; none for a mode that makes no form.
    static std::optional<KxDbGraphicsCache> create(int mode = kLibraryForm);

    uint32_t serialNumber() const { return m_serial & ~(kAllocated | kBit30 | kBit29); }
    bool has(Flag flag) const { return (m_serial & flag) != 0; }
    uint32_t data() const { return m_data; }
    void setData(uint32_t data) { m_data = data; }

    /// The extents as the library-wide mode reads them. Every form takes its extents from the
    /// library's defaults when it is made, and nothing changes them later.
    Extents extents() const;

private:
    friend class KxDbGraphicsCacheSlot;

    KxDbGraphicsCache();
    /// The place of no record: a made record always has its top flag set.
    explicit KxDbGraphicsCache(std::nullopt_t) : m_serial(0) {}
    bool isMade() const { return m_serial != 0; }

    uint32_t m_serial;
    uint32_t m_data = 0;
};

/// The graphics cache record that an entity may have, kept in the entity itself: it takes no
/// more room than a pointer to a record would.
class KxDbGraphicsCacheSlot {
public:
    const KxDbGraphicsCache* get() const { return m_record.isMade() ? &m_record : nullptr; }
    KxDbGraphicsCache* get() { return m_record.isMade() ? &m_record : nullptr; }
    /// Releases the current record, and keeps `record` instead, if there is one.
    void reset(const std::optional<KxDbGraphicsCache>& record = std::nullopt) {
        m_record = record.value_or(KxDbGraphicsCache(std::nullopt));
    }
    /// The record, which this slot no longer has.
    std::optional<KxDbGraphicsCache> take() {
        const std::optional<KxDbGraphicsCache> record =
            m_record.isMade() ? std::optional(m_record) : std::nullopt;
        reset();
        return record;
    }

private:
    KxDbGraphicsCache m_record{std::nullopt};
};

void kxdbResetGraphicsCacheSerial();
