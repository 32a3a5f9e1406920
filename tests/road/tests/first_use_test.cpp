// The road a new user takes through the whole viewer, with fresh settings.

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/markup/compare/comparison_sheet.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/redline_sheet.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/resources/command_ids.h"
#include "viewer/resources/text/view_commands.h"

namespace test {
namespace {

constexpr const char* kHiddenLayer = "FURNITURE";
/// Where a window is placed in the upper wall.
constexpr Vec2 kWindowInWall{2500, 8000};

std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

/// A user who chooses a file in a file dialog.
desktop::DialogDriver choosing(const std::string& path) {
    return [path](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(path));
        }
        dialog.accept();
    };
}

/// A user who types a text into a dialog's first line and confirms it.
desktop::DialogDriver typing(const QString& text) {
    return [text](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setText(text);
        dialog.accept();
    };
}

/// A user who sets the check box of one layer in the layer dialog and confirms it.
desktop::DialogDriver showingLayer(const QString& name, bool shown) {
    return [name, shown](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.size() == 1) found.front()->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        dialog.accept();
    };
}

/// Whether every pixel has the colour of the first.
bool isBlank(const canvas::Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.at(x, y) != image.at(0, 0)) return false;
        }
    }
    return true;
}

class FirstUse : public DrawingViewTest {
protected:
    void SetUp() override {
        DrawingViewTest::SetUp();
        pdf = folder.file("plan.pdf");
        qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
        plan = copySample("plan.dxf");
        revision = copySample("plan-revision.dxf");
    }

    void TearDown() override {
        qunsetenv("BRISCA_PRINTER");
        DrawingViewTest::TearDown();
    }

    std::string copySample(const std::string& name) {
        const std::string copy = folder.file(name);
        std::filesystem::copy_file(std::filesystem::path(BRISCA_SAMPLES_FOLDER) / name, copy);
        return copy;
    }

    /// What the view shows now, in pixels of its own.
    static canvas::Image picture(CQvView& view) {
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        view.viewport()->repaint();
        const canvas::Image& shown = view.windowImage().image();
        return shown.copy(shown.bounds());
    }

    /// The pixel of a point of the drawing.
    static QPoint at(const CQvView& view, Vec2 point) {
        Vec2 pixel{};
        mapWinToPix(view.GetEngView()->viewMap, &point, &pixel);
        return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
    }

