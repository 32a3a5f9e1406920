// The measuring tools in the viewer's own drawing view, driven by the mouse.

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include "viewer/markup/tests/redline_fixture.h"
#include "viewer/resources/command_ids.h"

namespace test {
namespace {

class MeasuringView : public RedlineTest {
protected:
    void SetUp() override {
        RedlineTest::SetUp();
        view = &open();
        // The tests click a little inside the corners and rely on this snap to land on the corners
        // themselves.
        view->m_snapOptions.m_wSnapModes = SNAP_ENDPOINT;
    }

    // A scroll area receives its mouse input through its viewport widget, so events are sent there
    // with positions relative to it.
    void send(QEvent::Type type, Vec2 point, Qt::MouseButton button) {
        const QPointF position = at(*view, point);
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, position, view->viewport()->mapToGlobal(position), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    void clickAt(Vec2 point) {
        send(QEvent::MouseMove, point, Qt::NoButton);
        send(QEvent::MouseButtonPress, point, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }

    void press(Qt::Key key) { QTest::keyClick(view->viewport(), key); }

    int countOf(int type) const {
        const std::vector<int> types = entityTypes(redlineDrawing(*view));
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }

    CQvView* view = nullptr;
};

TEST_F(MeasuringView, TheDistanceOfTwoCornersSnappedWithTheMouse) {
    ASSERT_TRUE(run(cmd::kMeasureDistance));
    clickAt({1, 1});
    send(QEvent::MouseMove, {60, 1}, Qt::NoButton);
    clickAt({99, 49});
    EXPECT_FALSE(view->m_bToolActive);
    // The clicks at (1, 1) and (99, 49) snap to the corners (0, 0) and (100, 50), so the full
    // diagonal is expected and not the distance between the pointer positions.
    const double expected = std::hypot(100, 50);
    EXPECT_EQ(view->m_strDistance, "Distance: " + view->FormatLength(expected).toStdString());

    // Copy takes the text of the last measurement, which is still there after the tool has
    // finished.
    ASSERT_TRUE(run(cmd::kCopy));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), view->m_strDistance);
}

TEST_F(MeasuringView, AMeasurementGoesIntoTheRedlineWhenAsked) {
    // Set before the tool is chosen, because choosing it is what starts the redline.
    view->m_snapOptions.m_nSnapFlag1 = 1;
    ASSERT_TRUE(run(cmd::kMeasureDistance));
    ASSERT_TRUE(view->currentRedline()) << "a tool that writes markup starts a redline";
    clickAt({1, 1});
    send(QEvent::MouseMove, {60, 1}, Qt::NoButton);
    clickAt({99, 1});
    EXPECT_EQ(view->m_strDistance, "Distance: " + view->FormatLength(100).toStdString());
    // The measurement leaves one line and one text in the redline's drawing.
    EXPECT_EQ(countOf(DWG_ENT_LINE), 1);
    EXPECT_EQ(countOf(DWG_ENT_TEXT), 1);
}

TEST_F(MeasuringView, ChoosingAnotherToolKeepsTheLengthSoFar) {
    ASSERT_TRUE(run(cmd::kMeasurePolyline));
    clickAt({1, 1});
    send(QEvent::MouseMove, {60, 1}, Qt::NoButton);
    clickAt({99, 1});
    // The pointer has moved on but nothing was clicked, so this open side must not count: the
    // length stays 100.
    send(QEvent::MouseMove, {99, 20}, Qt::NoButton);
    // Starting the zoom tool abandons the polyline, which stores the length of the sides already
    // clicked.
    ASSERT_TRUE(run(cmd::kZoomWindow));
    EXPECT_FALSE(view->m_bToolActive);
    EXPECT_EQ(view->m_strPolyline, "Length: " + view->FormatLength(100).toStdString());
}

TEST_F(MeasuringView, EnterFinishesAnAreaAndTheSecondEscapeLeavesTheTool) {
    ASSERT_TRUE(run(cmd::kMeasureArea));
    clickAt({1, 1});
    send(QEvent::MouseMove, {60, 1}, Qt::NoButton);
    clickAt({99, 1});
    send(QEvent::MouseMove, {99, 30}, Qt::NoButton);
    clickAt({99, 49});
    send(QEvent::MouseMove, {70, 45}, Qt::NoButton);
    press(Qt::Key_Return);
    EXPECT_FALSE(view->m_bToolActive);
    // The corners (0, 0), (100, 0) and (100, 50) form a triangle of 100 × 50 / 2 = 2500. Taking
    // the pointer at (70, 45) as a fourth corner would give another area.
    EXPECT_EQ(view->m_strArea, "Area: " + view->FormatLength(2500, 1).toStdString())
        << "the three corners clicked, not the pointer";

    // Enter ended the area but left the tool chosen, so a click starts the next area at once.
    clickAt({1, 1});
    send(QEvent::MouseMove, {60, 1}, Qt::NoButton);
    ASSERT_TRUE(view->m_bToolActive);
    press(Qt::Key_Escape);
    EXPECT_FALSE(view->m_bToolActive) << "the first Escape cancels the area";
    EXPECT_EQ(view->GetTool(), cmd::kMeasureArea);
    press(Qt::Key_Escape);
    EXPECT_EQ(view->GetTool(), view->GetDefaultTool()) << "the second leaves the tool";
}

}  // namespace
}  // namespace test
