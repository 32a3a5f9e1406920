// Comparing and converting drawing files that the viewer has open.

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "database/fileio/tests/file_fixture.h"
#include "platform/desktop/boxes.h"
#include "platform/desktop/pending_input.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/markup/compare/compare_command.h"
#include "viewer/markup/compare/compare_dialogs.h"
#include "viewer/markup/compare/comparison_sheet.h"
#include "viewer/markup/compare/drawing_conversion.h"
#include "viewer/resources/command_ids.h"
#include "viewer/shell/tests/viewer_fixture.h"

namespace test {
namespace {

using testing::UnorderedElementsAre;

/// Line 21 stays, line 22 moves, line 23 is only in A and line 24 only in B. The drawings list
/// their linetypes in different orders.
std::string drawingGroups(const char* linetypes, const char* entities, const char* blocks = "") {
    // Entities on WALL carry no linetype of their own, so they take DASHED through the layer's
    // group 6. The pieces are joined as they stand, so each join needs a space on at least one
    // side or two groups run together. The handle seed FFFF lies above every handle that the tests
    // use.
    return std::string(
               "0=SECTION 2=HEADER 9=$HANDLING 70=1 9=$HANDSEED 5=FFFF 0=ENDSEC "
               "0=SECTION 2=TABLES 0=TABLE 2=LTYPE ") +
           linetypes +
           " 0=ENDTAB 0=TABLE 2=LAYER 0=LAYER 2=WALL 70=0 62=3 6=DASHED 0=ENDTAB 0=ENDSEC "
           "0=SECTION 2=BLOCKS " +
           blocks + " 0=ENDSEC 0=SECTION 2=ENTITIES " + entities + " 0=ENDSEC 0=EOF";
}

/// A dimension whose picture is an anonymous block of two lines.
constexpr char kDimensionBlock[] =
    "0=BLOCK 8=0 2=*D1 70=1 10=0 20=0 30=0 3=*D1 "
    "0=LINE 8=0 10=0 20=1 11=10 21=1 0=LINE 8=0 10=0 20=0 11=0 21=1 0=ENDBLK 8=0";
// Group 2 has to name the same block as the block text above, because that name is the dimension's
// only link to its picture.
constexpr char kDimension[] =
    "0=DIMENSION 5=31 8=0 2=*D1 10=10 20=1 30=0 11=5 21=1.5 31=0 70=0 1=10 "
    "13=0 23=0 33=0 14=10 24=0 34=0";

// Group 73 counts the dash elements and group 40 is the length of the pattern, which has to equal
// the sum of the 49 groups without their signs: 0.5 + 0.25 = 0.75 here, and 1.5 + 0.5 = 2 for
// CENTER. The trailing space lets the two definitions be joined in either order.
constexpr char kDashed[] = "0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=0.75 49=0.5 49=-0.25 ";
constexpr char kCenter[] = "0=LTYPE 2=CENTER 70=0 3=centre 72=65 73=2 40=2 49=1.5 49=-0.5 ";

// Handle 22 lies at y = 5 here and at y = 6 in the other drawing, which makes it one changed
// object and not two unrelated ones. The third line is on layer 0 and so has no dashed linetype to
// inherit.
constexpr char kEntitiesA[] =
    "0=LINE 5=21 8=WALL 10=0 20=0 11=10 21=0 "
    "0=LINE 5=22 8=WALL 10=0 20=5 11=10 21=5 "
    "0=LINE 5=23 8=0 10=0 20=9 11=10 21=9";
constexpr char kEntitiesB[] =
    "0=LINE 5=21 8=WALL 10=0 20=0 11=10 21=0 "
    "0=LINE 5=22 8=WALL 10=0 20=6 11=10 21=6 "
    "0=LINE 5=24 8=0 10=0 20=12 11=10 21=12";

// Writes two small drawings to the scratch folder, opens them through the application as a user
// would, and compares them either directly with compare() or through the menu command. A direct
// comparison keeps its result in the fixture, so a test can go on to inspect or save it.
class DrawingFiles : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // DASHED is the first linetype here and the second in the other file, so the same linetype
        // has a different index in each drawing. A comparison or copy that took over the bare
        // index would mix it up with CENTER.
        pathA = folder.write(
            "first.dxf",
            dxfText(drawingGroups((std::string(kDashed) + kCenter).c_str(), kEntitiesA)));
        pathB = folder.write(
            "second.dxf",
            dxfText(drawingGroups((std::string(kCenter) + kDashed).c_str(), kEntitiesB)));
    }

