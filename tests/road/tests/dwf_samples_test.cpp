// The plan as a DWF, and the plan as a DWF with a picture and a bitonal sign above it: shown in the
// window and printed, they look like the plan itself.

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <string>

#include "platform/system/key_store.h"
#include "tests/widgets/program.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"

namespace test {
namespace {

constexpr int kPrintDotsPerInch = 100;
/// Pixels of a page that may differ where a wall's edge falls between two pixels: the DWF holds
/// the walls' fills as strips of triangles, the plan as wide polylines.
constexpr double kLargestEdgeShare = 0.005;
/// Pixels of the picture that a page or a window must show at the least.
constexpr int kFewestImagePixels = 100;

/// The clear band, in pixels, that a fit to the extents leaves at the least between the drawing and
/// the edge of the area that shows it, on the page and in the window.
constexpr int kFewestClearPixels = 4;
/// How far in from the outermost ink of a page the frame around the printed area reaches.
constexpr int kFrameBand = 3;

const std::string kSamples = BRISCA_SAMPLES_FOLDER;

/// The sky of the garden picture: blue above green above red.
bool isSky(QRgb pixel) {
    return qBlue(pixel) > 200 && qGreen(pixel) > 130 && qRed(pixel) < 110;
}
/// Its grass: green well above blue and red.
bool isGrass(QRgb pixel) {
    return qGreen(pixel) > 140 && qBlue(pixel) < 70 && qRed(pixel) < qGreen(pixel) - 20;
}

int countOf(const QImage& picture, bool (*passes)(QRgb)) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (passes(picture.pixel(x, y))) ++count;
        }
    }
    return count;
}

/// The share of the pixels in which two pages of one size differ.
double differingShare(const QImage& first, const QImage& second) {
    int differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y)) ++differing;
        }
    }
    return static_cast<double>(differing) / (first.width() * first.height());
}

bool isPageInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

/// The smallest rectangle, inclusive, that holds every pixel that passes inside the given one.
QRect inkWithin(const QImage& picture, const QRect& area, bool (*passes)(QRgb)) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (passes(picture.pixel(x, y))) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

/// The clear pixels between a drawing and the edges of the area around it, the fewest of its
/// four sides.
int clearBand(const QRect& drawing, const QRect& area) {
    return std::min({drawing.left() - area.left(), area.right() - drawing.right(),
                     drawing.top() - area.top(), area.bottom() - drawing.bottom()});
}

/// The band between a printed drawing and the frame around the printed area.
int clearBandOnThePage(const QImage& page) {
    const QRect frame = inkWithin(page, page.rect(), isPageInk);
    const QRect inside = frame.adjusted(kFrameBand, kFrameBand, -kFrameBand, -kFrameBand);
    return clearBand(inkWithin(page, inside, isPageInk), inside);
}

bool isWindowInk(QRgb pixel) {
    return qGray(pixel) > 40;
}

class DwfSamples : public DrawingViewTest {
protected:
    /// Prints the file with the print switch into a PDF file, and answers its page.
    QImage printed(const std::string& sample) const {
        const std::string pdf = folder.file(sample + ".pdf");
        qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
        const std::string path = kSamples + "/" + sample;
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        qunsetenv("BRISCA_PRINTER");
        EXPECT_EQ(result.exitCode, 0) << path << result.errors;
        const QString page = QString::fromStdString(folder.file(sample + ".page"));
        const int converted =
            QProcess::execute("pdftoppm", {"-r", QString::number(kPrintDotsPerInch), "-singlefile",
                                           "-png", QString::fromStdString(pdf), page});
        EXPECT_EQ(converted, 0) << pdf;
        return QImage(page + ".png");
    }

    QImage shown(const std::string& sample) {
        CQvView& view = open(kSamples + "/" + sample);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        const canvas::Image& pixels = view.windowImage().image();
        QImage picture(pixels.width(), pixels.height(), QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) picture.setPixel(x, y, pixels.at(x, y));
        }
        return picture;
    }
};

TEST_F(DwfSamples, PrintLikeThePlanWithTheirImages) {
    const QImage plan = printed("plan.dxf");
    const QImage planDwf = printed("plan.dwf");
    const QImage withImages = printed("plan-images.dwf");
    ASSERT_FALSE(plan.isNull());
    ASSERT_EQ(planDwf.size(), plan.size());
    ASSERT_EQ(withImages.size(), plan.size());
    EXPECT_LT(differingShare(planDwf, plan), kLargestEdgeShare);
    EXPECT_EQ(countOf(planDwf, isSky), 0);
    EXPECT_GT(countOf(withImages, isSky), kFewestImagePixels);
    EXPECT_GT(countOf(withImages, isGrass), kFewestImagePixels);
}

TEST_F(DwfSamples, ShowTheirImagesInTheWindow) {
    const QImage window = shown("plan-images.dwf");
    EXPECT_GT(countOf(window, isSky), kFewestImagePixels);
    EXPECT_GT(countOf(window, isGrass), kFewestImagePixels);
}

TEST_F(DwfSamples, FitWhollyIntoThePageAndTheWindowWithTheExtentsView) {
    // The program that prints reads the profile: it opens with the extents and frames its page
    // without a shadow, so that the frame is the outermost ink.
    app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
    app->m_printOptions.m_nFrame = 1;
    app->m_printOptions.m_nShadow = 0;
    ASSERT_TRUE(app->m_dwgOptions.Save());
    ASSERT_TRUE(app->m_printOptions.Save());
    ASSERT_FALSE(platform::KeyStore::user().flush());

    for (const char* sample : {"plan.dxf", "plan.dwf"}) {
        const QImage page = printed(sample);
        ASSERT_FALSE(page.isNull()) << sample;
        EXPECT_GE(clearBandOnThePage(page), kFewestClearPixels) << sample;

        const QImage window = shown(sample);
        const QRect drawing = inkWithin(window, window.rect(), isWindowInk);
        EXPECT_GE(clearBand(drawing, window.rect()), kFewestClearPixels) << sample;
        app->CloseAllDocuments();
    }
}

}  // namespace
}  // namespace test
