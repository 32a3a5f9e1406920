/*
 * Turns the header, symbol tables and elements of an open R12 file into the engine's record.
 * readHeaderAndTables has to run first: it fills in the offsets that the later walks start from,
 * and then goes through the elements once without copying, as a check. loadBlockDefinition and
 * loadEntitySection repeat that walk with a chain to copy into. What earlier releases store
 * differently is levelled out on reading the header and each table entry. In the walk, a positive
 * status is an error and a negative one means an element that was passed over or a jump.
 */
#include "viewengine/model/files/r12_reader.h"

#include <algorithm>

#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/element_access.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/files/table_layouts.h"
#include "viewengine/model/tables/table_defaults.h"

namespace tarvos {
namespace {

using platform::ByteView;

constexpr std::size_t kHeadSize = DwgEntElementHeader::kSize;
constexpr std::size_t kSmallestEntry = 1 + DWG_NAME_SIZE;
// Each entry is padded to this length before its fields are read, so no table may have longer
// entries than DIMSTYLE; they would be cut.
constexpr std::size_t kLargestEntry = kDimstyleTable.entrySize;

int headerSize(int version) {
    constexpr int kVersion5Size = 879;
    constexpr int kVersion6Size = 981;
    switch (version) {
        case DWG_VERSION_5:
            return kVersion5Size;
        case DWG_VERSION_6:
            return kVersion6Size;
        case DWG_VERSION_9:
            return HeaderImage::kRelease9Size;
        case DWG_VERSION_10:
            return HeaderImage::kRelease10Size;
        default:
            return HeaderImage::kSize;
    }
}

void modernise(HeaderImage& header, int version) {
    // Written as a negation so that a scale that is not a number is replaced too, along with zero
    // and negative ones.
    if (!(header.get(place::kLtScale) > 0)) header.set(place::kLtScale, 1);
    if (version >= DWG_VERSION_11) return;

    if (version < DWG_VERSION_9) {
        for (const TableLayout& table : kTableLayouts) {
            // Keeps only the low 16 bits of each count: 0x00050003 becomes 3.
            header.set(table.countPlace(), static_cast<int16_t>(header.get(table.countPlace())));
        }
    }
    header.set(place::kTileMode, 1);
    const int ltype = widenedLinetype(static_cast<uint8_t>(header.get(place::kCurrentLtype)));
    // An index past the end of the line type table falls back to BYLAYER. A stored BYLAYER takes
    // the same way and comes out unchanged.
    const bool valid = ltype == DWG_LTYPE_BYBLOCK || ltype < header.get(kLtypeTable.countPlace());
    header.set(place::kCurrentLtype, valid ? ltype : DWG_LTYPE_BYLAYER);
}

int readHeader(DwgRecord& dwg) {
    const std::optional<int> number = versionNumber(dwg.file.start(HeaderImage::kTagSize));
    if (!number) return DWG_ERR_FORMAT;
    const std::optional<int> version = readerVersion(*number);
    if (!version) return DWG_ERR_VERSION;
    const ByteView stored = dwg.file.bytesAt(0, headerSize(*version));
    if (stored.empty()) return DWG_ERR_READ;

    dwg.version = static_cast<int16_t>(*version);
    // Cleared first, so that the fields which a shorter, earlier header lacks read as zero.
    dwg.header = {};
    std::ranges::copy(stored, dwg.header.bytes.begin());
    modernise(dwg.header, dwg.version);
    // Without a start of its own, the extra section is taken to begin at the end of the file.
    if (dwg.header.get(place::kExtraStart) == 0)
        dwg.header.set(place::kExtraStart, dwg.file.size());
    return DWG_OK;
}

/// Makes the entries of the tables, as they are read in turn, records of the engine.
class EntryConverter {
public:
    explicit EntryConverter(int version) : m_version(version) {}

    /// False for an entry that is dropped.
    template <class Record>
    bool convert(Record&) {
        return true;
    }

