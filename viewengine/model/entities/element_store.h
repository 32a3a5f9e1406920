#pragma once

#include <unordered_map>

#include "viewengine/model/entities/element.h"

namespace tarvos {

/// The elements of one drawing that are in memory, in one run of bytes that only grows: an id
/// stays valid for good. The entity section and each block are a chain, named by the id of its
/// first element. A chain ends with a header of size 0, and jumps wherever another lies in its way.
class ElementStore {
public:
    /// `count` bytes from an id on, valid until the store changes; none where it has not so many.
    std::span<std::uint8_t> bytesAt(DwgEntId id, std::size_t count);

    /// Appends to a chain, starting it when it is 0. Answers the id, or 0 when the store is full.
    DwgEntId append(DwgEntId& chain, platform::ByteView element);

    /// Puts an element in the place of the one at `id`, and answers where it lies. One of another
    /// size goes to the end of the store, with jumps there and back.
    DwgEntId replace(DwgEntId id, platform::ByteView element);

    std::size_t size() const { return m_bytes.size(); }

private:
    DwgEntId endId() const { return kFirstMemoryId + static_cast<DwgEntId>(m_bytes.size()); }
    std::uint8_t* at(DwgEntId id) { return &m_bytes[id - kFirstMemoryId]; }
    bool hasRoomFor(platform::ByteView element) const;
    bool isFinalMarker(DwgEntId id);
    DwgEntId place(DwgEntId id, platform::ByteView element, const DwgEntElementHeader& follower);

    platform::Bytes m_bytes;
    std::unordered_map<DwgEntId, DwgEntId> m_endMarkerOfChain;
    DwgEntId m_chainAtEnd = 0;  ///< whose marker ends the store, if any's does
};

}  // namespace tarvos
