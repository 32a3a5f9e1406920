// Times the first picture of drawings of filled areas and of texts, drawn while the display list is
// filled, against QPainter doing the same work into an image of the same size:
// - 10,000 solid HATCH entities of 20 to 200 vertices, each with an island, against
//   QPainter::fillPath of the same outlines, filled even-odd;
// - the same hatches with a pattern of parallel lines at a scale that gives each about 50 lines,
//   reported against the same yardstick;
// - 100,000 single-line TEXT entities in the shape font of the standard style, against
//   QPainter::drawText of the same strings at the same height in a sans-serif font;
// - the same texts in a style whose font is a TrueType file, which the view draws through the
//   device's fonts, against QPainter::drawText of the same strings in that font and size.
// It prints each figure, its yardstick, the ratio and the target, and fails on nothing.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/hatch.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "platform/canvas/image_surface.h"
#include "platform/system/paths.h"
#include "platform/system/temporary.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "viewengine/bridge/tests/timing/first_picture.h"
#include "viewengine/include/tarvos.h"

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int kRounds = 3;
constexpr int kHatchCount = 10'000;
constexpr int kFewestVertices = 20;
constexpr int kMostVertices = 200;
constexpr double kSmallestRadius = 6;
constexpr double kLargestRadius = 24;
/// The island's size against its hatch's.
constexpr double kIslandShare = 0.4;
/// How far a vertex may stand in from the circle, as a share of the radius.
constexpr double kRoughness = 0.2;
constexpr int kLinesPerPatternHatch = 50;
/// The spacing of the lines of the pattern at scale 1, and its name.
constexpr double kPatternSpacing = 0.125;
constexpr char kPatternName[] = "LINES45";
constexpr int kTextCount = 100'000;
constexpr double kTextHeight = 8;
constexpr int kTextLength = 12;
/// The TrueType style's name, its font file and that font's family.
constexpr char kTrueTypeStyle[] = "OUTLINE";
constexpr char kTrueTypeFile[] = "DejaVuSans.ttf";
constexpr char kTrueTypeFamily[] = "DejaVu Sans";
constexpr double kFillTarget = 2;
constexpr double kTextTarget = 2;
constexpr unsigned kSeed = 20261230;
constexpr char kModelSpace[] = "*MODEL_SPACE";

using Outline = KxGePoint2dArray;

/// A hatch's outer loop and its island, closed: a rough circle and a smaller one inside it.
struct Area {
    Outline outer;
    Outline island;
    double radius = 0;
};

Outline roughCircle(double x, double y, double radius, int vertices, std::mt19937& random) {
    std::uniform_real_distribution<double> inward(1 - kRoughness, 1);
    Outline outline;
    for (int vertex = 0; vertex < vertices; ++vertex) {
        const double angle = 2 * std::numbers::pi * vertex / vertices;
        const double reach = radius * inward(random);
        outline.append({x + reach * std::cos(angle), y + reach * std::sin(angle)});
    }
    outline.append(outline.first());
    return outline;
}

/// The same areas on every call, in a box of kWidth by kHeight from the origin.
std::vector<Area> randomAreas() {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> across(0, kWidth);
    std::uniform_real_distribution<double> up(0, kHeight);
    std::uniform_real_distribution<double> size(kSmallestRadius, kLargestRadius);
    std::uniform_int_distribution<int> vertices(kFewestVertices, kMostVertices);
    std::vector<Area> areas(kHatchCount);
    for (Area& area : areas) {
        const double x = across(random);
        const double y = up(random);
        area.radius = size(random);
        const int count = vertices(random);
        area.outer = roughCircle(x, y, area.radius, count, random);
        area.island = roughCircle(x, y, area.radius * kIslandShare, count / 2, random);
    }
    return areas;
}

struct Text {
    double x;
    double y;
    std::string string;
};

std::vector<Text> randomTexts() {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> across(0, kWidth);
    std::uniform_real_distribution<double> up(0, kHeight);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::vector<Text> texts(kTextCount);
    for (Text& text : texts) {
        text.x = across(random);
        text.y = up(random);
        for (int at = 0; at < kTextLength; ++at) text.string += char(letter(random));
    }
    return texts;
}

// The drawings -----------------------------------------------------------------------------------

