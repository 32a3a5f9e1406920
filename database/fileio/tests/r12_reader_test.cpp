/*
 * Builds small R12 drawings as byte strings, damages some of them, and checks what the reader
 * makes of them with and without recovery. sample() gives the sound drawing that many tests start
 * from. read() loads a content into a fresh database, and the walks in typesFrom() and
 * typesInFirstBlock() then go through the shared legacy context and not through that database, so
 * a read has to come before them. Several later tests leave the database out and call the header
 * or table record reader with a context or state of their own, where a failure shows as a return
 * value and a damage report.
 */
#include <gmock/gmock.h>

#include "database/core/database_impl.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/table_index.h"
#include "database/core/legacy_math.h"
#include "database/core/peek.h"
#include "database/fileio/dwg/file_state.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12_file_state.h"
#include "database/fileio/legacy/r12_header.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/fileio/tests/r12_file.h"

using namespace r12;
using namespace KxR12;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The x given here lands in the second point, so line(7, 1) is read back as a line to (7, 2, 3) on
// the layer with index 1.
std::string line(double x = 1, int layer = 0) {
    return entity(kLine, bytes(0.0, 0.0, 0.0, x, 2.0, 3.0), 0, 0, layer);
}

// The handle is written as a length of one byte and then its value, so it can't exceed 0xFF. With
// these flags the points carry no z: four doubles follow, where line() writes six.
std::string lineWithHandle(int handle) {
    return entity(kLine, byte(1) + byte(handle) + bytes(0.0, 0.0, 1.0, 1.0), 0x24);
}

// These pieces form a whole sequence or block only when joined in order. The tests on broken input
// leave one out, double it or put it in the wrong place.
const std::string polyline = entity(kPolyline, "", 0x80);
const std::string vertex = entity(kVertex, bytes(1.0, 2.0));
const std::string sequenceEnd = entity(kSequenceEnd, address(0));
const std::string blockBegin = entity(kBlock, bytes(4.0, 5.0));
const std::string blockEnd = entity(kEndBlock, "");

Drawing sample() {
    Drawing drawing;
    // The keys are byte positions in the file: LIMMAX fills 184 to 199, which is why a test can
    // damage it by changing byte 190.
    drawing.variables[184] = bytes(40.0, 30.0);  // LIMMAX
    drawing.variables[224] = bytes(25.0);        // VIEWSIZE
    drawing.variables[330] = word(1);            // CLAYER
    // The menu name is split over two places in the header. The reader has to join this part and
    // the one at 508 into A_MENU_OF_LONG_NAME.
    drawing.variables[404] = "A_MENU_OF_LONG";
    drawing.variables[508] = "_NAME";
    drawing.variables[1707] = bytes(0.125);  // DIMGAP

    // The first of the doubles, 0.75, comes before the dashes, so dashes[0] is 0.5 and dashes[1]
    // is -0.25. The dash count is a byte of its own and isn't derived from them.
    const auto linetype = [](const char* name, int dashes) {
        return tableRecord(
            name, padded("", 48) + "A" + byte(dashes) + padded(bytes(0.75, 0.5, -0.25), 104));
    };
    drawing.tables[Drawing::kLinetypes] = {linetype("CONTINUOUS", 0), linetype("DASHED", 2)};
    // The words are the colour and the linetype index. WALL therefore has colour -5, linetype 1
    // (DASHED) and the flags 4, and its place in this list makes it layer 1.
    drawing.tables[Drawing::kLayers] = {tableRecord("0", word(7) + word(0)),
                                        tableRecord("WALL", word(-5) + word(1), 4)};
    // The scale is the first double of a block padded to 265 bytes. The third colour word is the
    // text colour and the last double the gap, so they are read back as 3 and 0.5.
    drawing.tables[Drawing::kDimStyles] = {tableRecord(
        "WIDE", padded(bytes(8.0), 265) + word(1) + word(2) + word(3) + bytes(1.0, 0.5))};
    drawing.addBlock("DOOR", blockBegin + line() + blockEnd);
    drawing.entities = line(7, 1) + polyline + vertex + vertex + sequenceEnd;
    return drawing;
}

