#include "database/fileio/legacy/r12/recovery.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "database/core/read_mode.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12/field_reader.h"
#include "database/fileio/legacy/r12/sentinels.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/runtime/environment.h"
#include "database/runtime/host_hooks.h"

namespace {

using namespace KxR12;
using Table = KxDbImpSymbolTable;
using Reader = KxDbR12FieldReader;

enum Message {
    kScanInterrupted = 15451,
    kHeaderFound = 15452,
    kNoHeader = 15453,
    kSentinelsOutOfOrder = 15457,
    kRecoveryFailed = 15458,
    kBanner = 15459,
    kScanProgress = 15460,
    kScanFinished = 15461,
    kHeaderVersion = 15468,
    kHandlesLine = 15473,
    kHandlesOn = 15474,
    kHandlesOff = 15475,
    kRecoveredLinetype = 15482,
    kAllSentinelsFound = 15497,
    kSentinelsMissing = 15498,
};

constexpr char kProductName[] = "Tethra";
constexpr int64_t kNotFound = -1;
constexpr size_t kScanBlockSize = 512;
constexpr int kBlocksPerBreakTest = 10;
constexpr size_t kMaxRecoveryHeaderSize = 138;
constexpr int kFewestTables = 8;
constexpr int kLongestRecord = 2048;

/// The tables in the order of their sentinels, with the size of a record without its checksum.
constexpr std::pair<Table::Kind, int> kTables[] = {
    {Table::kBlockTable, 43},     {Table::kLayerTable, 39},  {Table::kTextStyleTable, 196},
    {Table::kLinetypeTable, 189}, {Table::kViewTable, 151},  {Table::kUcsTable, 107},
    {Table::kViewportTable, 251}, {Table::kRegAppTable, 35}, {Table::kDimStyleTable, 322},
    {Table::kVxTable, 41},
};

/// Where one sentinel occurs.
struct Occurrences {
    bool isFound() const { return !all.empty(); }
    /// Whether it is at that place, which then is the one that counts.
    bool confirm(int64_t expected) {
        const bool isThere = std::ranges::binary_search(all, expected);
        if (isThere) position = expected;
        return isThere;
    }

