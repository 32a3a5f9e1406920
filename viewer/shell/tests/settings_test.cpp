/*
 * Drives the viewer's settings the way a user would and checks what the application then holds.
 * Most tests open a dialog through run(), whose driver lambda finds controls by caption, edits
 * them and closes the dialog; the expectations then read the option groups on app. A restart()
 * between edit and check shows that a value went through the stored profile and did not merely
 * stay in memory. Other tests skip the dialog: they build a page on a group of their own, or write
 * raw profile entries and load them. The messages shown are collected in a list that grows, so a
 * test counting them twice clears it first.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

#include "platform/system/paths.h"
#include "viewengine/include/font_map.h"
#include "viewer/options/drawing_pages.h"
#include "viewer/options/font_map_dialogs.h"
#include "viewer/options/tree_options_dialog.h"
#include "viewer/services/registry.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/registration/file_types.h"
#include "viewer/shell/tests/viewer_fixture.h"
#include "viewer/support/color_combo.h"

namespace {

using Settings = test::ShellTest;
using PlotSettings = test::ViewerTest;
using test::click;
using test::control;

// The cast is unchecked, so pass the options dialog here and no other, although drivers receive it
// as a plain QDialog.
void showPage(QDialog& dialog, const char* caption) {
    static_cast<CTreeOptionsDlg&>(dialog).showPage(caption);
}

// Returns a driver for run() that makes the same edits every time and differs in the closing
// button alone. The lambda keeps the pointer, not the text, so the caption must outlive the
// dialog; a string literal does.
desktop::DialogDriver editSeveralPages(const char* lastButton) {
    return [lastButton](QDialog& dialog) {
        // No page is chosen first, so this field must be reachable as soon as the dialog opens.
        control<QLineEdit>(dialog, "Segments of a circle:").setText("12");
        showPage(dialog, "Tool Bars");
        click(dialog, "Markup");
        showPage(dialog, "Units");
        click(dialog, "Use the drawing's own units");
        click(dialog, "Fractional (15 1/2)");
        showPage(dialog, "Screen");
        click(dialog, "White");
        click(dialog, lastButton);
    };
}

TEST_F(Settings, OptionsOfEveryVisitedPageSurviveOkAndARestartButNotCancel) {
    // Cancel goes first, while the group still holds 96. After an OK the stored 12 would equal the
    // edited 12, and a Cancel that wrongly saved would go unnoticed.
    run(cmd::kOptions, editSeveralPages("Cancel"));
    EXPECT_EQ(app->m_dwgOptions.m_nViewControl0, 96);
    EXPECT_FALSE(frame().action(cmd::kMarkupBar)->isChecked());

    run(cmd::kOptions, editSeveralPages("OK"));
    restart();
    EXPECT_EQ(app->m_dwgOptions.m_nViewControl0, 12);
    EXPECT_EQ(app->m_dwgOptions.m_nDwgControl1, 2);
    EXPECT_EQ(app->m_dwgOptions.m_nUnitsMode, 5);
    EXPECT_EQ(app->m_screenOptions.m_nBackground, kBackgroundWhite);
    EXPECT_TRUE(frame().action(cmd::kMarkupBar)->isChecked());
}

TEST_F(PlotSettings, TheOptionsOfTheOtherPagesSurviveARestartToo) {
    run(cmd::kOptions, [](QDialog& dialog) {
        showPage(dialog, "3D Solids");
        control<QLineEdit>(dialog, "Number of isolines:").setText("8");
        showPage(dialog, "Loading");
        click(dialog, "Show the stored thumbnail first");
        showPage(dialog, "Display List");
        click(dialog, "Keep a display list");
        showPage(dialog, "HPGL Plots");
        control<QComboBox>(dialog, "Plotter and paper:").setCurrentIndex(0);
        showPage(dialog, "Links");
        click(dialog, "Thick outline");
        showPage(dialog, "Text Files");
        control<QComboBox>(dialog, "Layout:").setCurrentIndex(3);
        showPage(dialog, "Redlines");
        control<QLineEdit>(dialog, "File extension:").setText("rdl");
        showPage(dialog, "Notes");
        click(dialog, "Show notes");
        showPage(dialog, "Clipboard");
        click(dialog, "A bitmap");
        click(dialog, "Formatted text");
        showPage(dialog, "Notifications");
        click(dialog, "Ask about missing fonts");
        // One OK has to store the edits of all the pages visited, not just those of the page
        // showing last.
        click(dialog, "OK");
    });
    restart();
    EXPECT_EQ(app->m_solidOptions.m_nIsolines, 8);
    EXPECT_EQ(app->m_dwgOptions.m_nUseThumbnail, 1);
    EXPECT_EQ(app->m_displayListOptions.m_nDL4, 0);
    EXPECT_EQ(app->m_hpglOptions.m_nDevice, 0);
    EXPECT_EQ(app->m_linkOptions.m_nLinkChoice, 0);
    EXPECT_EQ(app->m_textOptions.m_nDisplayOption2, kLayoutHex);
    EXPECT_EQ(app->m_redOptions.m_strExtension, "rdl");
    EXPECT_EQ(app->m_noteOptions.m_nNoteSwitch1, 0);
    // Both choices made on the Clipboard page are kept in the screen options.
    EXPECT_EQ(app->m_screenOptions.m_nClipOption, 0);
    EXPECT_EQ(app->m_screenOptions.m_nClipFormat, 2);
    EXPECT_EQ(app->m_notifyOptions.m_nAskMissingFonts, 0);
}

TEST_F(Settings, APageChosenWithTheMouseTakesTheFocusAndOneChosenWithTheKeysLeavesIt) {
    run(cmd::kOptions, [](QDialog& dialog) {
        auto& tree = *dialog.findChild<QTreeWidget*>();
        QTest::keyClick(&tree, Qt::Key_Down);
        // Lets queued events run before the focus is read; a focus change still waiting in the
        // queue would otherwise be missed.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &tree);

        // The search must be recursive to reach items below the top level. value(0) gives null
        // when nothing matches, which the next check catches.
        const QTreeWidgetItem* screen = tree.findItems("Screen", Qt::MatchRecursive).value(0);
        ASSERT_TRUE(screen);
        const QPoint point = tree.visualItemRect(screen).center();
        // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport
        // and not to the tree itself.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &control(dialog, "Black"));
        click(dialog, "Cancel");
    });
}

TEST_F(PlotSettings, PensEditedOnTheirPageStayAfterACancelAndTheDeviceDoesNot) {
    // Read beforehand, so that the final comparison does not depend on which device is the
    // default.
    const int device = app->m_hpglOptions.m_nDevice;
    run(cmd::kOptions, [](QDialog& dialog) {
        showPage(dialog, "HPGL Plots");
        QWidget* page = nullptr;
        // The pen list is a tree widget, and so is the dialog's list of pages. Finding the page by
        // its title first keeps the later findChild() calls from picking a control outside it.
        for (auto* part : dialog.findChildren<QWidget*>()) {
            if (part->windowTitle() == "HPGL Plots") page = part;
        }
        ASSERT_TRUE(page);
        auto* pens = page->findChild<QTreeWidget*>();
        pens->setCurrentItem(pens->topLevelItem(1));
        for (auto* list : page->findChildren<QComboBox*>()) {
            // The cast picks out the colour lists; the page also holds ordinary combo boxes, such
            // as the plotter list, which must not be moved here.
            if (dynamic_cast<CQvColorCombo*>(list)) list->setCurrentIndex(4);
        }
        page->findChild<QSpinBox*>()->setValue(3);
        click(dialog, "Set Pen");
        control<QComboBox>(dialog, "Plotter and paper:").setCurrentIndex(0);
        showPage(dialog, "Screen");
        click(dialog, "Cancel");
    });
    // Row 1 of the list is entry 1 of the pens. Colour index 4 is stored as 5, since the list
    // counts from 0 and the stored colour from 1; the 3 comes from the spin box.
    EXPECT_EQ(app->m_hpglOptions.m_pPens->at(1), (QvHpglPen{5, 3, 0}));
    EXPECT_EQ(app->m_hpglOptions.m_nDevice, device);
}

TEST_F(Settings, ABadNumberKeepsTheDialogOpen) {
    run(cmd::kOptions, [](QDialog& dialog) {
        showPage(dialog, "Redlines");
        auto& size = control<QLineEdit>(dialog, "Text size (0 is automatic):");
        // The accepted text must come last because it closes the dialog. The first three each
        // bring one message. Surrounding blanks and a missing leading digit are allowed, so " .5 "
        // is stored as 0.5, while ".0" is refused.
        for (const char* text : {"2x", ".0", "-1", " .5 "}) {
            ASSERT_TRUE(dialog.isVisible()) << text;
            size.setText(text);
            click(dialog, "OK");
        }
    });
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(app->m_redOptions.m_dTextSize, 0.5);
}

TEST_F(Settings, AWholeNumberOutsideItsRangeKeepsThePageOpen) {
    run(cmd::kOptions, [](QDialog& dialog) {
        auto& segments = control<QLineEdit>(dialog, "Segments of a circle:");
        EXPECT_EQ(segments.maxLength(), 2);
        // 3 is refused with one message and the dialog stays; 40 is accepted and closes it.
        segments.setText("3");
        click(dialog, "OK");
        ASSERT_TRUE(dialog.isVisible());
        segments.setText("40");
        click(dialog, "OK");
    });
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(app->m_dwgOptions.m_nViewControl0, 40);
}

TEST_F(Settings, StoredWholeNumbersOutsideTheirRangesShowAsTheyAreAndKeepThePageOpen) {
    CDwgOptGroup drawing;
    // QLineEdit cuts text to its maximum length, which is two characters in the test above. The
    // page has to allow more for a stored 100, or the user would see 10.
    drawing.m_nViewControl0 = 100;
    drawing.m_nUnitsMode = 2;
    drawing.m_nDecimalPlaces = 10;
    C3DSolidOptGroup solids;
    // The fraction is cut off and not rounded: 5000.7 shows as 5000, not 5001.
    solids.m_fSolidResolution = 5000.7f;
    CDwgOptPage display(drawing);
    CUnitsOptPage units(drawing);
    C3DSolidOptPage solidPage(solids);
    const struct {
        OptionPage* page;
        const char* label;
        const char* shown;
    } cases[] = {
        {&display, "Segments of a circle:", "100"},
        {&units, "Decimal places:", "10"},
        {&solidPage, "Facet resolution:", "5000"},
    };
    for (const auto& [page, label, shown] : cases) {
        page->show();
        EXPECT_EQ(control<QLineEdit>(*page, label).text(), shown);
        // A false result means the page refuses to be left. Each refusal shows one message, hence
        // three in the end.
        EXPECT_FALSE(page->OnKillActive()) << label;
    }
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(Settings, TheDisplayPageCountsTheAttributeModeAsItWasGiven) {
    CDwgOptGroup group;
    group.m_nDwgControl1 = 28280;  // what the group holds before it is first loaded
    CDwgOptPage page(group);
    // Nothing is edited here. Leaving the page turns 28280 into 2 by itself, and because that
    // differs from the value given, the page counts as changed.
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(page.m_group.m_nDwgControl1, 2);
    EXPECT_TRUE(page.m_bChanged);
}

TEST_F(Settings, TheDisplayPageCountsAFillStoredInAnotherFormAsChanged) {
    const struct {
        int given;
        int stored;
        bool isChanged;
    } fills[] = {{0, 0, false}, {1, 2, true}, {2, 2, false}};
    for (const auto& [given, stored, isChanged] : fills) {
        CDwgOptGroup group;
        // Already in the form the page writes back. With the initial 28280 this field alone would
        // mark the page as changed in every row, hiding the effect of the fill.
        group.m_nDwgControl1 = 2;
        group.m_nViewControl2 = given;
        CDwgOptPage page(group);
        ASSERT_TRUE(page.OnKillActive());
        EXPECT_EQ(page.m_group.m_nViewControl2, stored) << given;
        EXPECT_EQ(page.m_bChanged, isChanged) << given;
    }
}

TEST_F(Settings, StoredValuesAreDecodedAndLimited) {
    Profile& profile = app->m_profile;
    profile.WriteInt("EntityPick", "Aperture", 30);
    profile.WriteInt("EntityPick", "Highlight", -1);
    profile.WriteString("Pen Assignments", "Pen3", "7,2,0.25");
    profile.WriteString("Redline Options", "TextHeight", "10%");
    profile.WriteString("File Open Filters", "Type0", "A=*.a");
    // An entry without an equals sign is skipped and does not end the list, so Type2 is still read
    // and follows A directly in the filter.
    profile.WriteString("File Open Filters", "Type1", "broken");
    profile.WriteString("File Open Filters", "Type2", "B=*.b");
    app->LoadSettings();
    // Out-of-range numbers are not kept: 30 becomes 25, and -1 becomes 7.
    EXPECT_EQ(app->m_nPickAperture, 25);
    EXPECT_EQ(app->m_nPickHighlight, 7);
    EXPECT_EQ(app->m_pens.m_entries[3].m_fWidth, 0.25f);
    // "10%" is split in two: the number goes here and the percent sign selects the unit.
    EXPECT_EQ(app->m_redOptions.m_dTextHeight, 10);
    EXPECT_EQ(app->m_redOptions.m_nTextHeightUnit, kHeightPercent);
    EXPECT_EQ(app->GetFileFilter(), "A|*.a|B|*.b||");
}

TEST_F(Settings, SwitchesHoldForOneRun) {
    // A leading slash marks a path here, not a switch. /marks becomes the redline folder although
    // -model stands between it and -RPATH, and /a.dwg becomes the file name.
    const CQvCommandLineInfo info({"-RPATH", "-model", "/marks", "-nosplash", "/a.dwg", "-named"});
    EXPECT_FALSE(info.model);
    EXPECT_FALSE(info.showsSplash());
    EXPECT_EQ(info.fileName, "/a.dwg");
    app->ApplyCommandLine(info);
    // Loading after the command line was applied must not overwrite its folder. The restart then
    // shows that the folder was never written to the profile.
    app->LoadSettings();
    EXPECT_EQ(app->m_redOptions.m_strFolder, "/marks");
    restart();
    EXPECT_EQ(app->m_redOptions.m_strFolder, "");
}

TEST_F(Settings, AnImportReachesTheProfileOnlyWhenTheUserAgrees) {
    const std::string ini = folder.write("old.ini", "[Screen Options]\nBackground=1\n");
    const CQvCommandLineInfo info({"-ini", ini});
    // No has to come before Yes: once an import is in the profile, a later refusal would still
    // read 1.
    for (const platform::Answer reply : {platform::Answer::No, platform::Answer::Yes}) {
        answer = reply;
        messages.clear();
        app->ImportIniSettings(info);
        restart();
        const bool isImported = reply == platform::Answer::Yes;
        EXPECT_EQ(app->m_screenOptions.m_nBackground, isImported ? 1 : 0);
        EXPECT_EQ(messages.size(), isImported ? 2u : 1u);
    }

    messages.clear();
    app->ImportIniSettings(CQvCommandLineInfo({"-ini", folder.file("missing.ini")}));
    // An import that fails also turns off the saving of settings, and its single message names the
    // file.
    EXPECT_FALSE(app->m_bSaveSettings);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("missing.ini"), std::string::npos);
}

TEST_F(Settings, AFontIsReplacedByItsWholeNameAndAnEmptiedMapStaysEmpty) {
    dwgFontMapReset();
    dwgFontMapAdd("ROMANS", "a.shx");
    CFontMapDlg dialog;
    dialog.show();
    // Installed before the click on "Add...", because that click opens the entry dialog this
    // driver has to fill in and close.
    desktop::setDialogDriver([](QDialog& entry) {
        control<QLineEdit>(entry, "Font in the drawing:").setText("ROMAN");
        QTest::keyClicks(&control<QWidget>(entry, "Replace with:"), "b.shx");
        click(entry, "OK");
    });
    click(dialog, "Add...");
    click(dialog, "OK");
    // ROMAN is the beginning of ROMANS. Matching by prefix would replace the existing entry and
    // leave one; matching whole names gives two.
    EXPECT_EQ(dwgFontMapGetSize(), 2);

    dwgFontMapReset();
    // An empty map must be stored as empty, so that loading it does not bring entries back.
    app->m_fontMapOptions.Save();
    app->m_fontMapOptions.Load();
    EXPECT_EQ(dwgFontMapGetSize(), 0);
}

TEST_F(Settings, AnotherOwnerKeepsItsExtensionExceptOnTheFirstRun) {
    EXPECT_FALSE(RegisterFileTypes(false));
    RegisterTemplateVerbs();
    QvRegSetString(RegistryRoot::Classes, ".dwg", "", "Other.dwg");
    // With false, .dwg stays with its other owner while the unclaimed .dxf is taken. With true,
    // .dwg is taken over as well.
    RegisterFileTypes(false);
    EXPECT_FALSE(IsAssociated(".dwg"));
    EXPECT_EQ(QvProgramOfExtension(".dxf"), "brisca");
    RegisterFileTypes(true);
    EXPECT_TRUE(IsAssociated(".dwg"));

    run(cmd::kFileTypes, [](QDialog& dialog) {
        auto& others = control<QListWidget>(dialog, "Other types:");
        others.findItems(".png", Qt::MatchExactly).first()->setSelected(true);
        click(dialog, "< Add");
        click(dialog, "OK");
    });
    // Reads the desktop entry on disk, to show that OK reached the system: the added .png appears
    // there as its MIME type, with the semicolon that ends each item of the list.
    const std::string entry =
        test::contentOf(platform::sharedDataFolder() + "/applications/brisca.desktop");
    EXPECT_NE(entry.find("image/png;"), std::string::npos);
}

}  // namespace
