/*
 * Supplies a small drawing with known measurements, a receiver for messages to a partner program,
 * a picture comparison and a fixture that opens files in the main view. A test usually calls
 * openPlan, which writes the drawing and passes it to open, and then reads the window or camera
 * back from the view's map. Because plan and view size are fixed, results can be checked as plain
 * numbers.
 */
#pragma once

#include <QCoreApplication>

#include "platform/desktop/dde/server.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewer/docview/main_view.h"
#include "viewer/resources/text/view_commands.h"
#include "viewer/shell/tests/viewer_fixture.h"

namespace test {

/// A square of 100 units with a red line of 30 across its middle, a block DOOR placed at (70, 20),
/// and the named view DETAIL of 40 by 30 about the middle.
inline void drawSquarePlan(const std::string& path) {
    Drawing dwg = newDrawing();
    const Vec3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    // The remainder closes the square: side 3 joins corner 3 to corner 0.
    for (int side = 0; side < 4; ++side) add(dwg, line(corners[side], corners[(side + 1) % 4]));
    DwgEntRecord measured = line({35, 50, 0}, {65, 50, 0});
    measured.header.colour = 1;
    add(dwg, measured);
    // The leaf is a diagonal from the block's origin, so in the plan it runs from (70, 20) to (80,
    // 30).
    DwgEntRecord leaf = line({0, 0, 0}, {10, 10, 0});
    leaf.header.colour = 3;
    DwgEntRecord door = insertOf(addBlock(dwg, "DOOR", {leaf}));
    door.insert.insertion = {70, 20, 0};
    add(dwg, door);

    DwgViewBlock detail{};
    // 40 by 30 has the same proportions as the fixture's view of 400 by 300.
    detail.height = 30;
    detail.width = 40;
    detail.centre = {50, 50};
    detail.direction = {0, 0, 1};
    detail.lensLength = 50;
    DwgView named{};
    dwgViewReset(&named);
    dwgViewSetup(&named, "DETAIL", 0, &detail);
    int index = 0;
    dwgViewAdd(dwg.get(), &named, &index);
    dwgDrawingExtents(dwg.get());
    // A fatal check leaves just this function, which has to return void for it; the caller carries
    // on.
    ASSERT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
}

/// The partner program that is told about picked entities: it keeps what it is sent.
struct InformationPartner {
    std::vector<std::string> received;
    // The handler refers to this object, which must therefore stay where it is. As received is
    // declared first, it exists before the server and outlives it. Every transaction gets an empty
    // reply, but the data is kept for Execute alone.
    desktop::dde::Server server{QString(text::kInformationService).toStdString(),
                                [this](const desktop::dde::Transaction& transaction) {
                                    if (transaction.verb == desktop::dde::Verb::Execute) {
                                        received.push_back(transaction.data);
                                    }
                                    return desktop::dde::Reply(std::string());
                                }};
};

/// Whether two pictures have the same size and pixels.
inline bool isSame(const canvas::Image& first, const canvas::Image& second) {
    // Sizes are compared first, so the loop reads no pixel outside the second picture.
    if (first.width() != second.width() || first.height() != second.height()) return false;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.at(x, y) != second.at(x, y)) return false;
        }
    }
    return true;
}

/// The viewer with one file open in a main view of a known size.
class DrawingViewTest : public ViewerTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    CQvView& open(const std::string& path) {
        // Set before opening, so that the view starts at the extents of the drawing.
        app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
        Document* document = app->OpenDocumentFile(path);
        EXPECT_TRUE(document);
        auto* view = document ? dynamic_cast<CQvView*>(document->firstView()) : nullptr;
        // A reference has to be returned, so a missing view ends the test by an exception.
        if (!view) throw std::runtime_error("no main view for " + path);
        // The frame is 200 larger each way to leave room around the view. The viewport gets its
        // exact size after the frame is shown, when the layout has already been applied.
        frame().resize(kWidth + 200, kHeight + 200);
        frame().show();
        view->viewport()->resize(kWidth, kHeight);
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        view->viewport()->repaint();
        return *view;
    }

    CQvView& openPlan() {
        const std::string path = folder.file("plan.dwg");
        drawSquarePlan(path);
        return open(path);
    }

    static Rect2 windowOf(const CQvView& view) {
        Rect2 shown{};
        mapGetWindow(view.GetEngView()->viewMap, &shown);
        return shown;
    }

    // Reads the view's three-dimensional settings from the map that draws it, so a test sees what
    // is in force.
    static MapView3D cameraOf(const CQvView& view) {
        MapView3D camera{};
        mapGet3D(view.GetEngView()->viewMap, &camera);
        return camera;
    }
};

}  // namespace test