    // Gives null both when the file cannot be opened and when the document is of another type, so
    // callers assert the pointer before they use it. The tests never delete the document
    // themselves.
    CQvDoc* open(const std::string& path) {
        return dynamic_cast<CQvDoc*>(app->OpenDocumentFile(path));
    }

    /// The job of the compare options' defaults, for the first sheets of two documents.
    QvCompareJob jobFor(CQvDoc& a, CQvDoc& b) {
        // The dialog is never shown. It is built only because its constructor turns the
        // application's options into a job, which is then copied out before the dialog goes.
        CCompareDlg dialog(app->m_compareOptions, {});
        QvCompareJob job = dialog.m_job;
        job.drawingA = a.GetFirstSheet()->drawing();
        job.drawingB = b.GetFirstSheet()->drawing();
        job.geometryOnly = 1;
        job.limitEnabled = 1;
        // Far above the three differences of the sample drawings, so a comparison runs to its end
        // unless a test lowers the limit.
        job.differenceLimit = 1000;
        return job;
    }

    /// Each main entity of the result as "LAYER LINETYPE".
    static std::vector<std::string> entitiesOf(DwgRecord* drawing) {
        std::vector<std::string> entities;
        // Both settings are stored in the drawing and outlast this function. A later walk over the
        // same drawing that needs other members has to set them again.
        dwgSetFilterOnOff(drawing, 1);
        dwgSetSequenceFilter(drawing, 1);
        // The position of the walk is held by the drawing, since dwgEntNext() is given nothing
        // else. A second walk over the same drawing inside this loop would therefore lose the
        // place.
        for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
            DwgEntRecord record{};
            dwgEntGet(drawing, id, &record);
            DwgLayer layer{};
            dwgLayerGet(drawing, record.header.layer, &layer);
            Ltype13* linetype = nullptr;
            // Zeroed first, so a failed lookup adds an empty name and not leftover characters.
            char name[DWG13_TEXT_SIZE] = {};
            dwg13LtypeGet(drawing, record.header.linetype, &linetype);
            dwg13LtypeGetName(drawing, &linetype, name);
            // The linetype is handed out through a pointer and has to be given back for each
            // entity, as does the entity record below.
            dwg13LtypeDelete(&linetype);
            entities.push_back(std::string(layer.name) + " " + name);
            dwgEntFree(&record);
        }
        return entities;
    }

    /// Compares the first sheets of two documents into a sheet of a third.
    ComparisonOutcome compare(QvCompareJob& job) {
        // The job is filled in as well as read: its result points to the drawing of the new
        // comparison sheet, and its counts are there for the test afterwards. That drawing is
        // borrowed, so the job must not be used once the sheet is reset.
        resultDocument = std::make_unique<CQvDoc>();
        comparison = std::make_unique<CQvComp>(resultDocument.get(), job.drawingA, job.drawingB);
        EXPECT_TRUE(comparison->drawing());
        job.result = comparison->drawing();
        // Both source drawings are open only for the run. The outcome is kept in a local so that
        // they are closed again whatever it says.
        dwgReopen(job.drawingA);
        dwgReopen(job.drawingB);
        const ComparisonOutcome outcome = QvRunComparison(job);
        dwgClose(job.drawingA);
        dwgClose(job.drawingB);
        return outcome;
    }

    std::string pathA;
    std::string pathB;
    // The sheet was built with a pointer to its document, so it goes first. Both go before the
    // base class takes its own set-up down, whereas left to their destructors they would outlive
    // it.
    void TearDown() override {
        comparison.reset();
        resultDocument.reset();
        ViewerTest::TearDown();
    }

    // Declared before the sheet, so that the sheet is also destroyed first when the members go by
    // themselves.
    std::unique_ptr<CQvDoc> resultDocument;
    std::unique_ptr<CQvComp> comparison;
};