// Holds the database of the latest read and keeps the reader's printed messages out of the test
// output unless a test fails.
class R12Reader : public testing::Test {
protected:
    R12Reader() { testing::internal::CaptureStdout(); }
    ~R12Reader() override {
        // The database goes first, so that whatever its destruction prints is still captured. The
        // capture must be ended here in every case, because gtest allows only one at a time and
        // the next test starts its own.
        db.reset();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::cout << printed;
    }

    Ozra::ErrorStatus read(const std::string& content, bool recover = false) {
        // The previous database is destroyed before the next is built, so two results never exist
        // side by side. The opened file is a temporary that lasts until readR12Dwg() returns.
        db.reset();
        db = std::make_unique<KxDbDatabase>(false);
        return db->imp()->readR12Dwg(opened(content).get(), recover);
    }

    // A default position means the start of the whole walk. The loop stops at the first result
    // other than 0, so an error and the normal end look alike here.
    static std::vector<int> typesFrom(const KxDbScanPosition& start = {}) {
        std::vector<int> types;
        KxDbLegacyContext& context = kxdbLegacyContext();
        for (scandrRestorePosition(context, start); scandrReadNext(context) == 0;)
            types.push_back(context.entityRecord().type);
        return types;
    }

    // Loading entry 0 fills the context's current block entry, whose beginId then serves as the
    // start of the walk. The walk ends with the block's end and doesn't run on into the drawing.
    static std::vector<int> typesInFirstBlock() {
        KxDbLegacyContext& context = kxdbLegacyContext();
        smioGetBlockEntry(context, 0);
        return typesFrom({context.currentEntries().block.block.beginId});
    }

    void expectSample() {
        EXPECT_THAT(typesFrom(), ElementsAre(kLine, kPolyline, kVertex, kVertex, kSequenceEnd));
        EXPECT_THAT(typesInFirstBlock(), ElementsAre(kBlock, kLine, kEndBlock));
        EXPECT_EQ(smioFindIndex(db->layerTableId(), "WALL"), 1);
    }

    std::unique_ptr<KxDbDatabase> db;
};

}  // namespace

TEST_F(R12Reader, HeaderTablesBlocksAndEntitiesArrive) {
    ASSERT_EQ(read(sample().content()), Ozra::eOk);
    expectSample();
    EXPECT_EQ(db->limmax(), KxGePoint2d(40, 30));
    EXPECT_EQ(db->dimgap(), 0.125);
    EXPECT_EQ(db->clayer(), getIdFromIndex(1, KxDb::kLayerIndex, db.get()));
    EXPECT_EQ(kxdbLegacy().header.menu, "A_MENU_OF_LONG_NAME");

    KxDbLegacyTableEntry entry;
    smioFindEntry(db->layerTableId(), "WALL", entry);
    EXPECT_EQ(std::tie(entry.flags, entry.layer.color, entry.layer.linetypeIndex),
              std::tuple(4, -5, 1));
    smioFindEntry(db->linetypeTableId(), "DASHED", entry);
    EXPECT_EQ(std::tie(entry.linetype.dashCount, entry.linetype.dashes[1].length),
              std::tuple(2, -0.25));
    smioFindEntry(db->dimStyleTableId(), "WIDE", entry);
    EXPECT_EQ(std::tuple(entry.dimStyle.dimscale, entry.dimStyle.dimclrt.colorIndex(),
                         entry.dimStyle.dimgap),
              std::tuple(8, 3, 0.5));
    // sample() gives the height 25 only as VIEWSIZE in the header, so this shows that the header's
    // view values reach the active viewport entry.
    smioFindEntry(db->viewportTableId(), "*ACTIVE", entry);
    EXPECT_EQ(entry.view.height, 25);

    // One read after a restart makes the first entity, line(7, 1), the current record.
    scandrStart(kxdbLegacyContext());
    scandrReadNext(kxdbLegacyContext());
    EXPECT_EQ(kxdbEntityRecord().layerIndex, 1);
    EXPECT_EQ(kxdbEntityRecord().points[1], KxGePoint3d(7, 2, 3));
    // Called for its effect on the record: the base point read with the block's begin is still
    // there after the line and the block's end have been read.
    typesInFirstBlock();
    EXPECT_EQ(kxdbEntityRecord().basePoint, KxGePoint3d(4, 5, 0));
}

