/*
 * Drives the measuring tools with synthetic mouse events over real drawing geometry and checks the
 * texts, prompts and state they leave behind. Measuring collects entities in a drawing of its own;
 * open() then hands that drawing to a sheet, makes a view of it and ties a MeasureWindow to the
 * view. The window passes Qt events to the CQvMeasuring methods and answers their questions from
 * public fields, so a test changes the tool or the snap by assigning a field after open().
 * Geometry has to be added before open(), because the drawing is given away there. PaperSpace
 * builds on this with a sheet that has viewports.
 */
#include "viewer/markup/measure/measuring_tools.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <map>

#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "viewer/resources/command_ids.h"

namespace test {
namespace {

/// A window with the measuring tools over one drawing sheet view, as a main view has them.
class MeasureWindow : public QWidget, public CQvMeasuring {
public:
    // The moves the tests send hold no button, and Qt delivers such moves to a widget only while
    // mouse tracking is on.
    MeasureWindow() { setMouseTracking(true); }

    int tool = cmd::kMeasureDistance;
    CQvSheetVw* sheetView = nullptr;
    CQvDoc* document = nullptr;
    CQvDevice device;
    // With end points on, a click at a rounded pixel still yields the exact end of a line. Tests
    // that want the bare pointer position set this to 0.
    std::uint16_t snapKinds = SNAP_ENDPOINT;
    bool showsPaper = false;
    bool inPaperUnits = false;
    std::map<int, QString> panes;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        MeasureLButtonDown(tool, keysOf(event), pixelOf(event));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        MeasureMouseMove(tool, keysOf(event), pixelOf(event));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        MeasureLButtonDblClk(tool, keysOf(event), pixelOf(event));
    }

    QWidget* measureWidget() override { return this; }
    CQvSheetVw* measureSheetView() override { return sheetView; }
    CQvDoc* measureDocument() override { return document; }
    const CQvDevice& measureDevice() override { return device; }
    bool measureShowsPaperSpace() override { return showsPaper; }
    // A later text for a pane replaces the earlier one, so a test reads the last text written
    // there.
    void measurePrompt(int pane, const QString& text) override { panes[pane] = text; }
    std::uint16_t snapMode() override { return snapKinds; }
    int aperture() override { return 8; }
    bool measuresToRedline() override { return false; }
    bool measuresInPaperUnits() override { return inPaperUnits; }
    bool snapsCursor() override { return true; }
    bool showsMarker() override { return true; }
    int markerColour() override { return 2; }
    int markerSize() override { return 6; }
    int measureRedlineReady() override { return 0; }
    void refreshUnits() override {}

