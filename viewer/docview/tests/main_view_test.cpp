/*
 * Drives the main document view as a user would and checks the result in three places: the
 * engine's map, the pixels of the window image and the state of the display list. A test opens a
 * small file through open() or openFile(), sends mouse, wheel, key or menu input, and compares the
 * map window before and after. Zooms and pans from the same direction should only replay the
 * display list, while another view direction makes it invalid until the next paint. Input handlers
 * act at once, but new pixels may need paint(), and timed behaviour needs a wait.
 */
#include "viewer/docview/main_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "viewengine/include/display_list.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "viewer/docview/transparent_blit.h"
#include "viewer/resources/cursors.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/shell/tests/dxf_text.h"

namespace test {
namespace {

/// A drawing of (0, 0) to (100, 50): a red frame of four lines and a green line across.
std::string plan() {
    // The green line runs at half height, so its middle, (50, 25), is also the centre of the
    // drawing. Many tests look for green there.
    return framedPlan(dxfLine(kDxfGreen, 0, 25, 100, 25));
}

constexpr canvas::Color kBackground = canvas::kBlack;

// Opens files in a view whose client area is exactly 400 by 300 pixels, so that tests can use
// fixed pixel positions. The helpers are static and work on the view passed to them.
class MainView : public ViewerTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    CQvView& open(const std::string& content = plan(), const std::string& name = "plan.dxf") {
        return openFile(folder.write(name, content));
    }

    CQvView& openFile(const std::string& path) {
        // A drawing with no view of its own is shown whole.
        app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
        Document* document = app->OpenDocumentFile(path);
        EXPECT_TRUE(document);
        auto* view = dynamic_cast<CQvView*>(document->firstView());
        EXPECT_TRUE(view);
        // The frame is made larger than the view and shown first, because showing it lays out its
        // children and could undo a size given earlier.
        frame().resize(kWidth + 200, kHeight + 200);
        frame().show();
        resize(*view, {kWidth, kHeight});
        // Delivers the pending layout and size events before the paint, so the first picture
        // already has its final size.
        QCoreApplication::processEvents();
        paint(*view);
        return *view;
    }

    // A repaint happens before the call returns, while an update would only be queued and leave
    // the old pixels in place.
    static void paint(CQvView& view) { view.viewport()->repaint(); }

    /// Gives the view's client area that size.
    static void resize(CQvView& view, QSize client) {
        // What the scroll bars and borders take from the view is added back, so the viewport
        // itself gets the requested size.
        const QSize bars = view.size() - view.viewport()->size();
        view.resize(client + bars);
    }

    static const canvas::Image& pixels(const CQvView& view) { return view.windowImage().image(); }

    /// The pixels that are not the background.
    static int inked(const CQvView& view) {
        const canvas::Image& image = pixels(view);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            // The comparison counts as 1 or 0.
            for (int x = 0; x < image.width(); ++x) count += image.at(x, y) != kBackground;
        }
        return count;
    }

    // The part of the drawing on screen, in drawing units. y grows upward here, so y0 is the
    // bottom edge, while pixel rows count downward.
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

    // The inverse of pixelOf(). The answer depends on the current map, so a test takes it before
    // the zoom or pan it wants to check.
    static Vec2 worldOf(const CQvView& view, Vec2 pixel) {
        Vec2 point{};
        mapPixToWin(view.GetEngView()->viewMap, &pixel, &point);
        return point;
    }

