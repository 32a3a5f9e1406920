/*
 * Reads the header of a release-12 or older file into the image of the context's item store,
 * checks it and hands it to the legacy engine. A full read starts from the saved defaults, fills
 * the items that the file has, compares the end of the header with the directory, translates old
 * values and only then changes the engine. A second path reads just far enough to answer a query
 * for single items and leaves the engine's values alone. Both overwrite the same store, so its
 * image and selected item last only until the next read.
 */
#include <algorithm>

#include "database/annotation/dim_var_descriptors.h"
#include "database/core/database_impl.h"
#include "database/core/read_mode.h"
#include "database/fileio/dwg/dwg_identification.h"
#include "database/fileio/dwg/file_state.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12/field_reader.h"
#include "database/fileio/legacy/r12/header_items.h"
#include "database/fileio/legacy/r12/sentinels.h"
#include "database/fileio/legacy/r12_file_state.h"
#include "database/runtime/locale_info.h"
#include "database/runtime/units.h"

namespace {

using Item = KxDbR12HeaderItem;
using Image = KxDbR12HeaderImage;
using Reader = KxDbR12FieldReader;

enum Message {
    kInchName = 15011,
    kSquarePrefix = 15012,
    kNotADrawing = 15411,
    kWrongChecksum = 15412,
    kWrongSentinel = 15414,
    kWrongLength = 15416,
};

constexpr int kShortRead = -2;
/// More than all items take, with the checksum and the sentinel.
constexpr size_t kMaxHeaderSize = 2048;
// These 13 bytes, the three counts of 2 bytes and a spare byte make up the 20 bytes of the version
// record.
constexpr size_t kRunCountsOffset = 13;
constexpr int kAddressItems = 6;
constexpr int kTableItems = 5;
/// The items after the version record, the addresses and the table references.
constexpr int kVariableItems = kR12HeaderItemCount - 1 - kAddressItems - kTableItems;

// The Japanese edition of one release announces more items than it writes.
constexpr int kJapanese = 17;
constexpr int kShortRunVersion = 10;
constexpr int kShortRunAnnounced = 129;
// With 122 items read, the last one from the file is item 133, and the rest keep their defaults.
// Going by the announced 129 would take 7 items from the bytes after the run, and checkEnd would
// find the wrong position.
constexpr int kShortRunWritten = 122;

constexpr int kOldByBlockLinetype = 255;
constexpr int kOldByLayerLinetype = 256;
constexpr short kDefaultTreeDepth = 3020;
constexpr short kStoredZeroTreeDepth = 32763;
constexpr short kMaxActiveViewports = 48;

/// What a file read in the context gets for the items that it lacks.
Image& defaults(KxDbLegacyContext& context) {
    return context.r12File().headerDefaults;
}

// Takes 10 bytes, of which the third short is dropped. The table's kind is not in the file; it
// comes from the directory's constructor.
void readTableRef(Reader& reader, KxAfFile* file, KxDbR12TableRef& table) {
    table.recordSize = reader.next<int16_t>();
    table.count = reader.next<int16_t>();
    reader.next<int16_t>();
    table.address = reader.next<int32_t>();
    table.file = file;
}

void readDate(Reader& reader, Item::Kind kind, KxDbDate& date) {
    if (kind == Item::kJulianDate) {
        // The day is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated, and it comes first in the file.
        const int32_t day = reader.next<int32_t>();
        return date.setJulianDate(day, reader.next<int32_t>());
    }
    int16_t month, day, year, hour, minute, second, millisecond;
    reader.read(month, day, year, hour, minute, second, millisecond);
    date.setDate(month, day, year);
    date.setTime(hour, minute, second, millisecond);
}

// The width follows the item's kind and not the variable's type. The bytes FF FF of a kShort give
// -1 in the int32_t dimStyleIndex, where reading at the variable's width would swallow the next
// item.
int32_t readInteger(Reader& reader, Item::Kind kind) {
    if (kind == Item::kByte) return reader.next<int8_t>();
    return kind == Item::kShort ? reader.next<int16_t>() : reader.next<int32_t>();
}

/// Reads one item into its variable.
struct ItemReader {
    void operator()(std::monostate) const { reader.take(item.width(afdwgversion(file))); }
    // Passes the bare textWidth, since name() itself takes the code page byte that width() adds.
    void operator()(std::string* text) const { *text = reader.name(item.textWidth); }
    void operator()(KxDbR12TableRef* table) const { readTableRef(reader, file, *table); }
    void operator()(KxDbDate* date) const { readDate(reader, item.kind, *date); }
    void operator()(KxDbSpaceVars* space) const {
        reader.read(space->ucsorg, space->ucsxdir, space->ucsydir);
    }
    void operator()(KxDbHandle* handle) const {
        const platform::ByteView bytes = reader.take(KxDbHandle::kMaxBytes);
        if (!bytes.empty()) handle->copyFromOldType(bytes.data());
    }
    template <class Value>
    void operator()(Value* value) const {
        if constexpr (std::is_integral_v<Value>) {
            *value = static_cast<Value>(readInteger(reader, item.kind));
        } else {
            reader.read(*value);
        }
    }

