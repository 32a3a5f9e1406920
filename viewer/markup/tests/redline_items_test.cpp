/*
 * Tests the note and link stores of a redline without the mouse tools: selecting, deleting,
 * restoring, loading and following. Most tests fill a store of their own, hit its items through
 * rectangles in pixels and compare counts and numbers. The remaining ones check the file filter
 * for links, the default redline name and the question asked before unsaved markup is closed.
 */
#include <filesystem>

#include "viewengine/include/extended_data.h"
#include "viewengine/include/memory.h"
#include "viewengine/include/tables.h"
#include "viewer/markup/redline/note_link_dialogs.h"
#include "viewer/markup/redline/notes_links.h"
#include "viewer/markup/tests/redline_fixture.h"

namespace test {
namespace {

class RedlineItems : public RedlineTest {
protected:
    void SetUp() override {
        RedlineTest::SetUp();
        // The three pointers are taken once, from the view and the redline made here. They are not
        // refreshed, so a test that starts another redline would have to fetch binding and drawing
        // again.
        view = &open();
        view->OnRedlineNew();
        ASSERT_TRUE(view->currentRedline());
        binding = view->currentRedlineView()->GetEngView();
        drawing = view->currentRedline()->drawing();
    }

    /// Notes at x = 10, 30 and 50 of the drawing, numbered in that order.
    void addNotes(CQvNoteStore& notes) {
        for (double x : {10.0, 30.0, 50.0}) {
            auto note = std::make_shared<CQvNote>();
            // Each note is written to the drawing before the store takes it over; its number comes
            // from the single Renumber after the loop.
            ASSERT_EQ(note->WriteEntity(drawing, x, 20, 0, 1.0), 1);
            notes.m_items.AddTail(std::move(note));
        }
        notes.Renumber();
    }

    Rect2 at(double x, double y) const {
        const Vec2 pixel = pixelOf(*view, {x, y});
        // Both corners are the same pixel, so the rectangle stands for a click.
        return {pixel.x, pixel.y, pixel.x, pixel.y};
    }

    static int selectedNumber(const CQvItemStore& store) {
        const CQvQuery* first = store.firstSelected();
        // Zero means that nothing is selected; it cannot be mistaken for a note, since numbering
        // starts at 1.
        return first ? first->GetNumber() : 0;
    }

