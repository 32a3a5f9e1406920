// The packed block and the filer form of a metafile. One description of the records, `transfer`,
// serves the reader and the writer of both.

#include <algorithm>

#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/include/dwg_filer.h"
#include "database/include/symbol_tables.h"
#include "database/tables/header/header.h"
#include "database/tables/table_kinds_impl.h"
#include "database/vectorize/metafile/metafile.h"
#include "database/vectorize/traits.h"

namespace {

using Record = KxGiMetafileRecord;
using KxDb::LegacyIndexKind;

/// Of the block, and of each record: a size, then a count or an opcode.
constexpr uint32_t kHeaderSize = 8;
// Strings and arrays in the block are padded to this size, counted from the start of the record's
// data.
constexpr size_t kAlignment = 4;

// Bits of the word that precedes each attribute area, so their values are part of the format.
// Layers and linetypes have two bits each: the block files them as table indexes, the filer form
// as object ids.
enum AreaFlag : uint32_t {
    kColors = 0x001,
    kLayerIndexes = 0x002,
    kLinetypeIndexes = 0x004,
    kMarkers = 0x020,
    kVisibility = 0x040,
    kNormals = 0x080,
    kLayerIds = 0x100,
    kLinetypeIds = 0x200,
    kOrientation = 0x400,
};

// The parts that each kind of area can have. The area method ignores other bits.
constexpr uint32_t kSharedParts = kColors | kLayerIndexes | kLayerIds | kMarkers | kVisibility;
constexpr uint32_t kEdgeParts = kSharedParts | kLinetypeIndexes | kLinetypeIds;
constexpr uint32_t kFaceParts = kSharedParts | kNormals;
constexpr uint32_t kVertexParts = kNormals | kOrientation;

// The outer remainder turns a padding of 4 into none: a size of 5 needs 3 bytes, a size of 8 needs
// 0.
size_t paddingAfter(size_t size) {
    return (kAlignment - size % kAlignment) % kAlignment;
}

class BlockWriter {
public:
    static constexpr bool kReads = false;
    static constexpr bool kIsBlock = true;

    template <platform::Field T>
    void field(T value) {
        platform::appendLittle(bytes, value);
    }
    // Points and vectors, filed as three components. A std::string is a class too, but the
    // overload below is not a template and therefore wins for it.
    template <class Triple>
    requires std::is_class_v<Triple>
    void field(const Triple& value) {
        for (unsigned axis = 0; axis < 3; ++axis) field(value[axis]);
    }
    // The terminating zero is stored and counts toward the padding: "abc" takes 4 bytes, "abcd"
    // takes 5 and 3 of padding.
    void field(const std::string& text) {
        bytes.insert(bytes.end(), text.c_str(), text.c_str() + text.size() + 1);
        align();
    }
    template <class Index>
    void id(KxDbObjectId record, LegacyIndexKind kind) {
        // Stays -1 if the lookup doesn't set it, and sign extension keeps it -1 in the wider form
        // as well.
        int32_t index = -1;
        kxdbLookupIndexFromId(index, record, kind);
        field(Index{static_cast<int16_t>(index)});
    }
    void align() { bytes.resize(bytes.size() + paddingAfter(bytes.size())); }

    platform::Bytes bytes;
};

/// Reads the data of one record.
class BlockReader {
public:
    static constexpr bool kReads = true;
    static constexpr bool kIsBlock = true;

    BlockReader(platform::ByteView data, KxDbDatabase* database)
        : m_data(data), m_reader(data), m_database(database) {}

    template <platform::Field T>
    void field(T& value) {
        value = m_reader.read<T>();
    }
    template <class Triple>
    requires std::is_class_v<Triple>
    void field(Triple& value) {
        for (unsigned axis = 0; axis < 3; ++axis) field(value[axis]);
    }
    void field(std::string& text) {
        // Takes the text up to the zero byte. If there is none, the text is everything that
        // remains, and skipping one byte more then runs past the end and fails the reader.
        const std::string_view rest = platform::asText(m_data.last(m_reader.remaining()));
        text = rest.substr(0, rest.find('\0'));
        m_reader.skip(text.size() + 1);
        align();
    }
    template <class Index>
    void id(KxDbObjectId& record, LegacyIndexKind kind) {
        // Only the low 16 bits count, even where the index was filed in 32, matching what
        // BlockWriter::id stores.
        const int index = static_cast<int16_t>(m_reader.read<Index>());
        record = tableIdFromIndex(static_cast<int16_t>(remapped(index, kind)), kind, m_database);
    }
    void align() {
        // Limited to what remains, so a record whose last padding was left off is still accepted.
        m_reader.skip(std::min(paddingAfter(m_reader.position()), m_reader.remaining()));
    }

