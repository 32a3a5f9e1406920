/*
 * Builds the image of a file in memory from a fully loaded drawing, saves it, and only then takes
 * the new layout into the drawing. Entities go first, then tables, blocks and trailer, and the
 * header last, because each later section needs offsets that the earlier ones settle. The block
 * table is written twice, since it precedes the blocks it points to. From release 11 on,
 * sentinels, checksums, longer table entries and a trailer are added; R12Writer decides this once,
 * in m_isLong.
 */
#include <algorithm>

#include "platform/system/paths.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/drawing_files.h"
#include "viewengine/include/handles.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/element_access.h"
#include "viewengine/model/entities/element_encoder.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/files/crc16.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/files/saving.h"
#include "viewengine/model/files/table_layouts.h"

using namespace tarvos;

namespace {

// From release 11 on, these stand between the sections of a file.
constexpr std::size_t kSentinelSize = 32;
constexpr char kBeforeTables[] = "3b9197ab0791cccf9cc13e7ad5236bfedbefb3f0c73e6da6c9b6245c4c6f32cb";
// In the order in which forEachTable visits the tables. writeTables steps through with a bare
// pointer, so a change of that order has to be made here too.
constexpr const char* kAfterTable[kTableLayouts.size()] = {
    "24104c0f38c192593649dba3b390cd340ec4646fbb1dd38b0049c2ef18ea6ffb",
    "f13b9b9044e22c74ffb63d10e7159004e23ec182439f617750abc76696000618",
    "1dc13e7dbc609e88af54389969fff9e7ac901aca1cbd951516164c14ce1888af",
    "536fe535e3426aeae9e9b3eb31e77750c13caa5668f4b41e4b74f408424dbfa5",
    "3ec355a9970b4be1b48b0bf7bdb2405a604afa3d8490cc5befe7d6a57f1e61cd",
    "9fb505c27b6f33a41018295a80e19e32f6ed44612adce47b4eb92bbb6660638d",
    "0912bb9ed5231b84b146d444999f9c72e125c25036686c0c3bd35d56c1791c3a",
    "1eda3dafc99793f3c42ca2a93e86e3c5b4183e42c99fffe5b6e2cbb375c3c3b0",
    "4be7c1bd3660001a491d344c8a3c3c4fe0ca367ccee7586f2b7d745505f1447f",
    "1f35c9833118a790d4828baafa0ebb80722b7dec3e8c886c7a720afdc86c8426",
};
constexpr char kAfterBlocks[] = "8dd48213c1737793858df50237937bd9d5f9d3bb0aa969a6cd1c87c7ee804b17";
constexpr char kBeforeTrailer[] =
    "2a062c44f556965932e37838117fb4e8298dd149a9731fea99de32f94d0ae019";

constexpr int32_t kUnlimitedBlockSection = 0x4FFFFFFF;
// What stays of an anonymous block's name in the file; the reader puts a number after it again.
constexpr std::size_t kAnonymousPrefixLength = 2;
constexpr uint16_t kTrailerKind = 16;
// Counts the directory from its kind to its checksum: 2 + 2 bytes, four offsets of 4, a gap of 10,
// a count of 2, ten tables of 10, an address of 4 and a checksum of 2 make 138.
constexpr uint16_t kDirectorySize = 138;
constexpr std::size_t kDirectoryGap = 10;

/// Lays a drawing that is wholly in memory out as a file, leaving out what is erased.
class R12Writer {
public:
    explicit R12Writer(DwgRecord& dwg)
        : m_dwg(dwg),
          m_header(dwg.header),
          m_isLong(dwg.version >= DWG_VERSION_11),
          m_blockOffsets(dwg.blocks.size()),
          m_viewportOffsets(dwg.paperVports.size(), DWG_UNKNOWN_ENTITY) {}

    platform::Bytes write() {
        m_isLong ? m_header.stampRelease12() : m_header.stampRelease10();
        // Reserves the header's room, which writeHeader fills at the end.
        m_out.bytes.resize(m_header.get(place::kEntityStart));
        // Has to come before the tables: the paper viewport entries need the offsets that
        // writeElement notes here.
        writeChain(DWG_ENTITY_SECTION);
        m_header.set(place::kEntityEnd, position());
        // The block entries hold offsets of zero for now. They take the same room as the final
        // ones, which are later written over them.
        writeTables();
        m_header.set(place::kBlockStart, position());
        writeBlocks();
        // Only now are the blocks' offsets known.
        overwrite(m_header.get(kBlockTable.offsetPlace()), entriesOf(kBlockTable, m_dwg.blocks));
        m_header.set(place::kBlockSize, kUnlimitedBlockSection);
        // Set before the trailer, whose directory repeats this offset.
        m_header.set(place::kExtraStart, position());
        if (m_isLong) writeTrailer();
        writeHeader();
        // Gives the image away, so a writer can be used for one file only.
        return std::move(m_out.bytes);
    }

    /// The drawing's header, with the layout of the file that was written.
    const HeaderImage& header() const { return m_header; }

private:
    uint32_t position() const { return static_cast<uint32_t>(m_out.bytes.size()); }