    /// The engine's snap search among what the drawing draws in the pick box.
    int measurePickSnap(CQvOzraVw& view, QvSnapRecord& record, const Vec3* from) override {
        DwgEntId ids[16] = {};
        std::int32_t viewports[16] = {};
        ViewRecord* engineView = view.GetEngView()->view;
        const int hits =
            viewPickByRect(engineView, PICK_TOUCHING, &record.pickRect, 16, ids, viewports);
        // A negative result counts as no hit, just like zero, and the snap search is then not run.
        if (hits <= 0) return 0;
        // The pick may fill all 16 slots, but the count passed on stops at 15.
        return viewPickSnapByList(engineView, &record, from, std::min(hits, 15), ids, viewports);
    }

private:
    static unsigned keysOf(const QMouseEvent* event) {
        unsigned keys = 0;
        if (event->modifiers() & Qt::ShiftModifier) keys |= kMeasureShift;
        if (event->modifiers() & Qt::ControlModifier) keys |= kMeasureCtrl;
        return keys;
    }
    // Positions are rounded to whole pixels, which is why tests can compare m_ptCurrent exactly
    // with the integer points they sent.
    static Vec2 pixelOf(const QMouseEvent* event) {
        return {double(event->position().toPoint().x()), double(event->position().toPoint().y())};
    }
};

class Measuring : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        app->m_dwgOptions.m_nFontSearch = VIEW_TEXT_NONE;
        dwg = newDrawing();
    }

    // The window holds plain pointers to the view and the document, so it goes before the base
    // class takes its own things down.
    void TearDown() override {
        window.reset();
        SheetTest::TearDown();
    }

    // Call this before open(), as dwg is empty once the drawing has been released to the sheet.
    void addLines(std::initializer_list<std::pair<Vec3, Vec3>> lines) {
        for (const auto& [start, end] : lines) add(dwg, line(start, end));
    }

    /// Shows the drawing, and lets a window measure it in decimal units of 4 places.
    void open() {
        // Two specks far away keep what is measured off the edges of the window.
        addLines({{{-4, -4, 0}, {-4, -3.9, 0}}, {{10, 10, 0}, {10, 10.1, 0}}});
        // Runs after the last entity is in, so that the extents take in the specks too.
        dwgDrawingExtents(dwg.get());
        auto sheet = std::make_unique<CQvOzra>(document.get());
        // Ownership passes from dwg to the sheet here.
        sheet->m_drawing.Attach(dwg.release());
        sheet->Load(folder.file("plan.dwg"));
        document->AddSheet(std::move(sheet));
        // On the window's own device, whose pixels run down as the mouse's do.
        view = document->GetFirstSheet()->CreateSheetVw(screenDevice);
        ASSERT_TRUE(view);
        view->ApplyDisplaySettings();
        view->GetEngView()->Extents();
        draw();
        window = std::make_unique<MeasureWindow>();
        // pixelOf gives pixels of the view, and send uses them unchanged as positions in this
        // widget, so the two must share one pixel grid.
        window->resize(kSide, kSide);
        window->sheetView = view.get();
        window->document = document.get();
        window->device = screenDevice;
        window->m_units.documentKind = kUnitsDecimal;
        window->m_units.documentValue = 4;
    }

    // Goes through the map the view has at the moment, so the same world point gives another pixel
    // after a zoom. Rounding can move a point by up to half a pixel on each axis; a test without
    // snapping therefore has to allow for a tolerance.
    QPoint pixelOf(const Vec3& world) const {
        Vec2 pixel{};
        map3DToPix(viewGetMap(view->GetEngView()->view), &world, &pixel);
        return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
    }

    void send(QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys = {}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // Follows Qt's convention: buttons() describes the state after the event, so the left
        // button counts as held for a press or a double click, but no longer for its own release.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                            : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), window->mapToGlobal(QPointF(at)), button, held, keys);
        QApplication::sendEvent(window.get(), &event);
    }

    /// The pointer moves there, and the user clicks.
    void clickAt(const Vec3& world, Qt::KeyboardModifiers keys = {}) {
        // The move comes first, as with a real mouse, so the tool has seen the pointer at this
        // place before the press arrives.
        moveTo(world, keys);
        send(QEvent::MouseButtonPress, pixelOf(world), keys);
        send(QEvent::MouseButtonRelease, pixelOf(world), keys);
    }

    void moveTo(const Vec3& world, Qt::KeyboardModifiers keys = {}) {
        send(QEvent::MouseMove, pixelOf(world), keys);
    }

    // Qt reports a double click as press, release, double click, release. The full click at the
    // front therefore reaches the tool as an ordinary click of its own, and the double click
    // follows at the same pixel.
    void doubleClickAt(const Vec3& world) {
        clickAt(world);
        send(QEvent::MouseButtonDblClick, pixelOf(world));
        send(QEvent::MouseButtonRelease, pixelOf(world));
    }

    QString prompt() const { return window->panes[0]; }

    Drawing dwg;
    std::unique_ptr<MeasureWindow> window;
};

