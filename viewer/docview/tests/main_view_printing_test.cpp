/*
 * Checks what printing puts on paper by printing a drawing view into an in-memory page or to a PDF
 * and reading the pixels or bytes back. The pixel tests share one path: open a file, set the
 * program's print options, run the view's print calls through printPage() and measure the page
 * with longestRun() or colorsIn(). The options live in the application object, so a value set for
 * one print stays in force for the next print of the same test. The other tests drive the print
 * dialogs, or run the program with its print switch.
 */
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/canvas/image_surface.h"
#include "platform/canvas/qt/conversions.h"
#include "platform/system/paths.h"
#include "tests/widgets/program.h"
#include "viewer/docview/print_area_dialog.h"
#include "viewer/docview/tests/drawing_view_fixture.h"

namespace test {
namespace {

constexpr int kDotsPerInch = 300;
constexpr canvas::Color kPaper = canvas::kWhite;

class Printing : public DrawingViewTest {
protected:
    /// Prints one page of 8 by 6 inches into pixels, as a printer would get it.
    canvas::ImageSurface printPage(CQvView& view) {
        // The page is 2400 by 1800 pixels, since 8 and 6 inches are multiplied by 300 dots.
        canvas::ImageSurface page(canvas::Image(8 * kDotsPerInch, 6 * kDotsPerInch),
                                  canvas::SurfaceKind::Printer, kDotsPerInch);
        page.fillRect(page.bounds(), {kPaper});
        CPrintInfo info;
        info.m_bPreview = true;
        // The rectangle ends on the last pixel, 2399 by 1799, and not on the page size.
        info.m_rectDraw = {0, 0, 8.0 * kDotsPerInch - 1, 6.0 * kDotsPerInch - 1};
        // The three calls form one print job and keep this order, so a test that prints twice gets
        // two complete jobs.
        view.OnBeginPrinting(info);
        EXPECT_TRUE(view.OnPrint(page, info));
        view.OnEndPrinting(info);
        // Setting this variable to a file name keeps the page for a look at it. Each print writes
        // to the same name, so the last page printed is the one that remains.
        if (qEnvironmentVariableIsSet("BRISCA_TEST_DUMP")) {
            canvas::sharedQImage(page.image()).save(qEnvironmentVariable("BRISCA_TEST_DUMP"));
        }
        return page;
    }

    // Sets an area of 7 by 5 inches with half an inch of margin on all sides of the page, which is
    // pixels 150 to 2250 across and 150 to 1650 down. The numerator counts drawing units and the
    // denominator inches, so 6 puts six units on an inch.
    void printToScale(double numerator) {
        CPrintOptGroup& options = app->m_printOptions;
        options.m_nArea = kPrintToScale;
        options.m_fScaleNumerator = float(numerator);
        options.m_fScaleDenominator = 1;
        options.m_fLeftMargin = 0.5;
        options.m_fTopMargin = 0.5;
        options.m_fWidth = 7;
        options.m_fHeight = 5;
    }