    // Does not make the image longer: the bytes must fit into what is already written.
    void overwrite(std::size_t offset, platform::ByteView bytes) {
        std::ranges::copy(bytes, m_out.bytes.begin() + offset);
    }

    void writeSentinel(const char* digits) {
        std::array<uint8_t, kSentinelSize> sentinel;
        dwgBinaryPack(digits, sentinel.data());
        if (m_isLong) m_out.field(sentinel);
    }

    void writeElement(platform::ByteView bytes) {
        const uint32_t offset = position();
        m_out.field(bytes);
        // Taken after the append, which may move the whole image in memory.
        const std::span element = std::span(m_out.bytes).subspan(offset);
        const auto head = DwgEntElementHeader::at(element.data());
        // Remembers the latest element that has a sequence after it, as the owner that the closing
        // SEQEND must name. The offset is that in the new file, so the one stored in the drawing
        // cannot be used.
        if (head.flags & kSequenceFollows) m_ownerOffset = offset;

        // A SEQEND's owner and a VIEWPORT's id are their last fields.
        const std::size_t fieldsEnd = element.size() - (m_isLong ? kCrcSize : 0);
        if (head.type == DWG_ENT_SEQEND && fieldsEnd >= head.kSize + sizeof m_ownerOffset) {
            platform::storeLittle(&element[fieldsEnd - sizeof m_ownerOffset], m_ownerOffset);
            // The owner was changed inside the finished bytes, so the element has to be sealed
            // again.
            sealElement(m_dwg, element);
        } else if (head.type == DWG_ENT_VIEWPORT) {
            const auto id = platform::loadLittle<uint16_t>(&element[fieldsEnd - sizeof(uint16_t)]);
            // Keyed by viewport id, to be looked up when the paper viewport table is written.
            if (id < m_viewportOffsets.size()) m_viewportOffsets[id] = offset;
        }
    }

    /// Answers the type of the last element written.
    int writeChain(int block) {
        int lastType = DWG_ENT_NONE;
        for (Element element = firstElement(m_dwg, block); element;
             element = nextElement(m_dwg, element)) {
            const platform::ByteView bytes = bytesOf(m_dwg, element);
            if (element.head.isErased() || bytes.empty()) continue;
            writeElement(bytes);
            lastType = element.head.type;
        }
        return lastType;
    }

    /// A definition that lacks its ends is given them, or a reader would run into the next one.
    void writeBlock(int block) {
        const int lastType = writeChain(block);
        if (m_dwg.blocks[block].flags & DWG_SYMBOL_ERASED) return;

        // A definition with no live elements gets both BLOCK and ENDBLK; one that stops at, say, a
        // LINE gets only the ENDBLK.
        if (lastType == DWG_ENT_NONE) {
            ScopedEntity begin(DWG_ENT_BLOCK);
            setText(begin.block.name, m_dwg.blocks.nameAt(block));
            writeElement(*encodeElement(m_dwg, begin));
        }
        if (lastType != DWG_ENT_ENDBLK)
            writeElement(*encodeElement(m_dwg, ScopedEntity(DWG_ENT_ENDBLK)));
    }

    void writeBlocks() {
        const uint32_t start = position();
        for (int block = 0; block < m_dwg.blocks.size(); ++block) {
            // Relative to the start of the section, since the reader adds kBlockStart to it.
            m_blockOffsets[block] = position() - start;
            writeBlock(block);
        }
        writeSentinel(kAfterBlocks);
    }

    /// Makes a copy of a record what the file holds of it. False for one that is left out.
    template <class Record>
    bool prepare(Record&, int) const {
        return true;
    }

    bool prepare(DwgBlockEntry& block, int index) const {
        block.flags &= ~DWG_BLOCK_XREF_LOADED;
        // The counterpart of the reader's conversion, which takes the mark off again.
        block.definition = m_blockOffsets[index] | layout::kBlockOffsetMark;
        // "*U4" goes out as "*U".
        if (block.flags & DWG_BLOCK_ANONYMOUS) block.name[kAnonymousPrefixLength] = '\0';
        return true;
    }

    bool prepare(DwgTstyle& style, int) const {
        style.flags &= ~DWG_TSTYLE_FONT_BOUND;
        const std::string_view font = textOf(style.font);
        // A font path too long for the field is cut down to its file name, which drops the folder
        // and keeps the end.
        if (font.size() >= DWG_FONT_NAME_LENGTH) setText(style.font, platform::fileNameOf(font));
        return true;
    }

    bool prepare(DwgVPort& vport, int) const { return vport.flags & DWG_SYMBOL_USED; }
    // Release 10 has neither this table nor DIMSTYLE, so both come out there with a count of zero.
    bool prepare(DwgAppid&, int) const { return m_isLong; }
    bool prepare(DwgDimstyle&, int) const { return m_isLong; }

    bool prepare(DwgPSpaceVPort& vport, int index) const {
        vport.entity = m_viewportOffsets[index];
        // A single entry is the placeholder that the reader adds to an empty table, and does not
        // belong in the file.
        return m_isLong && m_dwg.paperVports.size() > 1;
    }

