/*
 * Links elements into chains by the headers written between them in one run of bytes. append() and
 * replace() check the room, then let place() write an element with an end marker or a jump behind
 * it. Both keep m_endMarkerOfChain and m_chainAtEnd in step with what then ends the store.
 */
#include "viewengine/model/entities/element_store.h"

#include <algorithm>

namespace tarvos {
namespace {

constexpr std::size_t kHeadSize = DwgEntElementHeader::kSize;
constexpr DwgEntElementHeader kEndMarker{};
/// Keeps every id a positive 32-bit number.
constexpr std::size_t kMaxStoreSize = kFirstMemoryId;

}  // namespace

std::span<std::uint8_t> ElementStore::bytesAt(DwgEntId id, std::size_t count) {
    if (!isMemoryId(id) || id - kFirstMemoryId + count > m_bytes.size()) return {};
    return std::span(m_bytes).subspan(id - kFirstMemoryId, count);
}

bool ElementStore::hasRoomFor(platform::ByteView element) const {
    return m_bytes.size() + element.size() + kHeadSize < kMaxStoreSize;
}

bool ElementStore::isFinalMarker(DwgEntId id) {
    return m_chainAtEnd != 0 && id + kHeadSize == endId();
}

/// Makes the store end with an element at `id` and one header behind it, whose id is answered.
DwgEntId ElementStore::place(DwgEntId id, platform::ByteView element,
                             const DwgEntElementHeader& follower) {
    // `element` must not be a view into the store, as resize() can move the bytes.
    m_bytes.resize(id - kFirstMemoryId + element.size() + kHeadSize);
    std::ranges::copy(element, at(id));
    const DwgEntId followerId = id + static_cast<DwgEntId>(element.size());
    follower.storeAt(at(followerId));
    return followerId;
}

DwgEntId ElementStore::append(DwgEntId& chain, platform::ByteView element) {
    if (!hasRoomFor(element)) return 0;

    const DwgEntId marker = chain ? m_endMarkerOfChain[chain] : 0;
    // A marker that ends the store gives way to the new element; any other stays and becomes a
    // jump to it.
    const DwgEntId id = isFinalMarker(marker) ? marker : endId();
    const DwgEntId newMarker = place(id, element, kEndMarker);
    if (marker != 0 && marker != id) DwgEntElementHeader::jumpTo(id).storeAt(at(marker));
    if (!chain) chain = id;
    m_endMarkerOfChain[chain] = newMarker;
    m_chainAtEnd = chain;
    return id;
}

DwgEntId ElementStore::replace(DwgEntId id, platform::ByteView element) {
    const std::size_t oldSize = DwgEntElementHeader::at(at(id)).size;
    if (oldSize == element.size()) {
        std::ranges::copy(element, at(id));
        return id;
    }
    if (!hasRoomFor(element)) return 0;

    const DwgEntId follower = id + static_cast<DwgEntId>(oldSize);
    if (isFinalMarker(follower)) {
        m_endMarkerOfChain[m_chainAtEnd] = place(id, element, kEndMarker);
        return id;
    }
    const DwgEntId moved = endId();
    place(moved, element, DwgEntElementHeader::jumpTo(follower));
    DwgEntElementHeader::jumpTo(moved).storeAt(at(id));
    // The store now ends with a jump. Without this reset isFinalMarker() would take it for an end
    // marker when the moved element is replaced again, and the rest of the chain would be lost.
    m_chainAtEnd = 0;
    return moved;
}

}  // namespace tarvos