TEST_F(DrawingFiles, AComparisonPutsEachEntityOnTheLayerOfItsCategory) {
    CQvDoc* a = open(pathA);
    CQvDoc* b = open(pathB);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(QvCompareList().size(), 2u);
    QvCompareJob job = jobFor(*a, *b);
    const ComparisonOutcome outcome = compare(job);
    EXPECT_EQ(outcome.indexStatus, 0);
    EXPECT_EQ(outcome.result, kCompareCompleted);
    // A changed pair counts once: handles 21, 22, 23 and 24 make four objects, of which 22, 23 and
    // 24 differ.
    EXPECT_EQ(job.totalCount, 4u);
    EXPECT_EQ(job.differenceCount, 3u);
    EXPECT_EQ(job.unchangedCount, 1u);
    // Five entities come from four objects, because the changed line is drawn once as it was in
    // each drawing. The lines from WALL now lie on category layers, so they can no longer inherit
    // DASHED and must carry it themselves.
    EXPECT_THAT(entitiesOf(comparison->drawing()),
                UnorderedElementsAre("UNCHANGED DASHED", "CHANGED_A DASHED", "CHANGED_B DASHED",
                                     "ONLY_IN_A CONTINUOUS", "ONLY_IN_B CONTINUOUS"));
    // Where both drawings define a linetype, the result has it once.
    std::vector<std::string> linetypes;
    // Walks the linetype table by index. An entry that cannot be read is listed under an empty
    // name, which leaves the two counts below unaffected.
    for (int index = 0; index < dwg13LtypeCount(comparison->drawing()); ++index) {
        Ltype13* linetype = nullptr;
        dwg13LtypeGet(comparison->drawing(), index, &linetype);
        linetypes.push_back(linetype ? linetype->name : "");
        dwg13LtypeDelete(&linetype);
    }
    EXPECT_EQ(std::ranges::count(linetypes, "DASHED"), 1);
    EXPECT_EQ(std::ranges::count(linetypes, "CENTER"), 1);
}

// Both files hold the same text, so the dimension is unchanged and is copied once. The test then
// follows the copy to its block inside the result.
TEST_F(DrawingFiles, ACopiedDimensionKeepsItsPicture) {
    const std::string groups = drawingGroups(kDashed, kDimension, kDimensionBlock);
    CQvDoc* a = open(folder.write("dimension.dxf", dxfText(groups)));
    CQvDoc* b = open(folder.write("again.dxf", dxfText(groups)));
    ASSERT_TRUE(a && b);
    QvCompareJob job = jobFor(*a, *b);
    EXPECT_EQ(compare(job).result, kCompareCompleted);
    EXPECT_EQ(job.unchangedCount, 1u);
    DwgRecord* result = comparison->drawing();
    dwgSetFilterOnOff(result, 0);
    const DwgEntId id = dwgEntFirst(result, DWG_ENTITY_SECTION);
    DwgEntRecord dimension{};
    ASSERT_EQ(dwgEntGet(result, id, &dimension), DWG_OK);
    ASSERT_EQ(dimension.header.type, DWG_ENT_DIMENSION);
    int lines = 0;
    // The walk starts from the block that the copied dimension refers to, not from a name. It
    // finds two lines only if the block's contents were copied and the reference was adjusted to
    // the result drawing.
    for (DwgEntId member = dwgEntFirst(result, dimension.dimension.block); member;
         member = dwgEntNext(result)) {
        DwgEntRecord record{};
        dwgEntGet(result, member, &record);
        lines += record.header.type == DWG_ENT_LINE;
        dwgEntFree(&record);
    }
    // Freed only now, because the walk above takes its starting block from this record.
    dwgEntFree(&dimension);
    EXPECT_EQ(lines, 2);
}