    // Checks a count before anything is allocated for it. An element takes at least one byte, so a
    // count above the remaining bytes cannot be genuine.
    bool admits(uint64_t count) {
        if (count > m_reader.remaining()) fail();
        return !failed();
    }
    // Asking for one byte more than remains is what puts the reader in its failed state.
    void fail() { m_reader.skip(m_reader.remaining() + 1); }
    bool failed() const { return m_reader.failed(); }

private:
    /// The index that a record has now, given the one that it had in the file.
    int remapped(int index, LegacyIndexKind kind) const {
        // Without a database, or below without the table, there is nothing to map by and the filed
        // index is used as it is.
        if (!m_database) return index;
        const KxDbImpHeader& header = m_database->imp()->header();
        if (kind == KxDb::kLayerIndex)
            return remapped<KxDbLayerTable>(index, header.layerTableId());
        return remapped<KxDbLinetypeTable>(index, header.linetypeTableId());
    }

    template <class Table>
    static int remapped(int index, KxDbObjectId tableId) {
        const Table* table = kxdbPeek<Table>(tableId);
        return table ? table->imp()->mapFileIndex(index) : index;
    }

    platform::ByteView m_data;
    platform::ByteReader m_reader;
    KxDbDatabase* m_database;
};

// Files ids as hard pointers, so neither the index type nor the kind of table matters, and needs
// no padding.
struct FilerWriter {
    static constexpr bool kReads = false;
    static constexpr bool kIsBlock = false;

    template <class T>
    void field(const T& value) {
        filer.write(value);
    }
    template <class Index>
    void id(KxDbObjectId record, LegacyIndexKind) {
        filer.writeHardPointer(record);
    }
    void align() {}

    KxDbDwgFiler& filer;
};

struct FilerReader {
    static constexpr bool kReads = true;
    static constexpr bool kIsBlock = false;

    template <class T>
    void field(T& value) {
        filer.read(value);
    }
    template <class Index>
    void id(KxDbObjectId& record, LegacyIndexKind) {
        filer.readHardPointer(record);
    }
    void align() {}
    bool admits(uint64_t count) {
        // The record size is that of the packed form, where an element takes more than one byte,
        // so a properly written count stays below it.
        if (count > recordSize) fail();
        return !failed() && filer.checkCount(static_cast<int64_t>(count));
    }
    void fail() {
        // Keeps an earlier error of the filer instead of replacing it.
        if (!failed()) filer.setFilerStatus(Ozra::eOutOfRange);
    }
    bool failed() const { return filer.filerStatus() != Ozra::eOk; }

    KxDbDwgFiler& filer;
    // Set anew for each record by dwgInFields, before its data is read.
    uint32_t recordSize;
};

/// Moves the data of a record to or from a stream. A writer leaves the record as it is.
template <class Stream>
class Transfer : KxGiMetafileOpcodes {
public:
    Transfer(Stream& stream, Record& record) : m_stream(stream), m_record(record) {}

    // The order of the calls in each case is the file format, for reading and writing alike. A
    // fixed number of points is not filed; a variable one is preceded by its count. An unknown
    // opcode matches no case and moves nothing.
    void run() {
        Record& record = m_record;
        switch (record.opcode) {
            case kExtents:
            case kXline:
            case kRay:
                return points(2);
            case kCircle:
                points(1);
                return fields(record.size, record.normal);
            case kCircle3P:
                return points(3);
            case kArc:
                points(1);
                fields(record.size);
                axesAsPoints();
                fields(record.sweep);
                return arcType();
            case kArc3P:
                points(3);
                return arcType();
            case kPolyline:
            case kPolygon:
                return points(count(record.points));
            case kMesh:
                return mesh(part(record.surface));
            case kShell:
                return shell(part(record.surface));
            case kText:
                return text(part(record.text));
            case kStyledText:
                return styledText(part(record.text));
            case kColor:
            case kMarker:
            case kFillType:
                return as<uint32_t>(record.value);
            case kLayerName:
            case kLinetypeName:
                return fields(record.name);
            case kLayer:
                return m_stream.template id<int32_t>(record.id, KxDb::kLayerIndex);
            case kLinetype:
                return m_stream.template id<int32_t>(record.id, KxDb::kLinetypeIndex);
            case kEndMarker:
                return;
        }
    }

private:
    // The fold runs from left to right, so the order of the arguments is the order in the file.
    template <class... Values>
    void fields(Values&... values) {
        (m_stream.field(values), ...);
    }