// The line is the hypotenuse of a 3-4-5 triangle. The prompt carries further text after the
// distance, so its start is compared, while m_strDistance holds the distance alone and is compared
// whole.
TEST_F(Measuring, TheDistanceOfTwoSnappedPoints) {
    addLines({{{0, 0, 0}, {3, 4, 0}}});
    open();
    clickAt({0, 0, 0});
    EXPECT_TRUE(window->m_bToolActive);
    moveTo({3, 4, 0});
    EXPECT_TRUE(prompt().startsWith("Distance: 5.0000   ")) << prompt().toStdString();
    clickAt({3, 4, 0});
    EXPECT_FALSE(window->m_bToolActive);
    EXPECT_EQ(window->m_strDistance, "Distance: 5.0000");
    EXPECT_TRUE(prompt().startsWith("Distance: 5.0000  ")) << prompt().toStdString();
}

// The line climbs from z = 0 to z = 5. With Ctrl the second point is taken at z = 0, which gives
// sqrt(9 + 16) = 5. Without it the rise counts: sqrt(9 + 16 + 25) = 7.0711.
TEST_F(Measuring, CtrlMeasuresAtTheElevationOfTheFirstPoint) {
    addLines({{{0, 0, 0}, {3, 4, 5}}});
    open();
    clickAt({0, 0, 0});
    moveTo({3, 4, 5}, Qt::ControlModifier);
    EXPECT_EQ(window->m_zLock, 0);
    clickAt({3, 4, 5}, Qt::ControlModifier);
    EXPECT_EQ(window->m_strDistance, "Distance: 5.0000");
    // The tool starts over after a finished distance, so this click is the first point of a new
    // one.
    clickAt({3, 4, 5});
    moveTo({0, 0, 0});
    clickAt({0, 0, 0});
    EXPECT_EQ(window->m_strDistance, "Distance: 7.0711");
}

TEST_F(Measuring, ASecondClickNearTheFirstDoesNothing) {
    addLines({{{0, 0, 0}, {3, 4, 0}}});
    open();
    clickAt({0, 0, 0});
    const QPoint first = pixelOf({0, 0, 0});
    // Ten pixels along both axes is still too near: the press neither ends the measurement nor
    // stores a distance.
    send(QEvent::MouseMove, first + QPoint(10, 10));
    send(QEvent::MouseButtonPress, first + QPoint(10, 10));
    EXPECT_TRUE(window->m_bToolActive);
    EXPECT_TRUE(window->m_strDistance.empty());
}