    /// The longest run of pixels of one colour along a row.
    static int longestRun(const canvas::Image& image, canvas::Color color) {
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                // Any other colour sets the run back to zero, and so does a new row, so a run
                // never wraps round the edge. The row red, red, blue, red gives 2.
                run = image.at(x, y) == color ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    // Looks at every third pixel of every third row, which is enough for areas and long lines but
    // can miss a detail one or two pixels wide.
    static std::set<canvas::Color> colorsIn(const canvas::Image& image) {
        std::set<canvas::Color> colors;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3) colors.insert(image.at(x, y));
        }
        return colors;
    }
};

TEST_F(Printing, AFixedScalePrintsThirtyUnitsAtSixToOneAsFiveInches) {
    CQvView& view = openPlan();
    const Rect2 shownBefore = windowOf(view);
    printToScale(6);
    app->m_printOptions.m_nColorMode = kPrintDrawingColors;
    app->m_printOptions.m_nFrame = 0;
    app->m_printOptions.m_nShadow = 0;
    const canvas::ImageSurface page = printPage(view);
    // Thirty units at six to the inch are 5 inches, or 1500 pixels. The two pixels of tolerance
    // allow for rounding at the ends of the line.
    EXPECT_NEAR(longestRun(page.image(), canvas::rgb(255, 0, 0)), 5 * kDotsPerInch, 2);

    const Rect2 shownAfter = windowOf(view);
    // One pixel of the window in drawing units. Printing must leave the view on screen where it
    // was, and on its display list device.
    const double tolerance = (shownBefore.x1 - shownBefore.x0) / kWidth;
    EXPECT_NEAR(shownAfter.x0, shownBefore.x0, tolerance);
    EXPECT_NEAR(shownAfter.y1, shownBefore.y1, tolerance);
    EXPECT_EQ(devGetDriverID(view.GetEngView()->device.device), DEV_DRIVER_DISPLAY_LIST);
}

TEST_F(Printing, OneColourIsBlackOnWhiteAndTheFrameAndShadowFollowTheSettings) {
    CQvView& view = openPlan();
    printToScale(6);
    // Colour mode, frame and shadow keep the values they start with here, so this test also
    // depends on those defaults.
    const canvas::ImageSurface page = printPage(view);
    EXPECT_EQ(colorsIn(page.image()), (std::set<canvas::Color>{canvas::kBlack, kPaper}));
    // The shadow is an eighth of an inch of black below and beside the print area.
    const int belowPort = int(5.5 * kDotsPerInch) + kDotsPerInch / 16;
    // The print area ends at row 1650 and belowPort is 1650 + 18 = 1668, about the middle of a
    // shadow some 37 pixels deep.
    EXPECT_EQ(page.image().at(4 * kDotsPerInch, belowPort), canvas::kBlack);

    app->m_printOptions.m_nShadow = 0;
    app->m_printOptions.m_nBlackBackground = 1;
    const canvas::ImageSurface onBlack = printPage(view);
    // With the shadow off, the same spot below the print area is bare paper again, which also
    // shows that the black background stops at the area's edge.
    EXPECT_EQ(onBlack.image().at(4 * kDotsPerInch, belowPort), kPaper);
    EXPECT_EQ(onBlack.image().at(4 * kDotsPerInch, 2 * kDotsPerInch), canvas::kBlack);
    EXPECT_EQ(colorsIn(onBlack.image()), (std::set<canvas::Color>{canvas::kBlack, kPaper}));
}

TEST_F(Printing, ANamedViewOrTheExtentsFillThePrintArea) {
    CQvView& view = openPlan();
    app->m_printOptions.m_nColorMode = kPrintDrawingColors;
    app->m_printOptions.m_nArea = kPrintNamedView;
    app->m_printOptions.m_strViewName = "DETAIL";
    // DETAIL is 40 units wide, and the print area 7 inches: the red line takes 30 of them.
    const int detailRun = longestRun(printPage(view).image(), canvas::rgb(255, 0, 0));
    EXPECT_GT(detailRun, 4 * kDotsPerInch);

    app->m_printOptions.m_strViewName = "NOWHERE";
    // The drawing has no view of this name. The print still succeeds, as printPage() checks, but
    // shows more of the drawing, so the red line comes out less than half as long.
    const int shownRun = longestRun(printPage(view).image(), canvas::rgb(255, 0, 0));
    EXPECT_LT(shownRun, detailRun / 2);
}

TEST_F(Printing, AnImagePrintsInsideThePrintAreaAtAnyScale) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::string path = folder.file("picture.ppm");
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    CQvView& view = open(path);
    printToScale(6);
    app->m_printOptions.m_nColorMode = kPrintDrawingColors;
    const canvas::ImageSurface page = printPage(view);
    const canvas::Color blue = canvas::rgb(0, 0, 255);
    // This is the middle of the page. The next point, 75 pixels from the left edge, lies in the
    // margin of 150 pixels and must stay bare.
    EXPECT_EQ(page.image().at(4 * kDotsPerInch, 3 * kDotsPerInch), blue);
    EXPECT_EQ(page.image().at(kDotsPerInch / 4, 3 * kDotsPerInch), kPaper);
    // The picture is twice as wide as it is high and has to take up more than 6 of the 7 inches,
    // whatever scale the options ask for.
    EXPECT_GT(longestRun(page.image(), blue), 6 * kDotsPerInch);
}

TEST_F(Printing, PrintDirectWritesVectorsToThePdfPrinter) {
    CQvView& view = openPlan();
    const std::string pdf = folder.file("out.pdf");
    app->printer().setOutputFormat(QPrinter::PdfFormat);
    app->printer().setOutputFileName(QString::fromStdString(pdf));
    app->m_printOptions.m_strLowerStamp = "%FILE% %scale%";
    EXPECT_TRUE(view.PrintDirect());
    const std::string written = contentOf(pdf);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(written.rfind("%PDF", 0), 0u);
    EXPECT_NE(written.find("/Count 1"), std::string::npos);
    // An image object in the file would mean that the page had been turned into pixels instead of
    // lines and text.
    EXPECT_EQ(written.find("/Subtype /Image"), std::string::npos);
}

