#pragma once

// What the road tests compare: a drawing's window at its extents, and the page that the print
// switch makes of it.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <fstream>
#include <string>

#include "tests/widgets/program.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/resources/command_ids.h"

namespace test {

/// A page that the print switch made, and how long the program took to make it.
struct PrintedPage {
    QImage pixels;
    qint64 milliseconds = 0;
};

/// Prints the drawing with the print switch into a PDF file beside it, and answers its page at
/// `dotsPerInch`, without smoothing, so that a line drawn twice looks as a line drawn once.
inline PrintedPage printedPage(const std::string& path, int dotsPerInch) {
    const std::string pdf = path + ".pdf";
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
    QElapsedTimer timer;
    timer.start();
    const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
    PrintedPage printed;
    printed.milliseconds = timer.elapsed();
    qunsetenv("BRISCA_PRINTER");
    EXPECT_EQ(result.exitCode, 0) << path << result.errors;

    const QString page = QString::fromStdString(path + ".page");
    const int converted = QProcess::execute(
        "pdftoppm", {"-r", QString::number(dotsPerInch), "-aa", "no", "-aaVector", "no",
                     "-singlefile", "-png", QString::fromStdString(pdf), page});
    EXPECT_EQ(converted, 0) << pdf;
    printed.pixels = QImage(page + ".png");
    return printed;
}

/// A drawing view test that writes its drawings as text files and looks at them whole.
class RoadPicturesTest : public DrawingViewTest {
protected:
    /// Writes the drawing's text into the test's folder as NAME.dxf, and answers its path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = folder.file(name + ".dxf");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// The drawing at its extents, as the window shows it.
    canvas::Image shown(const std::string& path) {
        CQvView& view = open(path);
        run(cmd::kZoomExtents);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        const canvas::Image& pixels = view.windowImage().image();
        return pixels.copy(pixels.bounds());
    }
};

}  // namespace test