    bool convert(DwgBlockEntry& block) {
        block.extents = kUnsetBox;
        block.depth = -1;
        // The mark is only for the file. Without it, definition is a plain offset from the start
        // of the block section, as fileOffsetOfBlock expects.
        block.definition &= ~layout::kBlockOffsetMark;
        if (block.flags & DWG_BLOCK_ANONYMOUS) {
            // The file holds just the prefix of such a name. After four blocks that are not
            // erased, "*U" becomes "*U4", so entries must be converted in table order.
            setText(block.name, std::string(textOf(block.name)) + std::to_string(m_liveBlocks));
        }
        if (!(block.flags & DWG_SYMBOL_ERASED)) ++m_liveBlocks;
        return true;
    }

    bool convert(DwgLayer& layer) {
        if (layer.flags == 0) layer.flags = DWG_SYMBOL_USED;
        return true;
    }

    bool convert(DwgTstyle& style) {
        // No file can hold a use of the font cache.
        style.flags &= ~DWG_TSTYLE_FONT_BOUND;
        return true;
    }

    bool convert(DwgView& record) {
        DwgViewBlock& view = record.view;
        if (m_version < DWG_VERSION_10) {
            // Before release 10 an entry holds only the first five values. The new view is built
            // in full before it is assigned, so reading the old fields here is sound.
            view = {view.height,        view.width, view.centre, view.target, view.direction,
                    kDefaultLensLength, 0,          0,           0,           0};
        }
        ensureDirection(view);
        return true;
    }

    bool convert(DwgVPort& vport) {
        // R12Writer leaves out entries that lack this flag, so each one read gets it.
        vport.flags |= DWG_SYMBOL_USED;
        ensureDirection(vport.view);
        return !(vport.flags & DWG_SYMBOL_ERASED);
    }

    bool convert(DwgPSpaceVPort& vport) {
        // The file gives an offset where the engine wants an entity id. An offset that yields no
        // id ends up as DWG_UNKNOWN_ENTITY, like a stored zero.
        if (vport.entity != 0) vport.entity = idAtFileOffset(vport.entity);
        if (vport.entity == 0) vport.entity = DWG_UNKNOWN_ENTITY;
        return true;
    }

private:
    int m_version;
    int m_liveBlocks = 0;
};

template <class Record>
int readTable(DwgRecord& dwg, const TableLayout& layout, SymbolTable<Record>& table) {
    const int count = dwg.header.get(layout.countPlace());
    const std::size_t size = dwg.header.get(layout.sizePlace());
    const std::uint64_t start = dwg.header.get(layout.offsetPlace());
    // Tested before the size, which does not matter for a table with no entries.
    if (count == 0) return DWG_OK;
    if (count < 0 || size < kSmallestEntry) return DWG_ERR_FORMAT;

    EntryConverter converter(dwg.version);
    platform::Bytes entry;
    for (int i = 0; i < count; ++i) {
        const ByteView stored = dwg.file.bytesAt(start + i * size, size);
        if (stored.empty()) return DWG_ERR_READ;

        // The entries of early releases end sooner; what they lack reads as zero.
        entry.assign(stored.begin(), stored.end());
        entry.resize(kLargestEntry);
        FieldReader in(entry);
        Record record{};
        layout::tableEntry(in, record, dwg.version);
        // A dropped record leaves no gap, so the entries after it move down one index.
        if (converter.convert(record) && table.append(record) < 0) return DWG_ERR_MEMORY;
    }
    return DWG_OK;
}

int readTables(DwgRecord& dwg) {
    int status = DWG_OK;
    DwgRecord::forEachTable(dwg, [&](const TableLayout& layout, auto& table) {
        // The visit cannot be broken off, so after the first failure the remaining tables are
        // passed by and that status is kept.
        if (status == DWG_OK) status = readTable(dwg, layout, table);
    });
    if (status != DWG_OK) return status;

    dwg.ltypeCache.assign(dwg.linetypes.size(), {});
    // The paper viewport table has at least one entry from here on; readdEntities relies on this
    // when it cuts the count to 1.
    if (dwg.paperVports.size() > 0) return DWG_OK;
    DwgPSpaceVPort placeholder;
    dwgPSpaceVPortReset(&placeholder);
    return dwg.paperVports.append(placeholder) < 0 ? DWG_ERR_MEMORY : DWG_OK;
}

void readTrailer(DwgRecord& dwg) {
    const std::size_t size = dwg.trailer.size();
    // In a file shorter than the trailer the subtraction wraps to a huge offset, bytesAt answers
    // none, and nothing is copied.
    std::ranges::copy(dwg.file.bytesAt(dwg.file.size() - size, size), dwg.trailer.begin());
}

/// Goes through the live elements on file, and copies them where it is given a chain.
class ElementScan {
public:
    // The allowance covers the blocks and the entity section in one scan: in a file of 1,000 bytes
    // the walk gives up once it would pass 2,000.
    explicit ElementScan(DwgRecord& dwg) : m_dwg(dwg), m_bytesLeft(2 * dwg.file.size()) {}

