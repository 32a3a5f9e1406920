// The samples drawn through the library onto SVG pages, which are rendered again to count their
// ink. With BRISCA_SVG_FOLDER set, the pages are kept there to be looked at beside the viewer's
// prints of the same samples.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drawcontext/tests/svg_page.h"

namespace test {
namespace {

constexpr int kPageWidth = 600;
constexpr int kLightestInk = 200;
/// Below this share of the page a drawing would look empty.
constexpr double kLeastInk = 0.002;

QImage rendered(const std::string& svg) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid()) return {};
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

/// The share of the page that is not white.
double inkOf(const QImage& image) {
    if (image.isNull()) return -1;
    long inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) < kLightestInk || qGreen(pixel) < kLightestInk ||
                qBlue(pixel) < kLightestInk) {
                ++inked;
            }
        }
    }
    return static_cast<double>(inked) / (static_cast<double>(image.width()) * image.height());
}

/// Keeps the page, and its rendering, where BRISCA_SVG_FOLDER says.
void keep(const std::string& name, const std::string& svg, const QImage& image) {
    const char* folder = std::getenv("BRISCA_SVG_FOLDER");
    if (!folder || !*folder) return;
    const std::filesystem::path base = std::filesystem::path(folder) / name;
    std::ofstream(base.string() + ".svg") << svg;
    image.save(QString::fromStdString(base.string() + ".png"));
}

class SvgPages : public testing::TestWithParam<const char*> {};

TEST_P(SvgPages, SampleDrawsInkOnItsPage) {
    const std::string path = std::string(BRISCA_SAMPLES_FOLDER) + "/" + GetParam();
    const SvgDrawing page =
        drawFileAsSvg(path, {{"all", false}, {"without-layer-0", true}}, kPageWidth);
    ASSERT_TRUE(page.error.empty()) << page.error;
    const QImage image = rendered(page.svg);
    keep(GetParam(), page.svg, image);
    EXPECT_NE(page.svg.find("<g id=\"all\""), std::string::npos);
    EXPECT_NE(page.svg.find("<g id=\"without-layer-0\""), std::string::npos);
    EXPECT_GT(page.polylines + page.polygons, 0);
    EXPECT_GT(inkOf(image), kLeastInk);
}

INSTANTIATE_TEST_SUITE_P(Samples, SvgPages,
                         testing::Values("plan.dxf", "plan.dwg", "gallery.dxf", "gallery.dwg",
                                         "terrain.dxf"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(SvgPage, UnreadableFileIsReported) {
    const SvgDrawing page = drawFileAsSvg("/nonexistent/none.dxf", {{"all", false}});
    EXPECT_FALSE(page.error.empty());
}

}  // namespace
}  // namespace test
