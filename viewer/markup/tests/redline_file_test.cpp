/*
 * Checks how redline markup is stored in its drawing and whether it survives being saved and
 * loaded. The RedlineFile fixture opens a view, starts a new redline in it and keeps pointers to
 * both; tests add markup through the engine view and read the records back from the redline's
 * drawing. For the file tests, reopen() builds a second redline from the saved path, so the
 * comparison is with what was written and not with what is in memory. Notes and links keep their
 * texts in extended data of a fixed size, and some tests check its bytes directly. Tests of
 * refusals count the entries in messages and set answer beforehand to reply to a question.
 */
#include <cmath>
#include <fstream>

#include "viewengine/include/extended_data.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/extended_data.h"
#include "viewer/markup/redline/notes_links.h"
#include "viewer/markup/redline_loading.h"
#include "viewer/markup/tests/redline_fixture.h"

namespace test {
namespace {

class RedlineFile : public RedlineTest {
protected:
    void SetUp() override {
        RedlineTest::SetUp();
        view = &open();
        view->OnRedlineNew();
        ASSERT_TRUE(view->currentRedline());
        // These pointers are borrowed from the view, and can be fetched only after OnRedlineNew
        // has made the redline.
        redline = view->currentRedline();
        engineView = view->currentRedlineView()->GetEngView()->view;
    }

    DwgRecord* drawing() const { return redline->drawing(); }

    std::vector<DwgVertex> verticesOf(DwgEntId id) const {
        return PolylineVertices(drawing(), id).vertices();
    }

    // The caller owns the sheet, which is not added to the document, so the redline under test
    // stays current beside it.
    std::unique_ptr<CQvRed> reopen(const std::string& path) {
        auto sheet = std::make_unique<CQvRed>(view->GetDocument(), path);
        EXPECT_TRUE(sheet->drawing());
        return sheet;
    }

    /// The first string item of an entity's data of an application, with its length byte.
    std::string firstString(DwgEntId id, const char* application) const {
        EntityReading entity(drawing(), id);
        // The block starts with a 3-byte application item. The string item follows, its type in
        // byte 3, its length in byte 4 and its characters from byte 5.
        const std::uint8_t* block = dwgEEDIndex(drawing(), &entity.record(), application);
        if (!block) return {};
        return std::string(reinterpret_cast<const char*>(block + 5), block[4]);
    }