    Reader& reader;
    KxAfFile* file;
    const Item& item;
};

KxDbR12HeaderItemStore& itemStore(KxDbLegacyContext& context) {
    return context.r12File().headerItems;
}

/// Reads the first `fromFile` of the next `count` items from the current one on. The others keep
/// their defaults.
void kxdbReadR12HeaderItems(KxDbR12HeaderItemStore& store, Reader& reader, KxAfFile* file,
                            int fromFile, int count) {
    for (int c = 0; c < count; ++c) {
        const Item& item = store.current();
        // Items past `fromFile` are passed over without taking bytes, which keeps the counter in
        // step with the item numbers when a file has a shorter run.
        if (c < fromFile) std::visit(ItemReader{reader, file, item}, item.variable);
        ++store.counter;
        // After the last item the counter is 240, which is no item, so nothing is selected.
        if (store.counter < kR12HeaderItemCount) store.select(store.counter);
    }
}

/// Reads the version record and the three runs of items after it into the item store's image, up
/// to the item `last`.
void readItems(KxDbR12HeaderItemStore& store, Reader& reader, KxAfFile* file,
               int last = kR12HeaderItemCount - 1) {
    reader.take(kRunCountsOffset);
    int16_t addressPairs, tables, variables;
    uint8_t spare;
    reader.read(addressPairs, tables, variables, spare);
    const bool hasShortRun = kxdbLocaleInfo().primaryLanguage == kJapanese &&
                             afdwgversion(file) == kShortRunVersion &&
                             variables == kShortRunAnnounced;

    store.counter = 1;
    store.select(store.counter);
    const int end = std::min(last, kR12HeaderItemCount - 1) + 1;
    // The file counts its addresses in pairs, so 3 pairs are the 6 address items.
    const std::pair<int, int> runs[] = {
        {2 * addressPairs, kAddressItems},
        {tables, kTableItems},
        {hasShortRun ? kShortRunWritten : variables, kVariableItems},
    };
    for (const auto& [fromFile, length] : runs) {
        // Cuts each run off after `last`. For item 3, `end` is 4 and the runs get 3, 0 and 0
        // items; for item 12, `end` is 13 and they get 6, 5 and 1.
        const int count = std::clamp(end - store.counter, 0, length);
        kxdbReadR12HeaderItems(store, reader, file, fromFile, count);
    }
}

int checkEnd(KxDbLegacyState& legacy, Reader& reader, size_t size, KxAfFile* file,
             const KxDbR12Directory& directory) {
    if (afdwgversion(file) >= KxR12::kFirstWithChecksums) {
        // Has to be computed before the stored checksum is read, because it covers all bytes taken
        // so far.
        const uint16_t computed = reader.checksum();
        if (reader.next<uint16_t>() != computed)
            return kxdbNoteDamage(legacy, kWrongChecksum, afname(file));
        if (!std::ranges::equal(reader.take(KxR12::kSentinelSize),
                                KxR12::kSentinels[KxR12::kEntitySection])) {
            return kxdbNoteDamage(legacy, kWrongSentinel, afname(file));
        }
    }
    // The buffer starts at the beginning of the file, so the number of bytes taken is also the
    // file position. It must be exactly where the directory puts the entities, in files with and
    // without a checksum.
    const long position = static_cast<long>(size - reader.remaining());
    if (position != directory.entitiesStart || reader.failed()) {
        return kxdbNoteDamage(legacy, kWrongLength, long{directory.entitiesStart}, position);
    }
    // Filling the buffer moved the file past the header, so it is set back to the first entity.
    afseek(file, position, SEEK_SET);
    return 0;
}

void setOldUnits(KxDbHeaderValues& header) {
    constexpr double kMeter = 412148564080.0;
    constexpr double kInchesPerMeter = 39.37007874015748;

    header.leadingReal1 = kMeter;
    // Set before leadingReal2 and leadingReal4, which are its reciprocal and its square.
    header.leadingReal3 = kMeter * kInchesPerMeter;
    header.leadingReal2 = 1 / header.leadingReal3;
    header.leadingReal4 = header.leadingReal3 * header.leadingReal3;
    header.leadingText1 = kxdbExpandUnitName("meter(s)")[0];
    header.leadingText2 = header.leadingText3 = kxdbString(kInchName);
    header.leadingText4 = kxdbString(kSquarePrefix) + header.leadingText3;
}

void bringUpToDate(Image& image, int version) {
    KxDbHeaderValues& header = image.header;
    if (version < KxR12::kFirstWithDragModes && header.dragmode == 1) header.dragmode = 2;
    if (version < KxR12::kFirstWithAssociativeDimensions) header.dimaso = 0;
    if (version < KxR12::kFirstWithChecksums) {
        image.unitsCompanion = 0;
        header.unitmode = 0;
        setOldUnits(header);
    }
    header.maxactvp = std::min(header.maxactvp, kMaxActiveViewports);
    if (version < KxR12::kFirstWithWideLinetypeIndex) {
        if (image.linetypeIndex == kOldByBlockLinetype)
            image.linetypeIndex = KxDb::kByBlockLinetypeIndex;
        if (image.linetypeIndex == kOldByLayerLinetype)
            image.linetypeIndex = KxDb::kByLayerLinetypeIndex;
    }
    if (version < KxR12::kFirstWithTaggedNames) header.menu = image.menuStart + image.menuEnd;

    // A stored 0 stands for the default 3020, and a real 0 is stored as 32763. The two tests must
    // exclude each other in this order, or a real 0 would end up as 3020.
    if (header.treedepth == 0) {
        header.treedepth = kDefaultTreeDepth;
    } else if (header.treedepth == kStoredZeroTreeDepth) {
        header.treedepth = 0;
    }
    // Replaces what the file says, because name() has already converted the texts to the current
    // code page.
    header.unnamedShort2 = static_cast<short>(currentCodePage());
}

void takeValue(const Item& item, KxDbR12HeaderValue& value) {
    std::visit(
        [&]<class Place>(Place place) {
            using Value = std::remove_pointer_t<Place>;
            // Integers of each width come out as int32_t and colors as their index. If the value
            // cannot hold the variable's type, it stays as the caller passed it.
            if constexpr (std::is_integral_v<Value>) {
                value = int32_t{*place};
            } else if constexpr (std::is_same_v<Value, KxCmColor>) {
                value = int32_t{place->colorIndex()};
            } else if constexpr (std::is_assignable_v<KxDbR12HeaderValue&, const Value&>) {
                value = *place;
            }
        },
        item.variable);
}

}  // namespace