TEST_F(R12Reader, TheCurrentDrawingStaysCurrentAndKeepsItsValues) {
    KxDbDatabase current;
    current.setLimmax({5, 6});
    // kxdbLegacy() is reached without naming a drawing. After the read it must again show this 3
    // and not the 25 of the drawing just read.
    kxdbLegacy().currentView->height = 3;
    ASSERT_EQ(read(sample().content()), Ozra::eOk);

    EXPECT_EQ(kxdbCurDwg(), &current);
    EXPECT_EQ(current.limmax(), KxGePoint2d(5, 6));
    EXPECT_EQ(kxdbLegacy().currentView->height, 3);
    EXPECT_EQ(db->limmax(), KxGePoint2d(40, 30));
}

TEST_F(R12Reader, HandlesAreKeptUnlessTheyAreTaken) {
    Drawing drawing;
    // A word of 1 and then eight bytes that end in 0x10: the file claims that 0x10 is its next
    // free handle, although one of its lines already has 0xF0.
    drawing.variables[1260] = word(1) + padded("", 7) + byte(0x10);
    drawing.entities = lineWithHandle(5) + lineWithHandle(5) + lineWithHandle(0xF0);
    ASSERT_EQ(read(drawing.content()), Ozra::eOk);

    std::vector<uint64_t> handles;
    KxDbLegacyContext& context = kxdbLegacyContext();
    // There is no scandrStart() here, so the loop relies on read() leaving the walk before the
    // first entity.
    while (scandrReadNext(context) == 0)
        handles.push_back(scandrCurrentId(context.scanner()).handle().value());
    EXPECT_THAT(handles, ElementsAre(5, testing::Gt(0x10), 0xF0));
    // The second line with handle 5 gets a new one above the header's 0x10. The seed must end up
    // past the highest handle in use, so 0xF0 raises it to 0xF1.
    EXPECT_EQ(db->handseed(), KxDbHandle(0xF1));
}

TEST_F(R12Reader, JumpsAreFollowedButNotInACircle) {
    Drawing drawing;
    const std::string erased = entity(0x80 | kCircle, bytes(0.0, 0.0, 1.0));
    const std::string inPaperSpace = entity(kPoint, byte(4) + word(1) + bytes(0.0, 0.0), 0x44);
    // The section starts with a jump to the start of the extra entities. Their last record jumps
    // back to ten bytes past the section's start, which lies behind the first jump. The erased
    // circle there is dropped and the line is read; the point comes last because paper space is
    // walked after model space.
    drawing.entities = jump(0x80000000) + erased + line();
    drawing.extra =
        inPaperSpace + entity(kCircle, bytes(0.0, 0.0, 1.0)) + jump(Drawing::kEntitiesStart + 10);
    ASSERT_EQ(read(drawing.content()), Ozra::eOk);
    EXPECT_THAT(typesFrom(), ElementsAre(kCircle, kLine, kPoint));

    // This jump leads back to the start of the extra entities themselves, so following it would
    // never end and the read has to fail.
    drawing.extra = line() + jump(0x80000000);
    EXPECT_EQ(read(drawing.content()), Ozra::eBadDwgTrailer);
}

TEST_F(R12Reader, BrokenSequencesAreRefusedOrMended) {
    // Recovery completes a polyline to at least two vertices and an end. With no vertex it gains
    // two, with one it gains one more, and vertices without a polyline get one put before them.
    const std::vector<int> mended = {kPolyline, kVertex, kVertex, kSequenceEnd, kLine};
    // Each case gives the status of a plain read and the walk after a recovering one. An end
    // without a sequence and a block's begin among the entities are dropped, and bytes that are no
    // entity are passed over up to the next sound one.
    const struct {
        std::string entities;
        Ozra::ErrorStatus plain;
        std::vector<int> recovered;
    } cases[] = {
        {polyline + line(), Ozra::eIllegalEntityType, mended},
        {polyline + vertex + line(), Ozra::eIllegalEntityType, mended},
        {polyline + sequenceEnd + line(), Ozra::eBadDwgTrailer, mended},
        {vertex + vertex + sequenceEnd + line(), Ozra::eIllegalEntityType, mended},
        {line() + polyline + vertex,
         Ozra::eBadDwgTrailer,
         {kLine, kPolyline, kVertex, kVertex, kSequenceEnd}},
        {sequenceEnd + line(), Ozra::eIllegalEntityType, {kLine}},
        {blockBegin + line(), Ozra::eOk, {kLine}},
        {line() + "damage" + line(), Ozra::eBadDwgTrailer, {kLine, kLine}},
    };
    for (const auto& [entities, plain, recovered] : cases) {
        SCOPED_TRACE(entities.size());
        Drawing drawing;
        drawing.entities = entities;
        EXPECT_EQ(read(drawing.content()), plain);
        // The recovering read comes second because typesFrom() walks the drawing read last.
        ASSERT_EQ(read(drawing.content(), true), Ozra::eOk);
        EXPECT_THAT(typesFrom(), ElementsAreArray(recovered));
    }
}

