#include "viewer/docview/main_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "viewengine/include/display_list.h"
#include "viewer/docview/tests/sheet_fixture.h"

namespace test {
namespace {

/// A drawing of (0, 0) to (100, 50): a red frame of four lines and a green line across.
std::string plan() {
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    const auto line = [&](int color, double x0, double y0, double x1, double y1) {
        text += "0\nLINE\n8\n0\n62\n" + std::to_string(color) + "\n10\n" + std::to_string(x0) +
                "\n20\n" + std::to_string(y0) + "\n30\n0\n11\n" + std::to_string(x1) + "\n21\n" +
                std::to_string(y1) + "\n31\n0\n";
    };
    line(1, 0, 0, 100, 0);
    line(1, 100, 0, 100, 50);
    line(1, 100, 50, 0, 50);
    line(1, 0, 50, 0, 0);
    line(3, 0, 25, 100, 25);
    text += "0\nENDSEC\n0\nEOF\n";
    return text;
}

constexpr canvas::Color kBackground = canvas::kBlack;

class MainView : public ViewerTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    CQvView& open(const std::string& content = plan()) {
        // A drawing with no view of its own is shown whole.
        app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
        Document* document = app->OpenDocumentFile(folder.write("plan.dxf", content));
        EXPECT_TRUE(document);
        auto* view = dynamic_cast<CQvView*>(document->firstView());
        EXPECT_TRUE(view);
        frame().resize(kWidth + 200, kHeight + 200);
        frame().show();
        view->viewport()->resize(kWidth, kHeight);
        QCoreApplication::processEvents();
        paint(*view);
        return *view;
    }

    static void paint(CQvView& view) { view.viewport()->repaint(); }

    static const canvas::Image& pixels(const CQvView& view) { return view.windowImage().image(); }

    /// The pixels that are not the background.
    static int inked(const CQvView& view) {
        const canvas::Image& image = pixels(view);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += image.at(x, y) != kBackground;
        }
        return count;
    }

    static Rect2 window(const CQvView& view) {
        Rect2 shown{};
        mapGetWindow(view.GetEngView()->viewMap, &shown);
        return shown;
    }

    static Vec2 pixelOf(const CQvView& view, Vec2 point) {
        Vec2 pixel{};
        mapWinToPix(view.GetEngView()->viewMap, &point, &pixel);
        return pixel;
    }
};

TEST_F(MainView, ShowsTheDrawingThroughTheDisplayList) {
    CQvView& view = open();
    ASSERT_TRUE(view.GetEngView());
    EXPECT_EQ(devGetDriverID(view.GetEngView()->device.device), DEV_DRIVER_DISPLAY_LIST);
    EXPECT_TRUE(view.GetFirstSheetVw()->IsDisplayListValid());
    EXPECT_GT(inked(view), 400);
}

}  // namespace
}  // namespace test