KxDbR12Directory::KxDbR12Directory() {
    // Each table gets its own index as its kind; slot 0 is left as it is.
    for (size_t kind = 1; kind < tables.size(); ++kind) {
        tables[kind].kind = static_cast<KxDbImpSymbolTable::Kind>(kind);
    }
}

KxDbR12Directory& kxdbR12Directory(KxDbLegacyContext& context) {
    return context.r12File().directory;
}

bool kxdbHeaderFallbackMark(const KxDbDatabase* drawing) {
    KxDbLegacyContext* read = drawing ? drawing->imp()->legacyContext() : nullptr;
    return read && read->r12File().usesSecondHeader;
}

void kxdbSetHeaderFallbackMark(KxDbLegacyContext& context, bool isSet) {
    context.r12File().usesSecondHeader = isSet;
}

int kxdbReadR12Header(KxDbLegacyContext& context, KxAfFile* file) {
    if (const int verdict = kxdbReadDwgFileHeader(context, file); verdict != 0) {
        if (kxdbDwgReadInProgress) kxdbNoteDamage(context.state(), kNotADrawing);
        return verdict;
    }

    afseek(file, 0, SEEK_SET);
    Reader reader(file, kMaxHeaderSize);
    // Taken before the first field, since checkEnd derives its position from it. A short file
    // gives less than kMaxHeaderSize.
    const size_t size = reader.remaining();
    KxDbR12HeaderItemStore& store = itemStore(context);
    Image& image = store.image;
    // Assigned in place because the store's items point into this image. Without it, items that
    // the file lacks would show values of the previous read.
    image = defaults(context);
    readItems(store, reader, file);
    // A header that fails its checks is not handed on.
    const int result = checkEnd(context.state(), reader, size, file, image.directory);
    if (result != 0) return result;

    // Must come before the handover, which does not pass on the halves of the menu's name.
    bringUpToDate(image, afdwgversion(file));
    image.giveToLegacyEngine(context);
    return 0;
}

