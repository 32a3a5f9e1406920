/*
 * Drives the launcher window with simulated mouse events and checks which hot spot it finds, what
 * it repaints, which cursor it sets and what a click starts. RecordingWindow and RecordingOpener
 * note these effects in lists, and QuitWatch catches the request to end, so that no program is
 * started and the test run goes on. A move sets the hovered index, and a release acts on that
 * index; the tests clear the lists between steps to see the effects of one move alone. The last
 * tests cover the path names and the real opener.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/system/message.h"
#include "setup/launcher_window.h"
#include "setup/opener.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// Ends in a separator, as the window puts a target's path directly behind it.
constexpr char kFolder[] = "/media/brisca/";

/// Notes what a click would start.
class RecordingOpener : public Opener {
public:
    void open(const std::string& path) override { started.push_back("open " + path); }
    void explore(const std::string& folder) override { started.push_back("explore " + folder); }
    std::vector<std::string> started;
};

/// The real window, which also notes its repaints and cursor calls.
class RecordingWindow : public LauncherWindow {
public:
    // Uses the protected constructor instead of create(), so that the hand is a standard cursor
    // whose shape tells it from the arrow. The arrow that the constructor sets does not appear in
    // `cursors`, because it does not pass through useCursor(). The hot spots are added here as
    // main() does it, since the window starts with none.
    explicit RecordingWindow(Opener& opener)
        : LauncherWindow(opener, kFolder, QPixmap(":/setup/picture.png"),
                         QPixmap(":/setup/highlight.png"), QCursor(Qt::PointingHandCursor)) {
        for (const HotSpot& spot : hotSpotTable()) addHotSpot(spot);
    }

    std::vector<QRect> repainted;
    std::vector<Qt::CursorShape> cursors;

protected:
    void invalidate(const QRect& rect) override {
        repainted.push_back(rect);
        // Passed on, so that the window really repaints and the recording changes nothing in its
        // behaviour.
        LauncherWindow::invalidate(rect);
    }
    void useCursor(const QCursor& cursor) override {
        cursors.push_back(cursor.shape());
        LauncherWindow::useCursor(cursor);
    }
};

/// Notes whether the program was asked to end.
class QuitWatch : public QObject {
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            asked = true;
            // Swallows the event: let through, it would reach the application and ask the test
            // program itself to end.
            return true;
        }
        return false;
    }
    bool asked = false;
};

class Launcher : public testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    /// A point inside a hot spot.
    static QPoint inside(int index) { return hotSpotTable()[index].rect().center(); }
    static QRect rectOf(int index) { return hotSpotTable()[index].rect(); }

    void moveTo(const QPoint& point) { QTest::mouseMove(&window, point); }
    void clickAt(const QPoint& point) {
        // The move has to come first, since the window starts the hot spot that the last move
        // found and does not look at the position of the release.
        moveTo(point);
        QTest::mouseClick(&window, Qt::LeftButton, {}, point);
    }

    // Declared before the window, which holds a reference to it, and so destroyed after it.
    RecordingOpener opener;
    RecordingWindow window{opener};
};

TEST_F(Launcher, TheWindowIsThePictureWithItsTitle) {
    EXPECT_EQ(window.size(), QSize(421, 302));
    EXPECT_EQ(window.windowTitle().toStdString(), kWindowTitle);
    EXPECT_EQ(window.hoveredIndex(), -1);
}

TEST_F(Launcher, GoingFromOneHotSpotIntoAnotherRepaintsBoth) {
    moveTo(inside(0));
    EXPECT_EQ(window.hoveredIndex(), 0);
    window.repainted.clear();
    window.cursors.clear();
    // From the first straight into the second.
    moveTo({30, 185});
    EXPECT_EQ(window.hoveredIndex(), 1);
    // The hot spot entered is repainted before the one left, and the comparison depends on that
    // order.
    EXPECT_EQ(window.repainted, (std::vector<QRect>{rectOf(1), rectOf(0)}));
    // One call, though both hot spots show the hand: the cursor is set at each change of the
    // index, not at each change of shape.
    EXPECT_EQ(window.cursors, std::vector<Qt::CursorShape>{Qt::PointingHandCursor});
    // Within it nothing happens; out of it the arrow comes back.
    moveTo({200, 190});
    EXPECT_EQ(window.repainted.size(), 2u);
    EXPECT_EQ(window.cursors.size(), 1u);
    moveTo({300, 190});
    EXPECT_EQ(window.hoveredIndex(), -1);
    EXPECT_EQ(window.repainted.back(), rectOf(1));
    EXPECT_EQ(window.cursors.back(), Qt::ArrowCursor);
}

TEST_F(Launcher, EdgesOnTheRightAndBelowAreOutside) {
    // The first hot spot spans x from 25 to 192 and y from 148 to 158, so (191, 157) is its last
    // pixel, while x = 192 or y = 158 lies outside. The third begins at x = 24, one pixel further
    // left than the others.
    const struct {
        QPoint point;
        int index;
    } cases[] = {
        {{25, 148}, 0}, {{191, 157}, 0}, {{192, 150}, -1}, {{100, 158}, -1},
        {{24, 212}, 2}, {{47, 285}, 4},  {{48, 285}, -1},  {{0, 0}, -1},
    };
    for (const auto& [point, index] : cases) EXPECT_EQ(window.hitTest(point), index) << index;
}

TEST_F(Launcher, AScaledPointerHitsThePixelItLiesIn) {
    // On a dense screen the pointer moves in parts of the picture's pixels: (24.6, 150) lies in
    // pixel 24, left of the first hot spot, and (191.5, 150) in its last pixel column.
    const struct {
        QPointF position;
        int index;
    } cases[] = {{{24.6, 150}, -1}, {{25.4, 150}, 0}, {{191.5, 150}, 0}, {{100, 157.7}, 0}};
    for (const auto& [position, index] : cases) {
        // The event is built by hand because QTest::mouseMove takes whole pixels. The index
        // carries over from case to case, but a wrong one would still show: rounding would turn
        // 191.5 into 192 and 157.7 into 158, both outside, and the index would fall to -1.
        QMouseEvent move(QEvent::MouseMove, position, window.mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        EXPECT_EQ(window.hoveredIndex(), index) << position.x() << ", " << position.y();
    }
}

TEST_F(Launcher, EachHotSpotStartsItsTarget) {
    // Stops before index 4, the hot spot that ends the program. The fourth passes the folder
    // itself to explore(), while the others append their native path to it.
    for (int index = 0; index < 4; ++index) clickAt(inside(index));
    const std::vector<std::string> expected = {
        std::string("open ") + kFolder + "view/setup",
        std::string("open ") + kFolder + "ozraint/setup",
        std::string("open ") + kFolder + "README.md",
        std::string("explore ") + kFolder,
    };
    EXPECT_EQ(opener.started, expected);
}

TEST_F(Launcher, OutsideNothingHappensAndTheLastEndsTheProgram) {
    QuitWatch quit;
    clickAt({300, 20});
    // The window posts its quit event instead of sending it, so the queue is emptied before
    // `asked` is read. Without this, the check that a click outside asks for nothing could pass
    // too early.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(quit.asked);
    clickAt(inside(4));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(quit.asked);
    EXPECT_TRUE(opener.started.empty());
}

TEST_F(Launcher, ARepaintHighlightsExactlyTheHoveredHotSpot) {
    moveTo(inside(2));
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = QImage(":/setup/picture.png").convertToFormat(QImage::Format_RGB32);
    const QImage highlight = QImage(":/setup/highlight.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), picture.size());
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // QRect's right and bottom are its last pixels, so contains() agrees with the hit
            // test: for this hot spot, (163, 221) must come from the highlight and (164, 221) from
            // the picture.
            const QImage& expected = rectOf(2).contains(x, y) ? highlight : picture;
            if (shown.pixel(x, y) != expected.pixel(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Were the two images alike in this rectangle, the count above would be 0 even with no
    // highlight drawn.
    EXPECT_NE(picture.copy(rectOf(2)), highlight.copy(rectOf(2)));
}

TEST_F(Launcher, AfterActivationTheNextMoveRepaintsAgain) {
    moveTo(inside(3));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    EXPECT_EQ(window.hoveredIndex(), -1);
    window.repainted.clear();
    moveTo(inside(3) + QPoint(1, 0));
    // The deactivation has already cleared the index, so the hot spot counts as newly entered and
    // is repainted, although the mouse never left it.
    EXPECT_EQ(window.repainted, std::vector<QRect>{rectOf(3)});
}

TEST_F(Launcher, AForgottenHotSpotLosesItsHighlight) {
    // Otherwise it would stay drawn beside the next one that the mouse enters.
    moveTo(inside(0));
    window.repainted.clear();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    EXPECT_EQ(window.repainted, std::vector<QRect>{rectOf(0)});
    moveTo(inside(2));
    // The first rectangle comes from the activation and the second from the move. The move does
    // not repaint the old hot spot again, because the index was already -1.
    EXPECT_EQ(window.repainted, (std::vector<QRect>{rectOf(0), rectOf(2)}));
}

TEST_F(Launcher, LeavingTheApplicationForgetsTheHoveredHotSpot) {
    moveTo(inside(1));
    // No event is sent to the window here, so the index can be reset just through the connection
    // that its constructor makes to this signal.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(window.hoveredIndex(), -1);
    window.repainted.clear();
    moveTo(inside(1) + QPoint(1, 0));
    EXPECT_EQ(window.repainted, std::vector<QRect>{rectOf(1)});
}

TEST(HotSpots, TargetsTakeThisPlatformsNames) {
    EXPECT_EQ(nativeTarget("view\\setup.exe"), "view/setup");
    EXPECT_EQ(nativeTarget("ozraint\\setup.exe"), "ozraint/setup");
    EXPECT_EQ(nativeTarget("readme.wri"), "README.md");
    // Not in the table of names, so the separators change and the extension stays.
    EXPECT_EQ(nativeTarget("tools\\other.txt"), "tools/other.txt");
}

TEST(DesktopOpeners, RunProgramsWithoutAShellAndTellWhatCannotBeOpened) {
    const ScratchFolder folder;
    std::vector<std::string> messages;
    // The handler refers to the local list, so the previous one has to be put back before the list
    // goes out of scope.
    const auto previous = platform::setMessageHandler([&](const platform::Message& message) {
        messages.push_back(message.text);
        return platform::Answer::Ok;
    });
    const std::string ran = folder.file("ran");
    // The script writes the number of its arguments to a file, which proves both that it ran and
    // that it was given none.
    const std::string program = folder.write("setup", "#!/bin/sh\necho \"$#\" > '" + ran + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    DesktopOpener opener;
    opener.open(program);
    opener.open(folder.file("ozraint/setup"));
    platform::setMessageHandler(previous);
    // The program runs on its own after open() returns, so its file is awaited for up to 100 steps
    // of 20 ms, about two seconds.
    for (int wait = 0; wait < 100 && !std::filesystem::exists(ran); ++wait) QTest::qWait(20);
    EXPECT_EQ(contentOf(ran), "0\n");
    // Exactly one message: the program that started caused none.
    EXPECT_EQ(messages,
              std::vector<std::string>{folder.file("ozraint/setup") + " cannot be opened."});
}

}  // namespace
}  // namespace test