    static double widthOf(const Rect2& rect) { return rect.x1 - rect.x0; }
    static double heightOf(const Rect2& rect) { return rect.y1 - rect.y0; }
    static Vec2 centreOf(const Rect2& rect) {
        return {(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
    }

    /// A move with the buttons that are held, as the window system reports it.
    static void move(CQvView& view, QPoint point, Qt::MouseButtons held = Qt::LeftButton,
                     Qt::KeyboardModifiers keys = {}) {
        // A move is caused by no button, so the button argument is empty and the held buttons
        // travel separately. The event is sent and not posted, so it has been handled when this
        // returns.
        QMouseEvent event(QEvent::MouseMove, point, view.viewport()->mapToGlobal(point),
                          Qt::NoButton, held, keys);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    static void drag(CQvView& view, QPoint from, QPoint to,
                     Qt::MouseButton button = Qt::LeftButton) {
        // Press, two moves and a release, the least that looks like a real drag. From (100, 75) to
        // (300, 225) the first move goes to (200, 150).
        QTest::mousePress(view.viewport(), button, {}, from);
        const QPoint halfway = (from + to) / 2;
        move(view, halfway, button);
        move(view, to, button);
        QTest::mouseRelease(view.viewport(), button, {}, to);
    }

    static void wheel(CQvView& view, QPoint point, int delta) {
        // The delta is the angle, where 120 is one notch of an ordinary wheel. A positive value
        // zooms in.
        QWheelEvent event(point, view.viewport()->mapToGlobal(point), {}, {0, delta}, Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    static bool showsCursor(const CQvView& view, int id) {
        // Cursors are compared by their pictures. A standard cursor has no pixmap and gives a null
        // image, and the null check keeps two such images from counting as equal.
        const QImage shown = view.viewport()->cursor().pixmap().toImage();
        return !shown.isNull() && shown == res::cursor(id).pixmap().toImage();
    }

    /// Whether a pixel, or one beside it, has the colour.
    static bool hasColorAt(const CQvView& view, Vec2 pixel, canvas::Color color) {
        // The search covers three by three pixels, since a mapped position is a fraction and the
        // drawn line may round to the pixel beside it. Positions off the image are skipped, so a
        // point at the edge can be asked for.
        const canvas::Image& image = pixels(view);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = int(pixel.x) + dx;
                const int y = int(pixel.y) + dy;
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                    image.at(x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    }

    /// Where the centre of the window goes when the engine pans it by these factors.
    static Vec2 pannedCentre(const CQvView& view, double fx, double fy) {
        // The pan is tried on a copy, so the view's own map does not move. The copy belongs to
        // this function and is freed once its window has been read.
        MapRecord* copy = mapDuplicate(view.GetEngView()->viewMap);
        mapPanFactor(copy, fx, fy);
        Rect2 moved{};
        mapGetWindow(copy, &moved);
        mapFree(copy);
        return centreOf(moved);
    }

    static bool samePixels(const canvas::Image& a, const canvas::Image& b) {
        // The sizes must match first, because the comparison reads as many pixels from b as a has.
        // It takes the rows as one unbroken block starting at row 0.
        if (a.width() != b.width() || a.height() != b.height()) return false;
        return std::equal(a.row(0), a.row(0) + std::ptrdiff_t(a.width()) * a.height(), b.row(0));
    }

    static bool isListValid(const CQvView& view) {
        return VelithDLIsValid(view.GetEngView()->view) != 0;
    }

    static void expectNear(const Rect2& actual, const Rect2& expected, double tolerance) {
        EXPECT_NEAR(actual.x0, expected.x0, tolerance);
        EXPECT_NEAR(actual.y0, expected.y0, tolerance);
        EXPECT_NEAR(actual.x1, expected.x1, tolerance);
        EXPECT_NEAR(actual.y1, expected.y1, tolerance);
    }
};

TEST_F(MainView, ShowsTheDrawingThroughTheDisplayList) {
    CQvView& view = open();
    ASSERT_TRUE(view.GetEngView());
    EXPECT_EQ(devGetDriverID(view.GetEngView()->device.device), DEV_DRIVER_DISPLAY_LIST);
    EXPECT_TRUE(isListValid(view));
    // A line one pixel thick covers at most the 400 pixels of the window's width, so a larger
    // count needs the frame as well as the green line.
    EXPECT_GT(inked(view), 400);
    // The whole drawing, in its middle.
    const Rect2 shown = window(view);
    EXPECT_LE(shown.x0, 0);
    EXPECT_GE(shown.x1, 100);
    EXPECT_NEAR(centreOf(shown).x, 50, 1e-6);
    EXPECT_NEAR(centreOf(shown).y, 25, 1e-6);
    EXPECT_TRUE(hasColorAt(view, pixelOf(view, {50, 25}), kGreen));
}

TEST_F(MainView, AZoomWindowShowsWhatWasDraggedAndOnlyReplays) {
    CQvView& view = open();
    const Rect2 before = window(view);
    // The corners are turned into drawing units now, because the zoom changes what these pixels
    // stand for.
    const Vec2 corner = worldOf(view, {100, 75});
    const Vec2 opposite = worldOf(view, {300, 225});

    // A click, or a drag of less than 16 pixels, changes nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, {100, 75});
    drag(view, {100, 75}, {110, 85});
    expectNear(window(view), before, 1e-9);
    EXPECT_FALSE(view.isTracking());

    // The width of one pixel in drawing units before the zoom. The new window may be off by half
    // of that.
    const double pixelSide = widthOf(before) / kWidth;
    drag(view, {100, 75}, {300, 225});
    // Checked before any paint: the zoom itself must not have thrown the list away.
    EXPECT_TRUE(isListValid(view));
    // The dragged rectangle of 200 by 150 already has the 4 to 3 shape of the view, so it is shown
    // as it is. The second corner is the lower one on screen, so its y comes first.
    expectNear(window(view), {corner.x, opposite.y, opposite.x, corner.y}, pixelSide / 2);
    paint(view);
    EXPECT_TRUE(hasColorAt(view, pixelOf(view, {50, 25}), kGreen));

    run(cmd::kZoomPrevious);
    expectNear(window(view), before, 1e-6);
}

TEST_F(MainView, TheZoomWindowKeepsTheProportionsOfTheView) {
    CQvView& view = open();
    const double pixelSide = widthOf(window(view)) / kWidth;
    const Vec2 corner = worldOf(view, {100, 100});
    // The press point stays fixed and the height grows downward, so the lower edge is at 100 + 150
    // = 250 and not at the 160 of the release.
    const Vec2 opposite = worldOf(view, {300, 250});
    // 200 wide and 60 high grows to 200 by 150.
    drag(view, {100, 100}, {300, 160});
    Rect2 expected{};
    drect_set(&expected, corner.x, corner.y, opposite.x, opposite.y);
    expectNear(window(view), expected, pixelSide / 2);
}

TEST_F(MainView, ZoomInAndOutHalveAndDoubleTheWindowUpToTheirLimits) {
    CQvView& view = open();
    const Rect2 before = window(view);
    run(cmd::kZoomIn);
    EXPECT_NEAR(widthOf(window(view)), widthOf(before) / 2, 1e-9);
    EXPECT_NEAR(centreOf(window(view)).x, centreOf(before).x, 1e-9);
    EXPECT_TRUE(isListValid(view));
    run(cmd::kZoomOut);
    expectNear(window(view), before, 1e-9);

    // Twenty halvings without a limit would magnify about a million times. The result has to stop
    // between 1000 and 3000, around a limit of 2000.
    for (int step = 0; step < 20; ++step) run(cmd::kZoomIn);
    // The drawing's width of 100 divided by the width shown, so 1 means that the drawing just
    // fills the window from side to side.
    const double inward = 100 / widthOf(window(view));
    EXPECT_GT(inward, 1000);
    EXPECT_LE(inward, 2000 * 1.5);
    // Forty steps are more than enough to come back from the inner limit and reach the outer one,
    // where the drawing takes up between about 0.0027 and 0.012 of the window.
    for (int step = 0; step < 40; ++step) run(cmd::kZoomOut);
    const double outward = 100 / widthOf(window(view));
    EXPECT_LT(outward, 0.008 * 1.5);
    EXPECT_GE(outward, 0.004 / 1.5);
}

TEST_F(MainView, ZoomPreviousTwiceComesBackToExtents) {
    CQvView& view = open();
    const Rect2 whole = window(view);
    drag(view, {100, 75}, {300, 225});
    const Rect2 zoomed = window(view);
    run(cmd::kZoomExtents);
    expectNear(window(view), whole, 1e-6);
    // Earlier views form a stack. The first step undoes the extents and the second undoes the
    // drag, where a single remembered view would only swap back and forth.
    run(cmd::kZoomPrevious);
    expectNear(window(view), zoomed, 1e-6);
    run(cmd::kZoomPrevious);
    expectNear(window(view), whole, 1e-6);
}

TEST_F(MainView, ExtentsOfATiltedViewHoldAllEightCorners) {
    std::string drawing = plan();
    // Adds a line from (0, 0, 0) to (100, 50, 80) ahead of the section's end, which gives the flat
    // plan a height.
    drawing.insert(drawing.find("0\nENDSEC"),
                   "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n50\n31\n80\n");
    CQvView& view = open(drawing);
    MapRecord* map = view.GetEngView()->viewMap;
    MapView3D tilted{};
    // The whole 3D record is read first and written back with one field changed, so the other
    // settings of the view survive.
    mapGet3D(map, &tilted);
    tilted.direction = {1, -1, 1};
    mapSet3D(map, &tilted);
    view.ZoomExtents();

    Vec3 minimum{};
    Vec3 maximum{};
    view.GetFirstSheetVw()->GetExtents(minimum, maximum);
    // With no height the eight corners would fall together into four and the test would prove
    // less.
    ASSERT_GT(maximum.z, minimum.z);
    for (const double x : {minimum.x, maximum.x}) {
        for (const double y : {minimum.y, maximum.y}) {
            for (const double z : {minimum.z, maximum.z}) {
                const Vec3 corner{x, y, z};
                Vec2 pixel{};
                map3DToPix(map, &corner, &pixel);
                // A pixel reaches half a pixel to each side of its centre, so the picture runs
                // from -0.5 to 399.5 across and 299.5 down.
                EXPECT_GE(pixel.x, -0.5) << x << " " << y << " " << z;
                EXPECT_LE(pixel.x, kWidth - 0.5) << x << " " << y << " " << z;
                EXPECT_GE(pixel.y, -0.5) << x << " " << y << " " << z;
                EXPECT_LE(pixel.y, kHeight - 0.5) << x << " " << y << " " << z;
            }
        }
    }
}

TEST_F(MainView, ZoomPreviousToAnotherDirectionRebuildsTheList) {
    CQvView& view = open();
    // pixels() refers to the live image, which later paints change, so the comparison needs a
    // copy.
    const canvas::Image fromAbove = pixels(view).copy(pixels(view).bounds());
    // Changing the map directly records nothing, so the view has to be saved by hand before it is
    // tilted. Otherwise the command below would have no such view to return to.
    view.SavePreviousView();
    MapView3D tilted{};
    mapGet3D(view.GetEngView()->viewMap, &tilted);
    tilted.direction = {1, -1, 1};
    mapSet3D(view.GetEngView()->viewMap, &tilted);
    view.OnRebuildDisplayList();
    paint(view);
    // If the tilt did not change the picture, the comparison at the end would say nothing.
    ASSERT_FALSE(samePixels(pixels(view), fromAbove));

    run(cmd::kZoomPrevious);
    // The stored list was made for the tilted direction. The command only marks it invalid, and
    // the next paint builds it anew.
    EXPECT_FALSE(isListValid(view));
    paint(view);
    EXPECT_TRUE(isListValid(view));
    EXPECT_TRUE(samePixels(pixels(view), fromAbove));
}

TEST_F(MainView, TheStartAndDefaultViewsRebuildTheListOnlyForAnotherDirection) {
    // Both operations must behave alike, so they run through the same steps by member pointer.
    // Each round ends looking from above again, which is where the next one starts.
    const std::pair<const char*, void (CQvView::*)()> operations[] = {
        {"start", &CQvView::ZoomStartView}, {"default", &CQvView::ZoomDefaultView}};
    CQvView& view = open();
    for (const auto& [name, operation] : operations) {
        // Moves away from the whole drawing first, so that the operation has a zoom to undo.
        run(cmd::kZoomIn);
        paint(view);
        (view.*operation)();
        EXPECT_TRUE(isListValid(view)) << name << " view from the same direction only replays";
        paint(view);
        // Taken after a paint, so this is the picture that the operation must bring back from the
        // tilted view.
        const canvas::Image fromAbove = pixels(view).copy(pixels(view).bounds());

        MapView3D tilted{};
        mapGet3D(view.GetEngView()->viewMap, &tilted);
        tilted.direction = {1, -1, 1};
        mapSet3D(view.GetEngView()->viewMap, &tilted);
        view.OnRebuildDisplayList();
        paint(view);
        ASSERT_FALSE(samePixels(pixels(view), fromAbove)) << name;

        (view.*operation)();
        EXPECT_FALSE(isListValid(view)) << name;
        paint(view);
        EXPECT_TRUE(isListValid(view)) << name;
        EXPECT_TRUE(samePixels(pixels(view), fromAbove)) << name;
    }
}

TEST_F(MainView, ThePanToolCarriesTheDrawingWithThePointer) {
    CQvView& view = open();
    run(cmd::kPan);
    EXPECT_EQ(view.GetTool(), cmd::kPan);
    const Vec2 grabbed = worldOf(view, {200, 150});
    // The bar's range is measured in pixels, so carrying the drawing 50 pixels to the right should
    // raise the minimum by 50.
    const int leftmost = view.horizontalScrollBar()->minimum();
    drag(view, {200, 150}, {250, 170});
    const Vec2 landed = worldOf(view, {250, 170});
    EXPECT_NEAR(landed.x, grabbed.x, 1e-6);
    EXPECT_NEAR(landed.y, grabbed.y, 1e-6);
    EXPECT_FALSE(view.isTracking());
    // The extents moved right with the drawing, and the bar with them.
    EXPECT_NEAR(view.horizontalScrollBar()->minimum(), leftmost + 50, 1);

    // Click, move and click moves the first point to the second.
    const Vec2 first = worldOf(view, {100, 100});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, {100, 100});
    // A press and release on the same spot does not end the pan. It goes on with no button held
    // until the next press.
    EXPECT_TRUE(view.isTracking());
    move(view, {150, 130}, Qt::NoButton);
    move(view, {180, 140}, Qt::NoButton);
    // The press already finishes the pan, before its release. The release at the end only leaves
    // the mouse in a clean state.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, {180, 140});
    EXPECT_FALSE(view.isTracking());
    const Vec2 second = worldOf(view, {180, 140});
    EXPECT_NEAR(second.x, first.x, 1e-6);
    EXPECT_NEAR(second.y, first.y, 1e-6);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, {180, 140});
}

TEST_F(MainView, TheWheelZoomsAboutThePointerAndRepaintsFullyAfterASecond) {
    CQvView& view = open();
    const double width = widthOf(window(view));
    const Vec2 under = worldOf(view, {100, 80});
    wheel(view, {100, 80}, 120);
    wheel(view, {100, 80}, 120);
    // Each notch zooms by 1.25, so two give 1.25 * 1.25 = 1.5625.
    EXPECT_NEAR(width / widthOf(window(view)), 1.5625, 1e-6);
    const Vec2 still = worldOf(view, {100, 80});
    EXPECT_NEAR(still.x, under.x, 1e-6);
    EXPECT_NEAR(still.y, under.y, 1e-6);
    EXPECT_TRUE(isListValid(view));
    EXPECT_TRUE(view.isWheelZooming());
    // Read while the burst is still running, when the bars have the range from before the first
    // notch.
    const int range = view.horizontalScrollBar()->maximum() - view.horizontalScrollBar()->minimum();
    // Longer than the second of rest that ends a burst, so the timer has fired when the wait is
    // over.
    QTest::qWait(1200);
    EXPECT_FALSE(view.isWheelZooming());
    const int zoomedRange =
        view.horizontalScrollBar()->maximum() - view.horizontalScrollBar()->minimum();
    EXPECT_NEAR(zoomedRange, range * 1.5625, 2) << "the bars follow the burst once it ends";

    wheel(view, {300, 200}, -120);
    // One notch back divides by the same step: 1.5625 / 1.25 = 1.25.
    EXPECT_NEAR(width / widthOf(window(view)), 1.25, 1e-6);
}

TEST_F(MainView, TheMiddleButtonGlidesTowardThePointer) {
    CQvView& view = open();
    const Vec2 start = centreOf(window(view));
    QTest::mousePress(view.viewport(), Qt::MiddleButton, {}, {200, 150});
    // The marker of the press point, with the drawing showing where the marker has nothing.
    const canvas::Color markerRed = canvas::rgb(255, 32, 32);
    // Checked with no paint() in between, so the press itself has to put the marker into the
    // window image.
    EXPECT_EQ(pixels(view).at(200, 150), markerRed);
    EXPECT_EQ(pixels(view).at(193, 143), kBackground);
    // Three pixels across and two up is too close to the press point to start the glide, so the
    // centre has not moved after the wait.
    move(view, {203, 148}, Qt::MiddleButton);
    QTest::qWait(100);
    EXPECT_NEAR(centreOf(window(view)).x, start.x, 1e-9);
    EXPECT_NEAR(centreOf(window(view)).y, start.y, 1e-9);

    EXPECT_TRUE(showsCursor(view, res::kGlideCentreCursor));
    // The pointer is now 60 pixels right and 60 up from the press point. Equal distances mean
    // equal speeds, so x and y must grow by the same amount.
    move(view, {260, 90}, Qt::MiddleButton);
    EXPECT_TRUE(showsCursor(view, res::kGlideNorthEastCursor));
    QTest::qWait(150);
    const Vec2 glided = centreOf(window(view));
    EXPECT_GT(glided.x, start.x);
    EXPECT_GT(glided.y, start.y);
    EXPECT_NEAR(glided.x - start.x, glided.y - start.y, 1e-6);
    QTest::mouseRelease(view.viewport(), Qt::MiddleButton, {}, {260, 90});
    // The glide leaves a full redraw due once the button is up.
    EXPECT_TRUE(view.NeedsRedraw());
    const Vec2 stopped = centreOf(window(view));
    // A timer still running would move the centre during this wait.
    QTest::qWait(100);
    EXPECT_EQ(centreOf(window(view)).x, stopped.x);
}

TEST(TransparentBlit, LeavesTheTransparentColourAndWhatFallsOutside) {
    // A red square of three with a white middle.
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    const canvas::Color red = canvas::rgb(255, 0, 0);
    const struct {
        int x, y;
        int reds;
    } cases[] = {{0, 0, 8}, {-1, -1, 3}, {2, 2, 3}, {3, 3, 1}, {4, 4, 0}, {-3, 0, 0}};
    // The picture has eight red pixels. At (-1, -1) only its lower right two by two remain, and
    // one of those is the white middle, which leaves 3. At (3, 3) a single corner pixel is left. A
    // picture wholly outside still counts as success.
    for (const auto& [x, y, reds] : cases) {
        const canvas::Image target(4, 4, canvas::kBlack);
        EXPECT_TRUE(QvDrawTransparent(target, x, y, picture, canvas::kWhite));
        int count = 0;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) count += target.at(column, row) == red;
        }
        EXPECT_EQ(count, reds) << x << " " << y;
    }
    const canvas::Image target(4, 4, canvas::kBlack);
    // The plain copy has no transparent colour, so the white middle arrives too.
    QvDrawPicture(target, 0, 0, picture);
    EXPECT_EQ(target.at(1, 1), canvas::kWhite);
    // A null picture has nothing to draw and is reported as a failure.
    EXPECT_FALSE(QvDrawTransparent(target, 0, 0, QImage(), canvas::kWhite));
}

TEST_F(MainView, EscapeCancelsARubberBand) {
    CQvView& view = open();
    const Rect2 before = window(view);
    const canvas::Image picture = pixels(view).copy(pixels(view).bounds());
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, {100, 100});
    move(view, {200, 200});
    EXPECT_TRUE(view.isTracking());
    // The rubber band is drawn into the window image itself, so cancelling has to restore those
    // pixels. No paint() runs before the comparison below.
    EXPECT_FALSE(samePixels(pixels(view), picture));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isTracking());
    EXPECT_TRUE(samePixels(pixels(view), picture));
    // The button is still down after Escape. Its release must not be taken for the end of a zoom.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, {200, 200});
    expectNear(window(view), before, 1e-9);
}

