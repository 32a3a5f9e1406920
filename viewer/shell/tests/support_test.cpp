/*
 * Checks small viewer helpers and dialogs from the outside: it sets text or presses keys, then
 * reads back widgets, messages and files. The tests in the Dialogs suite run on a fixture that
 * starts a new viewer for each test, collects message texts in `messages` and offers `folder` as
 * scratch space. The other suites call plain functions and need no viewer. test::control finds
 * only visible widgets, so a dialog must be shown before it is searched that way.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "viewengine/model/tests/test_drawing.h"
#include "viewer/docview/dialogs/file_properties.h"
#include "viewer/docview/dialogs/send_dialogs.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/dialogs/tip_dialog.h"
#include "viewer/shell/registration/file_types.h"
#include "viewer/shell/tests/viewer_fixture.h"
#include "viewer/support/help.h"
#include "viewer/support/number_field.h"
#include "viewer/support/wildcards.h"

namespace {

using Dialogs = test::ShellTest;

TEST_F(Dialogs, AFieldHoldsAFiniteNumberWithAPointOrAComma) {
    // A comma counts as the decimal point, so " 2,5 " is 2.5 once trimmed, while "1,5,2" becomes
    // "1.5.2" and is no number. "inf" and "nan" must be refused even where the conversion itself
    // accepts them.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {" 2,5 ", 2.5},          {"-0.25", -0.25},      {"1e3", 1000.0},
        {"", std::nullopt},      {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1,5,2", std::nullopt}, {"3 m", std::nullopt},
    };
    QLineEdit field;
    for (const auto& [text, number] : cases) {
        field.setText(text);
        EXPECT_EQ(QvNumberIn(field), number) << text;
    }
}

TEST(Wildcards, MatchTheWholeTextExactly) {
    // "[c-a]?" has its range written backwards, and "[\]]" holds an escaped bracket that does not
    // close the group. In "*a*a*b" the stars share out the two letters of "aaaab" that the
    // literals leave over.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.dwg", "A.DWG", false}, {"[!a-c]x", "dx", true}, {"[c-a]?", "bz", true},
        {"a*", "a", true},         {"", "a", false},        {"\\*", "a", false},
        {"*a*a*b", "aaaab", true}, {"[\\]]", "]", true},
    };
    for (const auto& [pattern, text, matches] : cases) {
        EXPECT_EQ(QvWildMatch(pattern, text), matches) << pattern;
    }
    // The first error met is the one reported: "[a-" is also unclosed, but the missing end of its
    // range comes first and gives -2.
    const std::pair<const char*, int> malformed[] = {
        {"[]", -4}, {"[a-", -2}, {"[ab", -3}, {"a\\", -1}};
    for (const auto& [pattern, expected] : malformed) {
        WildPatternError error = kWildValid;
        EXPECT_FALSE(QvIsValidWildPattern(pattern, &error));
        EXPECT_EQ(error, expected) << pattern;
    }
}

TEST(Palette, HuesRunThroughBrightnessAndSaturation) {
    CQvPalette palette;
    palette.CreateColorIndexPalette();
    // Entries 21 and 22 have nearly the same hue: 21 is a pale tint at full brightness, while 22
    // is fully saturated, with its blue at 0, and darker.
    EXPECT_EQ(palette[21], qRgb(255, 191, 170));
    EXPECT_EQ(palette[22], qRgb(189, 46, 0));
    EXPECT_EQ(palette[170], qRgb(0, 0, 255));
    EXPECT_EQ(palette[250], qRgb(51, 51, 51));
}

TEST(FileSize, ChangesItsUnitAtEachPowerOf1024) {
    EXPECT_EQ(QvFormatFileSize(1023), "1023 bytes");
    EXPECT_EQ(QvFormatFileSize(1024), "1.0 KB (1,024 bytes)");
    // This is 5 * 1024 * 1024 * 1024 bytes, and it is still expected in megabytes, as 5 * 1024 =
    // 5120.
    EXPECT_EQ(QvFormatFileSize(5'368'709'120), "5120.0 MB (5,368,709,120 bytes)");
}

TEST_F(Dialogs, AllChecksOnlyWhatThereIsToSend) {
    CSendFilesDlg dialog;
    dialog.EnableXrefs(true);
    dialog.show();
    EXPECT_FALSE(test::control(dialog, "OK").isEnabled());
    // The first click turns on the references and the document; the redlines, not enabled here,
    // stay off. The second takes the document out again, which must clear the collective box but
    // leave OK usable, since the references remain.
    test::click(dialog, "All of these");
    test::click(dialog, "The document");
    EXPECT_TRUE(dialog.sendsXrefs() && !dialog.sendsRedlines() && !dialog.sendsDrawing());
    EXPECT_FALSE(test::control(dialog, "All of these").isChecked());
    EXPECT_TRUE(test::control(dialog, "OK").isEnabled());
}

TEST_F(Dialogs, FilesAreCopiedOnlyIntoAFolderThatIsThere) {
    CSendToFolderDlg dialog;
    dialog.setFolder("");
    dialog.show();
    auto& edit = *dialog.findChild<QLineEdit*>();
    EXPECT_FALSE(test::control(dialog, "OK").isEnabled());
    for (const std::string& folderText : {std::string("samples"), folder.file("missing")}) {
        edit.setText(QString::fromStdString(folderText));
        // Calling accept() directly goes past the OK button, so the refusal has to come from
        // accept() itself. The two bad names must bring two messages and leave the dialog open.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << folderText;
    }
    EXPECT_EQ(messages.size(), 2u);
    edit.setText(QString::fromStdString(folder.path().string()));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.folder(), folder.path().string());
}

TEST_F(Dialogs, AFileTypeIsNamedByTheClassItIsRegisteredWith) {
    RegisterTemplateVerbs();
    RegisterFileTypes(false);
    // The extension is in capitals, so the type has to be found whatever its case.
    const QFileInfo drawing(QString::fromStdString(folder.write("plan.DXF", "")));
    EXPECT_EQ(QvGetFileTypeName(drawing), "Tessary Drawing Interchange");
    const QFileInfo unknown(QString::fromStdString(folder.write("notes.zz9", "\x01\x02\x03")));
    EXPECT_EQ(QvGetFileTypeName(unknown), QString(text::kUnknownType));
}

TEST_F(Dialogs, TheDrawingPageListsOnlyNamedBlocksAndSaysWhereAListIsEmpty) {
    const std::string path = folder.file("plan.dwg");
    {
        // The inner scope releases this drawing before the file is read back, so the page is
        // filled from what was really saved.
        const test::Drawing drawing = test::newDrawing();
        test::addBlock(drawing, "DOOR", {test::line({0, 0, 0}, {1, 0, 0})});
        // A name that starts with an asterisk marks an anonymous block, which the page must leave
        // out; SITE belongs under the external references instead.
        test::addBlock(drawing, "*U1", {test::line({0, 0, 0}, {0, 1, 0})});
        test::addBlock(drawing, "SITE", {}, DWG_BLOCK_XREF, "C:\\OLD\\SITE.DWG");
        dwgSave(drawing.get(), path.c_str());
    }
    const test::Drawing drawing = test::loadDrawing(path);
    ASSERT_TRUE(drawing);
    CPageDWGProperties page;
    EXPECT_TRUE(page.FillFromDrawing(drawing.get()));

    const auto namesIn = [&page](const QString& label) {
        QStringList names;
        const auto& list = test::control<QListWidget>(page, label);
        for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
        return names;
    };
    // The lists are looked up through their labels, and test::control passes over hidden widgets,
    // so the page has to be visible first.
    page.show();
    EXPECT_EQ(namesIn("Blocks:"), QStringList({"DOOR", text::kMainEntities}));
    // The reference is listed once the sheet has looked for it; until then the list is empty.
    EXPECT_EQ(namesIn("External references:"), QStringList({text::kNone}));
    EXPECT_TRUE(namesIn("Layers:").contains("0"));
    EXPECT_EQ(std::ranges::count(page.findChildren<QLabel*>(), QString(text::kRelease11Or12),
                                 &QLabel::text),
              1);
}

TEST_F(Dialogs, HelpOpensTheGuideWhosePagesAndPicturesAreAllThere) {
    ASSERT_TRUE(run(cmd::kHelpIndex));
    QTextBrowser* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* pages = window->findChild<QTextBrowser*>(); pages && window->isVisible()) {
            shown = pages;
        }
    }
    ASSERT_TRUE(shown) << "the guide's window";
    EXPECT_EQ(shown->source().toLocalFile().toStdString(), QvManualPath());
    EXPECT_TRUE(shown->toPlainText().contains("A page for each menu"));
    EXPECT_TRUE(messages.empty());

    // Every page that a page links to, and every picture that it shows, is beside it.
    const std::filesystem::path guide = std::filesystem::path(QvManualPath()).parent_path();
    // Captures the file part of a link: "zoom.html#pan" gives "zoom.html", and a bare "#pan" does
    // not match at all. A link with a scheme gives just the scheme, which is then looked for as a
    // file, so the guide has to keep to relative links.
    static const QRegularExpression reference(R"((?:href|src)="([^"#:]+)[^"]*")");
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(guide)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        const QString text = QString::fromStdString(content.str());
        for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
            const std::string target = match.captured(1).toStdString();
            EXPECT_TRUE(std::filesystem::is_regular_file(guide / target))
                << target << " in " << entry.path().filename();
        }
    }
    // Without a lower bound the loop would also pass on a folder that holds no pages.
    EXPECT_GE(pages, 8) << "the contents and a page for each menu";
    shown->window()->close();
}

TEST_F(Dialogs, TipsGoOnWhereTheyStoppedAndSkipComments) {
    // The tips are read from the module folder, so it is pointed at the scratch folder; the path
    // must end in a slash.
    app->m_szModuleDir = folder.path().string() + '/';
    const auto shows = [](const char* tip) {
        // Each call makes a new dialog, so the place in the list has to outlast the dialog. The
        // labels are searched directly, which works without showing it.
        const CQvTipDlg dialog;
        return std::ranges::count(dialog.findChildren<QLabel*>(), tip, &QLabel::text) == 1;
    };
    // Lines that begin with a semicolon or a space are passed over, which leaves One and Two; the
    // third dialog must wrap round to One.
    folder.write("tips.txt", "; no\nOne\n no\nTwo");
    for (const char* tip : {"One", "Two", "One"}) EXPECT_TRUE(shows(tip)) << tip;
    folder.write("tips.txt", "; no\n");
    EXPECT_FALSE(shows("; no"));
}

}  // namespace