TEST_F(Measuring, ShiftConstrainsADiagonalToTheVertical) {
    addLines({{{0, 0, 0}, {3, 4, 0}}});
    open();
    // Without snapping nothing can pull the point off the pixel that was sent.
    window->snapKinds = 0;
    clickAt({0, 0, 0});
    const QPoint first = pixelOf({0, 0, 0});
    // The offset is equal on both axes, which is the tie between horizontal and vertical. The
    // vertical wins: x falls back to that of the first point, and y keeps its 40 pixels.
    send(QEvent::MouseMove, first + QPoint(40, 40), Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(window->m_ptCurrent.x, first.x());
    EXPECT_DOUBLE_EQ(window->m_ptCurrent.y, first.y() + 40);
}

TEST_F(Measuring, ShiftPutsASnappedVertexOnTheConstrainedLine) {
    addLines({{{0, 0, 0}, {3, 4, 0}}});
    open();
    window->tool = cmd::kMeasurePerimeter;
    clickAt({0, 0, 0});
    // The snap looks where the pointer truly is, away from the constrained point.
    QCursor::setPos(window->mapToGlobal(pixelOf({3, 4, 0})));
    // From (0, 0) the pointer goes 3 across and 4 up, so the vertical is the nearer axis. The
    // snapped corner (3, 4) is then carried over to that line as (0, 4).
    clickAt({3, 4, 0}, Qt::ShiftModifier);
    // Asserted rather than expected, because the checks below read the second element of both
    // arrays.
    ASSERT_EQ(window->m_rubPolyline.count, 2);
    EXPECT_DOUBLE_EQ(window->m_worldPts[1].x, 0);
    EXPECT_DOUBLE_EQ(window->m_worldPts[1].y, 4);
    // The rubber band is kept in pixels and has to agree with the world point: x from the first
    // vertex, y from the snapped one.
    EXPECT_DOUBLE_EQ(window->m_rubPolyline.points[1].x, pixelOf({0, 0, 0}).x());
    EXPECT_DOUBLE_EQ(window->m_rubPolyline.points[1].y, pixelOf({3, 4, 0}).y());
}

TEST_F(Measuring, AClosedPathEndsWithAClickOnItsFirstVertex) {
    addLines({{{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {3, 4, 0}}, {{3, 4, 0}, {0, 0, 0}}});
    open();
    window->tool = cmd::kMeasurePerimeter;
    clickAt({0, 0, 0});
    clickAt({3, 0, 0});
    clickAt({3, 4, 0});
    // The fourth click hits the first vertex and closes the path, and the closing side counts: 3 +
    // 4 + 5 = 12.
    clickAt({0, 0, 0});
    EXPECT_FALSE(window->m_bToolActive);
    EXPECT_EQ(window->m_strPath, "Perimeter: 12.0000");
}

TEST_F(Measuring, AnOpenPolylineEndsWithADoubleClick) {
    addLines({{{0, 0, 0}, {3, 4, 0}}, {{3, 4, 0}, {6, 0, 0}}});
    open();
    window->tool = cmd::kMeasurePolyline;
    clickAt({0, 0, 0});
    // The click inside doubleClickAt sets the second vertex, and the double click ends the line
    // there without adding length, so 5 remains.
    doubleClickAt({3, 4, 0});
    EXPECT_FALSE(window->m_bToolActive);
    EXPECT_EQ(window->m_strPolyline, "Length: 5.0000");
}

TEST_F(Measuring, AbandoningAPolylineKeepsItsLengthSoFar) {
    addLines({{{0, 0, 0}, {3, 4, 0}}, {{3, 4, 0}, {6, 0, 0}}});
    open();
    window->tool = cmd::kMeasurePolyline;
    clickAt({0, 0, 0});
    clickAt({3, 4, 0});
    clickAt({6, 0, 0});
    // Three vertices are set by now, two sides of 5 each, so the abandoned line still reports 10.
    // The rubber band's points are given up at the same time.
    window->MeasureAbandon(cmd::kMeasurePolyline);
    EXPECT_FALSE(window->m_bToolActive);
    EXPECT_EQ(window->m_strPolyline, "Length: 10.0000");
    EXPECT_EQ(window->m_rubPolyline.points, nullptr);
}

TEST_F(Measuring, TheAreaOfATiltedSquareIsThatOfTheSquare) {
    // Each slanted side runs from z = 0 to z = c, with c about 3.5355, so its length is sqrt(c² +
    // c²) = 5 and the figure is a square tilted by 45 degrees. Seen from above it covers only 5 ×
    // 3.5355 = 17.68; the expected 25 shows that the area is taken in the plane of the corners.
    const double c = 5 * std::sqrt(0.5);
    const Vec3 corners[] = {{0, 0, 0}, {5, 0, 0}, {5, c, c}, {0, c, c}};
    for (int i = 0; i < 4; ++i) add(dwg, line(corners[i], corners[(i + 1) % 4]));
    open();
    window->tool = cmd::kMeasureArea;
    for (const Vec3& corner : corners) clickAt(corner);
    // This clicks the last corner a second time before ending, and the repeated vertex must not
    // change the area.
    doubleClickAt(corners[3]);
    EXPECT_FALSE(window->m_bToolActive);
    EXPECT_EQ(window->m_strArea, "Area: 25.0000");
}

TEST_F(Measuring, CornersOutsideOnePlaneGiveNoArea) {
    // Three of the corners lie at z = 0 and the third is raised to 2, so no plane holds all four.
    const Vec3 corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 2}, {0, 4, 0}};
    for (int i = 0; i < 4; ++i) add(dwg, line(corners[i], corners[(i + 1) % 4]));
    open();
    window->tool = cmd::kMeasureArea;
    clickAt(corners[0]);
    clickAt(corners[1]);
    clickAt(corners[2]);
    clickAt(corners[3]);
    clickAt(corners[0]);
    EXPECT_FALSE(window->m_bToolActive);
    // The refusal appears in the prompt alone; no area text is stored.
    EXPECT_TRUE(window->m_strArea.empty());
    EXPECT_EQ(prompt(), "The corners of the area do not lie in one plane.");
}