TEST_F(MainView, AResizeKeepsTheWindowOrWithoutTheListItsScale) {
    CQvView& view = open();
    const Rect2 before = window(view);
    // A minimised window changes nothing.
    view.OnSize(0, 0);
    expectNear(window(view), before, 1e-9);
    // The image keeps its size as well, so there is a picture left when the window comes back.
    EXPECT_EQ(pixels(view).width(), kWidth);

    view.m_displayListOptions.m_nDL4 = 0;
    // Drawing units per pixel. With the option at 0 this ratio and the centre stay fixed, so half
    // the width in pixels shows half as much of the drawing.
    const double scale = widthOf(before) / kWidth;
    for (const QSize size : {QSize(kWidth / 2, kHeight), QSize(kWidth, kHeight)}) {
        resize(view, size);
        EXPECT_NEAR(widthOf(window(view)) / size.width(), scale, 1e-6);
        EXPECT_NEAR(centreOf(window(view)).x, centreOf(before).x, 1e-6);
        paint(view);
        EXPECT_TRUE(hasColorAt(view, pixelOf(view, {50, 25}), kGreen));
    }

    // With the option at 1 the left and right edges stay and the scale gives way: the same width
    // is squeezed into 200 pixels. The loop ended at the first size, so before is still the window
    // to compare with.
    view.m_displayListOptions.m_nDL4 = 1;
    resize(view, {kWidth / 2, kHeight});
    const Rect2 fitted = window(view);
    EXPECT_NEAR(fitted.x0, before.x0, 1e-6);
    EXPECT_NEAR(fitted.x1, before.x1, 1e-6);
    EXPECT_NEAR(centreOf(fitted).y, centreOf(before).y, 1e-6);
    paint(view);
    EXPECT_TRUE(hasColorAt(view, pixelOf(view, {50, 25}), kGreen));
}