    CQvView* view = nullptr;
    CQvRed* redline = nullptr;
    ViewRecord* engineView = nullptr;
};

TEST_F(RedlineFile, NewRedlineHasTheTemplatesTablesAndNoName) {
    int index = -1;
    EXPECT_EQ(dwgLayerFind(drawing(), "BRMKNOTE", &index), DWG_OK);
    EXPECT_EQ(dwgLayerFind(drawing(), "BRMKLINK", &index), DWG_OK);
    // The text style search reports success as 1, unlike the layer search with its DWG_OK.
    EXPECT_EQ(dwgTstyleFind(drawing(), "BRMK_REDLINE", &index), 1);
    EXPECT_EQ(dwgLayerFind(drawing(), "REDLINE", &index), DWG_OK) << "made when it is shown";
    std::string name;
    redline->m_drawing.GetFileName(name);
    EXPECT_EQ(name, "");
    // Filling a new redline from the template does not count as a change, so there is nothing to
    // save yet.
    EXPECT_FALSE(redline->m_bModified);
}

TEST_F(RedlineFile, RedlineLayerIsUpperCaseAndCut) {
    // Without leave to create it, a missing layer is an error; the next call may create it.
    EXPECT_EQ(QvEnsureRedlineLayer(engineView, "markup", false), DWG_ERR_NOT_FOUND);
    EXPECT_EQ(QvEnsureRedlineLayer(engineView, "markup", true), DWG_OK);
    EXPECT_EQ(QvRedlineLayer().name, "MARKUP");
    const int index = QvRedlineLayer().index;
    EXPECT_EQ(QvEnsureRedlineLayer(engineView, "Markup", false), DWG_OK);
    // "Markup" leads to the same index as "markup" did, so case does not produce a second layer.
    EXPECT_EQ(QvRedlineLayer().index, index);

    EXPECT_EQ(QvEnsureRedlineLayer(engineView, std::string(40, 'a'), true), DWG_OK);
    // A name of 40 characters is cut to 31, besides being put in upper case.
    EXPECT_EQ(QvRedlineLayer().name, std::string(31, 'A'));
    EXPECT_EQ(QvEnsureRedlineLayer(nullptr, "x", true), DWG_ERR_ARGUMENT);
}

TEST_F(RedlineFile, ArrowHasItsHeadAtTheFirstPoint) {
    const DwgEntId id = QvAddRedlineArrow(engineView, 2, 0, 0, 10, 0, 0);
    ASSERT_TRUE(id);
    const std::vector<DwgVertex> vertices = verticesOf(id);
    ASSERT_EQ(vertices.size(), 3u);
    // The size of 2 sets both the length and the width of the head. From x = 0 to 2 the polyline
    // widens from 0.0001 to 2, and from 2 to 10 it is the thin shaft.
    const double xs[] = {0, 2, 10};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(vertices[i].point.x, xs[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(vertices[0].startWidth, 0.0001);
    EXPECT_DOUBLE_EQ(vertices[0].endWidth, 2);
    EXPECT_DOUBLE_EQ(vertices[1].endWidth, 0.0001);
    EntityReading header(drawing(), id);
    EXPECT_DOUBLE_EQ(header->polyline.startWidth, 0.0001);
    // Equal end points give the arrow no direction; nothing is added and the id is 0.
    EXPECT_EQ(QvAddRedlineArrow(engineView, 2, 3, 3, 3, 3, 0), 0u) << "no direction";
}

TEST_F(RedlineFile, MovingMovesPointsAndLeavesOtherTypes) {
    const Vec2 points[] = {{0, 0}, {4, 0}, {4, 4}};
    const DwgEntId polyline = QvAddRedlinePolylineNoWidth(engineView, points, true, 0.0f, 0);
    ASSERT_TRUE(polyline);
    // A polyline keeps its id when moved. Its last vertex goes from (4, 4) by (1, 2) to (5, 6).
    EXPECT_EQ(QvMoveEntity(drawing(), polyline, {1, 2, 0}).id, polyline);
    const std::vector<DwgVertex> moved = verticesOf(polyline);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_DOUBLE_EQ(moved[2].point.x, 5);
    EXPECT_DOUBLE_EQ(moved[2].point.y, 6);
    EntityReading header(drawing(), polyline);
    EXPECT_DOUBLE_EQ(header->polyline.point.x, 0) << "the header's point stays";

    const DwgEntId line = QvAddRedlineLine(engineView, 0, 0, 1, 1, 0);
    const MoveResult movedLine = QvMoveEntity(drawing(), line, {5, 0, 0});
    // The line is read through the id the move returned, not the one it was added under.
    EntityReading after(drawing(), movedLine.id);
    EXPECT_DOUBLE_EQ(after->line.end.x, 6);

    DwgEntRecord solid{};
    dwgEntDefault(&solid, DWG_ENT_SOLID);
    const DwgEntId solidId = dwgEntAdd(drawing(), DWG_ENTITY_SECTION, &solid);
    // A solid is not among the types that are moved, and its id comes back unchanged. Id 0, by
    // contrast, is an argument error.
    EXPECT_EQ(QvMoveEntity(drawing(), solidId, {1, 1, 0}).id, solidId);
    EXPECT_EQ(QvMoveEntity(drawing(), 0, {1, 1, 0}).status, DWG_ERR_ARGUMENT);
}

TEST_F(RedlineFile, TextTakesTheRedlineStyleOrTheFirst) {
    int style = -1;
    dwgTstyleFind(drawing(), "BRMK_REDLINE", &style);
    // Has to be above 0, or a text left at style 0 would pass the comparison below as well.
    ASSERT_GT(style, 0);
    // 300 characters go in and 255 come out. The final 1 puts the text in paper space, as the
    // header check confirms.
    const DwgEntId text = QvAddRedlineText(engineView, 1, 2, 0.5, 0, std::string(300, 'w'), 1);
    EntityReading entity(drawing(), text);
    EXPECT_EQ(entity->text.style, style);
    EXPECT_EQ(std::string(entity->text.text).size(), 255u) << "cut to the field";
    EXPECT_EQ(entity->header.paperSpace, 1);
}

TEST_F(RedlineFile, LinkTargetIsPaddedToAFixedSize) {
    CQvLink link;
    const Vec2 outline[] = {{0, 0}, {10, 0}, {10, 10}};
    ASSERT_EQ(link.WriteEntity(drawing(), outline, 0), 1);
    EXPECT_GT(link.GetEntity(), 0) << "the first entity of the redline too";
    EXPECT_EQ(firstString(link.entityId(drawing()), "PE_URL"), "LINK=");

    link.m_strTarget = "/plans/a.dwg";
    EXPECT_EQ(link.WriteTarget(drawing()), 12);
    EntityReading entity(drawing(), link.entityId(drawing()));
    ASSERT_EQ(entity->header.eedSize, kItemDataSize);
    const std::uint8_t* block = dwgEEDIndex(drawing(), &entity.record(), "PE_URL");
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 5), block[4]),
              "file:///plans/a.dwg");
    EXPECT_EQ(block[5 + 19], DWG_EED_TEXT);
    EXPECT_EQ(block[6 + 19], 234);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 7 + 19), 234),
              std::string(234, 'X'));

    // Cleared first, so that the target below can only have come from the entity.
    link.m_strTarget.clear();
    EXPECT_EQ(link.ReadTarget(drawing()), 12);
    EXPECT_EQ(link.m_strTarget, "/plans/a.dwg");

    link.m_strTarget = std::string(300, 'p');
    EXPECT_EQ(link.WriteTarget(drawing()), 246) << "the first string is full";
    EXPECT_EQ(link.ReadTarget(drawing()), 246);
}