TEST_F(R12Reader, BrokenBlocksAreRefusedOrMended) {
    // The three definitions lack the begin, have it twice, or lack the end. Recovery must turn
    // each into the same block of begin, line and end.
    for (const std::string& definition :
         {line() + blockEnd, blockBegin + blockBegin + line() + blockEnd, blockBegin + line()}) {
        Drawing drawing;
        drawing.addBlock("DOOR", definition);
        EXPECT_NE(read(drawing.content()), Ozra::eOk);
        ASSERT_EQ(read(drawing.content(), true), Ozra::eOk);
        EXPECT_THAT(typesInFirstBlock(), ElementsAre(kBlock, kLine, kEndBlock));
    }
}

TEST_F(R12Reader, ADamagedTableRecordIsRefusedOrReplaced) {
    std::string content = sample().content();
    // The new name would be a valid one, so only the record's check can reveal the change. The
    // replacement keeps index 1, and entities that refer to the layer by index still find one
    // there.
    content[content.find("WALL")] = 'w';
    EXPECT_EQ(read(content), Ozra::eBadDwgTrailer);
    ASSERT_EQ(read(content, true), Ozra::eOk);
    KxDbLegacyContext& context = kxdbLegacyContext();
    smioGetLayerEntry(context, 1);
    EXPECT_THAT(context.currentEntries().layer.name, testing::StartsWith("$RECOVER_"));
}

TEST_F(R12Reader, ADamagedHeaderIsRebuiltFromTheTrailerOrTheSentinels) {
    std::string content = sample().content();
    // Bytes 20 to 93 of the header are overwritten, and the 100 spaces shift all that follows, so
    // positions taken from the old header would be wrong as well.
    content.replace(20, 74, 74, '\xEE');
    content.insert(1725, 100, ' ');
    EXPECT_EQ(read(content), Ozra::eBadDwgTrailer);
    ASSERT_EQ(read(content, true), Ozra::eOk);
    expectSample();

    // With the last 100 bytes gone, recovery can't rely on the end of the file and has to find the
    // sections by other means.
    content.resize(content.size() - 100);
    ASSERT_EQ(read(content, true), Ozra::eOk);
    expectSample();

    content.resize(2000);
    EXPECT_EQ(read(content, true), Ozra::eDwgNotRecoverable);
}

TEST_F(R12Reader, NoDamageCrashesOrHangs) {
    const std::string sound = sample().content();
    // Bytes 0 to 101 and those from the entities on are tried one by one, those between in steps
    // of 7 to save time. Inverting a byte always changes it.
    for (size_t at = 0; at < sound.size(); at += at < Drawing::kEntitiesStart && at > 100 ? 7 : 1) {
        std::string content = sound;
        content[at] = static_cast<char>(~content[at]);
        for (const bool recover : {false, true}) {
            // No result is compared: the test passes if each read, and the walk over whatever was
            // accepted, comes to an end.
            if (read(content, recover) == Ozra::eOk) typesFrom();
            // Also tries the file cut off at this length, for the visited positions that are
            // multiples of 16.
            if (at % 16 == 0) read(sound.substr(0, at), recover);
        }
    }
}