TEST_F(MainView, TheScrollBarsMoveTheMap) {
    CQvView& view = open();
    // One step of the bar pans by a factor of 0.66 and a page by 1. The expected centre comes from
    // the engine's own pan on a copy of the map.
    const Vec2 right = pannedCentre(view, 0.66, 0);
    view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(centreOf(window(view)).x, right.x, 1e-6);
    // Down the bar is down the drawing.
    const Vec2 down = pannedCentre(view, 0, -1.0);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_NEAR(centreOf(window(view)).y, down.y, 1e-6);
    // Each scroll is remembered by itself, so this undoes the page down and keeps the step to the
    // right.
    run(cmd::kZoomPrevious);
    EXPECT_NEAR(centreOf(window(view)).x, right.x, 1e-6);
    EXPECT_NEAR(centreOf(window(view)).y, right.y, 1e-6);

    // At the end of its range a bar does not move the map.
    QScrollBar& bar = *view.horizontalScrollBar();
    bar.setValue(bar.maximum());
    // Taken after the bar was set, so only the step that follows is judged.
    const Rect2 atEnd = window(view);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(centreOf(window(view)).x, centreOf(atEnd).x, 1e-9);

    app->m_screenOptions.m_nScrollBars = 0;
    view.UpdateScrollBars();
    // Without scroll bars the ranges collapse to zero, and the layout hides the bars when the
    // events are processed.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->minimum(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

TEST_F(MainView, OtherProgramsPanAndZoomWithWholeFiniteNumbers) {
    CQvView& view = open();
    const Rect2 before = window(view);
    // Refused are text, infinity, not a number, two numbers for one, nothing at all, and a number
    // with something behind it.
    for (const char* refused : {"abc", "inf", "nan", "2 3", "", "2x"}) view.DdeZoomFactor(refused);
    expectNear(window(view), before, 1e-9);
    view.DdeZoomFactor("2");
    EXPECT_NEAR(widthOf(window(view)), widthOf(before) / 2, 1e-9);
    view.DdePanCenter("10");
    view.DdePanCenter("10 20");
    EXPECT_NEAR(centreOf(window(view)).x, 10, 1e-9);
    EXPECT_NEAR(centreOf(window(view)).y, 20, 1e-9);
    // A pan factor of 1 is half the window, so 0.5 moves the centre by a quarter of the width. A
    // window 40 units wide would go from 10 to 20.
    view.DdePanFactor("0.5 -0.5");
    EXPECT_NEAR(centreOf(window(view)).x, 10 + widthOf(window(view)) / 4, 1e-9);
    EXPECT_EQ(view.GetPreviousViewKind(), kPreviousModelView);
}

TEST_F(MainView, ChoosingAToolAgainGoesBackToTheDefault) {
    CQvView& view = open();
    // The steps run in order on one view, and each starts with the tool the last one left. That is
    // why the second pan gives the zoom window and the later one, after real time zoom, gives pan.
    const struct {
        cmd::Id chosen;
        int tool;
    } steps[] = {{cmd::kPan, cmd::kPan},
                 {cmd::kPan, cmd::kZoomWindow},
                 {cmd::kZoomRealTime, cmd::kZoomRealTime},
                 {cmd::kPan, cmd::kPan},
                 {cmd::kDefaultTool, cmd::kZoomWindow}};
    for (const auto& [chosen, tool] : steps) {
        view.SetTool(chosen);
        EXPECT_EQ(view.GetTool(), tool) << chosen;
    }
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kPromptZoomWindow));
}