TEST_F(DrawingFiles, AComparisonIsSavedAsADrawingOfItsOwn) {
    CQvDoc* a = open(pathA);
    CQvDoc* b = open(pathB);
    ASSERT_TRUE(a && b);
    QvCompareJob job = jobFor(*a, *b);
    compare(job);
    // Save() has a question to ask only for a modified sheet, so the flag is set before the
    // refusal is tried.
    comparison->SetModifiedFlag(true);
    answer = platform::Answer::No;
    EXPECT_EQ(comparison->Save({}, kSaveAfterAsking), kSaveDeclined);
    const std::string path = folder.file("differences.dwg");
    // With a path given and no question wanted, the sheet is written straight away, and success
    // clears the modified flag.
    EXPECT_EQ(comparison->Save(path, kSaveUnasked), kSaveDone);
    EXPECT_FALSE(comparison->m_bModified);
    EXPECT_EQ(dwgFileIdentify(path.c_str()), DWG_FILE_R13);
    EXPECT_EQ(comparison->Save({}, kSaveAfterAsking), kSaveDeclined) << "nothing to save";
}

TEST_F(DrawingFiles, TheSaveDialogOffersTheResultInTheWorkFolder) {
    CQvDoc* a = open(pathA);
    CQvDoc* b = open(pathB);
    ASSERT_TRUE(a && b);
    QvCompareJob job = jobFor(*a, *b);
    compare(job);
    comparison->m_strName = "differences";
    comparison->SetModifiedFlag(true);
    app->m_szWorkDir = folder.path().string();
    const std::string target = folder.file("chosen.dwg");
    QFileDialog* shown = nullptr;
    QString offered;
    QString directory;
    QStringList filters;
    // Everything worth checking is copied out while the dialog is up. The pointer itself is
    // afterwards only compared with null, since the dialog may be gone by then.
    desktop::setDialogDriver([&](QDialog& dialog) {
        shown = dynamic_cast<QFileDialog*>(&dialog);
        // value(0) gives an empty string for an empty selection, where indexing would be out of
        // range.
        offered = QFileInfo(shown->selectedFiles().value(0)).fileName();
        directory = shown->directory().absolutePath();
        filters = shown->nameFilters();
        EXPECT_EQ(shown->parentWidget(), app->mainFrame());
        EXPECT_EQ(shown->defaultSuffix(), "dwg");
        shown->selectFile(QString::fromStdString(target));
        dialog.accept();
    });
    answer = platform::Answer::Yes;
    // The list is compared as a whole below, so earlier messages have to go first.
    messages.clear();
    EXPECT_EQ(comparison->Save({}, kSaveAfterAsking), kSaveDone);
    // The driver refers to locals of this test by reference and must not stay installed after they
    // are gone.
    desktop::setDialogDriver({});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(offered.toStdString(), "differences.dwg");
    EXPECT_EQ(std::filesystem::path(directory.toStdString()), folder.path());
    EXPECT_EQ(filters, QStringList({"Drawings (*.dwg *.DWG)", "All files (*)"}));
    EXPECT_EQ(messages,
              std::vector<std::string>{"Save the changes to \"differences\" before closing?"});
    EXPECT_EQ(comparison->m_strPathName, target);
    EXPECT_FALSE(comparison->m_bModified);
    EXPECT_EQ(dwgFileIdentify(target.c_str()), DWG_FILE_R13);
}

