/*
 * Finds the elements of a drawing by id, whether they lie in the store in memory or on file. The
 * common step is settle, which reads a header and follows jumps until it meets a real element.
 * Walks begin with firstElement and go on by the size in each header; an empty Element ends them.
 */
#include "viewengine/model/entities/element_access.h"

#include "viewengine/model/files/r12_reader.h"

namespace tarvos {
namespace {

constexpr std::size_t kHeadSize = DwgEntElementHeader::kSize;

platform::ByteView bytesAt(DwgRecord& dwg, DwgEntId id, std::size_t count) {
    if (isMemoryId(id)) return dwg.entityStore.bytesAt(id, count);
    return dwg.file.bytesAt(fileOffsetOf(id), count);
}

/// Follows jumps from `id` on, and stops short of the element `end`.
Element settle(DwgRecord& dwg, DwgEntId id, DwgEntId end) {
    // More jumps than there is room for can only be a ring.
    const std::size_t maxJumps =
        (isMemoryId(id) ? dwg.entityStore.size() : dwg.file.size()) / kHeadSize;
    for (std::size_t jumps = 0; id != 0 && id != end && jumps <= maxJumps; ++jumps) {
        const platform::ByteView bytes = bytesAt(dwg, id, kHeadSize);
        if (bytes.empty()) break;

        const auto head = DwgEntElementHeader::at(bytes.data());
        // A size below that of a header is refused, because nextElement steps by it: with 0 a walk
        // would stay on the same element for good.
        if (!head.isJump()) return head.size < kHeadSize ? Element{} : Element{id, head};
        // In memory a jump holds an id as it stands. On file it holds an offset, and one where no
        // element can lie becomes 0 and ends the loop.
        id = isMemoryId(id) ? head.jumpTarget() : idAtFileOffset(fileJumpTarget(dwg, head));
    }
    return {};
}

DwgEntId entitySectionEnd(const DwgRecord& dwg) {
    return idAtFileOffset(dwg.header.get(place::kEntityEnd));
}

Element firstOfBlock(DwgRecord& dwg, DwgBlockEntry& block) {
    if (block.flags & DWG_SYMBOL_ERASED) return {};
    if ((dwg.loadFlags & DWG_LOAD_BLOCKS) && loadBlockDefinition(dwg, block) != DWG_OK) return {};
    if (block.inMemory) return settle(dwg, block.definition, 0);

    const DwgEntId id = idAtFileOffset(fileOffsetOfBlock(dwg, block));
    const Element first = settle(dwg, id, 0);
    // A block on file must begin at its very offset. A first element that was reached through a
    // jump, or is erased, counts as none.
    return first.id == id && !first.head.isErased() ? first : Element{};
}

}  // namespace

std::uint64_t fileJumpTarget(const DwgRecord& dwg, const DwgEntElementHeader& jump) {
    constexpr std::uint32_t kInExtraSection = 0x80000000;
    const std::uint32_t target = jump.jumpTarget();
    if (!(target & kInExtraSection)) return target;
    // The top bit marks an offset relative to the extra section: 0x80000010 with a section start
    // of 0x5000 leads to 0x5010. The sum has 64 bits so that it cannot wrap to a low offset.
    return std::uint64_t{target & ~kInExtraSection} +
           std::uint32_t(dwg.header.get(place::kExtraStart));
}

Element elementAt(DwgRecord& dwg, DwgEntId id) {
    return settle(dwg, id, 0);
}

Element firstElement(DwgRecord& dwg, int block) {
    if (dwg.blocks.has(block)) return firstOfBlock(dwg, dwg.blocks[block]);
    if (block != DWG_ENTITY_SECTION) return {};
    if (dwg.loadFlags & DWG_LOAD_ENTITIES) return settle(dwg, dwg.entityChain, 0);
    // On file nothing marks the last element, so the end of the section has to stop the walk.
    return settle(dwg, idAtFileOffset(dwg.header.get(place::kEntityStart)), entitySectionEnd(dwg));
}

Element nextElement(DwgRecord& dwg, const Element& element) {
    if (!element) return {};
    if (isMemoryId(element.id)) return settle(dwg, element.id + element.head.size, 0);
    return settle(dwg, idAtFileOffset(fileOffsetOf(element.id) + element.head.size),
                  entitySectionEnd(dwg));
}

platform::ByteView bytesOf(DwgRecord& dwg, const Element& element) {
    return bytesAt(dwg, element.id, element.head.size);
}

bool isInPaperSpace(DwgRecord& dwg, const Element& element) {
    if (!(element.head.flags & kHasExtraByte)) return false;
    // The extra byte comes right behind the header, so it is the last of these bytes.
    const platform::ByteView start = bytesAt(dwg, element.id, kHeadSize + 1);
    return !start.empty() && (start.back() & kInPaperSpace);
}

}  // namespace tarvos