TEST_F(MainView, TheWhiteBackgroundIsForcedUntilItIsToggledAgain) {
    CQvView& view = open();
    EXPECT_EQ(pixels(view).at(0, 0), canvas::kBlack);
    run(cmd::kWhiteBackground);
    EXPECT_EQ(view.GetBackgroundMode(), kBackgroundWhite);
    // A forced white background also turns printing to one colour.
    EXPECT_EQ(view.GetPrintColorMode(), kPrintOneColor);
    EXPECT_TRUE(frame().action(cmd::kWhiteBackground)->isChecked());
    paint(view);
    EXPECT_EQ(pixels(view).at(0, 0), canvas::kWhite);
    run(cmd::kWhiteBackground);
    // The check mark follows the view only when the commands are updated.
    frame().updateCommands();
    EXPECT_FALSE(frame().action(cmd::kWhiteBackground)->isChecked());
    paint(view);
    EXPECT_EQ(pixels(view).at(0, 0), canvas::kBlack);
}

TEST_F(MainView, ARightClickCancelsARubberBand) {
    CQvView& view = open();
    const Rect2 before = window(view);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, {100, 100});
    move(view, {200, 200});
    // The left button is still held, so this click arrives in the middle of the drag.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, {200, 200});
    EXPECT_FALSE(view.isTracking());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, {200, 200});
    expectNear(window(view), before, 1e-9);
}