TEST_F(Measuring, CornersOnOneLineHaveNoArea) {
    addLines({{{0, 0, 0}, {8, 0, 0}}});
    open();
    window->tool = cmd::kMeasureArea;
    // (4, 0) is no end point of the line from 0 to 8, only its middle, so the midpoint snap is
    // needed to hit it exactly.
    window->snapKinds = SNAP_ENDPOINT | SNAP_MIDPOINT;
    clickAt({0, 0, 0});
    clickAt({4, 0, 0});
    doubleClickAt({8, 0, 0});
    EXPECT_EQ(prompt(), "Area: 0");
    // A zero area is shown to the user but is not kept as a result.
    EXPECT_TRUE(window->m_strArea.empty());
}

/// A sheet of 100 by 100 with a viewport from (20, 20) to (60, 60) onto 10 by 10 of model space
/// about (5, 0): one unit of model space is four of paper space.
class PaperSpace : public Measuring {
protected:
    void SetUp() override {
        Measuring::SetUp();
        addLines({{{0, 0, 0}, {10, 0, 0}}});
        // This viewport spans the whole sheet at one to one. It has to come first, since the tests
        // expect the next one to be found as number 2.
        addViewport({0, 0, 100, 100}, 100, {50, 50});
        addViewport({20, 20, 60, 60}, 10, {5, 0});
        open();
        view->SetPaperSpace(kPaperSpaceShown);
        // The whole sheet.
        const MapView3D sheet{100, 100, {50, 50}, {}, {0, 0, 1}, 50, 0, 0, 0, 0};
        // Replaces the view's map with one of 100 by 100 about (50, 50). From here on pixelOf
        // takes sheet coordinates, so the map must be set before a test asks for a pixel.
        mapSet3D(viewGetMap(view->GetEngView()->view), &sheet);
        draw();
        window->showsPaper = true;
        // The tests click places with no entity point under them, so the results carry pixel
        // rounding and are compared with a tolerance.
        window->snapKinds = 0;
    }

    // side is both the width and the height of what the viewport shows, and centre is the middle
    // of it. Sheet units per model unit follow from the corners: 40 / 10 = 4 for the second
    // viewport.
    void addViewport(Rect2 corners, double side, Vec2 centre) {
        add(dwg, entity(DWG_ENT_VIEWPORT, [&](DwgEntRecord& e) {
                e.header.paperSpace = 1;
                e.viewport.config.corners = corners;
                e.viewport.config.view = {side, side, centre, {}, {0, 0, 1}, 50, 0, 0, 0, 0};
            }));
    }
};

TEST_F(PaperSpace, TheViewportUnderAPointIsFound) {
    const QPoint inside = pixelOf({40, 40, 0});
    const QPoint outside = pixelOf({80, 80, 0});
    EXPECT_EQ(window->FindPaperSpaceViewport(inside.x(), inside.y()), 2);
    // (80, 80) does lie within the viewport that spans the sheet, yet the answer is 0: that one
    // does not count as a viewport under the point.
    EXPECT_EQ(window->FindPaperSpaceViewport(outside.x(), outside.y()), 0);
}

TEST_F(PaperSpace, AMeasurementInsideAViewportIsInModelUnits) {
    clickAt({25, 40, 0});
    moveTo({55, 40, 0});
    clickAt({55, 40, 0});
    ASSERT_TRUE(window->m_strDistance.starts_with("Distance: (model space) 7."))
        << window->m_strDistance;
    // Both "Distance: (model space) " and "Distance: (paper space) " are 24 characters long, so
    // the number starts at index 24. The clicks are 30 sheet units apart, which is 30 / 4 = 7.5 in
    // the model.
    const double measured = std::stod(window->m_strDistance.substr(24));
    EXPECT_NEAR(measured, 30.0 / 4, 0.2);
}

