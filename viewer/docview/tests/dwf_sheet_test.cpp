#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "dwfimport/stream/writer.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/sheets/dwf_sheet.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "viewer/resources/text/sheets.h"

namespace test {
namespace {

/// The engine makes a drawing of a database on its template drawing.
class DwfSheets : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        dwgSetModuleFileDir(app->m_szModuleDir.c_str());
    }
};

constexpr int kLines = 40;

/// Forty red lines on the layer WALLS, with a units object that makes them millimetres.
std::vector<uint8_t> linesDwf() {
    ZT_Writer writer;
    ZT_Matrix matrix;
    matrix(0, 0) = 0.5;
    matrix(1, 1) = 0.5;
    ZT_Units units;
    units.set_dwf_to_application_adjoint_transform(matrix);
    writer.units(units);
    writer.view({{{0, 0}, {4000, 4000}}});
    writer.layer({1, true, ZT_String(u"WALLS"), true});
    writer.color_index(1);
    for (int i = 0; i < kLines; ++i) {
        const ZT_Logical_Point line[] = {{100 * i, 0}, {100 * i, 4000}};
        writer.polyline(ZT_Polyline(2, line, true));
    }
    writer.end_of_dwf();
    return writer.bytes();
}

std::string write(const ScratchFolder& folder, const char* name,
                  const std::vector<uint8_t>& bytes) {
    return folder.write(name, std::string(bytes.begin(), bytes.end()));
}

CQvDwf& dwfSheetOf(CQvDoc& document) {
    return dynamic_cast<CQvDwf&>(*document.GetFirstSheet());
}

TEST_F(DwfSheets, AreKnownByTheirFirstBytes) {
    const std::vector<uint8_t> dwf = linesDwf();
    EXPECT_EQ(QvIdentifyFile(write(folder, "a.dat", dwf)), kFileDwf);
    EXPECT_EQ(QvIdentifyFile(write(folder, "b.dwf", {dwf.begin(), dwf.begin() + 9})), kFileDwf);
    EXPECT_EQ(QvIdentifyFile(folder.write("c.dwf", "(DWF V06.00)")), kFileUnknown);
}

TEST_F(DwfSheets, OpenAsDrawingsAndLeaveNoFolderBehind) {
    const std::string path = write(folder, "lines.dwf", linesDwf());
    ASSERT_TRUE(document->OnOpenDocument(path));
    EXPECT_TRUE(messages.empty());
    CQvDwf& sheet = dwfSheetOf(*document);
    ASSERT_NE(sheet.drawing(), nullptr);
    EXPECT_FALSE(sheet.isReading());
    EXPECT_FALSE(sheet.progress().isVisible());
    EXPECT_FALSE(sheet.IsConvertible());
    EXPECT_EQ(sheet.progress().count(), kLines);
    const std::string images = sheet.imageDirectory();
    EXPECT_EQ(std::filesystem::status(images).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    show(sheet);
    draw();
    EXPECT_GT(pixelsOf(kRed), 0);
    view.reset();
    document.reset();
    EXPECT_FALSE(std::filesystem::exists(images));
}

TEST_F(DwfSheets, ShowTheirImagesFromFilesThatGoWithTheSheet) {
    ZT_Writer writer;
    writer.view({{{0, 0}, {4000, 4000}}});
    constexpr int kColumns = 8;
    constexpr int kRows = 4;
    ZT_Image image;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < kColumns * kRows; ++i) {
        // Blue, green, red: all green.
        pixels.insert(pixels.end(), {0, 255, 0});
    }
    image.set(kColumns, kRows, ZT_Image::RGB, pixels);
    image.set_corners({500, 500}, {3500, 3500});
    writer.image(image);
    writer.end_of_dwf();
    const std::string path = write(folder, "image.dwf", writer.bytes());
    ASSERT_TRUE(document->OnOpenDocument(path));
    EXPECT_TRUE(messages.empty());
    CQvDwf& sheet = dwfSheetOf(*document);
    ASSERT_NE(sheet.drawing(), nullptr);
    const std::string images = sheet.imageDirectory();
    EXPECT_TRUE(std::filesystem::exists(images + "/BRS0000.BMP"));
    show(sheet);
    draw();
    EXPECT_GT(pixelsOf(kGreen), 0);
    view.reset();
    document.reset();
    EXPECT_FALSE(std::filesystem::exists(images));
}

