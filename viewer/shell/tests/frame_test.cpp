/*
 * Tests the main frame with its commands, bars, menus and tree, the opening of files from the
 * dialog and the command line, and control by a client program. Most tests run a command through
 * the fixture and then look at the frame's actions, views and titles, or at the texts gathered in
 * messages. Drawings are small DXF texts built here, so the expected counts and extents can be
 * worked out from the code. Where a test needs a file, it is written to the fixture's folder
 * first.
 */
#include <gmock/gmock.h>

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <array>
#include <set>

#include "tests/widgets/program.h"
#include "viewengine/include/map.h"
#include "viewer/docview/main_view.h"
#include "viewer/io/brisio.h"
#include "viewer/resources/commands.h"
#include "viewer/resources/icons.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/shell/browser/tree_control.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/dde/topics.h"
#include "viewer/shell/dialogs/splash_window.h"
#include "viewer/shell/frames/window_placement.h"
#include "viewer/shell/tests/tiff_bytes.h"
#include "viewer/shell/tests/viewer_fixture.h"
#include "viewer/support/popup_menu.h"

namespace {

using Frame = test::ShellTest;
using Dde = test::ShellTest;
using DdeViewer = test::ViewerTest;
using Idle = test::ViewerTest;
using Spaces = test::ViewerTest;
using CommandLine = test::ViewerTest;

/// A line in model space, and in paper space the sheet's own viewport and one onto the line.
std::string drawingText(bool hasPaperSpace) {
    // The line runs from (0, 0) to (100, 50) on layer 0.
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n";
    if (hasPaperSpace) {
        // Group 67 puts a viewport in paper space, and group 69 carries its number, of which 1 is
        // the sheet itself. Both are 400 by 300 around (200, 150), so they cover (0, 0) to (400,
        // 300), unlike the line.
        for (const char* id : {"1", "2"}) {
            text += "0\nVIEWPORT\n67\n1\n8\n0\n10\n200\n20\n150\n40\n400\n41\n300\n68\n1\n69\n";
            text += id;
            text += '\n';
        }
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

/// How often the program falls idle within a fifth of a second in which nothing happens.
int restsWithin() {
    constexpr int kQuietMilliseconds = 200;
    int rests = 0;
    // The dispatcher sends this signal each time it is about to wait for events. A program that
    // keeps waking itself up therefore runs the count up, while a quiet one hardly waits twice.
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, [&rests] { ++rests; });
    QEventLoop loop;
    QTimer::singleShot(kQuietMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // The counter is a local that the connection refers to, so the connection must not outlive
    // this call.
    QObject::disconnect(counting);
    return rests;
}

// Takes the ids of submenus as well as those of their entries, at any depth.
void collect(const res::Menu& menu, std::set<cmd::Id>& ids) {
    for (const res::MenuItem& item : menu) {
        ids.insert(item.id);
        collect(item.items, ids);
    }
}

TEST_F(Frame, EveryCommandHasAMenuItemItsIconAndKeysOfItsOwn) {
    // These three are put in beforehand, so the test does not ask for them in a menu.
    std::set<cmd::Id> inMenus{cmd::kFileNew, cmd::kPaste, cmd::kInPlaceBar};
    collect(res::menuBar(), inMenus);
    collect(res::contextMenu(res::kTreeMenu), inMenus);
    std::set<QKeySequence> keys;
    for (const res::Command& command : res::commands()) {
        EXPECT_TRUE(inMenus.contains(command.id)) << command.label;
        // Holds in both directions: a command that names an icon must get one, and a command with
        // an empty name must get none.
        EXPECT_EQ(res::icon(command.icon).isNull(), !*command.icon) << command.label;
        for (const QKeySequence& key : frame().action(command.id)->shortcuts()) {
            // The set is shared by all commands, so a key that two of them use fails at the
            // second, when insert reports that it was already there.
            EXPECT_TRUE(!key.toString().isEmpty() && keys.insert(key).second) << command.label;
        }
    }
}

// Stands in for a document with unsaved changes: while mayClose is false it refuses to close. The
// flag is static and so shared by all such documents, and a test that clears it has to set it
// again.
struct NotesDocument : Document {
    static inline bool mayClose = true;
    bool SaveModified() override { return mayClose; }
};

TEST_F(Frame, CommandsGoToTheActiveViewFirstAndADocumentGoesWithItsLastView) {
    const auto notes = DocumentTemplate::make<NotesDocument, CQvFrame, DocumentView>();
    Document* document = notes->OpenDocumentFile(folder.write("a.txt", "a"));
    DocumentFrame* first = frame().MDIGetActive();
    EXPECT_TRUE(first->isMaximized());
    // Nothing handles the command yet, so it is greyed.
    EXPECT_FALSE(frame().action(cmd::kPan)->isEnabled());

    std::string log;
    // Both handle the command, but the first run logs only "view ", because the view is asked
    // before its document.
    document->on(cmd::kPan, [&] { log += "document "; });
    document->firstView()->on(cmd::kPan, [&] { log += "view "; }).checkedIf([] { return true; });
    run(cmd::kPan);
    EXPECT_TRUE(frame().action(cmd::kPan)->isChecked());
    // The new frame becomes active, and its view has no handler of its own, so the second run
    // reaches the document and completes "view document ".
    DocumentFrame* second = notes->CreateNewFrame(*document);
    run(cmd::kPan);
    EXPECT_EQ(log, "view document ");
    EXPECT_EQ(second->windowTitle(), "a.txt:2");

    NotesDocument::mayClose = false;
    // The document still has a view in the first frame, so it is not asked and the refusal has no
    // effect. Closing the first frame would end the document, and there the refusal counts.
    EXPECT_TRUE(second->close());
    EXPECT_FALSE(first->close());
    NotesDocument::mayClose = true;
    run(cmd::kFileClose);
    EXPECT_TRUE(notes->documents().empty());
    EXPECT_EQ(frame().MDIGetActive(), nullptr);
}

TEST_F(Frame, AShortcutTypedWhileABoxIsUpRunsNoCommandBehindIt) {
    const auto notes = DocumentTemplate::make<NotesDocument, CQvFrame, DocumentView>();
    Document* document = notes->OpenDocumentFile(folder.write("a.txt", "a"));
    int panned = 0;
    document->firstView()->on(cmd::kPan, [&] { ++panned; });
    QAction& pan = *frame().action(cmd::kPan);
    // Enabled by hand, so that the count of 0 below cannot come from a greyed action.
    pan.setEnabled(true);
    const auto typePan = [&pan] {
        // Sent straight to the action, past Qt's own matching of shortcuts, which would already
        // hold the key back from a window behind a modal box. What is tested is the action's own
        // check.
        QShortcutEvent typed(pan.shortcut(), 0);
        QCoreApplication::sendEvent(&pan, &typed);
    };

    QDialog box(&frame());
    box.setModal(true);
    box.show();
    typePan();
    EXPECT_EQ(panned, 0) << "the key belongs to the box";
    box.hide();
    // The same event works once the box is hidden, which shows that the box alone had stopped it.
    typePan();
    EXPECT_EQ(panned, 1);
    run(cmd::kFileClose);
}

TEST_F(Frame, AMissingFileGetsOneMessageThatNamesIt) {
    EXPECT_EQ(app->OpenDocumentFile(folder.file("gone.dwg")), nullptr);
    // Asserted, since the next line reads the first message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("gone.dwg cannot be opened: No such file"), std::string::npos);
}

TEST_F(Frame, BarsPlacementAndTreeSurviveARestart) {
    frame().setGeometry(20, 30, 700, 500);
    // Each command toggles: the markup bar and the tree go on, and the status bar goes off. The
    // snap bar is left alone to show that the bars are stored one by one.
    run(cmd::kMarkupBar);
    run(cmd::kStatusBar);
    run(cmd::kDirectoryTree);
    restart();
    EXPECT_EQ(frame().size(), QSize(700, 500));
    EXPECT_TRUE(frame().action(cmd::kMarkupBar)->isChecked());
    EXPECT_FALSE(frame().action(cmd::kSnapBar)->isChecked());
    EXPECT_TRUE(frame().statusBar()->isHidden());
    EXPECT_TRUE(app->m_bTreeView);

    // Nine numbers are refused, as a placement has ten.
    EXPECT_FALSE(WindowPlacement::parse("0,1,0,0,0,0,1,2,3"));
    EXPECT_EQ(WindowPlacement::parse("0,2,0,0,0,0,1,2,3,4")->showCommand, kShowNormal);
}

TEST_F(Frame, BarsDockInTheirRowsEachRightOfTheOneBefore) {
    std::vector<cmd::Id> shown;
    for (int position = 1; QToolBar* bar = frame().toolBars().GetNextBar(position);) {
        // The frame has not been shown yet, so isVisible would be false for every bar; isVisibleTo
        // asks as if the frame were on the screen.
        if (bar->isVisibleTo(&frame())) shown.push_back(CToolBarSet::idOf(*bar));
        // Switches on the bars that start hidden, so that the places of all of them can be
        // compared below.
        if (bar->isHidden()) run(CToolBarSet::idOf(*bar));
    }
    EXPECT_EQ(shown, (std::vector<cmd::Id>{cmd::kStandardBar, cmd::kViewBar}));

    // Wide enough for a row of bars to fit side by side. The bars have their final places only
    // after the events have run.
    frame().resize(3000, 800);
    frame().show();
    QCoreApplication::processEvents();
    const QToolBar* previous = nullptr;
    int row = 0;
    // Moves on in step with the bars, which relies on GetNextBar giving them in the order of
    // res::toolBars.
    auto layout = res::toolBars().begin();
    for (int position = 1; QToolBar* bar = frame().toolBars().GetNextBar(position); ++layout) {
        // Within a row the next bar must have the same height on the screen and lie further right.
        // When the row number changes, it must lie lower.
        if (previous && layout->row == row) {
            EXPECT_EQ(bar->y(), previous->y()) << bar->windowTitle().toStdString();
            EXPECT_GT(bar->x(), previous->x()) << bar->windowTitle().toStdString();
        } else if (previous) {
            EXPECT_GT(bar->y(), previous->y()) << bar->windowTitle().toStdString();
        }
        previous = bar;
        row = layout->row;
    }
}

TEST_F(Frame, TheTreeListsFoldersAndThenMatchingFilesAndRemembersItsPlace) {
    for (const char* name : {"b.dwg", "A.DXF", "c.doc", "zoo/x.dwg"}) folder.write(name, "");
    // Has to be stored before the tree opens, because the tree starts from this folder.
    app->m_profile.WriteString(kApplicationSection, "TVPath", folder.path().string());
    run(cmd::kDirectoryTree);
    auto* tree = frame().findChild<QTreeWidget*>();
    QStringList names;
    for (int i = 0; i < tree->currentItem()->childCount(); ++i) {
        names << tree->currentItem()->child(i)->text(0);
    }
    // The folder comes first although its name sorts last, then the files without regard to case.
    // The .doc file is left out.
    EXPECT_EQ(names.join(' ').toStdString(), "zoo A.DXF b.dwg");

    // Goes from the root to its first child, the folder zoo, and opens it; its one file is the
    // child counted below.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(tree->currentItem()->childCount(), 1);
    // The second run of the command closes the tree, and the folder last opened is stored in place
    // of the one given above.
    run(cmd::kDirectoryTree);
    EXPECT_EQ(app->GetDirTreeDocument(), nullptr);
    EXPECT_EQ(app->m_profile.GetString(kApplicationSection, "TVPath"), folder.file("zoo"));
}

TEST_F(Frame, AClickWhileTheSplashShowsOnlyTakesItAway) {
    const auto isSplashShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::ranges::any_of(windows, [](const QWidget* window) {
            return dynamic_cast<const CQvSplashWnd*>(window) && window->isVisible();
        });
    };
    CQvSplashWnd::EnableSplashScreen(true);
    CQvSplashWnd::ShowSplashScreen(&frame());
    // Switching the splash off again does not take away the one on the screen, as the next line
    // confirms.
    CQvSplashWnd::EnableSplashScreen(false);
    ASSERT_TRUE(isSplashShown());

    int clicks = 0;
    QPushButton button("Beneath");
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button.show();
    // The splash uses this click up: it disappears, and the button beneath counts nothing. The
    // same click then reaches the button.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(isSplashShown());
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Frame, ASubmenuOpensOnlyWhenOneOfItsEntriesCanBeChosen) {
    const auto submenu = [this](const QString& title) {
        for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>()) {
            // The titles hold an ampersand before their shortcut letter, which is taken out for
            // the comparison.
            if (menu->title().remove('&') == title) return menu->menuAction();
        }
        // Ends the test with the missing title instead of handing a null action to the caller.
        throw std::runtime_error("no submenu " + title.toStdString());
    };
    frame().updateCommands();
    EXPECT_FALSE(submenu("Send To")->isEnabled());
    // Greyed while there is no recent file; adding one and updating the commands is enough to open
    // it.
    EXPECT_FALSE(submenu("Open Recent")->isEnabled());
    EXPECT_TRUE(submenu("Tool Bars")->isEnabled());

    app->m_recentFiles.add(folder.write("plan.dxf", drawingText(false)));
    frame().updateCommands();
    EXPECT_TRUE(submenu("Open Recent")->isEnabled());
}

TEST_F(Frame, AGreyedEntityInformationSaysWhyWhileThePointerRestsOnIt) {
    QMenu* tools = nullptr;
    for (QMenu* menu : frame().menuBar()->findChildren<QMenu*>()) {
        if (menu->title().remove('&') == "Tools") tools = menu;
    }
    ASSERT_TRUE(tools);
    QAction* information = nullptr;
    for (QAction* item : tools->actions()) {
        if (item->text().remove('&') == "Entity Information") information = item;
    }
    ASSERT_TRUE(information);
    const auto command = std::ranges::find(res::commands(), cmd::kEntityInfo, &res::Command::id);
    ASSERT_NE(command, res::commands().end());
    const QString why = command->greyedPrompt;
    // Without this check an empty prompt would match an empty status bar, and the test would show
    // nothing.
    ASSERT_FALSE(why.isEmpty());
    frame().updateCommands();
    ASSERT_FALSE(information->isEnabled());

    // Opens the menu without waiting for a choice, so the test goes on and can move the pointer
    // over it.
    tools->popup({100, 100});
    QCoreApplication::processEvents();
    const auto restOn = [&](const QAction* item) {
        // actionGeometry takes a pointer that is not const, although it does not change the
        // action.
        QTest::mouseMove(tools, tools->actionGeometry(const_cast<QAction*>(item)).center());
        QCoreApplication::processEvents();
        return frame().statusBar()->currentMessage();
    };
    EXPECT_EQ(restOn(information), why);
    // On another item, and once the menu has gone, the text goes.
    EXPECT_NE(restOn(tools->actions().front()), why);
    // Back on the greyed item before the menu is hidden, so that the text is there to be removed.
    EXPECT_EQ(restOn(information), why);
    tools->hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame().statusBar()->currentMessage().isEmpty());
}