    Sentinel bytes = {};
    std::vector<int64_t> all;
    int64_t position = kNotFound;
};

struct Frame {
    Occurrences start;
    Occurrences end;
};

using Frames = std::array<Frame, kSectionCount>;

struct RecoveryHeader {
    int16_t version = 0;
    int16_t secondVersion = 0;
    KxDbR12Directory directory;
    int16_t handlesOn = 0;
    KxDbHandle handseed;
    std::vector<KxDbR12TableRef> tables;
    /// Where it says that it lies, less where it does.
    int64_t shift = 0;
};

void scanBlock(Frames& frames, const std::bitset<256>& firstBytes, platform::ByteView block,
               int64_t position) {
    for (size_t offset = 0; offset + kSentinelSize <= block.size(); ++offset) {
        if (!firstBytes[block[offset]]) continue;
        for (Frame& frame : frames) {
            for (Occurrences* sentinel : {&frame.start, &frame.end}) {
                if (!std::ranges::equal(block.subspan(offset, kSentinelSize), sentinel->bytes))
                    continue;
                sentinel->all.push_back(position + offset);
                sentinel->position = sentinel->all.front();
            }
        }
    }
}

/// False when the user interrupted it.
bool kxdbR12ScanSentinels(KxAfFile* file, Frames& frames) {
    std::bitset<256> firstBytes;
    for (int section = 0; section < kSectionCount; ++section) {
        Frame& frame = frames[section];
        frame.start.bytes = kSentinels[section];
        std::ranges::transform(frame.start.bytes, frame.end.bytes.begin(), std::bit_not<uint8_t>());
        firstBytes.set(frame.start.bytes[0]).set(frame.end.bytes[0]);
    }

    int shownPercent = 0;
    int64_t position = 0;
    for (int blocks = 1; afseek(file, position, SEEK_SET) == 0; ++blocks) {
        Reader reader(file, kScanBlockSize);
        const platform::ByteView block = reader.take(reader.remaining());
        if (block.size() < kSentinelSize) break;
        scanBlock(frames, firstBytes, block, position);
        position += block.size() - (kSentinelSize - 1);

        const int percent = static_cast<int>(position * 100 / afsize(file));
        if (std::exchange(shownPercent, percent) != percent)
            kxdbPrintMessage(kScanProgress, percent);
        if (blocks % kBlocksPerBreakTest == 0 && kxdbUserBreak()) return false;
    }
    kxdbPrintMessage(kScanFinished);
    return true;
}

/// Of a sentinel that occurs several times, chooses the one next to a partner that occurs once.
void kxdbR12PairSentinels(Frames& frames) {
    for (auto& [start, end] : frames) {
        if (end.all.size() == 1) {
            const auto after = std::ranges::lower_bound(start.all, end.position);
            if (after != start.all.begin()) start.position = after[-1];
        }
        if (start.all.size() == 1) {
            const auto after = std::ranges::upper_bound(end.all, start.position);
            if (after != end.all.end()) end.position = *after;
        }
    }
}

std::optional<RecoveryHeader> kxdbR12ReadRecoveryHeader(KxAfFile* file,
                                                        const Occurrences& sentinel) {
    if (!sentinel.isFound() || afseek(file, sentinel.all.back() + kSentinelSize, SEEK_SET) != 0)
        return {};

    Reader reader(file, kMaxRecoveryHeaderSize);
    RecoveryHeader header;
    KxDbR12Directory& directory = header.directory;
    uint8_t seed[KxDbHandle::kMaxBytes];
    reader.read(header.version, header.secondVersion, directory.entitiesStart,
                directory.entitiesEnd, directory.blocksStart, directory.extraStart,
                header.handlesOn);
    for (uint8_t& byte : seed) reader.read(byte);
    header.handseed.copyFromOldType(seed);

    const int tableCount = reader.next<int16_t>();
    if (header.version < kFirstWithChecksums || header.version > kLatestVersion) return {};
    if (tableCount < kFewestTables || tableCount > std::ssize(kTables)) return {};
    header.tables.resize(tableCount);
    for (KxDbR12TableRef& table : header.tables) {
        table.kind = static_cast<Table::Kind>(reader.next<int16_t>());
        table.recordSize = reader.next<int16_t>();
        table.count = reader.next<int16_t>();
        table.address = reader.next<int32_t>();
        table.file = file;
    }

    header.shift = reader.next<int32_t>() - sentinel.all.back();
    const uint16_t computed = reader.checksum();
    if (reader.next<uint16_t>() != computed || reader.failed() || header.shift > 0) return {};
    return header;
}

void kxdbR12ShiftDirectory(RecoveryHeader& header) {
    const auto shift = [&](int32_t& address) {
        address = static_cast<int32_t>(address - header.shift);
    };
    shift(header.directory.entitiesStart);
    shift(header.directory.entitiesEnd);
    shift(header.directory.blocksStart);
    shift(header.directory.extraStart);
    for (KxDbR12TableRef& table : header.tables) shift(table.address);
}

void kxdbR12ReportRecoveryHeader(const RecoveryHeader& header) {
    kxdbPrintMessage(kHeaderVersion, header.version, header.secondVersion);
    kxdbPrintMessage(kHandlesLine, kxdbString(header.handlesOn ? kHandlesOn : kHandlesOff));
    uint8_t seed[KxDbHandle::kMaxBytes];
    header.handseed.copyToOldType(seed);
    for (const uint8_t byte : seed) kxdbPrintf(" %02x", byte);
}

void kxdbR12CheckSentinels(Frames& frames, const RecoveryHeader& header) {
    int missing = 0;
    const auto expectStart = [&](int section, int64_t address) {
        missing += !frames[section].start.confirm(address - kSentinelSize);
    };
    expectStart(kEntitySection, header.directory.entitiesStart);
    expectStart(kBlockSection, header.directory.blocksStart);
    expectStart(kExtraSection, header.directory.extraStart);
    int section = kFirstTableSection;
    for (const KxDbR12TableRef& table : header.tables) {
        expectStart(section, table.address);
        missing += !frames[section++].end.confirm(kxdbTableRecordPosition(table, table.count));
    }
    kxdbPrintf("\n");
    kxdbPrintMessage(missing > 0 ? kSentinelsMissing : kAllSentinelsFound, missing);
}

void adoptSections(KxDbR12Directory& directory, const KxDbR12Directory& found) {
    directory.entitiesStart = found.entitiesStart;
    directory.entitiesEnd = found.entitiesEnd;
    directory.blocksStart = found.blocksStart;
    directory.extraStart = found.extraStart;
    // The size in the damaged header cannot be trusted.
    directory.blocksSize = static_cast<int32_t>(int64_t{found.extraStart} - found.blocksStart);
}

void adoptHeader(KxDbLegacyContext& context, Frames& frames, RecoveryHeader& header) {
    kxdbSetHeaderFallbackMark(context, true);
    kxdbPrintMessage(kHeaderFound);
    kxdbR12ShiftDirectory(header);
    kxdbR12ReportRecoveryHeader(header);
    KxDbR12Directory& directory = kxdbR12Directory(context);
    adoptSections(directory, header.directory);
    context.state().handlesOn = header.handlesOn;
    context.state().handseed = header.handseed;
    kxdbR12CheckSentinels(frames, header);

    for (const KxDbR12TableRef& table : header.tables) {
        const bool isKnown =
            std::ranges::count(kTables, table.kind, &std::pair<Table::Kind, int>::first) > 0;
        if (isKnown) directory.table(table.kind) = table;
    }
}

int32_t addressAfter(const Occurrences& sentinel) {
    return static_cast<int32_t>(sentinel.position + kSentinelSize);
}

bool adoptSentinels(KxDbR12Directory& directory, KxAfFile* file, const Frames& frames) {
    const Frame& entities = frames[kEntitySection];
    const Occurrences& blocks = frames[kBlockSection].start;
    const Occurrences& extra = frames[kExtraSection].start;
    if (!entities.start.isFound() || !entities.end.isFound() || !blocks.isFound() ||
        !extra.isFound())
        return false;

    KxDbR12Directory found;
    found.entitiesStart = addressAfter(entities.start);
    found.entitiesEnd = static_cast<int32_t>(entities.end.position);
    found.blocksStart = addressAfter(blocks);
    found.extraStart = addressAfter(extra);
    if (found.entitiesStart >= found.entitiesEnd || found.entitiesEnd >= found.blocksStart ||
        found.blocksStart >= found.extraStart) {
        kxdbPrintMessage(kSentinelsOutOfOrder);
        return false;
    }
    adoptSections(directory, found);

    int section = kFirstTableSection;
    for (const auto& [kind, size] : kTables) {
        const auto& [start, end] = frames[section++];
        if (!start.isFound() || end.position <= start.position) continue;
        const int32_t recordSize = size + kChecksumSize;
        const auto count = static_cast<int32_t>((end.position - addressAfter(start)) / recordSize);
        directory.table(kind) = {kind, file, addressAfter(start), recordSize, count};
    }
    return true;
}

bool isPlausibleType(int type, bool entitiesFollow) {
    if (entitiesFollow) return type == kInsert || type == kPolyline;
    const bool isUnused = type == kTrace + 1;
    return type >= kLine && type <= kOtherEntity && !isUnused && type != kPolyline;
}

/// How many bytes the checksum of a plausible record at the file's position covers; else 0.
int64_t plausibleLength(KxAfFile* file) {
    Reader reader(file, kRecordHeaderSize + 2 * sizeof(int16_t) + 1);
    const int type = reader.next<uint8_t>() & ~kErasedTypeBit;
    const int flags = reader.next<uint8_t>();
    const int lengthWord = reader.next<uint16_t>();
    reader.next<uint32_t>();
    if (!isPlausibleType(type, (flags & kEntitiesFollow) != 0)) return 0;

    const bool isExtended = (lengthWord & kLengthExtension) != 0;
    const int64_t length = (lengthWord & ~kLengthExtension) +
                           (isExtended ? int64_t{reader.next<int16_t>()} * kLengthExtension : 0);
    const bool hasXdata =
        type != kJump && (flags & kHasExtraFlags) && (reader.next<uint8_t>() & kHasXdata);
    const int xdataSize = hasXdata ? reader.next<int16_t>() : 0;

    if (reader.failed() || xdataSize < 0 || xdataSize > KxDbXData::kMaxByteSize) return 0;
    if (length - xdataSize <= kRecordHeaderSize || length - xdataSize > kLongestRecord) return 0;
    if (type == kJump) return kRecordHeaderSize + (isExtended ? sizeof(int16_t) : 0);
    return length - kChecksumSize;
}

}  // namespace