TEST_F(PaperSpace, PaperUnitsAreTakenInsideViewportsWhenAsked) {
    // The same two clicks as in the model space test now give about 30 instead of 7.5.
    window->inPaperUnits = true;
    clickAt({25, 40, 0});
    moveTo({55, 40, 0});
    clickAt({55, 40, 0});
    ASSERT_TRUE(window->m_strDistance.starts_with("Distance: (paper space) "))
        << window->m_strDistance;
    EXPECT_NEAR(std::stod(window->m_strDistance.substr(24)), 30, 1);
}

TEST_F(PaperSpace, AMeasurementOutsideEveryViewportIsInPaperUnits) {
    // Both points lie right of x = 60 and above y = 60, clear of the second viewport. inPaperUnits
    // stays false, so the place alone decides on paper units.
    clickAt({65, 80, 0});
    moveTo({95, 80, 0});
    clickAt({95, 80, 0});
    ASSERT_TRUE(window->m_strDistance.starts_with("Distance: (paper space) "))
        << window->m_strDistance;
    EXPECT_NEAR(std::stod(window->m_strDistance.substr(24)), 30, 1);
}

TEST_F(Measuring, TheViewsOwnSnapFindsThePointsOfAPickedPolyline) {
    addPolyline(dwg, {}, {vertex(0, 0, 1), vertex(2, 0), vertex(2, 3)});
    open();
    const auto snapped = [&](Vec3 cursor, std::uint16_t kinds) {
        const QPoint at = pixelOf(cursor);
        Vec2 pixel{double(at.x()), double(at.y())};
        Vec2 world{};
        const int found = window->SnapToEntities(pixel, world, kinds, 8);
        // A miss comes back as NaN, which compares equal to nothing, so it cannot pass for a found
        // point.
        return found ? Vec3{world.x, world.y, 0} : Vec3{NAN, NAN, NAN};
    };
    // The bulge of 1 is a half circle below the chord, about (1, 0).
    const Vec3 onArc = snapped({1, -1, 0}, kSnapNearestPoint);
    // The snapped point must lie on the circle of radius 1 almost exactly, whereas its y is
    // checked loosely, as the cursor was rounded to a pixel.
    EXPECT_NEAR(std::hypot(onArc.x - 1, onArc.y), 1, 1e-9);
    EXPECT_NEAR(onArc.y, -1, 0.01);
    // The cursor is on the arc, a full radius away from the centre that the snap returns.
    EXPECT_THAT(snapped({1.05, -1, 0}, kSnapCentrePoint), isAt({1, 0, 0}));
    EXPECT_THAT(snapped({2, 2.9, 0}, kSnapEndPoint), isAt({2, 3, 0}));
    EXPECT_THAT(snapped({2, 1.4, 0}, kSnapMidPoint), isAt({2, 1.5, 0}));
    // The picking of a snap makes what it picked the sheet view's selection.
    const auto& selection = dynamic_cast<CQvOzraVw&>(*view).m_selection;
    // Several snaps have been made by now, so a count of 1 shows that a pick replaces the
    // selection and does not add to it.
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_NE(selection.GetHead()->entityId(dynamic_cast<CQvOzraVw&>(*view).drawing()), 0u);
    EXPECT_TRUE(std::isnan(snapped({8, 8, 0}, kSnapEndPoint).x)) << "nothing under the cursor";
}

TEST_F(Measuring, TheStatusPanesShowTheCursorInWorldUnits) {
    addLines({{{0, 0, 0}, {3, 4, 0}}});
    open();
    // No button is pressed: the panes follow the pointer before any measurement has begun.
    moveTo({3, 4, 0});
    EXPECT_EQ(window->panes[1], "3.0000");
    EXPECT_EQ(window->panes[2], "4.0000");
    EXPECT_EQ(window->panes[3], "0.0000");
}

}  // namespace
}  // namespace test