    int entitySection(DwgEntId* chain) {
        // Converting to 32 bits without a sign first keeps an offset above 2 GB from turning
        // negative and then huge.
        const std::uint64_t end = static_cast<uint32_t>(m_dwg.header.get(place::kEntityEnd));
        m_dwg.file.position = static_cast<uint32_t>(m_dwg.header.get(place::kEntityStart));
        while (m_dwg.file.position != end) {
            const bool startsInside = m_dwg.file.position < end;
            const int status = step(chain);
            if (status > 0) return status;
            // A jump may lead past the end and back, but an element may not straddle it: with the
            // end at 500, one of 20 bytes at 490 lands on 510 and is refused.
            if (status != kElementJumped && startsInside && m_dwg.file.position > end)
                return DWG_ERR_FORMAT;
        }
        return DWG_OK;
    }

    int block(const DwgBlockEntry& block, DwgEntId* chain) {
        if (block.flags & DWG_SYMBOL_ERASED) return DWG_OK;
        m_dwg.file.position = fileOffsetOfBlock(m_dwg, block);
        int status = step(chain);
        // A definition that does not start with a live element is empty.
        if (status < 0) return DWG_OK;
        while (status <= 0 && m_head.type != DWG_ENT_ENDBLK) status = step(chain);
        return status;
    }

private:
    int step(DwgEntId* chain) {
        const std::uint64_t start = m_dwg.file.position;
        // This already moves the position: past the header of a live element, past the whole of an
        // erased one, or to a jump's target. The start is therefore kept above.
        const int status = read_ele_head(&m_dwg, &m_head);
        if (status > 0) return status;

        // Whoever passes more bytes than the file has is going round in a ring.
        const std::size_t size = m_head.isJump() ? kHeadSize : m_head.size;
        if (size > m_bytesLeft || idAtFileOffset(start) == 0) return DWG_ERR_FORMAT;
        m_bytesLeft -= size;
        if (status != DWG_OK) return status;

        // Asks for the whole element from its start, since only the header was read so far. A null
        // chain means that being readable is enough.
        const ByteView element = m_dwg.file.bytesAt(start, size);
        if (element.empty()) return DWG_ERR_READ;
        m_dwg.file.position = start + size;
        return !chain || m_dwg.entityStore.append(*chain, element) ? DWG_OK : DWG_ERR_MEMORY;
    }