TEST_F(MainView, HintsAskForANewPictureOrOnlyForAPaint) {
    CQvView& view = open();
    const struct {
        UpdateHint hint;
        bool changesView;
    } cases[] = {{kHintViewChanged, true},
                 {kHintViewChangedRepaint, true},
                 {kHintRepaint, false},
                 {kHintDisplaySettings, true},
                 {kHintRebuildDisplayList, true}};
    for (const auto& [hint, changesView] : cases) {
        // Clears any redraw left by the previous case, so that only the hint can set the flag
        // again.
        view.InvalidateView(false);
        paint(view);
        ASSERT_FALSE(view.NeedsRedraw());
        view.GetDocument()->UpdateAllViews(nullptr, hint, view.GetFirstSheetVw()->m_pSheet);
        EXPECT_EQ(view.NeedsRedraw(), changesView) << hint;
    }
    paint(view);
    EXPECT_TRUE(isListValid(view));
    EXPECT_TRUE(hasColorAt(view, pixelOf(view, {50, 25}), kGreen));
}

TEST_F(MainView, TheSheetViewListRemovesWhatIsInIt) {
    CQvView& view = open();
    // The view holds one sheet, at index 0. Indexes past the end or below zero remove nothing and
    // return 0.
    EXPECT_EQ(view.RemoveSheetView(1), 0);
    EXPECT_EQ(view.RemoveSheetView(-1), 0);
    EXPECT_EQ(view.GetSheetVwCount(), 1);
    EXPECT_EQ(view.GetFirstSheetVw(), view.mainSheetVw());
}

