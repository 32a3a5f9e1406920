/*
 * Tests how a document recognises, opens, copies and names files, and how the view point and snap
 * dialogs check what is entered. The dialogs run for real: a driver set beforehand plays the user,
 * and the modal call returns when that driver has closed the dialog. What the program would tell
 * the user is collected in messages, so counting its entries shows how often something was
 * refused. Options are set on the shared app before the document is opened, since opening reads
 * them.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "tests/support/web_server.h"
#include "viewer/docview/dialogs/input_dialogs.h"
#include "viewer/docview/dialogs/send_dialogs.h"
#include "viewer/docview/dialogs/snap_settings.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "viewer/docview/url_opening.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/shell/tests/tiff_bytes.h"

namespace test {
namespace {

using Documents = SheetTest;

// A complete bitmap in plain text, 2 pixels wide and 1 high, small enough to be the content of any
// test file that has to load.
constexpr char kImage[] = "P1 2 1 0 1\n";

// Content decides where it is recognised: a drawing named b.dat is still a drawing. The name
// counts too, since f.PDF holds a good image and is unknown, while g.ref is a reference whatever
// its words say.
TEST_F(Documents, AreIdentifiedByContent) {
    const struct {
        const char* name;
        std::string content;
        FileKind kind;
    } cases[] = {
        {"a.dat", "KX1014" + std::string(20, '\0'), kFileDwg},
        {"b.dat", "KX1009" + std::string(20, '\0'), kFileOldDwg},
        {"c.dwg", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", kFileDxf},
        {"d.dat", "Tessary Slide" + std::string(30, '\0'), kFileSlide},
        {"e.dat", kImage, kFileImage},
        {"f.PDF", kImage, kFileUnknown},
        {"g.ref", "words", kFileReference},
        {"h.png", "words", kFileUnknown},
    };
    for (const auto& [name, content, kind] : cases) {
        EXPECT_EQ(QvIdentifyFile(folder.write(name, content)), kind) << name;
    }
}

// Each case fails at a different stage, from a missing file to an image cut after its header, and
// has a reason of its own.
TEST_F(Documents, AFileThatFailsGetsOneMessageAndNoSheet) {
    const std::string cmyk =
        tiffBytes({.samplesPerPixel = 4, .bitsPerSample = 16, .photometric = kTiffSeparated});
    const std::string absent = folder.file("absent.dwg");
    const struct {
        std::string path;
        QString reason;
    } cases[] = {
        {absent, text::kFileUnreadable(absent, std::strerror(ENOENT))},
        {folder.write("a.ref", "words"), text::kFileTypeUnsupported(folder.file("a.ref"))},
        {folder.write("empty.dat", ""), text::kFileEmpty(folder.file("empty.dat"))},
        {folder.write("cut.pgm", "P5 90 90 255\n"), text::kFileNotLoaded(folder.file("cut.pgm"))},
        {folder.write("cut.tif", tiffBytes({.hasPixels = false})),
         text::kFileNotLoaded(folder.file("cut.tif"))},
        {folder.write("cmyk.tif", cmyk), text::kImageKindNotRead(folder.file("cmyk.tif"))},
        {folder.write("new.dwg", "KX1015 and more"),
         text::kNewerWithoutPreview(folder.file("new.dwg"))},
    };
    // The files are written while the array is built, so a.ref exists from the first round on.
    // Adding it as a further sheet must fail as well, and clearing messages keeps one round's
    // reports out of the next.
    for (const auto& [path, reason] : cases) {
        messages.clear();
        EXPECT_FALSE(document->OnOpenDocument(path));
        EXPECT_THAT(messages, testing::ElementsAre(reason.toStdString()));
        document->AddFileSheet(folder.file("a.ref"));
        EXPECT_EQ(document->GetSheetCount(), 0);
    }
}

// With no text size the height comes from the drawing, which is 8000 high: 8000 / 250 = 32, times
// 5 is 160. A text size of 10 replaces that base and gives 5 * 10 = 50. As a percentage, 2 % of
// 8000 is again 160.
TEST_F(Documents, MarkupOnAnInterchangeFileIsSizedToTheDrawing) {
    // A plan of 12 by 8 metres, drawn in millimetres, whose header keeps the template's sizes.
    const std::string plan =
        folder.write("plan.dxf",
                     "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n12000\n21\n8000\n"
                     "0\nENDSEC\n0\nEOF\n");
    dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
    const struct {
        double number;
        int unit;
        double textSize;
        double height;
    } cases[] = {
        {5, kHeightTimesTextSize, 0, 5 * 8000.0 / 250},
        {5, kHeightTimesTextSize, 10, 50},
        {2, kHeightPercent, 0, 160},
    };
    for (const auto& [number, unit, textSize, height] : cases) {
        app->m_redOptions.m_dTextHeight = number;
        app->m_redOptions.m_nTextHeightUnit = unit;
        app->m_redOptions.m_dTextSize = textSize;
        ASSERT_TRUE(document->OnOpenDocument(plan));
        EXPECT_NEAR(document->m_redOptions.m_dTextHeight, height, 1e-6) << number << ' ' << unit;
        // Closes the plan, so that the next round opens it anew and works out the height from the
        // changed options.
        document->DeleteContents();
    }
}

// The pattern is user text, not a format string: %n stays as it is and just the first %s becomes
// the base name. The dot in the folder v1.2 must not be taken for the start of the extension.
TEST_F(Documents, TheRedlinePatternIsNoFormat) {
    app->m_redOptions.m_strNamePattern = "%n-%s-%s";
    ASSERT_TRUE(document->OnOpenDocument(folder.write("v1.2/Plan.pbm", kImage)));
    EXPECT_EQ(document->proposedRedlineName(), "%n-Plan-%s.red");
}

// The same file is sent to a folder without it and to one that already holds a Plan.pbm. Writing
// free/other serves to create the first folder.
TEST_F(Documents, ACopyNeverReplacesAFile) {
    ASSERT_TRUE(document->OnOpenDocument(folder.write("Plan.pbm", kImage)));
    folder.write("taken/Plan.pbm", "older");
    folder.write("free/other", "");
    for (const char* target : {"free", "taken"}) {
        desktop::setDialogDriver([&](QDialog& dialog) {
            // Sending brings up more than one kind of dialog. The folder dialog gets its target,
            // and in any other the first check box is toggled with the space bar before OK.
            if (auto* where = dynamic_cast<CSendToFolderDlg*>(&dialog)) {
                where->setFolder(folder.file(target));
            } else {
                QTest::keyClick(dialog.findChild<QCheckBox*>(), Qt::Key_Space);
            }
            click(dialog, "OK");
        });
        document->OnSendToFolder();
    }
    EXPECT_EQ(contentOf(folder.file("free/Plan.pbm")), kImage);
    EXPECT_EQ(contentOf(folder.file("taken/Plan.pbm")), "older");
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Documents, OpenAlongAPathOrFromTheWeb) {
    const std::string path = folder.write("b/Plan.dxf", "local");
    std::string name = "PLAN.dwg";
    // The name is looked for in each folder of the list, parted by semicolons, and differs from
    // the file in both case and extension. On success the variable is replaced by the path found,
    // here the one in b.
    EXPECT_TRUE(QvOpenFileOnPath(nullptr, folder.file("a;") + folder.file("b"), name, ".dxf", 0));
    EXPECT_EQ(name, path);

    const WebServer server({WebServer::response("200 OK", "remote")});
    name = server.address("/Plan.dxf");
    // Without an owner as first argument a web address is refused. With one it is fetched, and
    // name then holds the path of a local copy.
    EXPECT_FALSE(QvOpenFileOnPath(nullptr, "", name, "", 0));
    EXPECT_TRUE(QvOpenFileOnPath(this, "", name, "", 0));
    EXPECT_EQ(contentOf(name), "remote");
}

// A zero vector and "nan" are refused with a message each and leave the dialog open, which the
// next round checks on entry. The comma in "0,1" is read as a decimal point, so the third attempt
// gives 0.1 and closes it.
TEST_F(Documents, AViewPointNeedsADirection) {
    desktop::setDialogDriver([](QDialog& dialog) {
        for (const char* z : {"0", "nan", "0,1"}) {
            EXPECT_TRUE(dialog.isVisible());
            control<QLineEdit>(dialog, "Z:").setText(z);
            click(dialog, "OK");
        }
    });
    CViewPointDlg dialog;
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.m_direction.z, 0.1f);
    EXPECT_EQ(messages.size(), 2u);
}

// An emptied field is refused once and the dialog stays open. While typing 361 the last digit
// would pass the upper limit and is dropped, which leaves 36. The lower limit, -360, is accepted.
TEST_F(Documents, AViewPointRefusesATwistThatIsNoWholeNumberInItsRange) {
    desktop::setDialogDriver([](QDialog& dialog) {
        auto& twist = control<QSpinBox>(dialog, "Twist:");
        twist.clear();
        click(dialog, "OK");
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClicks(&twist, "361");
        EXPECT_EQ(twist.value(), 36);
        twist.setValue(-360);
        click(dialog, "OK");
    });
    CViewPointDlg dialog;
    // A valid direction is needed here, so that the twist is the one thing that can be refused.
    dialog.m_direction = {0, 0, 1};
    dialog.m_nAngle = 90;
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.m_nAngle, -360);
    EXPECT_EQ(messages.size(), 1u);
}

// Clicking None first clears the modes, so Tangent is the single one left. The End key moves the
// aperture to its maximum of 24. The dialog's own settings change in both rounds, but the
// program's default stays at 16 until the box is ticked in the second.
TEST_F(Documents, SnapSettingsBecomeDefaultsOnlyWhenAsked) {
    CSettingsOptGroup snap;
    CSettings2OptGroup marker;
    for (const bool asDefault : {false, true}) {
        desktop::setDialogDriver([&](QDialog& dialog) {
            click(dialog, "None");
            click(dialog, "Tangent");
            QTest::keyClick(&control<QSlider>(dialog, "Aperture:"), Qt::Key_End);
            if (asDefault) click(dialog, "Use as default for new windows");
            click(dialog, "OK");
        });
        CRedlinePropSheet(snap, marker, true, kBackgroundBlack).DoModal();
        EXPECT_EQ(snap.m_wSnapModes, SNAP_TANGENT);
        EXPECT_EQ(snap.m_nAperture, 24);
        EXPECT_EQ(app->m_snapOptions.m_nAperture, asDefault ? 24 : 16);
    }
}

}  // namespace
}  // namespace test