int kxdbR12Recover(KxDbLegacyContext& context, KxAfFile* file) {
    Frames frames;
    if (!kxdbR12ScanSentinels(file, frames)) {
        kxdbPrintMessage(kScanInterrupted);
        return -1;
    }
    kxdbR12PairSentinels(frames);
    kxdbSaveR12HeaderDefaults(context);

    if (auto header = kxdbR12ReadRecoveryHeader(file, frames[kRecoveryHeaderSection].start)) {
        adoptHeader(context, frames, *header);
        return 0;
    }
    kxdbPrintMessage(kNoHeader);
    if (adoptSentinels(kxdbR12Directory(context), file, frames)) return 0;

    kxdbPrintMessage(kRecoveryFailed);
    kxdbPrintMessage(kBanner, kLatestVersion, kProductName);
    return -1;
}

std::string kxdbR12RecoveryName() {
    constexpr int kCentury = 100;
    static KxDateTime time;
    static int count = 0;
    if (count == 0) kxdbGetLocalTime(time);
    return kxdbFormat("$RECOVER_%02d%02d%02d%02d%02d%02d-%d", time.year % kCentury, time.month,
                      time.day, time.hour, time.minute, time.second, ++count);
}

void kxdbR12DefaultEntry(const KxDbLegacyState& legacy, const KxDbR12TableRef& table,
                         KxDbLegacyTableEntry& entry, int32_t index) {
    const auto name = [&](const char* ofFirst) {
        return index == 0 ? ofFirst : kxdbR12RecoveryName();
    };
    entry = {};
    switch (table.kind) {
        case Table::kBlockTable:
            entry.name = kxdbR12RecoveryName();
            break;
        case Table::kLayerTable:
            entry.name = name(KxDb::kLayerZeroName);
            break;
        case Table::kTextStyleTable:
            entry.name = name("STANDARD");
            entry.textStyle.lastHeight = legacy.header.textsize;
            entry.textStyle.fontFile = "txt";
            break;
        case Table::kLinetypeTable:
            entry.name = name(KxDb::kContinuousLinetypeName);
            entry.linetype.description = index == 0 ? "Solid line" : kxdbString(kRecoveredLinetype);
            break;
        case Table::kViewTable:
        case Table::kUcsTable:
        case Table::kViewportTable:
            entry.flags = KxDbLegacyTableEntry::kErased;
            break;
        case Table::kRegAppTable:
            entry.name = index == 0 ? "kxdb" : "";
            break;
        default:
            break;
    }
}

bool kxdbR12IsValidEntity(KxAfFile* file, int64_t position) {
    if (afseek(file, position, SEEK_SET) != 0) return false;
    const int64_t covered = plausibleLength(file);
    if (covered == 0 || afseek(file, position, SEEK_SET) != 0) return false;

    Reader reader(file, covered + kChecksumSize);
    reader.take(covered);
    const uint16_t computed = reader.checksum();
    return reader.next<uint16_t>() == computed && !reader.failed();
}

int kxdbR12FindEntity(KxAfFile* file, int64_t from, int64_t before, int64_t& found) {
    for (found = from; found < std::min(before, afsize(file)); ++found) {
        if (kxdbR12IsValidEntity(file, found)) return 0;
    }
    return -1;
}