    // Files a value as another type. A writer stores the value back too, so the casts there and
    // back have to restore it: an int32_t of -1 is filed as 4294967295 and becomes -1 again.
    template <class Filed, class T>
    void as(T& value) {
        auto filed = static_cast<Filed>(value);
        fields(filed);
        value = static_cast<T>(filed);
    }

    // Creates the part for a reader, whose record starts without it. A record to be written is
    // expected to have it already.
    template <class T>
    static T& part(std::unique_ptr<T>& holder) {
        if (!holder) holder = std::make_unique<T>();
        return *holder;
    }

    // A writer files the present size; for a reader the filed number replaces it. The result is
    // unchecked until array passes it to admits.
    template <class T>
    uint32_t count(const std::vector<T>& values) {
        auto size = static_cast<uint32_t>(values.size());
        fields(size);
        return size;
    }

    // The size matters only to a reader, which ends up with an empty array if the stream does not
    // admit it. A writer files all the values it holds, so their number has to match the size that
    // the reader will work out. Padding follows the whole array, not each value: three 16-bit
    // colors take 6 bytes and 2 of padding in the block.
    template <class T, class Each>
    void array(std::vector<T>& values, uint64_t size, Each each) {
        if constexpr (Stream::kReads) values.resize(m_stream.admits(size) ? size : 0);
        for (T& value : values) each(value);
        m_stream.align();
    }

    void require(bool isSound) {
        if constexpr (Stream::kReads) {
            if (!isSound) m_stream.fail();
        }
    }

    void points(uint64_t size) {
        array(m_record.points, size, [&](KxGePoint3d& point) { fields(point); });
    }

    // The two vectors pass through the stream as points, so a filer sees them as points and not as
    // vectors.
    void axesAsPoints() {
        for (KxGeVector3d* vector : {&m_record.normal, &m_record.direction}) {
            KxGePoint3d point(vector->x, vector->y, vector->z);
            fields(point);
            *vector = point.asVector();
        }
    }

    void arcType() {
        // The filer form has no arc type; a record read from it keeps the value it was constructed
        // with.
        if (Stream::kIsBlock) fields(m_record.value);
    }

    void text(KxGiRecordedText& text) {
        points(1);
        axesAsPoints();
        fields(m_record.size, text.widthFactor, text.oblique, text.string);
    }

    void styledText(KxGiRecordedText& text) {
        points(1);
        fields(m_record.normal, m_record.direction, text.string, text.length, text.raw);
        fields(m_record.size, text.widthFactor, text.oblique, text.tracking);
        // Underlined comes before overlined here, the reverse of KxGiImpService::newTextStyle.
        fields(text.backward, text.upsideDown, text.vertical, text.underlined, text.overlined);
        fields(text.font, text.bigFont);
        // styledTextBox hands this length to the measuring together with the string, so it must
        // not reach beyond the characters that were read.
        require(text.length <= std::ssize(text.string));
    }

    void mesh(KxGiRecordedSurface& surface) {
        fields(surface.rows, surface.columns);
        // Multiplied in 64 bits: 65536 rows of 65536 columns would wrap to 0 in 32 bits and pass
        // as an empty mesh.
        points(uint64_t{surface.rows} * surface.columns);
        // With no points, as for 0 rows of 4000000000 columns, the point count puts no bound on
        // the other side, so the sides are limited directly.
        require(!m_record.points.empty() || std::max(surface.rows, surface.columns) <= INT16_MAX);
        areas(surface);
    }