TEST_F(MainView, ObjectsLeftUndrawnAreToldOnce) {
    CQvView& view = open();
    // The view's data is the drawing record, whose user data carries the number of objects left
    // undrawn.
    auto* drawing = static_cast<DwgRecord*>(viewGetData(view.GetEngView()->view));
    QStringList notices;
    desktop::setDialogDriver([&](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) notices << label->text();
    });
    dwgSetUserData(drawing, 3);
    // The first redraw tells the count and sets it to -1, so the second has nothing to tell.
    for (int time = 0; time < 2; ++time) {
        view.Redraw();
        paint(view);
        // Gives a notice that waits in the event queue its chance to open before the driver is
        // removed.
        QCoreApplication::processEvents();
    }
    // The driver holds a reference to the local list, so it has to go before the test ends.
    desktop::setDialogDriver({});
    EXPECT_EQ(notices.filter("3 objects").size(), 1);
    std::int32_t undrawn = 0;
    dwgGetUserData(drawing, &undrawn);
    EXPECT_EQ(undrawn, -1);

    // With the notice switched off, the count is still taken.
    app->m_notifyOptions.m_nDrawNotice = 0;
    notices.clear();
    dwgSetUserData(drawing, 3);
    view.Redraw();
    paint(view);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.isEmpty());
    dwgGetUserData(drawing, &undrawn);
    EXPECT_EQ(undrawn, -1);
}

TEST_F(MainView, AnInvertedImageStaysInvertedWhenTheWindowChangesSize) {
    // Black at the left, white at the right.
    CQvView& view = open("P1 2 1 1 0\n", "bits.pbm");
    // An image is drawn without the display list, so its inversion has to survive a change of size
    // by other means.
    ASSERT_NE(devGetDriverID(view.GetEngView()->device.device), DEV_DRIVER_DISPLAY_LIST);
    // The two samples at x = 100 and x = 300 lie in the middle of the black half and of the white
    // half.
    const canvas::Color left = pixels(view).at(kWidth / 4, kHeight / 2);
    const canvas::Color right = pixels(view).at(3 * kWidth / 4, kHeight / 2);
    ASSERT_NE(left, right);
    frame().updateCommands();
    EXPECT_TRUE(frame().action(cmd::kInvert)->isEnabled());
    run(cmd::kInvert);
    paint(view);
    EXPECT_EQ(pixels(view).at(kWidth / 4, kHeight / 2), right);
    // At 380 pixels wide the halves meet at 190, so x = 100 is still in the left one.
    resize(view, {kWidth - 20, kHeight});
    paint(view);
    EXPECT_EQ(pixels(view).at(kWidth / 4, kHeight / 2), right);
    run(cmd::kInvert);
    paint(view);
    EXPECT_EQ(pixels(view).at(kWidth / 4, kHeight / 2), left);
}