TEST_F(DrawingFiles, ASaveThatIsCancelledOrCannotWriteAnswersCancelled) {
    CQvDoc* a = open(pathA);
    CQvDoc* b = open(pathB);
    ASSERT_TRUE(a && b);
    QvCompareJob job = jobFor(*a, *b);
    compare(job);
    comparison->SetModifiedFlag(true);
    // A folder whose names cannot be asked about offers the short name.
    app->m_szWorkDir = folder.file("gone");
    QString offered;
    // Rejecting the file dialog is the first way to be cancelled; a path that cannot be written,
    // further down, is the second. Callers get the same answer for both.
    desktop::setDialogDriver([&](QDialog& dialog) {
        offered = QFileInfo(dynamic_cast<QFileDialog&>(dialog).selectedFiles().value(0)).fileName();
        dialog.reject();
    });
    EXPECT_EQ(comparison->Save({}, kSaveUnasked), kSaveCancelled);
    EXPECT_EQ(offered.toStdString(), "comp0000.dwg");

    // The folder "gone" is never created, so the file cannot be opened for writing.
    const std::string unwritable = folder.file("gone/result.dwg");
    desktop::setDialogDriver([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(unwritable));
        dialog.accept();
    });
    messages.clear();
    EXPECT_EQ(comparison->Save({}, kSaveUnasked), kSaveCancelled);
    desktop::setDialogDriver({});
    EXPECT_EQ(messages, std::vector<std::string>{unwritable + " could not be written."});
    // A failed save leaves the sheet modified and without a path, so the result still counts as
    // unsaved and can be saved again.
    EXPECT_TRUE(comparison->m_bModified);
    EXPECT_TRUE(comparison->m_strPathName.empty());
}

TEST_F(DrawingFiles, TheLimitStopsAtTheFirstDifference) {
    CQvDoc* a = open(pathA);
    CQvDoc* b = open(pathB);
    ASSERT_TRUE(a && b);
    QvCompareJob job = jobFor(*a, *b);
    // The drawings differ in three objects, so a count of exactly one shows that the run stopped
    // there and did not just report the limit at its end.
    job.differenceLimit = 1;
    EXPECT_EQ(compare(job).result, kCompareLimitReached);
    EXPECT_EQ(job.differenceCount, 1u);
}

// Goes from text DXF to DWG to binary DXF, opening each written file as a document for the next
// step, and then compares the last one with the first.
TEST_F(DrawingFiles, ADrawingConvertedToDwgAndBackToBinaryDxfIsUnchanged) {
    CQvDoc* a = open(pathA);
    ASSERT_TRUE(a);
    const std::string dwgPath = folder.file("first.dwg");
    EXPECT_EQ(QvConvertSheet(*a->GetFirstSheet(), dwgPath, {kConvertToDwg}), kConvertWritten);
    CQvDoc* asDwg = open(dwgPath);
    ASSERT_TRUE(asDwg);
    const std::string dxfPath = folder.file("again.dxf");
    const ConvertSettings binary{kConvertToDxf, 6, true};
    EXPECT_EQ(QvConvertSheet(*asDwg->GetFirstSheet(), dxfPath, binary), kConvertWritten);
    EXPECT_EQ(dxfFileIdentify(dxfPath.c_str()), DXF_FILE_BINARY);
    CQvDoc* again = open(dxfPath);
    ASSERT_TRUE(again);
    QvCompareJob job = jobFor(*a, *again);
    // The conversion has to keep more than the geometry, so the comparison is not restricted to it
    // here.
    job.geometryOnly = 0;
    EXPECT_EQ(compare(job).result, kCompareCompleted);
    EXPECT_EQ(job.differenceCount, 0u);
    EXPECT_EQ(job.unchangedCount, 3u);
}

TEST_F(DrawingFiles, ASheetWithoutItsFileCannotBeConverted) {
    CQvDoc* a = open(pathA);
    ASSERT_TRUE(a);
    // The document is still open at this point. The refusal shows that a conversion depends on the
    // file on disk and not just on what the viewer has loaded.
    std::filesystem::remove(pathA);
    EXPECT_EQ(QvConvertSheet(*a->GetFirstSheet(), folder.file("x.dwg"), {kConvertToDwg}),
              kConvertNoDrawing);
}

