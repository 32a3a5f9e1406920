// Drawings that ask for billions of lines show and print at once, and exactly as their plain
// versions do.

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <fstream>

#include "tests/widgets/program.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/resources/command_ids.h"

namespace test {
namespace {

/// A print of the drawings asks for 10^10 lines: far less than this says that the work was
/// bounded by what the page can show.
constexpr qint64 kMostPrintMilliseconds = 30'000;
constexpr int kRasterDotsPerInch = 100;

struct Repeated {
    const char* name;
    std::string drawing;
    std::string plain;
};

std::vector<Repeated> repeatedDrawings() {
    return {{"nested8", nestedBlocksDxf(8), nestedBlocksPlainDxf(8)},
            {"nested10", nestedBlocksDxf(10), nestedBlocksPlainDxf(10)},
            {"stacked", stackedArrayDxf(kLargestArraySide), stackedArrayPlainDxf()}};
}

class BoundedWork : public DrawingViewTest {
protected:
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = folder.file(name + ".dxf");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// The drawing's extents, as the window shows them.
    canvas::Image shown(const std::string& path) {
        CQvView& view = open(path);
        run(cmd::kZoomExtents);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        const canvas::Image& pixels = view.windowImage().image();
        return pixels.copy(pixels.bounds());
    }

    /// Prints the drawing with the print switch into a PDF file, and answers its page in pixels,
    /// without smoothing, so that a line drawn twice looks as a line drawn once.
    QImage printed(const std::string& path, qint64& milliseconds) const {
        const std::string pdf = path + ".pdf";
        qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
        QElapsedTimer timer;
        timer.start();
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        milliseconds = timer.elapsed();
        qunsetenv("BRISCA_PRINTER");
        EXPECT_EQ(result.exitCode, 0) << path << result.errors;

        const QString page = QString::fromStdString(path + ".page");
        const int converted = QProcess::execute(
            "pdftoppm", {"-r", QString::number(kRasterDotsPerInch), "-aa", "no", "-aaVector", "no",
                         "-singlefile", "-png", QString::fromStdString(pdf), page});
        EXPECT_EQ(converted, 0) << pdf;
        return QImage(page + ".png");
    }
};

TEST_F(BoundedWork, TheWindowShowsWhatThePlainVersionShows) {
    for (const Repeated& repeated : repeatedDrawings()) {
        const canvas::Image drawing = shown(write(repeated.name, repeated.drawing));
        const canvas::Image plain =
            shown(write(std::string(repeated.name) + "-plain", repeated.plain));
        EXPECT_TRUE(isSame(drawing, plain)) << repeated.name;
    }
}

TEST_F(BoundedWork, ThePrintIsDoneAtOnceAndShowsWhatThePlainVersionPrints) {
    for (const Repeated& repeated : repeatedDrawings()) {
        qint64 milliseconds = 0;
        const QImage drawing = printed(write(repeated.name, repeated.drawing), milliseconds);
        EXPECT_LT(milliseconds, kMostPrintMilliseconds) << repeated.name;
        qint64 plainMilliseconds = 0;
        const std::string plainName = std::string(repeated.name) + "-plain";
        const QImage plain = printed(write(plainName, repeated.plain), plainMilliseconds);
        ASSERT_FALSE(plain.isNull()) << repeated.name;
        EXPECT_EQ(drawing, plain) << repeated.name;
    }
}

}  // namespace
}  // namespace test