bool addHatch(KxDbBlockTableRecord& space, const Area& area, bool isPatterned) {
    KxDbOpened<KxDbHatch> hatch(new KxDbHatch);
    if (space.appendKxDbEntity(hatch.get()) != Ozra::eOk) return false;
    const KxGeDoubleArray noBulges;
    hatch->appendLoop(KxDbHatch::kLoopExternal, area.outer, noBulges);
    hatch->appendLoop(0, area.island, noBulges);
    if (isPatterned) {
        const double across = 2 * area.radius;
        hatch->setPatternScale(across / (kPatternSpacing * kLinesPerPatternHatch));
        hatch->setPattern(KxDbHatch::kPatternStandard, kPatternName);
    } else {
        hatch->setPattern(KxDbHatch::kPatternStandard, "SOLID");
    }
    return hatch->evaluateHatch() == Ozra::eOk;
}

/// A release-14 text DXF of the hatches, which the database writes.
bool writeHatchDrawing(const std::vector<Area>& areas, bool isPatterned,
                       const std::filesystem::path& path) {
    kxdbStartUp();
    bool isWritten = false;
    {
        KxDbDatabase db(true);
        KxDbObjectId spaceId;
        KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)->getAt(kModelSpace, spaceId);
        KxDbOpened<KxDbBlockTableRecord> space(spaceId, KxDb::kForWrite);
        isWritten = bool(space);
        for (const Area& area : areas) {
            isWritten = isWritten && addHatch(*space, area, isPatterned);
        }
        space.close();
        isWritten = isWritten && db.dxfOut(path.c_str(), 16) == Ozra::eOk;
    }
    kxdbShutDown();
    return isWritten;
}

void addGroup(std::string& text, int code, const std::string& value) {
    text += std::to_string(code) + "\n" + value + "\n";
}

/// The tables section of a drawing with one text style, whose font is the TrueType file.
std::string trueTypeStyleTable() {
    std::string text;
    addGroup(text, 0, "SECTION");
    addGroup(text, 2, "TABLES");
    addGroup(text, 0, "TABLE");
    addGroup(text, 2, "STYLE");
    addGroup(text, 70, "1");
    addGroup(text, 0, "STYLE");
    addGroup(text, 2, kTrueTypeStyle);
    addGroup(text, 70, "0");
    addGroup(text, 40, "0.0");
    addGroup(text, 41, "1.0");
    addGroup(text, 50, "0.0");
    addGroup(text, 71, "0");
    addGroup(text, 42, std::to_string(kTextHeight));
    addGroup(text, 3, kTrueTypeFile);
    addGroup(text, 4, "");
    addGroup(text, 0, "ENDTAB");
    addGroup(text, 0, "ENDSEC");
    return text;
}

/// A release-12 text DXF of the texts, in the standard style, or with `isTrueType` in a style
/// whose font is the TrueType file.
std::string textDrawing(const std::vector<Text>& texts, bool isTrueType) {
    std::string text = isTrueType ? trueTypeStyleTable() : "";
    addGroup(text, 0, "SECTION");
    addGroup(text, 2, "ENTITIES");
    for (const Text& each : texts) {
        addGroup(text, 0, "TEXT");
        addGroup(text, 8, "0");
        if (isTrueType) addGroup(text, 7, kTrueTypeStyle);
        addGroup(text, 10, std::to_string(each.x));
        addGroup(text, 20, std::to_string(each.y));
        addGroup(text, 40, std::to_string(kTextHeight));
        addGroup(text, 1, each.string);
    }
    addGroup(text, 0, "ENDSEC");
    addGroup(text, 0, "EOF");
    return text;
}

// Drawing them -----------------------------------------------------------------------------------

/// The best time in milliseconds of the first picture of the drawing in the file, with the texts
/// drawn as the text mode says; 0 when it did not open.
double firstPictureOf(const std::filesystem::path& path, int textMode = VIEW_TEXT_BY_STROKES) {
    DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
    std::filesystem::remove(path);
    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                               0,        0,        nullptr};
    DevRecord* dev = devVelithNew(&local);
    if (!dwg || !dev) {
        std::fprintf(stderr, "fill_and_text_timing: the drawing or the device did not open\n");
        if (dev) devFree(dev);
        if (dwg) dwgFree(dwg);
        return 0;
    }
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 whole{0, 0, kWidth, kHeight};
    mapSetWindow(map, &whole);
    ViewRecord* view = viewDwgNew(dwg, dev, map);
    ViewControl control{};
    viewGetViewControl(view, &control);
    control.textMode = textMode;
    viewSetViewControl(view, &control);
    const double milliseconds = timing::bestMillisecondsOf(
        kRounds, [&] { timing::drawFirstPicture(view, dev, true); }, timing::threadSeconds);
    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
    dwgFree(dwg);
    return milliseconds;
}

// The yardsticks ---------------------------------------------------------------------------------

QPolygonF pixelsOf(const Outline& outline) {
    QPolygonF polygon;
    for (const KxGePoint2d& point : outline) polygon << QPointF(point.x, kHeight - point.y);
    return polygon;
}