    void shell(KxGiRecordedSurface& surface) {
        points(count(m_record.points));
        array(surface.faceList, count(surface.faceList), [&](int32_t& word) { fields(word); });
        // explodeShell indexes the points by this list without a check of its own, so a bad list
        // has to fail the record here.
        require(kxgiIsSoundFaceList(surface.faceList, m_record.points.size()));
        areas(surface);
    }

    // Comes after the points and the face list, because the sizes of the areas follow from them
    // and are not filed.
    void areas(KxGiRecordedSurface& surface) {
        area(surface.edges, m_record.edgeCount(), kEdgeParts);
        area(surface.faces, m_record.faceCount(), kFaceParts);
        area(surface.vertices, m_record.points.size(), kVertexParts);
    }

    // The bits that this stream uses for layers and linetypes; the other pair is refused in area.
    static constexpr uint32_t kLayers = Stream::kIsBlock ? kLayerIndexes : kLayerIds;
    static constexpr uint32_t kLinetypes = Stream::kIsBlock ? kLinetypeIndexes : kLinetypeIds;

    static uint32_t flagsOf(const KxGiAttributeArea& area) {
        const auto flag = [](const auto& part, uint32_t bit) { return part ? bit : 0; };
        return flag(area.colors, kColors) | flag(area.layers, kLayers) |
               flag(area.linetypes, kLinetypes) | flag(area.markers, kMarkers) |
               flag(area.normals, kNormals) | flag(area.visibility, kVisibility) |
               flag(area.orientation, kOrientation);
    }

    void area(KxGiAttributeArea& area, size_t size, uint32_t possibleParts) {
        using FiledVisibility = std::conditional_t<Stream::kIsBlock, int32_t, uint8_t>;
        constexpr uint32_t kIdParts = kLayerIndexes | kLayerIds | kLinetypeIndexes | kLinetypeIds;
        // A reader starts with an empty area, so this is 0 until the filed word replaces it. For a
        // writer it tells which parts are present.
        uint32_t flags = flagsOf(area);
        fields(flags);
        flags &= possibleParts;
        // Ids in the representation of the other form cannot be read by this stream, so their bits
        // fail the record instead of being skipped.
        require(!(flags & kIdParts & ~(kLayers | kLinetypes)));

        const auto values = [&](auto& part, uint32_t flag, auto each) {
            // A writer finds the part in place, since its bit came from flagsOf; a reader creates
            // it.
            if (flags & flag) array(part ? *part : part.emplace(), size, each);
        };
        const auto ids = [&](LegacyIndexKind kind) {
            return [this, kind](KxDbObjectId& id) { m_stream.template id<int16_t>(id, kind); };
        };
        values(area.colors, kColors, [&](int16_t& color) { as<uint16_t>(color); });
        values(area.layers, kLayers, ids(KxDb::kLayerIndex));
        values(area.linetypes, kLinetypes, ids(KxDb::kLinetypeIndex));
        values(area.markers, kMarkers, [&](int32_t& marker) { as<uint32_t>(marker); });
        values(area.normals, kNormals, [&](KxGeVector3d& normal) { fields(normal); });
        // Takes four bytes a value in the block but one in the filer form.
        values(area.visibility, kVisibility, [&](uint8_t& kind) { as<FiledVisibility>(kind); });
        if (flags & kOrientation) {
            if (!area.orientation) area.orientation = KxGiVertexData::kNoOrientation;
            // The filer form files only the flag, so an orientation read from it is
            // kNoOrientation.
            if (Stream::kIsBlock) fields(*area.orientation);
        }
    }

    Stream& m_stream;
    Record& m_record;
};

template <class Writer>
void writeData(Writer& writer, const Record& record) {
    // The cast lets one Transfer serve both directions. It depends on a writer putting back the
    // values it found, and on the record already having its surface or text.
    Transfer(writer, const_cast<Record&>(record)).run();
}

platform::Bytes packedData(const Record& record) {
    // The data of an unknown record is kept as raw bytes in its name, and goes out again
    // unchanged.
    if (!record.isKnown()) return {record.name.begin(), record.name.end()};
    BlockWriter writer;
    writeData(writer, record);
    return std::move(writer.bytes);
}

// Packs the record just to measure it. An xline has two points of 24 bytes and the header of 8,
// which makes 56.
uint32_t packedSize(const Record& record) {
    return static_cast<uint32_t>(kHeaderSize + packedData(record).size());
}

std::optional<Record> readRecord(platform::ByteReader& block, KxDbDatabase* database) {
    const auto size = block.read<uint32_t>();
    Record record(block.read<Record::Opcode>());
    // The size includes the header, so a smaller one would wrap around in the subtraction below.
    if (size < kHeaderSize) return std::nullopt;
    // Takes the whole record from the block at once, so the next one starts in the right place
    // even if the reader leaves some of this data unread.
    const platform::ByteView data = block.take(size - kHeaderSize);
    if (block.failed()) return std::nullopt;

    if (!record.isKnown()) record.name = platform::asText(data);
    BlockReader reader(data, database);
    Transfer(reader, record).run();
    return reader.failed() ? std::nullopt : std::optional(std::move(record));
}

}  // namespace