TEST_F(MainView, ControlShiftAndTheRightButtonShowTheCredits) {
    CQvView& view = open();
    view.SetTool(cmd::kMeasurePerimeter);
    const int middle = kHeight / 2;
    // The pixel must not be this grey beforehand, or the check at the end would pass without the
    // credits.
    ASSERT_NE(pixels(view).at(2, middle), canvas::rgb(128, 128, 128));
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                      {10, 10});
    QTest::qWait(60);
    EXPECT_EQ(pixels(view).at(2, middle), canvas::rgb(128, 128, 128));
}

TEST_F(MainView, ThePointerShowsWhereItIsInTheDrawing) {
    CQvView& view = open();
    const Vec2 pixel = pixelOf(view, {40, 10});
    // Events carry whole pixels, so the position is rounded. Only the beginning of each status
    // text is compared.
    move(view, {int(std::lround(pixel.x)), int(std::lround(pixel.y))}, Qt::NoButton);
    EXPECT_TRUE(frame().statusText(kXPane).startsWith("40"))
        << frame().statusText(kXPane).toStdString();
    EXPECT_TRUE(frame().statusText(kYPane).startsWith("10"))
        << frame().statusText(kYPane).toStdString();
    EXPECT_TRUE(frame().statusText(kZPane).startsWith("0"))
        << frame().statusText(kZPane).toStdString();
}

TEST_F(MainView, CalibrationGivesAnImageItsScale) {
    // Sixteen bits a sample: the raster library leaves it to the imaging library.
    QImage picture(40, 20, QImage::Format_RGBX64);
    picture.fill(Qt::white);
    constexpr int kDotsPerInch = 100;
    // Resolution is stored per metre: 100 / 0.0254 rounds to 3937.
    picture.setDotsPerMeterX(int(std::lround(kDotsPerInch / 0.0254)));
    picture.setDotsPerMeterY(picture.dotsPerMeterX());
    const std::string path = folder.file("scan.tif");
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    CQvView& shown = openFile(path);

    shown.SetTool(cmd::kCalibrate);
    Vec3 from{};
    Vec3 to{};
    const Vec2 first{100, 150};
    const Vec2 second{300, 150};
    // Both ends are turned into drawing coordinates before the drag, with the map that the drag
    // will use.
    mapPixTo3D(shown.GetEngView()->viewMap, &first, &from);
    mapPixTo3D(shown.GetEngView()->viewMap, &second, &to);
    // The distance is asked for while the drag is being handled, so the answer has to be ready
    // before it starts.
    desktop::setDialogDriver([](QDialog& dialog) {
        control<QLineEdit>(dialog, "True distance:").setText("2");
        dialog.accept();
    });
    drag(shown, {100, 150}, {300, 150});
    desktop::setDialogDriver({});
    // The scale is the dragged length in drawing units over the dots in the true distance, here
    // 100 * 2 = 200.
    EXPECT_NEAR(shown.m_dImageScale, std::hypot(to.x - from.x, to.y - from.y) / (kDotsPerInch * 2),
                1e-9);
}

TEST_F(MainView, RealTimeZoomFollowsThePointerUpAndDown) {
    CQvView& view = open();
    run(cmd::kZoomRealTime);
    const double width = widthOf(window(view));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, {200, 150});
    move(view, {200, 147});
    // Every pixel upward adds two per cent, so three give 1.06.
    EXPECT_NEAR(width / widthOf(window(view)), 1.06, 1e-9);
    move(view, {200, 130});
    // Seventeen pixels would be 34 per cent, but one move changes the zoom by no more than ten.
    // Each move counts from the one before it, so the factors multiply.
    EXPECT_NEAR(width / widthOf(window(view)), 1.06 * 1.1, 1e-9);
    move(view, {200, 132});
    // Two pixels down take away four per cent, which is the factor 0.96.
    EXPECT_NEAR(width / widthOf(window(view)), 1.06 * 1.1 * 0.96, 1e-9);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, {200, 132});
    EXPECT_FALSE(view.isTracking());
}

TEST_F(MainView, CopyWindowPutsThePixelsOfTheRectangleOnTheClipboard) {
    CQvView& view = open();
    app->m_screenOptions.m_nClipOption = 1;
    run(cmd::kCopyWindow);
    drag(view, {100, 80}, {220, 160});
    const QImage copied = QGuiApplication::clipboard()->image();
    // Both corners belong to the rectangle: 220 - 100 + 1 = 121 and 160 - 80 + 1 = 81.
    EXPECT_EQ(copied.size(), QSize(121, 81));
    // Copying is done once, and the view then returns to its default tool.
    EXPECT_EQ(view.GetTool(), cmd::kZoomWindow);
}

}  // namespace
}  // namespace test