TEST_F(Printing, ThePreviewIsDrawnAnewForAChangeButNotForTheEndOfATool) {
    CQvView& view = openPlan();
    int drawn = 0;
    run(cmd::kPrintPreview, [&](QDialog& dialog) {
        auto& preview = static_cast<QPrintPreviewDialog&>(dialog);
        // Counting starts once the preview is open, so paints requested before this point are not
        // in the number.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&] { ++drawn; });
        view.OnUpdate(nullptr, kHintEndTool, nullptr);
        EXPECT_EQ(drawn, 0);
        view.OnUpdate(nullptr, kHintViewChangedRepaint, nullptr);
        EXPECT_EQ(drawn, 1);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(Printing, AnotherProgramsPrintAsksNothing) {
    CQvView& view = openPlan();
    const std::string pdf = folder.file("asked.pdf");
    app->printer().setOutputFormat(QPrinter::PdfFormat);
    app->printer().setOutputFileName(QString::fromStdString(pdf));
    // Any dialog that opens fails the test and gives its title. The driver is taken away again
    // below so that it does not act on later dialogs.
    desktop::setDialogDriver(
        [](QDialog& dialog) { ADD_FAILURE() << dialog.windowTitle().toStdString(); });
    view.DdeFilePrint();
    desktop::setDialogDriver({});
    EXPECT_EQ(contentOf(pdf).rfind("%PDF", 0), 0u);
    EXPECT_FALSE(app->m_bBatchMode);
}

TEST_F(Printing, ThePrintSwitchPrintsWithNoDialogAndSaysWhyItFailed) {
    const std::string path = folder.file("plan.dwg");
    drawSquarePlan(path);
    const std::string pdf = folder.file("switch.pdf");
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
    const ProgramResult printed = runProgram("brisca", {"-print", QString::fromStdString(path)});
    EXPECT_EQ(printed.exitCode, 0) << printed.errors;
    EXPECT_EQ(contentOf(pdf).rfind("%PDF", 0), 0u);

    const std::string nowhere = folder.file("missing/folder/out.pdf");
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(nowhere));
    // The folder does not exist, so the output cannot be created. The error text has to name both
    // the drawing and the target.
    const ProgramResult failed = runProgram("brisca", {"-print", QString::fromStdString(path)});
    qunsetenv("BRISCA_PRINTER");
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.errors.find("plan.dwg"), std::string::npos) << failed.errors;
    EXPECT_NE(failed.errors.find(nowhere + " cannot be written to"), std::string::npos);
}

TEST_F(Printing, ThePrintAreaOfAViewWithoutNamedViewsStoresTheScale) {
    const std::string path = folder.file("bare.dwg");
    {
        Drawing dwg = newDrawing();
        add(dwg, line({0, 0, 0}, {10, 10, 0}));
        dwgDrawingExtents(dwg.get());
        ASSERT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
    }
    open(path);
    EXPECT_TRUE(run(cmd::kPrintArea, [](QDialog& dialog) {
        // With no named view in the drawing there is nothing to choose, so that option is
        // disabled.
        EXPECT_FALSE(control(dialog, "A named view:").isEnabled());
        click(dialog, "To scale:");
        click(dialog, "OK");
    }));
    EXPECT_EQ(app->m_printOptions.m_nArea, kPrintToScale);

    openPlan();
    run(cmd::kPrintArea, [](QDialog& dialog) {
        auto& names = *dialog.findChild<QComboBox*>();
        EXPECT_EQ(names.count(), 1);
        EXPECT_EQ(names.currentText(), "DETAIL");
        // The event goes straight to the list, so the test does not depend on the window being
        // active. Reaching the list with the Tab key must select the option it belongs to.
        QFocusEvent focused(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&names, &focused);
        EXPECT_TRUE(control(dialog, "A named view:").isChecked());
        click(dialog, "OK");
    });
    EXPECT_EQ(app->m_printOptions.m_nArea, kPrintNamedView);
    EXPECT_EQ(app->m_printOptions.m_strViewName, "DETAIL");
}

}  // namespace
}  // namespace test