platform::Bytes KxGiMetafile::packedBuffer() const {
    // Room for the total size, which is known only at the end. An empty metafile gives 8 bytes:
    // the size 8 and the count 0.
    platform::Bytes block(sizeof(uint32_t));
    platform::appendLittle(block, static_cast<uint32_t>(m_records.size()));
    for (const Record& record : m_records) {
        const platform::Bytes data = packedData(record);
        platform::appendLittle(block, static_cast<uint32_t>(kHeaderSize + data.size()));
        platform::appendLittle(block, record.opcode);
        block.insert(block.end(), data.begin(), data.end());
    }
    platform::storeLittle(block.data(), static_cast<uint32_t>(block.size()));
    return block;
}

// Replaces the present records. If any record is unsound the metafile ends up empty, not partly
// loaded.
Ozra::ErrorStatus KxGiMetafile::loadBuffer(platform::ByteView block, KxDbDatabase* database) {
    clear();
    const auto size = platform::ByteReader(block).read<uint32_t>();
    // The block may be longer than the size it states; what follows is ignored.
    if (size < kHeaderSize || size > block.size()) return Ozra::eOutOfRange;

    platform::ByteReader reader(block.first(size));
    reader.skip(sizeof size);
    for (auto left = reader.read<uint32_t>(); left > 0; --left) {
        std::optional<Record> record = readRecord(reader, database);
        if (!record) {
            clear();
            return Ozra::eOutOfRange;
        }
        appendRecord(std::move(*record));
    }
    return Ozra::eOk;
}

// Works in two passes, as the total size and the count come before the records. Unknown records
// are left out, because their raw bytes have no filer form. The sizes are those of the packed
// block, although ids and padding are filed differently here.
Ozra::ErrorStatus KxGiMetafile::dwgOutFields(KxDbDwgFiler* filer) const {
    std::vector<std::pair<const Record*, uint32_t>> filed;
    uint32_t totalSize = kHeaderSize;
    for (const Record& record : m_records) {
        if (record.isKnown()) totalSize += filed.emplace_back(&record, packedSize(record)).second;
    }

    filer->write(totalSize, static_cast<uint32_t>(filed.size()));
    FilerWriter writer{*filer};
    for (const auto& [record, size] : filed) {
        filer->write(size, static_cast<uint32_t>(record->opcode));
        writeData(writer, *record);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxGiMetafile::dwgInFields(KxDbDwgFiler* filer) {
    clear();
    FilerReader reader{*filer, 0};
    // Signed and 64 bits wide, so a total below the header size gives a negative room instead of
    // wrapping.
    int64_t room = int64_t{filer->next<uint32_t>()} - kHeaderSize;
    if (room < 0) reader.fail();

    for (auto left = filer->next<uint32_t>(); left > 0 && !reader.failed(); --left) {
        reader.recordSize = filer->next<uint32_t>();
        Record record(static_cast<Opcode>(filer->next<uint32_t>()));
        room -= reader.recordSize;
        // The records together may not exceed the stated total: with a total of 64 the room is 56,
        // which one xline record uses up. An unknown opcode is an error here, as dwgOutFields does
        // not write any.
        if (reader.recordSize < kHeaderSize || room < 0 || !record.isKnown()) reader.fail();
        // Also runs after a failure, when admits refuses arrays; the loop then ends and the clear
        // below drops this record with the rest.
        Transfer(reader, record).run();
        appendRecord(std::move(record));
    }
    if (reader.failed()) clear();
    return filer->filerStatus();
}