TEST_F(RedlineFile, NoteHoldsTwoHundredAndFortyNineCharacters) {
    CQvNote note;
    ASSERT_EQ(note.WriteEntity(drawing(), 3, 4, 0, 1.0), 1);
    EXPECT_EQ(note.ReadText(drawing()), 0);
    const std::string text(249, 'n');
    // The prefix of 5 and 249 characters of text make 254, which fills the string. "overflow"
    // falls off the end, and reading gives the text without its prefix.
    note.m_strText = "NOTE=" + text + "overflow";
    note.WriteText(drawing());
    EXPECT_EQ(note.ReadText(drawing()), 249);
    EXPECT_EQ(note.m_strText, text);
    EntityReading entity(drawing(), note.entityId(drawing()));
    EXPECT_EQ(entity->header.eedSize, kItemDataSize);
}

TEST_F(RedlineFile, ItemTextsAreClassifiedWithinTheirBounds) {
    // Builds a string item: the type, a length byte, then the characters. The second argument of
    // QvClassifyItemText is the number of bytes available, so "NOTE=" needs 2 + 5 = 7.
    const auto item = [](std::string text) {
        std::vector<std::uint8_t> bytes{DWG_EED_TEXT, static_cast<std::uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    EXPECT_EQ(QvClassifyItemText(nullptr, 10), kNoItem);
    EXPECT_EQ(QvClassifyItemText(item("NOTE").data(), 6), kOtherItem);
    EXPECT_EQ(QvClassifyItemText(item("NOTE=").data(), 7), kNoteItem);
    EXPECT_EQ(QvClassifyItemText(item("LINK=/a").data(), 9), kLinkItem);
    // The item claims 7 characters, but 5 bytes hold only 3 of them after the type and the length.
    // The bound wins over the item's own length, and the prefix is not recognised.
    EXPECT_EQ(QvClassifyItemText(item("LINK=/a").data(), 5), kOtherItem) << "cut by the block";
    const std::uint8_t integer[] = {DWG_EED_INT16, 1, 0};
    EXPECT_EQ(QvClassifyItemText(integer, 3), kOtherItem);

    // An application, a point, a 16-bit integer: the walk ends with the block.
    std::vector<std::uint8_t> block{DWG_EED_APPLICATION, 0, 0, DWG_EED_POINT};
    block.resize(block.size() + 24);
    block.insert(block.end(), {DWG_EED_INT16, 7, 0});
    int left = static_cast<int>(block.size());
    std::uint8_t* next = QvNextEedItem(block.data(), left);
    // From the application item the step goes past the point as well: 3 bytes, then 1 + 24, puts
    // the integer at byte 28.
    ASSERT_EQ(next, block.data() + 28);
    EXPECT_EQ(QvNextEedItem(next, left), nullptr);
    // After the application's 3 bytes just 2 remain, too few for the 25 of the point.
    int cut = 5;
    EXPECT_EQ(QvNextEedItem(block.data(), cut), nullptr) << "a point past the end";
}

TEST_F(RedlineFile, SavedMarkupReadsBackWithNotesAndLinks) {
    QvAddRedlineLine(engineView, 0, 0, 10, 10, 0);
    QvAddRedlineCircle(engineView, 5, 5, 2, 0);
    QvAddRedlineRect(engineView, 1, 1, 3, 3, 0);
    QvAddRedlineText(engineView, 1, 1, 0.5, 0, "checked", 0);
    CQvNote note;
    ASSERT_EQ(note.WriteEntity(drawing(), 20, 20, 0, 1.0), 1);
    // The longest text a note can hold, so the round trip is tried at the limit.
    note.m_strText = "NOTE=" + std::string(249, 'q');
    note.WriteText(drawing());
    CQvLink link;
    const Vec2 outline[] = {{30, 30}, {40, 30}, {40, 40}};
    ASSERT_EQ(link.WriteEntity(drawing(), outline, 0), 1);
    link.m_strTarget = "/plans/b.dwg";
    link.WriteTarget(drawing());
    redline->SetModifiedFlag(true);

    const std::string path = folder.file("plan.red");
    EXPECT_EQ(redline->Save(path, 0u), kRedlineWritten);
    // A successful save clears the modified flag set above and marks the redline as saved.
    EXPECT_FALSE(redline->m_bModified);
    EXPECT_TRUE(redline->m_bSaved);

    std::unique_ptr<CQvRed> again = reopen(path);
    // The lists of entity types are compared, which shows that nothing was lost, added or put in
    // another order on the way.
    EXPECT_EQ(entityTypes(again->drawing()), entityTypes(drawing()));
    ASSERT_EQ(again->m_notes.GetCount(), 1);
    auto* readNote = static_cast<CQvNote*>(again->m_notes.m_items.GetHead());
    EXPECT_EQ(readNote->ReadText(again->drawing()), 249);
    EXPECT_EQ(readNote->GetNumber(), 1);
    ASSERT_EQ(again->m_links.GetCount(), 1);
    auto* readLink = static_cast<CQvLink*>(again->m_links.m_items.GetHead());
    EXPECT_EQ(readLink->m_vertices.size(), 3u);
    EXPECT_EQ(readLink->ReadTarget(again->drawing()), 12);
    EXPECT_EQ(readLink->m_strTarget, "/plans/b.dwg");

    // Without link support a redline comes without its links, and keeps their entities.
    app->m_linkOptions.m_nLinkSupport = 0;
    std::unique_ptr<CQvRed> withoutLinks = reopen(path);
    EXPECT_EQ(withoutLinks->m_notes.GetCount(), 1);
    EXPECT_TRUE(withoutLinks->m_links.IsEmpty());
    EXPECT_EQ(entityTypes(withoutLinks->drawing()), entityTypes(drawing()));
}

TEST_F(RedlineFile, PaperSpaceMarkupHasOneFrozenTwinInTheFile) {
    // The final 1 puts the line in paper space. When saving, such an entity gets a copy in model
    // space on a frozen layer.
    QvAddRedlineLine(engineView, 0, 0, 10, 10, 1);
    const std::string path = folder.file("paper.red");
    ASSERT_EQ(redline->Save(path, 0u), kRedlineWritten);
    const std::vector<int> inMemory = entityTypes(drawing());
    // Saving twice is the point here: a twin left over from the first save would show in the list
    // or be written again.
    ASSERT_EQ(redline->Save(path, 0u), kRedlineWritten);
    EXPECT_EQ(entityTypes(drawing()), inMemory) << "the twins do not stay in memory";

    std::unique_ptr<CQvRed> again = reopen(path);
    int layer = -1;
    ASSERT_EQ(dwgLayerFind(again->drawing(), kPaperSpaceCopiesLayer, &layer), DWG_OK);
    DwgLayer record{};
    dwgLayerGet(again->drawing(), layer, &record);
    EXPECT_TRUE(record.flags & DWG_LAYER_FROZEN);
    int twins = 0;
    int paper = 0;
    // The walk must also return what is on the frozen layer, so the filter is switched off before
    // it starts.
    dwgSetFilterOnOff(again->drawing(), 0);
    for (DwgEntId id = dwgEntFirst(again->drawing(), -1); id; id = dwgEntNext(again->drawing())) {
        EntityReading entity(again->drawing(), id);
        if (entity->header.type != DWG_ENT_LINE) continue;
        // A twin is a line on the copies' layer in model space; the original is counted by its
        // paper space flag. Each comparison adds 1 when it holds.
        twins += entity->header.layer == layer && entity->header.paperSpace == 0;
        paper += entity->header.paperSpace == 1;
    }
    EXPECT_EQ(twins, 1);
    EXPECT_EQ(paper, 1);
}

TEST_F(RedlineFile, FailedSaveSaysSoAndKeepsTheMarkup) {
    QvAddRedlineLine(engineView, 0, 0, 10, 10, 0);
    redline->SetModifiedFlag(true);
    const std::string path = folder.file("kept.red");
    ASSERT_EQ(redline->Save(path, 0u), kRedlineWritten);
    std::ifstream before(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(before)), {});

    QvAddRedlineLine(engineView, 5, 5, 6, 6, 0);
    redline->SetModifiedFlag(true);
    messages.clear();
    // The folder does not exist, so the file cannot be written. The result is the same as for a
    // cancelled save, with one message, and the redline stays modified so that its changes can
    // still be saved.
    EXPECT_EQ(redline->Save(folder.file("no/such/folder/x.red"), 0u), kRedlineCancelled);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(redline->m_bModified);
    std::ifstream after(path, std::ios::binary);
    // The earlier file must be the same byte for byte after the failed save.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), written);
}

TEST_F(RedlineFile, DamagedOrMissingFilesAreRefused) {
    // The text begins with a drawing's version mark, so it is what follows the mark that makes the
    // load fail.
    const std::string damaged = folder.write("bad.red", "AC1009 this is no drawing");
    EXPECT_FALSE(QvLoadRedline(*view->GetDocument(), damaged));
    // An empty path and a missing file are refused in the same way as a damaged one.
    EXPECT_FALSE(QvLoadRedline(*view->GetDocument(), ""));
    EXPECT_FALSE(QvLoadRedline(*view->GetDocument(), folder.file("none.red")));
    messages.clear();
    EXPECT_EQ(view->GetDocument()->OpenRedlineFile(damaged), -1);
    EXPECT_EQ(messages.size(), 1u) << "refused with a message";

    CQvDoc& document = *view->GetDocument();
    // OpenRedline takes no path and looks under the proposed name, so the damaged file is put
    // there.
    folder.write(document.proposedRedlineName(), "AC1009 this is no redline either");
    messages.clear();
    EXPECT_EQ(document.OpenRedline(), -1);
    EXPECT_EQ(messages.size(), 1u) << "the redline beside the drawing is refused with a message";
}

// The first save does not ask. After that, No and Cancel lead to different results, so a caller
// can tell going on without saving from stopping, and declining leaves the modified flag set.
TEST_F(RedlineFile, AskingFirstAndDeclining) {
    const std::string path = folder.file("asked.red");
    ASSERT_EQ(redline->Save(path, 0u), kRedlineWritten);
    redline->SetModifiedFlag(true);
    answer = platform::Answer::No;
    EXPECT_EQ(redline->Save(path, unsigned{kSaveAskFirst}), kRedlineDeclined);
    EXPECT_TRUE(redline->m_bModified);
    answer = platform::Answer::Cancel;
    EXPECT_EQ(redline->Save(path, unsigned{kSaveAskFirst}), kRedlineCancelled);
}

}  // namespace
}  // namespace test