    CQvView* view = nullptr;
    CQvEngDwgView* binding = nullptr;
    DwgRecord* drawing = nullptr;
};

TEST_F(RedlineItems, NextSelectsInTurnThroughNothing) {
    CQvNoteStore notes;
    EXPECT_EQ(notes.SelectNext(), 0);
    addNotes(notes);
    ASSERT_EQ(notes.SelectAt(*binding, at(30, 20), 0), 1);
    // The walk starts at note 2 and goes through 3, nothing, 1 and 2. The step that leaves nothing
    // selected still returns 1; zero is the answer of an empty store.
    const int expected[] = {3, 0, 1, 2};
    for (int number : expected) {
        EXPECT_EQ(notes.SelectNext(), 1);
        EXPECT_EQ(selectedNumber(notes), number);
    }
}

TEST_F(RedlineItems, HitsChangeTheSelectionAsTheFlagsSay) {
    CQvNoteStore notes;
    addNotes(notes);
    EXPECT_EQ(notes.SelectAt(*binding, at(10, 20), 0), 1);
    EXPECT_EQ(notes.SelectAt(*binding, at(10, 20), kSelectAddOnly), 1);
    EXPECT_EQ(notes.m_selection.GetCount(), 1) << "a selected item is not added again";
    EXPECT_EQ(notes.SelectAt(*binding, at(50, 20), kSelectKeep), 1);
    EXPECT_EQ(notes.m_selection.GetCount(), 2);
    EXPECT_EQ(notes.SelectAt(*binding, at(90, 45), 0), 0);
    EXPECT_FALSE(notes.HasSelection()) << "a miss empties it";

    // Two deletes, one note each, renumbered; an undo puts the first back at its number.
    notes.SelectAt(*binding, at(10, 20), 0);
    notes.SelectAt(*binding, at(30, 20), kSelectKeep);
    // Two notes are selected, yet one call takes out one of them and returns it. The two left are
    // numbered 1 and 2, and RestoreNote needs the returned object to put the same note back at the
    // head.
    const std::shared_ptr<CQvQuery> first = notes.RemoveSelected(drawing, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(notes.GetCount(), 2);
    EXPECT_EQ(static_cast<CQvQuery*>(notes.m_items.GetHead())->GetNumber(), 1);
    EXPECT_TRUE(notes.RestoreNote(drawing, std::static_pointer_cast<CQvNote>(first)));
    EXPECT_EQ(notes.m_items.GetHead(), first.get());
    EXPECT_EQ(static_cast<CQvQuery*>(notes.m_items.GetTail())->GetNumber(), 3);
}

TEST_F(RedlineItems, HyperlinkRecordsReplaceTheLinks) {
    CQvLinkStore links;
    const std::vector<HyperlinkRecord> records{
        {"https://example.org/a", {{0, 0}, {10, 0}, {10, 10}}},
        {"/plans/b.dwg", {{20, 20}, {30, 20}, {30, 30}}},
    };
    EXPECT_EQ(links.LoadFromRecords(records), 0);
    ASSERT_EQ(links.GetCount(), 2);
    auto* second = static_cast<CQvLink*>(links.m_items.GetTail());
    EXPECT_EQ(second->GetNumber(), 2);
    EXPECT_EQ(second->m_strTarget, "/plans/b.dwg");
    // A link loaded from a record has no entity in the redline, so its id is 0.
    EXPECT_EQ(second->GetEntity(), 0);

    // At x = 28 the triangle reaches from y = 20 to y = 28, so (28, 22) hits its area and not a
    // corner.
    ASSERT_EQ(links.SelectAt(*binding, at(28, 22), 0), 1) << "inside the outline";
    links.LoadFromRecords(records);
    EXPECT_FALSE(links.HasSelection());
    EXPECT_EQ(links.GetCount(), 2);
}

TEST_F(RedlineItems, EarlierLinksAreRewrittenWhenLoaded) {
    CQvLink link;
    const Vec2 outline[] = {{0, 0}, {10, 0}, {10, 10}};
    ASSERT_EQ(link.WriteEntity(drawing, outline, 0), 1);
    // The earlier form: the target after "LINK=" in data of "BRMKNOTE".
    EntityReading entity(drawing, link.entityId(drawing));
    int application = -1;
    dwgAppidFind(drawing, "BRMKNOTE", &application);
    const std::string text = "LINK=/old/plan.dwg";
    // Five bytes come before the text: the second is the application's index and the fifth the
    // length, 18 here. Both are cast to one byte, so neither may exceed 255.
    std::vector<std::uint8_t> data{1, static_cast<std::uint8_t>(application), 0, 0,
                                   static_cast<std::uint8_t>(text.size())};
    data.insert(data.end(), text.begin(), text.end());
    globalMemFree(entity->header.eed);
    // The new block comes from globalMemAlloc because the old one was released with globalMemFree;
    // pointer and eedSize have to change together.
    entity->header.eed = static_cast<std::uint8_t*>(globalMemAlloc(data.size()));
    std::copy(data.begin(), data.end(), entity->header.eed);
    entity->header.eedSize = static_cast<uint16_t>(data.size());
    ASSERT_TRUE(dwgEntReplace(drawing, -1, link.entityId(drawing), &entity.record()));

    CQvLinkStore links;
    EXPECT_EQ(links.Load(drawing), 0);
    ASSERT_EQ(links.GetCount(), 1);
    auto* loaded = static_cast<CQvLink*>(links.m_items.GetHead());
    // The 13 characters of "/old/plan.dwg", without the "LINK=" before them.
    EXPECT_EQ(loaded->ReadTarget(drawing), 13);
    EntityReading rewritten(drawing, loaded->entityId(drawing));
    const std::uint8_t* block = dwgEEDIndex(drawing, &rewritten.record(), "PE_URL");
    ASSERT_TRUE(block);
    // The length is at block[4] and the text starts at block + 5, without a terminating zero to
    // rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 5), block[4]),
              "file:///old/plan.dwg");
}

TEST_F(RedlineItems, LinkFilterComesFromTheFileTypes) {
    std::string filter;
    // Each line is split at its "=" into a description and a pattern, and an entry for all files
    // closes the list.
    EXPECT_EQ(QvBuildLinkFilter(filter, {"Plans=*.dwg", "Sheets=*.pdf"}), 1);
    EXPECT_EQ(filter, "Plans|*.dwg|Sheets|*.pdf|All files (*)|*|");
    filter.clear();
    EXPECT_EQ(QvBuildLinkFilter(filter, {"Plans=*.dwg", "=*.pdf", "More=*.x"}), 1);
    // Ending early also drops the entry for all files, not just the lines that follow.
    EXPECT_EQ(filter, "Plans|*.dwg|") << "a line without a description ends it";
    filter.clear();
    EXPECT_EQ(QvBuildLinkFilter(filter, {}), 0);
}

TEST_F(RedlineItems, NamePatternIsTakenLiterally) {
    CQvDoc& document = *view->GetDocument();
    EXPECT_EQ(CQvRed::DefaultName(document), "plan.red");
    document.m_redOptions.m_strNamePattern = "%s-markup";
    EXPECT_EQ(CQvRed::DefaultName(document), "plan-markup.red");
    document.m_redOptions.m_strNamePattern = "%n%s%d";
    // Just "%s" is replaced by the drawing's name; "%n" and "%d" stay as they are, so the pattern
    // does not act as a printf format.
    EXPECT_EQ(CQvRed::DefaultName(document), "%nplan%d.red");
}

TEST_F(RedlineItems, ClosingTheDrawingAsksAboutUnsavedMarkup) {
    view->RedlineAddLine(pixelOf(*view, {10, 10}), pixelOf(*view, {40, 10}));
    ASSERT_TRUE(view->GetDocument()->IsModified());
    answer = platform::Answer::Cancel;
    messages.clear();
    // False tells the caller not to close. The markup has to stay marked as modified, or the next
    // attempt would drop it without a question.
    EXPECT_FALSE(view->GetDocument()->SaveModified());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(view->currentRedline()->m_bModified);
}

TEST_F(RedlineItems, DrawingHyperlinksOpenFilesAsDocumentsAndAskForAnythingElse) {
    const std::string detail = folder.write("detail.dxf", framedPlan());
    const std::vector<Vec2> outline{{0, 0}, {10, 0}, {10, 10}};
    const auto follow = [&](const std::string& target) {
        CQvLinkStore links;
        links.LoadFromRecords({{target, outline}});
        // The point (8, 2) lies in the triangle, which at x = 8 reaches from y = 0 to y = 8. The
        // messages are cleared after the selection so that they hold what following the link says.
        EXPECT_EQ(links.SelectAt(*binding, at(8, 2), 0), 1);
        messages.clear();
        links.FollowSelected(nullptr, 2);
    };

    const std::size_t before = app->drawingDocuments().size();
    follow(detail);
    EXPECT_EQ(app->drawingDocuments().size(), before + 1) << "a drawing opens in the viewer";
    EXPECT_TRUE(messages.empty());

    answer = platform::Answer::No;
    follow(folder.file("missing") + " --run");
    EXPECT_EQ(messages.size(), 1u) << "anything else is shown and asked about first";
    EXPECT_EQ(app->drawingDocuments().size(), before + 1);

    // A program that the drawing links to is a file like any other: it is read, never run.
    const std::string ran = folder.file("ran");
    const std::string program = folder.write("tool.sh", "#!/bin/sh\ntouch '" + ran + "'\n");
    // The script has to be executable, or the absence of the file it creates would prove nothing.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    answer = platform::Answer::Yes;
    follow(program);
    EXPECT_EQ(app->drawingDocuments().size(), before + 1);
    EXPECT_FALSE(std::filesystem::exists(ran));
}

}  // namespace
}  // namespace test