namespace {

TEST_F(R12Reader, AHeaderThatFailsItsChecksIsNotHandedOn) {
    const std::string content = sample().content();
    KxDbLegacyContext context;
    KxDbLegacyState& legacy = context.state();
    // A value that differs from the file's 40 and 30 shows whether a failed read has touched the
    // state.
    legacy.header.model.limmax = {1, 1};
    std::string damaged = content;
    damaged[190] ^= 1;  // in LIMMAX
    EXPECT_EQ(kxdbReadR12Header(context, opened(damaged).get()), -1);
    EXPECT_EQ(legacy.header.model.limmax, KxGePoint2d(1, 1));
    EXPECT_FALSE(kxdbTakeDamage(legacy).empty());

    EXPECT_EQ(kxdbReadR12Header(context, opened(content).get()), 0);
    EXPECT_EQ(legacy.header.model.limmax, KxGePoint2d(40, 30));
}

TEST_F(R12Reader, TheHeaderIsReadThroughTheSelectedItemOfTheStore) {
    KxDbLegacyContext context;
    ASSERT_EQ(kxdbReadR12Header(context, opened(sample().content()).get()), 0);
    KxDbR12HeaderItemStore& store = context.r12File().headerItems;
    EXPECT_EQ(store.counter, kR12HeaderItemCount);

    using enum KxDbR12HeaderItem::Kind;
    const struct {
        int index;
        KxDbR12HeaderItem::Kind kind;
        int textWidth;
    } items[] = {
        {0, kVersionRecord, 0}, {1, kLong, 0},    {7, kTable, 0},  {12, kReal, 0},
        {68, kText, 15},        {183, kShort, 0}, {239, kReal, 0},
    };
    // Selecting an index changes what current() returns, so each item has to be checked before the
    // next is selected.
    for (const auto& [index, kind, textWidth] : items) {
        kxdbSelectR12HeaderItem(context, index);
        EXPECT_EQ(store.selected(), index);
        EXPECT_EQ(store.current().kind, kind) << index;
        EXPECT_EQ(store.current().textWidth, textWidth) << index;
    }

    // The items are bound to the store's image, which holds what was read.
    constexpr int kLimitsTop = 25;
    kxdbSelectR12HeaderItem(context, kLimitsTop);
    // Compares addresses, not values: a copy of limmax elsewhere would hold the same numbers.
    // std::get throws if the item isn't bound to a double.
    EXPECT_EQ(std::get<double*>(store.current().variable), &store.image.header.model.limmax.y);
    EXPECT_EQ(store.image.header.model.limmax, KxGePoint2d(40, 30));
}

TEST_F(R12Reader, AFileThatIsNoDrawingIsNotedOnlyWhileADrawingIsRead) {
    KxDbLegacyContext context;
    // The turn without a read in progress comes first, so no note from the other turn can be in
    // the shared context when emptiness is expected.
    for (const bool inProgress : {false, true}) {
        kxdbDwgReadInProgress = inProgress;
        EXPECT_NE(kxdbReadR12Header(context, opened("not a drawing at all").get()), 0);
        EXPECT_EQ(kxdbTakeDamage(context.state()).empty(), !inProgress) << inProgress;
    }
    // The flag is global and would otherwise stay set for the tests that follow.
    kxdbDwgReadInProgress = false;
}

// Each record is declared longer than its file. For a text style, as the next test lays it out,
// the font fills bytes 68 to 131 and the big font 132 to 195, so 100 bytes cut the first and 150
// the second, and the reports differ.
TEST(R12TableRecord, ACutRecordIsReportedByThePartThatIsMissing) {
    using Table = KxDbImpSymbolTable;
    const struct {
        Table::Kind kind;
        int recordSize;
        size_t bytesInFile;
        const char* report;
    } cases[] = {
        {Table::kTextStyleTable, 200, 100, "SMIO 10"}, {Table::kTextStyleTable, 200, 150, "SMIO 6"},
        {Table::kLinetypeTable, 191, 60, "SMIO 11"},   {Table::kLinetypeTable, 191, 120, "SMIO 12"},
        {Table::kViewTable, 153, 60, "SMIO 13"},       {Table::kViewTable, 153, 120, "SMIO 14"},
    };
    for (const auto& [kind, recordSize, bytesInFile, report] : cases) {
        const KxAfFilePtr file = opened(std::string(bytesInFile, '\0'));
        const KxDbR12TableRef table{kind, file.get(), 0, recordSize, 1};
        KxDbLegacyTableEntry entry;
        // A fresh state for each case keeps one case's report from mixing with the next.
        KxDbLegacyState reader;
        EXPECT_EQ(kxdbReadR12TableRecord(reader, table, 0, entry), -1) << report;
        EXPECT_EQ(kxdbTakeDamage(reader), report);
    }
}

TEST(R12TableRecord, ViewportCornersAreKeptInTheWindowAndAShortStyleHasNoBigFont) {
    using Table = KxDbImpSymbolTable;
    const std::string head = byte(0) + padded("NAME", 32) + word(0);

    // The corners, each from 0 to 1, then the viewport's other seventeen doubles, its eight
    // words and seven doubles more.
    std::string viewport = head + bytes(-0.5, 0.25, 1.5, 0.75);
    for (int i = 0; i < 14; ++i) viewport += bytes(1.0);
    viewport += std::string(8 * sizeof(int16_t), '\0') + std::string(7 * sizeof(double), '\0');
    KxAfFilePtr file = opened(viewport);
    KxDbLegacyState reader;
    KxDbLegacyTableEntry entry;
    const KxDbR12TableRef viewports{Table::kViewportTable, file.get(), 0, int(viewport.size()), 1};
    ASSERT_EQ(kxdbReadR12TableRecord(reader, viewports, 0, entry), 1);
    // Only the coordinates outside 0 to 1 are moved: -0.5 becomes 0 and 1.5 becomes 1, while 0.25
    // and 0.75 stay.
    EXPECT_EQ(entry.view.lowerLeft, KxGePoint2d(0, 0.25));
    EXPECT_EQ(entry.view.upperRight, KxGePoint2d(1, 0.75));

    // A style of 132 bytes ends with its font; what follows in the file is no big font of it.
    const std::string style = head + bytes(2.5, 1.0, 0.0) + byte(0) + bytes(2.5) +
                              padded("txt", 64) + padded("bigfont", 64);
    file = opened(style);
    // The file holds 196 bytes, but the record size of 132 ends the record at 35 + 24 + 1 + 8 +
    // 64, just before the big font.
    const KxDbR12TableRef styles{Table::kTextStyleTable, file.get(), 0, 132, 1};
    ASSERT_EQ(kxdbReadR12TableRecord(reader, styles, 0, entry), 1);
    EXPECT_EQ(entry.textStyle.fontFile, "txt");
    EXPECT_EQ(entry.textStyle.bigFontFile, "");
}

// With radius 1 the half chord equals the radius, so the bulge is 1 / (1 + 0) = 1, and the last
// argument sets its sign. Radius 2 gives 1 / (2 + 1.732), about 0.268. Equal end points have a
// half chord of 0 and so a bulge of 0.
TEST(R12Geometry, ABulgeFromARadiusIsThatOfTheSmallArcOrAHalfCircle) {
    const KxGePoint2d start(0, 0);
    const KxGePoint2d end(2, 0);
    const KxGePoint2d left(1, 1);
    EXPECT_EQ(kxdbBulgeFromRadius(start, end, 1, left, true), 1);
    EXPECT_EQ(kxdbBulgeFromRadius(start, end, 1, left, false), -1);
    // The half chord h is 1: the small arc's bulge is h / (r + sqrt(r^2 - h^2)).
    EXPECT_DOUBLE_EQ(kxdbBulgeFromRadius(start, end, 2, left, true), 1 / (2 + std::sqrt(3.0)));
    EXPECT_EQ(kxdbBulgeFromRadius(start, start, 2, left, true), 0);
}

TEST_F(R12Reader, AMissingDimensionTextStyleBecomesTheFirst) {
    ASSERT_EQ(read(sample().content()), Ozra::eOk);
    // An index of -1 stands for no text style. kxdbEnsureCurrentDimStyle() must put index 0 in its
    // place.
    kxdbLegacy().dimVars.textStyleIndex = -1;
    kxdbLegacy().dimStyleIndex = 0;
    kxdbEnsureCurrentDimStyle();
    EXPECT_EQ(kxdbLegacy().dimVars.textStyleIndex, 0);
}

}  // namespace
