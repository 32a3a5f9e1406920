/*
 * Decodes one table record of a release-12 file into an entry, by the kind of its table. Except
 * for fonts, a record starts with a common head, and the function for its kind reads the rest.
 * Most reads are not tested one by one: the reader remembers a failure, and each part is tested at
 * its end. A part that was cut short yields a check number, which kxdbReadR12TableRecord passes on
 * as the error.
 */
#include <algorithm>

#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/r12/field_reader.h"
#include "database/fileio/legacy/r12_header.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/runtime/real_repair.h"

namespace {

using Entry = KxDbLegacyTableEntry;
using Reader = KxDbR12FieldReader;
using Table = KxDbImpSymbolTable;

// These are the fixed widths of text fields within a record, so changing one would shift the
// fields that follow it.
constexpr size_t kNameWidth = 32;
constexpr size_t kFileNameWidth = 64;
constexpr size_t kFontNameWidth = 65;
constexpr size_t kDescriptionWidth = 48;
constexpr size_t kSuffixWidth = 16;
constexpr size_t kArrowBlockWidth = 33;
constexpr int kLargestStyleWithoutBigFont = 132;
/// What the dimension variables of later releases take at the end of a style.
constexpr size_t kLaterDimVarsSize = 22;

/// The checks, by the numbers that report them. Each kind of table has one more, below, and the
/// text styles, linetypes and views a second one for the later part of their fields.
enum Check {
    kNegativeIndex = 1,
    kShortFont = 2,
    kNoFlags = 4,
    kNoName = 5,
    kShortBigFont = 6,
    kNoUseCount = 7,
    kShortTextStyle = 10,
    kShortLinetype = 11,
    kShortDashes = 12,
    kShortView = 13,
    kShortView3d = 14,
};
// The table's kind is the index, so the order must follow the kind enum. The slots of text styles,
// linetypes and views are not looked up, because those kinds answer with their own checks. A 0
// stands for a kind without a check.
constexpr int kShortFieldsOfKind[] = {
    0, 8, 9, kShortTextStyle, kShortFont, kShortLinetype, kShortView, 15, 16, 0, 17, 18};

/// The check of a part of the fields that was cut short, or 0.
int checkOf(const Reader& reader, int check) {
    return reader.failed() ? check : 0;
}

void readBlock(Reader& reader, Entry::Block& block) {
    // The shortest records lack the second word, which is not used.
    block.definitionAddress = reader.next<int32_t>();
}

void readLayer(Reader& reader, Entry::Layer& layer) {
    layer.color = reader.next<int16_t>();
    layer.linetypeIndex = reader.next<int16_t>();
}

int readTextStyle(Reader& reader, int recordSize, Entry::TextStyle& style) {
    reader.read(style.height, style.widthFactor, style.obliqueAngle, style.generationFlags,
                style.lastHeight);
    style.fontFile = reader.name(kFileNameWidth);
    if (reader.failed()) return kShortTextStyle;
    // A record of 132 bytes or less ends before this name, and that is no error. From 133 on the
    // name is expected, and a cut within it gives kShortBigFont instead of kShortTextStyle.
    if (recordSize > kLargestStyleWithoutBigFont) style.bigFontFile = reader.name(kFileNameWidth);
    return checkOf(reader, kShortBigFont);
}

// A font record has no common head, so its flags and name are read here. One byte of flags, 65 of
// name and the 6 skipped bring the reader to byte 72.
void readFont(Reader& reader, Entry& entry) {
    Entry::Font& font = entry.font;
    reader.read(entry.flags);
    entry.name = reader.name(kFontNameWidth);
    reader.take(6);  // up to the next multiple of eight
    reader.read(font.above, font.belowRatio, font.firstShape, font.lastShape,
                font.offsetTablePosition, font.trueTypeMarker);
    reader.next<int32_t>();
    for (double& value : font.extraReals) reader.read(value);
    for (uint16_t& word : font.extraWords) reader.read(word);
    reader.next<int32_t>();
    reader.read(font.kindFlags);
}

int readLinetype(Reader& reader, Entry::Linetype& linetype) {
    linetype.description = reader.name(kDescriptionWidth);
    reader.readBytes(linetype.alignment, linetype.dashCount);
    reader.read(linetype.patternLength);
    if (reader.failed()) return kShortLinetype;
    // Every dash slot is read whatever dashCount says, so the count does not change how much of
    // the record is consumed.
    for (Entry::Dash& dash : linetype.dashes) reader.read(dash.length);
    return checkOf(reader, kShortDashes);
}

int readView(Reader& reader, int version, Entry& entry) {
    KxDbLegacyView& view = entry.view;
    reader.read(view.height, view.center, entry.viewWidth, view.direction);
    reader.next<int16_t>();
    // Views from before kFirstWith3dPoints keep this value, as their fields end here. For later
    // ones the read below replaces it.
    view.lensLength = 1;
    if (reader.failed()) return kShortView;
    if (version < KxR12::kFirstWith3dPoints) return 0;
    reader.read(view.target, view.lensLength, view.twist, view.frontClip, view.backClip,
                view.viewMode);
    return checkOf(reader, kShortView3d);
}

void readViewport(Reader& reader, KxDbLegacyView& view) {
    const auto readReals = [&](std::initializer_list<double*> values) {
        for (double* value : values) {
            reader.read(*value);
            kxdbRepairReal(*value);
        }
    };
    const auto corners = {&view.lowerLeft.x, &view.lowerLeft.y, &view.upperRight.x,
                          &view.upperRight.y};
    readReals(corners);
    readReals({&view.target.x, &view.target.y, &view.target.z, &view.direction.x, &view.direction.y,
               &view.direction.z, &view.twist, &view.height, &view.center.x, &view.center.y,
               &view.aspectRatio, &view.lensLength, &view.frontClip, &view.backClip});
    reader.read(view.viewMode, view.circleZoomPercent, view.fastZoom, view.ucsIcon, view.snapOn,
                view.gridOn, view.snapStyle, view.snapIsoPair);
    readReals({&view.snapAngle, &view.snapBase.x, &view.snapBase.y, &view.snapSpacing.x,
               &view.snapSpacing.y, &view.gridSpacing.x, &view.gridSpacing.y});

    // A height of 0 becomes 1, and the corners are held between 0 and 1, so 1.25 becomes 1 and
    // -0.5 becomes 0. The reals are repaired before this, and a NaN would pass through the clamp
    // unchanged.
    if (view.height == 0) view.height = 1;
    for (double* value : corners) *value = std::clamp(*value, 0.0, 1.0);
}

void readDimStyle(Reader& reader, KxDbLegacyDimVars& style) {
    reader.read(style.dimscale, style.dimasz, style.dimexo, style.dimdli, style.dimexe,
                style.dimrnd, style.dimdle, style.dimtp, style.dimtm, style.dimtxt, style.dimcen,
                style.dimtsz, style.dimaltf, style.dimlfac, style.dimtvp);
    reader.readBytes(style.dimtol, style.dimlim, style.dimtih, style.dimtoh, style.dimse1,
                     style.dimse2, style.dimtad, style.dimzin, style.dimalt, style.dimaltd,
                     style.dimtofl, style.dimsah, style.dimtix, style.dimsoxd);
    for (std::string* suffix : {&style.dimpost, &style.dimapost})
        *suffix = reader.name(kSuffixWidth);
    for (std::string* block : {&style.dimblk, &style.dimblk1, &style.dimblk2}) {
        *block = reader.name(kArrowBlockWidth);
    }
    reader.read(style.dimclrd, style.dimclre, style.dimclrt, style.dimtfac, style.dimgap);
    // The later variables take 22 bytes: eight single bytes, 12 for the next six fields and 2 for
    // the text style index. With 21 or fewer left, the style is taken as one without them, which
    // is no error, and they keep the values of a cleared entry.
    if (reader.remaining() < kLaterDimVarsSize) return;

    reader.readBytes(style.dimjust, style.dimfit, style.dimsd1, style.dimsd2, style.dimtolj,
                     style.dimtzin, style.dimaltz, style.dimalttz);
    reader.read(style.dimunit, style.dimaunit, style.dimdec, style.dimtdec, style.dimaltu,
                style.dimalttd);
    style.textStyleIndex = reader.next<int16_t>();
}

void readSingleCheckFields(Reader& reader, const KxDbR12TableRef& table, Entry& entry) {
    switch (table.kind) {
        case Table::kBlockTable:
            return readBlock(reader, entry.block);
        case Table::kLayerTable:
            return readLayer(reader, entry.layer);
        case Table::kFontTable:
            return readFont(reader, entry);
        case Table::kUcsTable:
            return reader.read(entry.ucs.origin, entry.ucs.xAxis, entry.ucs.yAxis);
        case Table::kViewportTable:
            return readViewport(reader, entry.view);
        case Table::kDimStyleTable:
            return readDimStyle(reader, entry.dimStyle);
        case Table::kVxTable:
            reader.next<int32_t>();  // where the viewport lies in the file
            entry.vx.linkedIndex = reader.next<int16_t>();
            return;
        default:
            return;
    }
}

/// Answers the check that failed, or 0.
int readOwnFields(Reader& reader, const KxDbR12TableRef& table, Entry& entry) {
    switch (table.kind) {
        case Table::kTextStyleTable:
            return readTextStyle(reader, table.recordSize, entry.textStyle);
        case Table::kLinetypeTable:
            return readLinetype(reader, entry.linetype);
        case Table::kViewTable:
            return readView(reader, afdwgversion(table.file), entry);
        default:
            readSingleCheckFields(reader, table, entry);
            return checkOf(reader, kShortFieldsOfKind[table.kind]);
    }
}

// Each field is tested as soon as it is read, so that the error tells which one was cut short. In
// files older than kFirstWithUseCounts the last word is absent, and xrefBlockIndex keeps its
// default.
int readHead(KxDbLegacyState& legacy, Reader& reader, int version, Entry& entry) {
    reader.read(entry.flags);
    if (reader.failed()) return kxdbSmioError(legacy, kNoFlags);
    entry.name = reader.name(kNameWidth);
    if (reader.failed()) return kxdbSmioError(legacy, kNoName);
    if (version >= KxR12::kFirstWithUseCounts) entry.xrefBlockIndex = reader.next<int16_t>();
    return reader.failed() ? kxdbSmioError(legacy, kNoUseCount) : 0;
}

}  // namespace

int kxdbReadR12TableRecord(KxDbLegacyState& legacy, const KxDbR12TableRef& table, int32_t index,
                           Entry& entry) {
    // This test comes first, so that the end of a table is not taken for damage. With a count of
    // 0, index 0 answers 0 even if recordSize is 0 too, while index -1 goes on to the error below.
    if (index >= table.count) return 0;
    if (index < 0 || table.recordSize <= 0) return kxdbSmioError(legacy, kNegativeIndex);
    if (afseek(table.file, kxdbTableRecordPosition(table, index), SEEK_SET) != 0) {
        return kxdbSmioError(legacy, kNoFlags);
    }

    // Clears what an earlier record left in a reused entry, since fields that a short or old
    // record lacks are not written below. The returns above leave the entry untouched, and a
    // failure further down leaves it partly filled.
    entry = {};
    Reader reader(table.file, table.recordSize);
    const bool hasHead = table.kind != Table::kFontTable;
    if (hasHead && readHead(legacy, reader, afdwgversion(table.file), entry) != 0) return -1;
    const int failedCheck = readOwnFields(reader, table, entry);
    return failedCheck != 0 ? kxdbSmioError(legacy, failedCheck) : 1;
}