double painterFillTime(const std::vector<Area>& areas) {
    std::vector<QPainterPath> paths;
    for (const Area& area : areas) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(pixelsOf(area.outer));
        path.addPolygon(pixelsOf(area.island));
        paths.push_back(path);
    }
    QImage image(kWidth + 1, kHeight + 1, QImage::Format_RGB32);
    return timing::bestMillisecondsOf(
        kRounds,
        [&] {
            image.fill(Qt::black);
            QPainter painter(&image);
            const QBrush brush(Qt::white);
            for (const QPainterPath& path : paths) painter.fillPath(path, brush);
        },
        timing::threadSeconds);
}

double painterTextTime(const std::vector<Text>& texts, const char* family) {
    std::vector<std::pair<QPointF, QString>> strings;
    for (const Text& text : texts) {
        strings.emplace_back(QPointF(text.x, kHeight - text.y),
                             QString::fromStdString(text.string));
    }
    QImage image(kWidth + 1, kHeight + 1, QImage::Format_RGB32);
    QFont font(family);
    font.setPixelSize(int(kTextHeight));
    return timing::bestMillisecondsOf(
        kRounds,
        [&] {
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setPen(Qt::white);
            painter.setFont(font);
            for (const auto& [place, string] : strings) painter.drawText(place, string);
        },
        timing::threadSeconds);
}

void report(const char* what, double figure, double yardstick, double target) {
    std::printf("%-48s %10.2f %10.2f %8.3f %8g\n", what, figure, yardstick, figure / yardstick,
                target);
}

}  // namespace

int main() {
    // A folder of its own, so that two runs at once do not share their drawings.
    const std::optional<platform::TemporaryPath> scratch = platform::TemporaryPath::makeFolder();
    if (!scratch) {
        std::fprintf(stderr, "fill_and_text_timing: no temporary folder\n");
        return 1;
    }
    const std::filesystem::path folder = scratch->path();
    const std::vector<Area> areas = randomAreas();
    const std::filesystem::path solidPath = folder / "fill_timing_solid.dxf";
    const std::filesystem::path patternPath = folder / "fill_timing_pattern.dxf";
    const std::filesystem::path textPath = folder / "text_timing.dxf";
    if (!writeHatchDrawing(areas, false, solidPath) ||
        !writeHatchDrawing(areas, true, patternPath)) {
        std::fprintf(stderr, "fill_and_text_timing: the hatch drawings were not written\n");
        return 1;
    }
    const std::vector<Text> texts = randomTexts();
    const std::filesystem::path trueTypePath = folder / "text_timing_truetype.dxf";
    std::ofstream(textPath, std::ios::binary) << textDrawing(texts, false);
    std::ofstream(trueTypePath, std::ios::binary) << textDrawing(texts, true);

    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();
    const double solid = firstPictureOf(solidPath);
    const double pattern = firstPictureOf(patternPath);
    const double text = firstPictureOf(textPath);
    const double trueType = firstPictureOf(trueTypePath, VIEW_TEXT_BY_DEVICE);
    dwgTerm();
    if (solid == 0 || pattern == 0 || text == 0 || trueType == 0) return 1;
    const double fill = painterFillTime(areas);
    const double painterText = painterTextTime(texts, "Sans Serif");
    const double painterTrueType = painterTextTime(texts, kTrueTypeFamily);

    std::printf("%d hatches and %d texts on %d x %d pixels; milliseconds of processor time\n",
                kHatchCount, kTextCount, kWidth, kHeight);
    std::printf("%-48s %10s %10s %8s %8s\n", "figure", "time", "yardstick", "ratio", "target");
    report("solid hatches (QPainter::fillPath)", solid, fill, kFillTarget);
    report("pattern hatches (QPainter::fillPath), reported", pattern, fill, 0);
    report("TEXT in a shape font (QPainter::drawText)", text, painterText, kTextTarget);
    report("TEXT in a TrueType style (QPainter::drawText)", trueType, painterTrueType, kTextTarget);
    timing::benchLine("first picture, 10,000 solid HATCHes with islands (fillPath)", solid, fill,
                      kFillTarget, "ms");
    timing::benchReportLine("first picture, 10,000 pattern HATCHes of about 50 lines (fillPath)",
                            pattern, fill, "ms");
    timing::benchLine("first picture, 100k TEXTs in a shape font (drawText)", text, painterText,
                      kTextTarget, "ms");
    timing::benchLine("first picture, 100k TEXTs in a TrueType style by the device (drawText)",
                      trueType, painterTrueType, kTextTarget, "ms");
    return 0;
}