TEST_F(Frame, AContextMenuLosesItsRedundantSeparators) {
    QMenu menu;
    // Six entries go in, and an empty text makes a separator. The first, the last and one of the
    // middle pair go, which leaves A, a separator and B.
    for (const QString text : {"", "A", "", "", "B", ""})
        menu.addAction(text)->setSeparator(text.isEmpty());
    QvRemoveRedundantSeparators(menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
}

TEST_F(Idle, TheCommandUpdateDoesNotWakeTheProgramAgain) {
    // Once for the settling of the window, and once for the timer that ends the wait.
    constexpr int kFewRests = 10;
    frame().show();
    EXPECT_LT(restsWithin(), kFewRests) << "with no document";

    const std::string path = folder.write("plan.dxf",
                                          "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n"
                                          "11\n100\n21\n50\n0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(app->OpenDocumentFile(path));
    auto* view = dynamic_cast<QAbstractScrollArea*>(frame().GetActiveView());
    ASSERT_TRUE(view);
    const QPointF point(50, 40);
    // A delta of 120 is one notch of an ordinary wheel.
    QWheelEvent notch(point, view->viewport()->mapToGlobal(point), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &notch);
    // The first wait lets the work that follows the zoom run out and is not judged. The second one
    // must be quiet.
    restsWithin();
    EXPECT_LT(restsWithin(), kFewRests) << "after a wheel zoom";

    run(cmd::kFileClose);
    EXPECT_LT(restsWithin(), kFewRests) << "after the last document closed";
}

using Opening = test::ViewerTest;

TEST_F(Opening, FileOpenOpensTheChosenFilesInTurnUntilOneFails) {
    folder.write("a.txt", "first");
    // Has the ending of a drawing but only a short text and zeros inside, so opening it is
    // expected to fail.
    folder.write("b.dwg", "KX1014" + std::string(20, '\0'));
    folder.write("c.txt", "third");
    app->m_szWorkDir = folder.path().string();
    run(cmd::kFileOpen, [](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        // The last filter is chosen so that the number stored for it can be compared with the
        // count of filters further down.
        files.selectNameFilter(files.nameFilters().last());
        // Several names are given as one text, each in its own quotes.
        files.selectFile("\"a.txt\" \"b.dwg\" \"c.txt\"");
        // The slot is protected in QFileDialog, so it is called by its name.
        QMetaObject::invokeMethod(&files, "accept");
    });
    std::vector<std::string> titles;
    for (DocumentFrame* open : frame().frames()) {
        titles.push_back(open->GetActiveView()->GetDocument()->GetTitle());
    }
    // The failure of b.dwg ends the series: c.txt would open on its own, but its turn never comes.
    EXPECT_EQ(titles, std::vector<std::string>{"a.txt"});
    // With the last filter chosen the stored number equals their count, so it counts from one.
    EXPECT_EQ(app->m_nFileOpenFilter, std::ssize(brisio::splitFilter(app->GetFileFilter())));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("b.dwg"), std::string::npos);
}

TEST_F(Opening, AFileThatCannotBeShownSaysOnceWhatItIs) {
    // Four samples of 16 bits for each pixel, in separated colours.
    const std::string cmyk = test::tiffBytes(
        {.samplesPerPixel = 4, .bitsPerSample = 16, .photometric = test::kTiffSeparated});
    const struct {
        const char* name;
        std::string content;
        const res::Text& reason;
    } cases[] = {
        {"notes.dxf", "Notes on the plan, for the meeting.\n", text::kFileTypeUnsupported},
        {"empty.dwg", "", text::kFileEmpty},
        {"empty.dxf", "", text::kFileEmpty},
        {"cmyk.tif", cmyk, text::kImageKindNotRead},
        {"cut.png", "\x89PNG\r\n\x1a\n", text::kFileTypeUnsupported},
    };
    app->m_szWorkDir = folder.path().string();
    for (const auto& [name, content, reason] : cases) {
        const std::string path = folder.write(name, content);
        // Emptied for each case, so the check below sees only what this file caused.
        messages.clear();
        run(cmd::kFileOpen, [name](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectNameFilter(files.nameFilters().last());
            files.selectFile(name);
            QMetaObject::invokeMethod(&files, "accept");
        });
        // Leaves time for a second message that might come late; the next line accepts exactly
        // one.
        QTest::qWait(20);
        EXPECT_THAT(messages, testing::ElementsAre(reason(path).toStdString())) << name;
        EXPECT_TRUE(frame().frames().empty()) << name;
        app->CloseAllDocuments();
    }
}

TEST_F(CommandLine, EveryFileOpensAndOneMissingStopsNoOther) {
    const std::string first = folder.write("first.dxf", drawingText(false));
    const std::string second = folder.write("second.dxf", drawingText(true));
    // The missing file stands between the two good ones, so the second can open only if the
    // failure does not end the series.
    EXPECT_TRUE(
        app->ProcessShellCommand(CQvCommandLineInfo({first, folder.file("gone.dxf"), second})));
    std::vector<std::string> titles;
    for (DocumentFrame* open : frame().frames()) {
        titles.push_back(open->GetActiveView()->GetDocument()->GetTitle());
    }
    // The order of the frames is not what is tested, so the titles are sorted first.
    std::ranges::sort(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"first.dxf", "second.dxf"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("gone.dxf"), std::string::npos);
}

TEST_F(CommandLine, PaperSpaceAskedForHoldsOverTheStoredViewAtTheFirstPaint) {
    // The stored option asks for the saved view, while the command line asks for paper space; the
    // latter has to win.
    app->m_dwgOptions.m_nInitialView = kInitialViewSaved;
    const std::string sheet = folder.write("sheet.dxf", drawingText(true));
    ASSERT_TRUE(app->ProcessShellCommand(CQvCommandLineInfo({"-paper", sheet})));
    frame().resize(800, 600);
    frame().show();
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CQvView*>(frame().GetActiveView());
    ASSERT_TRUE(view);
    // Paints at once, so the space is checked after a paint has really taken place.
    view->viewport()->repaint();
    EXPECT_EQ(view->m_nPaperSpace, kPaperSpaceShown);
    frame().updateCommands();
    EXPECT_TRUE(frame().action(cmd::kToggleSpace)->isChecked());
}

TEST_F(Spaces, CanBeSwitchedOnlyInADrawingWithAPaperSpaceViewport) {
    for (const bool hasPaperSpace : {false, true}) {
        ASSERT_TRUE(app->OpenDocumentFile(folder.write("spaces.dxf", drawingText(hasPaperSpace))));
        frame().updateCommands();
        EXPECT_EQ(frame().action(cmd::kToggleSpace)->isEnabled(), hasPaperSpace);
        EXPECT_EQ(frame().action(cmd::kPaperSpace)->isEnabled(), hasPaperSpace);
        // Going to the start view asks the drawing which space it starts in.
        run(cmd::kStartView);
        frame().updateCommands();
        EXPECT_EQ(frame().action(cmd::kPaperSpace)->isEnabled(), hasPaperSpace);
        auto* view = dynamic_cast<CQvView*>(frame().GetActiveView());
        ASSERT_TRUE(view);
        const auto windowShown = [view] {
            Rect2 window{};
            mapGetWindow(view->GetEngView()->viewMap, &window);
            return std::array{window.x0, window.y0, window.x1, window.y1};
        };
        const auto modelWindow = windowShown();
        // Without paper space this stays equal to the model window, so the comparison at the end
        // also proves that the switch changes nothing in such a drawing.
        auto paperWindow = modelWindow;
        if (hasPaperSpace) {
            run(cmd::kPaperSpace);
            paperWindow = windowShown();
            // The sheet covers 400 by 300 and the line only 100 by 50, so the windows must differ.
            EXPECT_NE(paperWindow, modelWindow);
            EXPECT_TRUE(frame().action(cmd::kToggleSpace)->isChecked());
            EXPECT_TRUE(frame().action(cmd::kModelSpace)->isEnabled());
            // Goes back to model space, so that the command line switch below has something to
            // change.
            run(cmd::kModelSpace);
        }
        // The switch asked for on the command line shows paper space as the menu's does.
        app->ApplyCommandLineToDocuments(CQvCommandLineInfo({"-paper"}));
        frame().updateCommands();
        EXPECT_EQ(frame().action(cmd::kToggleSpace)->isEnabled(), hasPaperSpace);
        EXPECT_EQ(frame().action(cmd::kToggleSpace)->isChecked(), hasPaperSpace);
        EXPECT_EQ(windowShown(), paperWindow);
        run(cmd::kFileClose);
    }
}

TEST_F(Dde, OnlyAKnownKeywordWithItsArgumentsIsAcknowledged) {
    // A keyword must be in capitals and have its arguments: PANCENT needs two, ZOOMFACT one. The
    // closing bracket may be missing, and quotes may stand in place of the brackets.
    const std::pair<const char*, bool> cases[] = {
        {"[EXTENTS", true},
        {"extents", false},
        {"\"ZOOMFACT 2\"", true},
        {"[ZOOMFACT]", false},
        {"[PANCENT 1]", false},
        {"[PANCENT 1 2]", true},
        {"[VIEWMAX]", false},
        {"[REDRAWON]", true},
        {"", false},
        {"[FILEOPEN \"no such.dwg\"]", true},
    };
    for (const auto& [command, isAcknowledged] : cases) {
        EXPECT_EQ(CQvControlConv().OnExecute(command), isAcknowledged) << command;
    }
    // The one message comes from the last case. It is acknowledged because the command was
    // understood, although the file could not be opened.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/no such.dwg cannot"), std::string::npos);
}

/// Three lines and a circle on the layers 0, A and B, within (0, 0) and (100, 50). The header may
/// give the extents the wrong way round.
std::string planText(bool isInverted) {
    const std::string low = "10\n0\n20\n0\n30\n0\n";
    const std::string high = "10\n100\n20\n50\n30\n0\n";
    // Swaps the two corners when inverted, so that the header's least corner is (100, 50) and its
    // greatest (0, 0).
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n" + (isInverted ? high : low) +
                       "9\n$EXTMAX\n" + (isInverted ? low : high) + "0\nENDSEC\n";
    text += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n";
    for (const char* layer : {"0", "A", "B"}) {
        text += "0\nLAYER\n2\n" + std::string(layer) + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    }
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // The bottom, right and left sides of the frame, all on layer A.
    for (const char* line : {"10\n0\n20\n0\n11\n100\n21\n0\n", "10\n100\n20\n0\n11\n100\n21\n50\n",
                             "10\n0\n20\n0\n11\n0\n21\n50\n"}) {
        text += "0\nLINE\n8\nA\n" + std::string(line);
    }
    // Centre (50, 25) and radius 10, so the circle reaches from (40, 15) to (60, 35) and does not
    // widen the extents.
    text += "0\nCIRCLE\n8\nB\n10\n50\n20\n25\n40\n10\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(DdeViewer, ControlRequestsDescribeTheActiveDrawingWhateverItsName) {
    // Runs the client as a program of its own, so the request travels the same way as one from
    // outside.
    const auto request = [](const char* item) {
        return test::runProgram("brisca-dde", {"request", "Control", item});
    };
    for (const bool isInverted : {false, true}) {
        // The ending .dat says nothing about the content, and the folder has a space in its name,
        // so the path must be quoted in the command.
        const std::string path = folder.write(
            isInverted ? "My Dir/Inverted.dat" : "My Dir/Plan.dat", planText(isInverted));
        const QString open = "[FILEOPEN \"" + QString::fromStdString(path) + "\"]";
        EXPECT_EQ(test::runProgram("brisca-dde", {"execute", open}).exitCode, 0);
        EXPECT_EQ(test::runProgram("brisca-dde", {"execute", "[REDRAWON]"}).exitCode, 0);
        // Three lines and a circle make four entities, on three layers. The extents are the same
        // for both files, so a header with swapped corners must be put in order.
        const std::pair<const char*, std::string> replies[] = {
            {"EntCount", "EntCount = 4\n"},
            {"LayerCount", "LayerCount = 3\n"},
            {"ModelExtents",
             "ModelExtents = ( 0.000000, 0.000000, 0.000000 ), ( 100.000000, "
             "50.000000, 0.000000 )\n"},
            {"filename", "filename is " + path + "\n"},
        };
        for (const auto& [item, reply] : replies) {
            EXPECT_EQ(request(item).output, reply) << item << " of " << path;
        }
        // Names of items are matched by case, and an unknown one makes the client fail.
        EXPECT_EQ(request("entcount").exitCode, 1);
    }
}

TEST_F(Dde, TheClientProgramDrivesTheViewer) {
    // The title ends at the first closing bracket, so the rest of the text is dropped.
    EXPECT_EQ(test::runProgram("brisca-dde", {"execute", "[SETTITLE Plans]x]"}).exitCode, 0);
    EXPECT_EQ(frame().windowTitle(), "Plans");
    EXPECT_EQ(test::runProgram("brisca-dde", {"request", "System", "Status"}).output,
              "Server is READY\n");
    // No drawing is open here, so there is nothing to count and the request fails.
    EXPECT_EQ(test::runProgram("brisca-dde", {"request", "Control", "EntCount"}).exitCode, 1);
}

TEST_F(Dde, TheClientHasItsAnswerWhileTheBoxIsStillUp) {
    constexpr int kPatienceMilliseconds = 5000;
    QProcess client;
    bool wasAnsweredFirst = false;
    bool isBoxShown = false;
    platform::setMessageHandler([&](const platform::Message& message) {
        // Up like a box, until the client has its answer or the user loses patience.
        messages.push_back(message.text);
        // Blocks as an open box would. If the viewer answered only after this handler returned,
        // the client would still be waiting, and the call would give false after five seconds.
        wasAnsweredFirst = client.waitForFinished(kPatienceMilliseconds);
        isBoxShown = true;
        return platform::Answer::Ok;
    });
    // Started without waiting for its end, because the viewer that has to answer it runs in this
    // very process and needs the event loop below.
    client.start(
        test::programPath("brisca-dde"),
        {"execute", "[FILEOPEN \"" + QString::fromStdString(folder.file("gone.dxf")) + "\"]"});
    QElapsedTimer waited;
    waited.start();
    // The limit is ten seconds, twice the patience, since the handler alone may take up five of
    // them. The flag is set at the handler's end, so the loop does not stop before the result is
    // known.
    while (!isBoxShown && waited.elapsed() < 2 * kPatienceMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_TRUE(isBoxShown);
    EXPECT_TRUE(wasAnsweredFirst);
    EXPECT_EQ(client.exitCode(), 0) << "the open was processed, and its failure told";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("gone.dxf cannot"), std::string::npos) << messages[0];
}

}  // namespace