TEST_F(DrawingFiles, TheCompareCommandOpensTheDifferencesAsANewDocument) {
    // The operands of && are evaluated from left to right, so first.dxf is opened first and
    // becomes drawing A, as the title checked below expects.
    ASSERT_TRUE(open(pathA) && open(pathB));
    std::vector<QString> shown;
    QStringList legend;
    // The driver is called for each dialog in turn, first the choice of drawings and then the
    // result, and accepts both with their defaults.
    run(cmd::kCompare, [&](QDialog& dialog) {
        shown.push_back(dialog.windowTitle());
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // A swatch has no text and gives its colour number as its accessible name, so joining
            // the two yields a plain "5" for it and the full sentence for a legend line.
            if (label->text().startsWith("ONLY_IN_") || label->accessibleName() == "5") {
                legend << label->text() + label->accessibleName();
            }
        }
        dialog.accept();
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Comparison Result");
    // Each kind of object is named with its layer, beside a swatch of its colour.
    EXPECT_TRUE(legend.contains("ONLY_IN_A: objects only in the first drawing"))
        << legend.join("|").toStdString();
    EXPECT_TRUE(legend.contains("ONLY_IN_B: objects only in the second drawing"));
    EXPECT_TRUE(legend.contains("5")) << "the swatch of the second drawing's colour";
    const std::vector<CQvDoc*> documents = app->drawingDocuments();
    ASSERT_EQ(documents.size(), 3u);
    const CQvSheet* result = documents.back()->GetFirstSheet();
    ASSERT_TRUE(dynamic_cast<const CQvComp*>(result));
    EXPECT_EQ(documents.back()->GetSheetTitle(0), "first.dxf compared with second.dxf");
    // The result exists only in memory: it counts as modified from the start, and as not loaded
    // from a file.
    EXPECT_TRUE(result->m_bModified);
    EXPECT_FALSE(result->m_bLoaded);
}

TEST_F(DrawingFiles, ADrawingWhoseFileChangedIsClosed) {
    CQvDoc* first = open(pathA);
    ASSERT_TRUE(first && open(pathB));
    folder.write("second.dxf", dxfText(drawingGroups(kDashed, kEntitiesA)));
    // Two writes in quick succession can get the same time stamp on a coarse file system. Setting
    // the time an hour ahead makes the change certain to be seen.
    std::filesystem::last_write_time(
        pathB, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    int dialogs = 0;
    run(cmd::kCompare, [&](QDialog& dialog) {
        ++dialogs;
        dialog.accept();
    });
    // The one dialog is the choice of drawings. The change is noticed after it is accepted, and
    // the stale document is closed while the other stays open.
    EXPECT_EQ(dialogs, 1) << "no result is shown";
    EXPECT_THAT(messages,
                testing::Contains(testing::HasSubstr("has changed on disk since it was opened")));
    EXPECT_THAT(app->drawingDocuments(), testing::ElementsAre(first));
}

TEST_F(DrawingFiles, EscapeDuringTheComparisonLeavesNoNewDocument) {
    std::string many;
    // Makes 64 lines with handles 100 to 13F in hexadecimal, as DXF writes them. The y of each end
    // point is the handle in decimal, 256 to 319, so no two lines are alike.
    for (int handle = 0x100; handle < 0x140; ++handle) {
        many += " 0=LINE 5=" + QString::number(handle, 16).toStdString() +
                " 8=0 10=0 20=0 11=1 21=" + std::to_string(handle);
    }
    const std::string later = std::string(kEntitiesB) + " 0=LINE 5=200 8=0 10=0 20=0 11=2 21=2";
    ASSERT_TRUE(open(folder.write("many.dxf", dxfText(drawingGroups(kDashed, many.c_str())))));
    ASSERT_TRUE(open(folder.write("later.dxf", dxfText(drawingGroups(kDashed, later.c_str())))));
    // Reports Escape as pressed each time it is asked. The former probe is kept and put back
    // below, because it is shared with whatever runs next.
    const auto previous =
        desktop::setInputProbe([] { return desktop::PendingInput{.escape = true}; });
    std::vector<QString> shown;
    run(cmd::kCompare, [&](QDialog& dialog) {
        shown.push_back(dialog.windowTitle());
        dialog.accept();
    });
    desktop::setInputProbe(previous);
    EXPECT_EQ(shown.size(), 1u) << "no result is shown";
    EXPECT_EQ(app->drawingDocuments().size(), 2u);
}

TEST_F(DrawingFiles, TheConvertCommandWritesTheChosenFormat) {
    ASSERT_TRUE(open(pathA));
    const std::string target = folder.file("converted.dwg");
    bool wasDxfOffered = false;
    bool wereDxfControlsOff = false;
    QString offeredFiles;
    // Two dialogs pass through this driver, the conversion settings and the file dialog, and the
    // cast tells them apart.
    run(cmd::kConvert, [&](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            offeredFiles = files->selectedNameFilter();
            files->selectFile(QString::fromStdString(target));
            dialog.accept();
            return;
        }
        auto& dwg = control<QRadioButton>(dialog, "DWG");
        // A DXF document is offered for DWG.
        wasDxfOffered = !dwg.isChecked();
        // The offered format is read before this click and the state of the DXF controls after it,
        // since choosing DWG is what disables them.
        dwg.click();
        wereDxfControlsOff = !control<QCheckBox>(dialog, "Binary").isEnabled();
        dialog.accept();
    });
    EXPECT_FALSE(wasDxfOffered);
    EXPECT_TRUE(wereDxfControlsOff);
    EXPECT_EQ(dwgFileIdentify(target.c_str()), DWG_FILE_R13);
    EXPECT_EQ(offeredFiles.toStdString(), "Drawings");
    EXPECT_THAT(messages, testing::Contains("The drawing was converted to " + target + "."));
    // The written file joins the recent files although it was never opened.
    EXPECT_THAT(app->m_recentFiles.paths(), testing::Contains(target));
}

TEST_F(DrawingFiles, TheProposedNameLeavesTheOldExtensionOut) {
    CQvDoc* document = open(pathA);
    ASSERT_TRUE(document);
    const CQvSheet& sheet = *document->GetFirstSheet();
    // The extension is replaced, not appended: first.dxf gives first.dwg and not first.dxf.dwg.
    EXPECT_EQ(QvProposedConversionName(sheet, kConvertToDwg), "first.dwg");
    EXPECT_EQ(QvProposedConversionName(sheet, kConvertToDxf), "first.dxf");
}

TEST_F(DrawingFiles, TheSameDrawingTwiceIsRefused) {
    ASSERT_TRUE(open(pathA) && open(pathB));
    run(cmd::kCompare, [&](QDialog& dialog) {
        // The first entry is also what drawing A starts with, so both boxes now name the same
        // drawing. The refusal comes as a message, and no third document appears.
        control<QComboBox>(dialog, "Drawing B:").setCurrentIndex(0);
        dialog.accept();
    });
    EXPECT_THAT(messages, testing::Contains("Choose two different drawings."));
    EXPECT_EQ(app->drawingDocuments().size(), 2u);
}

TEST_F(DrawingFiles, ACategorySwitchedOffInTheSettingsStaysOffNextTime) {
    ASSERT_TRUE(open(pathA) && open(pathB));
    // The settings dialog opens from inside the call to OnSettings(), so this driver is entered
    // again before the outer call returns. The settings are accepted and the comparison is
    // rejected, which shows that the options are kept even when no comparison follows.
    run(cmd::kCompare, [&](QDialog& dialog) {
        if (dynamic_cast<CCompareSetDlg*>(&dialog)) {
            control<QCheckBox>(dialog, "Unchanged").click();
            dialog.accept();
            return;
        }
        if (auto* compare = dynamic_cast<CCompareDlg*>(&dialog)) {
            compare->OnSettings();
            dialog.reject();
        }
    });
    EXPECT_EQ(app->m_compareOptions.m_strNoChgName, "");
    EXPECT_EQ(app->m_compareOptions.m_strInAName, "ONLY_IN_A");
}

}  // namespace
}  // namespace test