TEST_F(DwfSheets, StopShowsWhatWasReadAndContinueReadsTheRest) {
    const std::string path = write(folder, "lines.dwf", linesDwf());
    // The first entity's step lets the user press Stop.
    CQvDwfProgressDlg* pressed = nullptr;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<CQvDwfProgressDlg*>(window);
                dialog && dialog->isVisible()) {
                pressed = dialog;
                dialog->button(CQvDwfProgressDlg::kStop).click();
            }
        }
    });
    ASSERT_TRUE(document->OnOpenDocument(path));
    ASSERT_NE(pressed, nullptr);
    CQvDwf& sheet = dwfSheetOf(*document);
    EXPECT_TRUE(sheet.isReading());
    EXPECT_TRUE(sheet.progress().isVisible());
    EXPECT_TRUE(sheet.progress().button(CQvDwfProgressDlg::kContinue).isEnabled());
    EXPECT_TRUE(frame().isEnabled());
    const int32_t readFirst = sheet.progress().count();
    EXPECT_LT(readFirst, kLines);

    sheet.progress().button(CQvDwfProgressDlg::kContinue).click();
    EXPECT_FALSE(sheet.isReading());
    EXPECT_FALSE(sheet.progress().isVisible());
    EXPECT_EQ(sheet.progress().count(), kLines);
    EXPECT_TRUE(frame().isEnabled());
    EXPECT_TRUE(messages.empty());
}

/// Lines on two layers with a green picture and a blue mapped one between them.
std::vector<uint8_t> linesAndImagesDwf() {
    ZT_Writer writer;
    writer.view({{{0, 0}, {4000, 4000}}});
    writer.layer({1, true, ZT_String(u"WALLS"), true});
    writer.color_index(1);
    const ZT_Logical_Point wall[] = {{0, 0}, {4000, 4000}};
    writer.polyline(ZT_Polyline(2, wall, true));
    ZT_Image picture;
    // Blue, green, red: all green.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8 * 4; ++i) pixels.insert(pixels.end(), {0, 255, 0});
    picture.set(8, 4, ZT_Image::RGB, pixels);
    picture.set_corners({200, 2200}, {1800, 3800});
    writer.image(picture);
    writer.layer({2, true, ZT_String(u"NOTES"), true});
    const ZT_Logical_Point note[] = {{0, 4000}, {4000, 0}};
    writer.polyline(ZT_Polyline(2, note, true));
    ZT_Image mapped;
    mapped.set(2, 2, ZT_Image::Mapped_Own, {0, 0, 0, 0});
    mapped.set_color_map(ZT_Color_Map({0x0000FF}));
    mapped.set_corners({2200, 200}, {3800, 1800});
    writer.image(mapped);
    writer.layer({1, false, {}, true});
    const ZT_Logical_Point floor[] = {{0, 2000}, {4000, 2000}};
    writer.polyline(ZT_Polyline(2, floor, true));
    writer.end_of_dwf();
    return writer.bytes();
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<canvas::Color> colorsOf(const canvas::Image& image) {
    const canvas::Color* first = image.row(0);
    return {first, first + std::ptrdiff_t(image.width()) * image.height()};
}

TEST_F(DwfSheets, StopAtEveryEntityThenContinueGivesTheDrawingOfOneReadWithItsImages) {
    const std::string path = write(folder, "images.dwf", linesAndImagesDwf());
    ASSERT_TRUE(document->OnOpenDocument(path));
    const int32_t entities = dwfSheetOf(*document).progress().count();
    const std::vector<std::string> files = namesIn(dwfSheetOf(*document).imageDirectory());
    show(dwfSheetOf(*document));
    draw();
    const std::vector<canvas::Color> readThrough = colorsOf(screen.image());
    EXPECT_GT(pixelsOf(kGreen), 0);
    EXPECT_GT(pixelsOf(kBlue), 0);
    EXPECT_EQ(files, (std::vector<std::string>{"BRS0000.BMP", "BRS0001.BMP"}));
    view.reset();
    document = std::make_unique<CQvDoc>();

    // Every step of the progress lets the user press Stop, as soon as Stop can be pressed.
    int stops = 0;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CQvDwfProgressDlg*>(window);
            if (!dialog || !dialog->isVisible()) continue;
            QPushButton& stop = dialog->button(CQvDwfProgressDlg::kStop);
            if (!stop.isEnabled()) continue;
            stop.click();
            ++stops;
        }
    });
    stopper.start(0);
    ASSERT_TRUE(document->OnOpenDocument(path));
    CQvDwf& sheet = dwfSheetOf(*document);
    // The layer that comes after the first stop is known once the rest is read.
    int notes = -1;
    EXPECT_NE(dwgLayerFind(sheet.drawing(), "NOTES", &notes), DWG_OK);
    while (sheet.isReading() && stops <= entities) {
        sheet.progress().button(CQvDwfProgressDlg::kContinue).click();
    }
    stopper.stop();
    EXPECT_FALSE(sheet.isReading());
    EXPECT_EQ(stops, entities);
    EXPECT_EQ(sheet.progress().count(), entities);
    EXPECT_EQ(namesIn(sheet.imageDirectory()), files);
    EXPECT_EQ(dwgLayerFind(sheet.drawing(), "NOTES", &notes), DWG_OK);
    EXPECT_TRUE(messages.empty());
    show(sheet);
    draw();
    EXPECT_EQ(colorsOf(screen.image()), readThrough);
}

