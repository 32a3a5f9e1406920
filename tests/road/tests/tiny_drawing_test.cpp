// A drawing whose whole extent is a small share of a unit shows and prints as the same figures
// scaled up do.

#include <QImage>
#include <QProcess>
#include <fstream>
#include <string>

#include "tests/widgets/program.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/resources/command_ids.h"

namespace test {
namespace {

using detail::addGroup;
using detail::addLine;
using detail::beginSection;
using detail::endSection;
using detail::preciseNumber;

constexpr int kPageDotsPerInch = 50;
/// The figures are 4 by 3 units before they are scaled.
constexpr double kTinyScale = 1e-8;
constexpr double kFarOffset = 1000.0;

/// A CIRCLE whose radius keeps every digit, however small it is.
void addPreciseCircle(std::string& text, double x, double y, double radius) {
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 40, preciseNumber(radius));
}

/// Four LINEs and a CIRCLE, 4 by 3 units before `scale`, their lower left corner at `offset`.
std::string figuresDxf(double scale, double offset) {
    const auto at = [&](double units) { return offset + units * scale; };
    std::string text;
    beginSection(text, "ENTITIES");
    addLine(text, at(0), at(0), at(4), at(0));
    addLine(text, at(4), at(0), at(4), at(3));
    addLine(text, at(4), at(3), at(0), at(0));
    addLine(text, at(0), at(3), at(4), at(3));
    addPreciseCircle(text, at(2), at(1.5), scale);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

struct Case {
    const char* name;
    double offset;
};

constexpr Case kCases[] = {{"near the origin", 0.0}, {"far from the origin", kFarOffset}};

class TinyDrawing : public DrawingViewTest {
protected:
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = folder.file(name + ".dxf");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    canvas::Image shown(const std::string& path) {
        CQvView& view = open(path);
        run(cmd::kZoomExtents);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        const canvas::Image& pixels = view.windowImage().image();
        return pixels.copy(pixels.bounds());
    }

    /// The page that the print switch makes of the drawing, in pixels without smoothing.
    QImage printed(const std::string& path) const {
        const std::string pdf = path + ".pdf";
        qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        qunsetenv("BRISCA_PRINTER");
        EXPECT_EQ(result.exitCode, 0) << path << result.errors;
        const QString page = QString::fromStdString(path + ".page");
        const int converted = QProcess::execute(
            "pdftoppm", {"-r", QString::number(kPageDotsPerInch), "-aa", "no", "-aaVector", "no",
                         "-singlefile", "-png", QString::fromStdString(pdf), page});
        EXPECT_EQ(converted, 0) << pdf;
        return QImage(page + ".png");
    }
};

TEST_F(TinyDrawing, TheWindowAtExtentsShowsWhatTheScaledUpDrawingShows) {
    const canvas::Image large = shown(write("large", figuresDxf(1.0, 0.0)));
    for (const Case& tiny : kCases) {
        const std::string name = std::string("tiny-") + (tiny.offset == 0 ? "near" : "far");
        const canvas::Image small = shown(write(name, figuresDxf(kTinyScale, tiny.offset)));
        EXPECT_TRUE(isSame(small, large)) << tiny.name;
    }
}

TEST_F(TinyDrawing, ThePrintShowsWhatTheScaledUpDrawingsPrintShows) {
    const QImage large = printed(write("large", figuresDxf(1.0, 0.0)));
    ASSERT_FALSE(large.isNull());
    for (const Case& tiny : kCases) {
        const std::string name = std::string("tiny-") + (tiny.offset == 0 ? "near" : "far");
        const QImage small = printed(write(name, figuresDxf(kTinyScale, tiny.offset)));
        EXPECT_EQ(small, large) << tiny.name;
    }
}

}  // namespace
}  // namespace test