    static void send(CQvView& view, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), button,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    static void click(CQvView& view, QPoint at) {
        send(view, QEvent::MouseMove, at, Qt::NoButton);
        send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    static void drag(CQvView& view, QPoint from, QPoint to) {
        send(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(view, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(view, QEvent::MouseMove, to, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    /// Whether some label of the main frame's status bar shows this text.
    bool statusShows(const std::string& text) const {
        for (const QLabel* label : frame().findChildren<QLabel*>()) {
            if (label->text().contains(QString::fromStdString(text))) return true;
        }
        return false;
    }

    /// The entities of the drawing that a view shows, in its model and paper space.
    static int entityCount(CQvView& view) {
        auto* sheet = dynamic_cast<CQvOzraVw*>(view.GetFirstSheetVw());
        if (!sheet) return -1;
        const ReopenedDrawing reopened(sheet->drawing());
        int count = 0;
        for (DwgEntId id = dwgEntFirst(sheet->drawing(), DWG_ENTITY_SECTION); id;
             id = dwgEntNext(sheet->drawing())) {
            ++count;
        }
        return count;
    }

    static int countOf(const CQvView& view, int type) {
        DwgRecord* drawing = view.currentRedline()->drawing();
        int count = 0;
        const int filtering = dwgSetFilterOnOff(drawing, 0);
        for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
            EntityReading entity(drawing, id);
            if (entity.isRead() && entity->header.type == type) ++count;
        }
        dwgSetFilterOnOff(drawing, filtering);
        return count;
    }

    std::string pdf;
    std::string plan;
    std::string revision;
};

TEST_F(FirstUse, OpenLookAroundMarkUpCompareConvertAndPrint) {
    CQvView* view = &open(plan);
    const canvas::Image whole = picture(*view);
    const int planEntities = entityCount(*view);
    EXPECT_GT(planEntities, 0);
    EXPECT_FALSE(isBlank(whole));
    EXPECT_TRUE(messages.empty()) << messages.front();

    // Zoom in and out, zoom all, pan.
    const double wholeWidth = windowOf(*view).x1 - windowOf(*view).x0;
    ASSERT_TRUE(run(cmd::kZoomIn));
    EXPECT_LT(windowOf(*view).x1 - windowOf(*view).x0, wholeWidth);
    EXPECT_FALSE(isSame(picture(*view), whole));
    ASSERT_TRUE(run(cmd::kZoomOut));
    ASSERT_TRUE(run(cmd::kZoomOut));
    EXPECT_GT(windowOf(*view).x1 - windowOf(*view).x0, wholeWidth);
    ASSERT_TRUE(run(cmd::kZoomExtents));
    EXPECT_NEAR(windowOf(*view).x1 - windowOf(*view).x0, wholeWidth, wholeWidth / 100);
    const canvas::Image extents = picture(*view);
    ASSERT_TRUE(run(cmd::kPan));
    const Rect2 beforePan = windowOf(*view);
    drag(*view, {200, 150}, {260, 150});
    EXPECT_LT(windowOf(*view).x0, beforePan.x0) << "the drawing follows the mouse to the right";
    EXPECT_FALSE(isSame(picture(*view), extents));
    ASSERT_TRUE(run(cmd::kZoomExtents));
    const canvas::Image shown = picture(*view);

    // Turn a layer off and on again.
    ASSERT_TRUE(run(cmd::kLayers, showingLayer(kHiddenLayer, false)));
    const canvas::Image hidden = picture(*view);
    EXPECT_FALSE(isSame(hidden, shown)) << "the furniture is gone";
    ASSERT_TRUE(run(cmd::kLayers, showingLayer(kHiddenLayer, true)));
    // Drawn afresh for the window of the start, as it was then. A replay of the display list,
    // as after Zoom Extents, may put a point that lies on the middle of a pixel one pixel over.
    EXPECT_TRUE(isSame(picture(*view), whole)) << "the furniture is back";

    // Paper space and back.
    ASSERT_TRUE(run(cmd::kToggleSpace));
    EXPECT_EQ(view->m_nPaperSpace, kPaperSpaceShown);
    EXPECT_FALSE(isSame(picture(*view), shown));
    ASSERT_TRUE(run(cmd::kToggleSpace));
    EXPECT_EQ(view->m_nPaperSpace, kModelSpaceShown);

    // Measure a distance with two clicks.
    ASSERT_TRUE(run(cmd::kMeasureDistance));
    click(*view, {100, 150});
    click(*view, {300, 150});
    EXPECT_EQ(view->m_strDistance.rfind("Distance", 0), 0u) << view->m_strDistance;
    EXPECT_TRUE(statusShows(view->m_strDistance));

    // Draw a markup and a note, and save the redline.
    ASSERT_TRUE(run(cmd::kMarkLine));
    ASSERT_TRUE(view->currentRedline());
    drag(*view, {120, 100}, {280, 200});
    ASSERT_TRUE(run(cmd::kMarkNote));
    desktop::setDialogDriver(typing("Check this door"));
    click(*view, {150, 220});
    desktop::setDialogDriver({});
    EXPECT_EQ(countOf(*view, DWG_ENT_LINE), 1);
    EXPECT_EQ(view->currentRedline()->m_notes.GetCount(), 1);
    const std::string redline = folder.file("plan.red");
    ASSERT_TRUE(run(cmd::kRedlineSaveAs, choosing(redline)));
    EXPECT_TRUE(std::filesystem::exists(redline));

    // Close the drawing, reopen it and find the markup again.
    ASSERT_TRUE(run(cmd::kFileClose));
    EXPECT_TRUE(app->drawingDocuments().empty());
    view = &open(plan);
    ASSERT_TRUE(run(cmd::kRedlineOpen, choosing(redline)));
    ASSERT_TRUE(view->currentRedline());
    EXPECT_EQ(countOf(*view, DWG_ENT_LINE), 1);
    EXPECT_EQ(view->currentRedline()->m_notes.GetCount(), 1);
    ASSERT_TRUE(run(cmd::kRedlineClose));

    // Compare the plan with its revision and get the result drawing.
    open(revision);
    ASSERT_EQ(app->drawingDocuments().size(), 2u);
    ASSERT_TRUE(run(cmd::kCompare, [](QDialog& dialog) { dialog.accept(); }));
    ASSERT_EQ(app->drawingDocuments().size(), 3u);
    CQvDoc* result = app->drawingDocuments().back();
    EXPECT_TRUE(dynamic_cast<const CQvComp*>(result->GetFirstSheet()));
    auto* resultView = dynamic_cast<CQvView*>(result->firstView());
    ASSERT_TRUE(resultView);
    resultView->viewport()->resize(kWidth, kHeight);
    EXPECT_FALSE(isBlank(picture(*resultView)));
    answer = platform::Answer::No;  // the comparison is not kept
    ASSERT_TRUE(run(cmd::kFileClose));
    answer = platform::Answer::Ok;
    ASSERT_EQ(app->drawingDocuments().size(), 2u);

    // Convert the plan to DWG and open that.
    const std::string converted = folder.file("plan.dwg");
    ASSERT_TRUE(run(cmd::kConvert, [&](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(converted));
        } else {
            dialog.findChild<QComboBox*>()->setCurrentText("plan.dxf");
            control<QRadioButton>(dialog, "DWG").click();
        }
        dialog.accept();
    }));
    EXPECT_EQ(dwgFileIdentify(converted.c_str()), DWG_FILE_R13);
    CQvView& asDwg = open(converted);
    EXPECT_FALSE(isBlank(picture(asDwg)));
    EXPECT_EQ(entityCount(asDwg), planEntities) << "the plan, not the comparison, was converted";

    // Pick a block of the DWG: its description goes to the partner program.
    const InformationPartner partnerProgram;
    ASSERT_TRUE(partnerProgram.server.isListening());
    const std::vector<std::string>& received = partnerProgram.received;
    app->m_nInfoMode = 1;
    ASSERT_TRUE(run(cmd::kEntityInfo));
    click(asDwg, at(asDwg, kWindowInWall));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find(":BLOCKNAME:WINDOW:"), std::string::npos) << received[0];

    // The plot file and the slide of the plan.
    messages.clear();
    for (const char* name : {"plan.plt", "plan.sld"}) {
        EXPECT_FALSE(isBlank(picture(open(copySample(name))))) << name;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(run(cmd::kFileClose));
    ASSERT_TRUE(run(cmd::kFileClose));

    // Print to a PDF file.
    ASSERT_TRUE(run(cmd::kPrintDirect));
    const std::string written = contentOf(pdf);
    EXPECT_EQ(written.rfind("%PDF", 0), 0u);
    EXPECT_NE(written.find("/Count 1"), std::string::npos);
}

}  // namespace
}  // namespace test