// Reads from the file's current position and moves it on. The table is written to even when the
// result is false.
bool kxdbReadR12TableRef(KxAfFile* file, KxDbR12TableRef& table) {
    Reader reader(file, Item{Item::kTable}.width(afdwgversion(file)));
    readTableRef(reader, file, table);
    return !reader.failed();
}

// `values` needs a place for each entry of `items`, whose numbers must lie between 0 and 239. The
// file position is restored, and neither the checksum nor the length is checked. If the bytes run
// out, the result is kShortRead and no value is set.
int kxdbReadR12HeaderVars(KxDbLegacyContext& context, KxAfFile* file, std::span<const int> items,
                          std::span<KxDbR12HeaderValue> values) {
    if (items.empty()) return 0;
    const int64_t position = aftell(file);
    afseek(file, 0, SEEK_SET);
    Reader reader(file, kMaxHeaderSize);
    afseek(file, position, SEEK_SET);

    KxDbR12HeaderItemStore& store = itemStore(context);
    Image& image = store.image;
    image = defaults(context);
    readItems(store, reader, file, std::ranges::max(items));
    if (reader.failed()) return kShortRead;

    // Only the units and the code page are adjusted here. Other values come out as stored, so a
    // tree depth of 32763 is not turned into 0.
    const bool isOld = afdwgversion(file) < KxR12::kFirstWithChecksums;
    if (isOld) {
        image.unitsCompanion = 0;
        image.header.unitmode = 0;
    }
    if (isOld || image.header.unnamedShort2 == kUndefinedCodePageIndex) {
        image.header.unnamedShort2 = static_cast<short>(currentCodePage());
    }
    for (size_t i = 0; i < items.size(); ++i) {
        store.select(items[i]);
        takeValue(store.current(), values[i]);
    }
    return 0;
}

void kxdbSelectR12HeaderItem(KxDbLegacyContext& context, int index) {
    itemStore(context).select(index);
}

// Resets only the defaults for later reads; the engine keeps its values until kxdbR12ResetHeader
// hands these over.
void kxdbInitHeaderRegion(KxDbLegacyContext& context) {
    defaults(context) = {};
}

void kxdbR12ResetHeader(KxDbLegacyContext& context) {
    defaults(context).giveToLegacyEngine(context);
}

void kxdbSaveR12HeaderDefaults(KxDbLegacyContext& context) {
    // The copy is made before kxdbInitDimVars is called, so the defaults hold the dimension
    // variables as they were.
    defaults(context) = Image::ofLegacyEngine(context);
    kxdbInitDimVars(context);
}

void kxdbSetOldDrawingUnits(KxDbLegacyContext& context) {
    setOldUnits(context.state().header);
    kxdbUpdateUnitSettings(context);
}