TEST_F(DwfSheets, StopAndContinueWhileAnEntityIsReadGoOnReading) {
    const std::string path = write(folder, "lines.dwf", linesDwf());
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<CQvDwfProgressDlg*>(window);
                dialog && dialog->isVisible()) {
                dialog->button(CQvDwfProgressDlg::kStop).click();
            }
        }
    });
    ASSERT_TRUE(document->OnOpenDocument(path));
    CQvDwf& sheet = dwfSheetOf(*document);
    ASSERT_TRUE(sheet.isReading());
    // While the rest is read, both buttons are pressed before the reader sees the stop.
    int pressedTwice = 0;
    QTimer::singleShot(0, [&] {
        if (!sheet.progress().isVisible()) return;
        sheet.progress().button(CQvDwfProgressDlg::kStop).click();
        sheet.progress().button(CQvDwfProgressDlg::kContinue).click();
        ++pressedTwice;
    });
    sheet.progress().button(CQvDwfProgressDlg::kContinue).click();
    EXPECT_EQ(pressedTwice, 1);
    EXPECT_FALSE(sheet.isReading());
    EXPECT_FALSE(sheet.progress().isVisible());
    EXPECT_EQ(sheet.progress().count(), kLines);
    EXPECT_TRUE(frame().isEnabled());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DwfSheets, StopAndCloseKeepsThePartRead) {
    const std::string path = write(folder, "lines.dwf", linesDwf());
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<CQvDwfProgressDlg*>(window);
                dialog && dialog->isVisible()) {
                dialog->button(CQvDwfProgressDlg::kStopAndClose).click();
            }
        }
    });
    ASSERT_TRUE(document->OnOpenDocument(path));
    CQvDwf& sheet = dwfSheetOf(*document);
    EXPECT_NE(sheet.drawing(), nullptr);
    EXPECT_FALSE(sheet.progress().isVisible());
    EXPECT_LT(sheet.progress().count(), kLines);
    EXPECT_TRUE(frame().isEnabled());
}

TEST_F(DwfSheets, ADamagedFileShowsWhatWasReadAndSaysSoOnce) {
    std::vector<uint8_t> bytes = linesDwf();
    bytes.resize(bytes.size() / 2);
    const std::string path = write(folder, "cut.dwf", bytes);
    ASSERT_TRUE(document->OnOpenDocument(path));
    EXPECT_THAT(messages, testing::ElementsAre(text::kDwfPartlyRead(path).toStdString()));
    CQvDwf& sheet = dwfSheetOf(*document);
    EXPECT_NE(sheet.drawing(), nullptr);
    EXPECT_FALSE(sheet.isReading());
    EXPECT_GT(sheet.progress().count(), 0);
}

TEST_F(DwfSheets, AFileThatCannotBeOpenedEndsWithoutAMessage) {
    CQvDwf sheet(document.get());
    EXPECT_EQ(sheet.Open(folder.file("absent.dwf")), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(sheet.LastStatus(), 0u);
}

}  // namespace
}  // namespace test