    /// Also notes in the header how many there are.
    template <class Record>
    platform::Bytes entriesOf(const TableLayout& layout, const SymbolTable<Record>& table) {
        const std::size_t size = m_isLong ? layout.entrySize : layout.shortEntrySize;
        FieldWriter out;
        int count = 0;
        for (int index = 0; index < table.size(); ++index) {
            Record record = table[index];
            if (!prepare(record, index)) continue;
            layout::tableEntry(out, record, m_dwg.version);
            // Pads or cuts each entry to the fixed length: with entries of 40 bytes the third ends
            // at 120. The count goes up only for entries that are kept, so those left out leave no
            // gap.
            out.bytes.resize(++count * size);
            // Follows the resize, as the checksum belongs at the end of the full entry.
            if (m_isLong) storeCrc(std::span(out.bytes).last(size));
        }
        m_header.set(layout.countPlace(), count);
        return std::move(out.bytes);
    }

    void writeTables() {
        writeSentinel(kBeforeTables);
        const char* const* sentinel = kAfterTable;
        DwgRecord::forEachTable(m_dwg, [&](const TableLayout& layout, const auto& table) {
            // Noted before the entries are added, while the position is still the table's first
            // byte.
            m_header.set(layout.offsetPlace(), position());
            m_out.field(entriesOf(layout, table));
            writeSentinel(*sentinel++);
        });
    }

    void writeTrailer() {
        writeSentinel(kBeforeTrailer);
        m_out.fields(kTrailerKind, kDirectorySize);
        for (const auto section :
             {place::kEntityStart, place::kEntityEnd, place::kBlockStart, place::kExtraStart}) {
            m_out.field(m_header.get(section));
        }
        m_out.bytes.resize(position() + kDirectoryGap);
        m_out.storedAs<uint16_t>(kTableLayouts.size());
        for (const TableLayout& table : kTableLayouts) {
            m_out.fields(table.number, table.entrySize);
            m_out.storedAs<uint16_t>(m_header.get(table.countPlace()));
            m_out.field(m_header.get(table.offsetPlace()));
        }
        // Points to the middle of the sentinel that opens the trailer: with the extra section at
        // 1000 this is 1016.
        m_out.storedAs<int32_t>(m_header.get(place::kExtraStart) + kSentinelSize / 2);
        // Holds the place of the checksum, which the next line writes over the directory's last
        // bytes.
        m_out.field(uint16_t{0});
        storeCrc(std::span(m_out.bytes).last(kDirectorySize));
        // Must stay the last thing in the file, because readTrailer finds these bytes by counting
        // back from the end.
        m_out.field(m_dwg.trailer);
    }

    void writeHeader() {
        // Works on a copy, so that the checksum and the narrowed line type do not get into the
        // drawing's header.
        HeaderImage stored = m_header;
        if (m_isLong) {
            // Covers the bytes in front of the checksum field, so it comes after the other header
            // values are set.
            stored.set(place::kCrc, crc16(place::kCrc.offset, stored.bytes.data()));
        } else {
            // Before release 11 the field is one byte wide; widenedLinetype undoes this on
            // reading.
            stored.set(place::kCurrentLtype,
                       static_cast<uint8_t>(stored.get(place::kCurrentLtype)));
        }
        overwrite(0, std::span(stored.bytes).first(stored.get(place::kEntityStart)));
    }

    DwgRecord& m_dwg;
    // A copy too: if the save fails, the drawing keeps its old offsets.
    HeaderImage m_header;
    bool m_isLong;
    FieldWriter m_out;
    std::vector<uint32_t> m_blockOffsets;
    std::vector<uint32_t> m_viewportOffsets;
    uint32_t m_ownerOffset = 0;
};

int saveR12(DwgRecord& dwg, const std::string& target) {
    R12Writer writer(dwg);
    if (const int status = saveFile(target, writer.write())) return status;

    dwg.header = writer.header();
    // A drawing that has a name keeps it when saved under another, and the time read below is then
    // that of its own file.
    if (dwg.fileName.empty()) dwg.fileName = target;
    dwg.fileTime = openForReading(dwg.fileName).modificationTime();
    return DWG_OK;
}

}  // namespace

int dwgSave(DwgRecord* dwg, const char* fileName) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    // The writer walks chains in memory, so a partly loaded drawing would lose the blocks that
    // were not fetched yet.
    if (!(dwg->loadFlags & DWG_LOAD_ALL)) return DWG_ERR_NOT_IN_MEMORY;
    const std::string target = orEmpty(fileName).empty() ? dwg->fileName : fileName;
    if (target.empty()) return DWG_ERR_OPEN;

    if (dwg->version == DWG_VERSION_13)
        return dwg13SaveAs(dwg, target.c_str()) ? DWG_OK : DWG_ERR_WRITE;
    // Drawings of releases before 10 can be loaded, but there is no layout here to save them in.
    if (dwg->version < DWG_VERSION_10) return DWG_ERR_VERSION;
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return saveR12(*dwg, target); });
}