    DwgRecord& m_dwg;
    std::uint64_t m_bytesLeft;
    DwgEntElementHeader m_head{};
};

int checkElements(DwgRecord& dwg) {
    // One scan serves all the blocks and the entity section, so they share one allowance of bytes.
    ElementScan scan(dwg);
    for (const DwgBlockEntry& block : dwg.blocks) {
        if (const int status = scan.block(block, nullptr)) return status;
    }
    return scan.entitySection(nullptr);
}

}  // namespace

std::optional<int> versionNumber(ByteView start) {
    const std::string_view tag = platform::asText(start).substr(0, HeaderImage::kTagSize);
    if (tag.size() < HeaderImage::kTagSize || !tag.starts_with("KX")) return std::nullopt;
    if (tag.find_first_not_of("0123456789", 2) != std::string_view::npos) return std::nullopt;
    // "KX1009" gives 9. A tag that is too short, or has a non-digit after "KX", gives nothing.
    return (tag[4] - '0') * 10 + (tag[5] - '0');
}

std::optional<int> readerVersion(int versionNumber) {
    constexpr struct {
        int lastNumber;
        int version;
    } kVersions[] = {{2, DWG_VERSION_5},
                     {3, DWG_VERSION_6},
                     {5, DWG_VERSION_9},
                     {6, DWG_VERSION_10},
                     {9, DWG_VERSION_11}};
    // The rows ascend and the first that reaches the number wins: 4 is read as DWG_VERSION_9, 7 as
    // DWG_VERSION_11, and 10 finds no row.
    for (const auto& [lastNumber, version] : kVersions) {
        if (versionNumber <= lastNumber) return version;
    }
    return std::nullopt;
}

std::uint16_t widenedLinetype(std::uint8_t stored) {
    constexpr std::uint16_t kHighByte = 0xFF00;
    const std::uint16_t widened = kHighByte | stored;
    // The special line types lie at the top of the 16-bit range and were stored as their low byte,
    // so 255 is tried as 0xFFFF. A byte that does not reach BYBLOCK that way is an ordinary table
    // index.
    return widened >= DWG_LTYPE_BYBLOCK ? widened : stored;
}

std::uint64_t fileOffsetOfBlock(const DwgRecord& dwg, const DwgBlockEntry& block) {
    return std::uint64_t{static_cast<uint32_t>(dwg.header.get(place::kBlockStart))} +
           block.definition;
}

int readHeaderAndTables(DwgRecord& dwg) {
    if (const int status = readHeader(dwg)) return status;
    if (const int status = readTables(dwg)) return status;
    if (dwg.version == DWG_VERSION_11) readTrailer(dwg);
    return checkElements(dwg);
}

int loadBlockDefinition(DwgRecord& dwg, DwgBlockEntry& block) {
    if (block.inMemory) return DWG_OK;

    // Collected in a local, so that a failed load leaves the block as it was and it can still be
    // read from the file.
    DwgEntId chain = 0;
    const int status =
        unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return ElementScan(dwg).block(block, &chain); });
    if (status != DWG_OK) return status;
    // From here definition is an id in the entity store and no longer a file offset. inMemory
    // tells which, and fileOffsetOfBlock holds only while it is false.
    block.definition = chain;
    block.inMemory = true;
    return DWG_OK;
}

int loadEntitySection(DwgRecord& dwg) {
    dwg.entityChain = 0;
    return ElementScan(dwg).entitySection(&dwg.entityChain);
}

}  // namespace tarvos

int read_ele_head(DwgRecord* dwg, tarvos::DwgEntElementHeader* header) {
    using namespace tarvos;
    const platform::ByteView bytes = dwg->file.bytesAt(dwg->file.position, kHeadSize);
    if (bytes.empty()) return DWG_ERR_READ;

    *header = DwgEntElementHeader::at(bytes.data());
    if (header->isJump()) {
        dwg->file.position = fileJumpTarget(*dwg, *header);
        return kElementJumped;
    }
    // A smaller size could not even cover the header, and a size of zero would keep a walk on the
    // same spot.
    if (header->size < kHeadSize) return DWG_ERR_FORMAT;
    dwg->file.position += header->isErased() ? header->size : kHeadSize;
    return header->isErased() ? kElementErased : DWG_OK;
}
