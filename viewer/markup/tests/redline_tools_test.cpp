/*
 * Drives the markup tools as a user does, with mouse events sent to the viewport and commands run
 * by id, and checks the entities, notes, links, prompts and pixels that result. A test usually
 * chooses a tool, drags or clicks in drawing coordinates and reads the redline back through last,
 * lastVertices or countOf. Dialogs are answered by a driver that must be set before the gesture
 * that opens one; questions take the shared answer, and messages records what was said. Some tests
 * call the view's methods directly and pass pixels instead of drawing points.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/desktop/boxes.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/item_drawing.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/markup/tests/redline_fixture.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/resources/text/shell.h"

namespace test {
namespace {

/// A user who types a text into a dialog's first line and confirms it.
desktop::DialogDriver typing(const QString& text) {
    // The text is captured by value because the driver runs later, when a dialog opens. A dialog
    // without a line edit is accepted unchanged.
    return [text](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setText(text);
        dialog.accept();
    };
}

/// A user who chooses a file in a file dialog.
desktop::DialogDriver choosing(const std::string& path) {
    return [path](QDialog& dialog) {
        // A dialog of another kind is accepted as it stands, so the same driver can answer a step
        // that shows more than the file dialog.
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
            files->selectFile(QString::fromStdString(path));
        }
        dialog.accept();
    };
}

/// How many pixels of a colour lie in a square of a window around a point.
int pixelsNear(const CQvView& window, QPoint centre, canvas::Color colour) {
    // A reach of 3 gives a square of 7 by 7 pixels. That absorbs the rounding of the centre and
    // the thinness of a line, which is why callers compare the count with zero and not with an
    // exact number.
    constexpr int kReach = 3;
    // This is the picture as it was last painted, so a caller that has changed something repaints
    // first.
    const canvas::Image& shown = window.windowImage().image();
    int count = 0;
    for (int y = centre.y() - kReach; y <= centre.y() + kReach; ++y) {
        for (int x = centre.x() - kReach; x <= centre.x() + kReach; ++x) {
            // Near an edge the square sticks out of the picture; the pixels outside are skipped
            // and do not count.
            const bool isInside = x >= 0 && y >= 0 && x < shown.width() && y < shown.height();
            if (isInside && shown.at(x, y) == colour) ++count;
        }
    }
    return count;
}

// Opens the plan but starts no redline, so that a test can check what the tools and commands do
// without one. Tests that open another drawing assign view again, and the helpers then work on the
// new one.
class RedlineTools : public RedlineTest {
protected:
    void SetUp() override {
        RedlineTest::SetUp();
        view = &open();
    }

    void TearDown() override {
        // The driver is set through a free function and not kept in the fixture, so it is cleared
        // here; otherwise a later test's dialogs would be answered by this test's lambda and its
        // captures.
        desktop::setDialogDriver({});
        RedlineTest::TearDown();
    }

    void send(QEvent::Type type, Vec2 point, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = {}) {
        // The drawing point is mapped at the moment of sending, so a gesture still lands correctly
        // after a zoom or in a view assigned later.
        const QPoint at = RedlineTest::at(*view, point);
        // In Qt a move names no button as its cause; the buttons that are down travel in held. For
        // a release, held is empty, because the button let go no longer counts as down.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button,
                          held, keys);
        // sendEvent returns after the event has been handled, so a test can check the result on
        // the next line.
        QApplication::sendEvent(view->viewport(), &event);
    }

    /// Presses at one point of the drawing, moves to the other and lets go.
    void drag(Vec2 from, Vec2 to, Qt::KeyboardModifiers keys = {}) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        // A move to the halfway point comes first, so the tool sees the pointer under way and not
        // just at the end. A drag from (10, 10) to (40, 20) passes (25, 15).
        send(QEvent::MouseMove, {(from.x + to.x) / 2, (from.y + to.y) / 2}, Qt::LeftButton, keys);
        send(QEvent::MouseMove, to, Qt::LeftButton, keys);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
    }

    void click(Vec2 point, Qt::KeyboardModifiers keys = {}) {
        // The pointer moves to the point with no button down before it is pressed, as a real mouse
        // would.
        send(QEvent::MouseMove, point, Qt::NoButton, keys);
        send(QEvent::MouseButtonPress, point, Qt::LeftButton, keys);
        send(QEvent::MouseButtonRelease, point, Qt::NoButton, keys);
    }

    void doubleClick(Vec2 point) {
        // Qt reports a double click as press, release, double click, release. The tool therefore
        // handles an ordinary click at the point first; for outlines, that click adds the last
        // corner and the double click finishes the shape.
        click(point);
        send(QEvent::MouseButtonDblClick, point, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, point, Qt::NoButton);
    }

    // The assertion leaves just this helper when it fails. The test is marked as failed but
    // carries on with the previous tool.
    void choose(cmd::Id tool) { ASSERT_TRUE(run(tool)) << tool; }

    /// The entities of the redline that are not erased, by type.
    int countOf(int type) const {
        const std::vector<int> types = entityTypes(redlineDrawing(*view));
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }

    /// The last entity of a type in the redline.
    EntityReading last(int type) const {
        DwgRecord* drawing = redlineDrawing(*view);
        // The walk goes to the end and keeps the latest match. Without a match the id stays 0, so
        // a test that depends on the entity checks isRead before using its fields.
        DwgEntId found = 0;
        const int filtering = dwgSetFilterOnOff(drawing, 0);
        for (DwgEntId id = dwgEntFirst(drawing, -1); id; id = dwgEntNext(drawing)) {
            const EntityReading entity(drawing, id);
            if (entity.isRead() && entity->header.type == type) found = id;
        }
        dwgSetFilterOnOff(drawing, filtering);
        return EntityReading(drawing, found);
    }

    /// The vertices of the last polyline.
    std::vector<DwgVertex> lastVertices() const {
        DwgRecord* drawing = redlineDrawing(*view);
        // Arrows, clouds and sketches are all stored as polylines, so the result belongs to
        // whichever of them was made last.
        DwgEntId found = 0;
        const int filtering = dwgSetFilterOnOff(drawing, 0);
        for (DwgEntId id = dwgEntFirst(drawing, -1); id; id = dwgEntNext(drawing)) {
            const EntityReading entity(drawing, id);
            if (entity.isRead() && entity->header.type == DWG_ENT_POLYLINE) found = id;
        }
        dwgSetFilterOnOff(drawing, filtering);
        return PolylineVertices(drawing, found).vertices();
    }

    /// One pixel of the view, in drawing units.
    double pixelSize() const {
        // The length of one drawing unit in pixels, inverted: if a unit covers 4 pixels, a pixel
        // is 0.25 units. The fallback of 1.0 avoids a division by zero when both points fall on
        // the same pixel column.
        return std::abs(pixelOf(*view, {1, 0}).x - pixelOf(*view, {0, 0}).x) > 0
                   ? 1.0 / std::abs(pixelOf(*view, {1, 0}).x - pixelOf(*view, {0, 0}).x)
                   : 1.0;
    }

    CQvView* view = nullptr;
};

TEST_F(RedlineTools, WithoutARedlineTheFileCommandsAreGreyed) {
    EXPECT_FALSE(view->currentRedline());
    for (cmd::Id id :
         {cmd::kRedlineNew, cmd::kRedlineSave, cmd::kRedlineSaveAs, cmd::kRedlineClose}) {
        EXPECT_FALSE(view->handlerOf(id)->isEnabled()) << id;
    }
    // Open is the one redline file command that makes sense before there is a redline.
    EXPECT_TRUE(view->handlerOf(cmd::kRedlineOpen)->isEnabled());
    EXPECT_FALSE(view->handlerOf(cmd::kCut)->isEnabled());
    EXPECT_FALSE(view->handlerOf(cmd::kPaste)->isEnabled());
}

TEST_F(RedlineTools, DuplicateCopyAndSteppingAreOfferedOnlyWhereTheyAct) {
    const auto enabled = [this](cmd::Id id) { return view->handlerOf(id)->isEnabled(); };
    for (cmd::Id id : {cmd::kDuplicate, cmd::kCopy, cmd::kNextNote, cmd::kNextLink}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    view->OnRedlineNew();
    desktop::setDialogDriver(typing("n"));
    const Vec2 at = pixelOf(*view, {30, 20});
    view->RedlinePlaceNote(at);
    // A note that exists is enough for stepping through notes, while duplicating needs a
    // selection. Placing the note has not selected it, as the check on Duplicate shows.
    EXPECT_TRUE(enabled(cmd::kNextNote));
    EXPECT_FALSE(enabled(cmd::kNextLink));
    EXPECT_FALSE(enabled(cmd::kDuplicate));
    view->RedlineSelectAt({at.x, at.y, at.x, at.y}, false);
    EXPECT_TRUE(enabled(cmd::kDuplicate));
    EXPECT_TRUE(enabled(cmd::kCopy));
    // With the option off, stepping is greyed even though the note is still there.
    app->m_noteOptions.m_nNoteSwitch2 = 0;
    EXPECT_FALSE(enabled(cmd::kNextNote));
}

TEST_F(RedlineTools, ChoosingSelectClearsTheLastToolsPrompt) {
    // One tool that draws and one that measures, since both kinds leave a prompt of their own.
    for (const cmd::Id tool : {cmd::kMarkLine, cmd::kMeasureDistance}) {
        ASSERT_TRUE(run(tool));
        EXPECT_FALSE(frame().statusText(kPromptPane).isEmpty()) << tool;
        ASSERT_TRUE(run(cmd::kSelectMarkup));
        EXPECT_EQ(frame().statusText(kPromptPane), "") << tool;
    }
}

TEST_F(RedlineTools, APressPromptOutlastsTheWordsOfTheDrawingBeforeIt) {
    choose(cmd::kMarkLine);
    // The paint that fills the display list afresh says that it draws, and then that it is ready.
    view->OnRebuildDisplayList();
    view->viewport()->repaint();
    send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    // Status texts still waiting in the event queue get their turn here; the prompt has to hold
    // after them.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame().statusText(kPromptPane).toStdString(), text::kPromptLineEnd.utf8);
    send(QEvent::MouseButtonRelease, {40, 20}, Qt::NoButton);
}

TEST_F(RedlineTools, TextSelectedInThePromptFieldCanBeCopied) {
    frame().SetStatusPrompt(kPromptPane, "Length 12.5", true);
    auto* field = frame().findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_FALSE(view->handlerOf(cmd::kCopy)->isEnabled());
    // The seven characters of "Length " are skipped and the next four taken, which gives "12.5".
    // Before that Copy is greyed, so text in the field does not count until some of it is
    // selected.
    field->setSelection(7, 4);
    EXPECT_TRUE(view->handlerOf(cmd::kCopy)->isEnabled());
    ASSERT_TRUE(run(cmd::kCopy));
    EXPECT_EQ(QApplication::clipboard()->text(), "12.5");
}

TEST_F(RedlineTools, EachMarkupKindIsDrawnWithTheMouse) {
    // Mouse positions are rounded to whole pixels, so results are compared within two pixels and
    // not exactly.
    const double tolerance = 2 * pixelSize();
    choose(cmd::kMarkLine);
    ASSERT_TRUE(view->currentRedline()) << "choosing a tool starts a redline";
    drag({10, 10}, {40, 20});
    EntityReading line = last(DWG_ENT_LINE);
    ASSERT_TRUE(line.isRead());
    EXPECT_NEAR(line->line.start.x, 10, tolerance);
    EXPECT_NEAR(line->line.end.y, 20, tolerance);
    // The line has no colour of its own: it takes that of the redline layer, which the next check
    // names.
    EXPECT_EQ(line->header.colour, DWG_COLOUR_BYLAYER);
    EXPECT_EQ(line->header.layer, QvRedlineLayer().index);

    choose(cmd::kMarkCircle);
    // The drag runs from the centre to the rim. It covers 6 units across and 8 up, and the square
    // root of 36 + 64 gives the radius of 10.
    drag({50, 25}, {56, 33});
    EXPECT_NEAR(last(DWG_ENT_CIRCLE)->circle.radius, 10, tolerance);

    choose(cmd::kMarkRectangle);
    drag({60, 5}, {80, 15});
    // The corner at index 2 is the one diagonally opposite the start of the drag.
    EXPECT_NEAR(last(DWG_ENT_3DFACE)->face.corners[2].x, 80, tolerance);

    choose(cmd::kMarkArrow);
    drag({20, 40}, {40, 40});
    const std::vector<DwgVertex> arrow = lastVertices();
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_NEAR(arrow.front().point.x, 20, tolerance) << "the head is where the drag began";
    EXPECT_NEAR(arrow.back().point.x, 40, tolerance);

    view->GetDocument()->m_redOptions.m_dTextHeight = 2;
    choose(cmd::kMarkText);
    desktop::setDialogDriver(typing("abc def ghi"));
    // A pixel more than eight text heights, so that rounding to whole pixels cannot narrow it.
    drag({10, 48}, {26 + pixelSize(), 30});
    // With a height of 2 the box is 16 units wide, from x = 10 to 26. The eleven characters do not
    // fit, so the text is broken into two entities.
    EXPECT_EQ(countOf(DWG_ENT_TEXT), 2) << "eight text heights wide";

    choose(cmd::kMarkCloud);
    click({70, 30});
    click({90, 30});
    click({90, 45});
    doubleClick({70, 45});
    EntityReading cloud = last(DWG_ENT_POLYLINE);
    EXPECT_TRUE(cloud->polyline.flags & DWG_PLINE_CLOSED);
    const std::vector<DwgVertex> corners = lastVertices();
    ASSERT_EQ(corners.size(), 4u);
    // The sign of a bulge says to which side the arc bends, which depends on the direction of the
    // outline; the size alone is compared.
    EXPECT_DOUBLE_EQ(std::abs(corners[0].bulge), 0.75);
    // The arrow is the other polyline.
    EXPECT_EQ(countOf(DWG_ENT_POLYLINE), 2);

    choose(cmd::kMarkSketch);
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    // Eight moves, from x = 6 to x = 27, go into a single polyline.
    for (double x = 6; x < 30; x += 3) send(QEvent::MouseMove, {x, 5 + x / 4}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {30, 12}, Qt::NoButton);
    EXPECT_EQ(countOf(DWG_ENT_POLYLINE), 3);
    EXPECT_TRUE(view->currentRedline()->m_bModified);
    // Eight undo entries match the eight entities made: line, circle, rectangle, arrow, two texts,
    // cloud and sketch.
    EXPECT_EQ(view->currentRedlineView()->m_undo.GetCount(), 8);
}

TEST_F(RedlineTools, ACloudClosesOnItsFirstCornerAndSaysWhatItWants) {
    choose(cmd::kMarkCloud);
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kPromptMarkCloud));
    // A box dragged out gives the first two corners, and the cloud goes on.
    drag({20, 20}, {50, 20});
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kPromptNextVertex));
    // The outline is not written to the redline until it is closed; up to then the corners belong
    // to the tool.
    EXPECT_EQ(countOf(DWG_ENT_POLYLINE), 0);

    messages.clear();
    // This lands on the first corner and asks to close. Having refused, the tool must still hold
    // its two corners, because the next click is to be the third.
    click({20, 20});
    ASSERT_EQ(messages.size(), 1u)
        << "two corners cannot close: " << messages.front() << " / " << messages.back();
    EXPECT_EQ(countOf(DWG_ENT_POLYLINE), 0);

    click({50, 40});
    // Within a few pixels of the first corner: that corner, not a fourth.
    click({20 + pixelSize(), 20});
    ASSERT_EQ(countOf(DWG_ENT_POLYLINE), 1);
    EntityReading cloud = last(DWG_ENT_POLYLINE);
    EXPECT_TRUE(cloud->polyline.flags & DWG_PLINE_CLOSED);
    const std::vector<DwgVertex> corners = lastVertices();
    ASSERT_EQ(corners.size(), 3u);
    // The last vertex is the one clicked at (50, 40), so the click that closed the cloud has added
    // none.
    EXPECT_NEAR(corners[2].point.x, 50, 2 * pixelSize());
    // The first prompt is back: the tool stays chosen and waits for the next cloud.
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kPromptMarkCloud));

    // A double click with too few corners is refused, and the cloud goes on.
    click({60, 20});
    messages.clear();
    // Its first click adds the second corner at (80, 20), and the double click is then refused.
    // The next double click adds the third corner at (80, 40) and finishes, hence three vertices.
    doubleClick({80, 20});
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(countOf(DWG_ENT_POLYLINE), 1);
    doubleClick({80, 40});
    EXPECT_EQ(countOf(DWG_ENT_POLYLINE), 2);
    EXPECT_EQ(lastVertices().size(), 3u);
}

TEST_F(RedlineTools, ALinkAreaIsFinishedByADoubleClick) {
    const std::string target = folder.write("detail.dxf", framedPlan());
    choose(cmd::kMarkLink);
    // The file dialog opens while the finishing double click is handled, so the driver has to be
    // in place before the clicks start.
    desktop::setDialogDriver(choosing(target));
    click({10, 10});
    messages.clear();
    doubleClick({30, 10});
    EXPECT_EQ(messages.size(), 1u) << "two corners are no area";
    click({30, 25});
    doubleClick({10, 25});
    CQvRed* redline = view->currentRedline();
    ASSERT_EQ(redline->m_links.GetCount(), 1);
    // Still the one message of the refusal; finishing the area adds no other.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(RedlineTools, NoteAndLinkAreMadeAndFollowed) {
    choose(cmd::kMarkNote);
    // The typed text has 255 characters, 249 times "z" and the six of "beyond". What is read back
    // has 249, so the tail is cut off when the note is stored.
    const QString text(249, 'z');
    desktop::setDialogDriver(typing(text + "beyond"));
    click({30, 30});
    CQvRed* redline = view->currentRedline();
    ASSERT_EQ(redline->m_notes.GetCount(), 1);
    auto* note = static_cast<CQvNote*>(redline->m_notes.m_items.GetHead());
    EXPECT_EQ(note->ReadText(redline->drawing()), 249);
    // ReadText fills m_strText from the entity. It is emptied again so that the steps after this
    // do not work with a text the test itself has loaded.
    note->m_strText.clear();

    desktop::setDialogDriver([](QDialog& dialog) { dialog.reject(); });
    click({60, 30});
    EXPECT_EQ(redline->m_notes.GetCount(), 1) << "a cancelled note leaves nothing";

    const std::string target = folder.write("detail.dxf", framedPlan());
    choose(cmd::kMarkLink);
    desktop::setDialogDriver(choosing(target));
    click({10, 10});
    click({30, 10});
    click({30, 25});
    // The fourth click returns to the first corner and closes the area, which brings up the file
    // dialog.
    click({10, 10});
    ASSERT_EQ(redline->m_links.GetCount(), 1);
    auto* link = static_cast<CQvLink*>(redline->m_links.m_items.GetHead());
    EXPECT_EQ(link->ReadTarget(redline->drawing()), static_cast<int>(target.size()));
    link->m_strTarget.clear();

    // A double click on the link opens its drawing, after a question.
    desktop::setDialogDriver({});
    choose(cmd::kSelectMarkup);
    answer = platform::Answer::Yes;
    const std::size_t before = app->drawingDocuments().size();
    messages.clear();
    // At x = 20 the link's sloping side is at y = 17.5 and its lower side at y = 10, so (20, 13)
    // lies in the area.
    doubleClick({20, 13});
    EXPECT_EQ(app->drawingDocuments().size(), before + 1);
    EXPECT_EQ(messages.size(), 1u);

    // Without the option to ask first, the link is followed at once.
    app->m_linkOptions.m_nLinkSwitch4 = 0;
    // The answer is No on purpose: if the question still came up it would show in messages.
    answer = platform::Answer::No;
    messages.clear();
    doubleClick({20, 13});
    EXPECT_TRUE(messages.empty());
}

TEST_F(RedlineTools, AFollowedLinkSaysWhetherItsTargetIsMissingOrCannotBeShown) {
    const std::string target = folder.write("detail.dxf", framedPlan());
    choose(cmd::kMarkLink);
    desktop::setDialogDriver(choosing(target));
    for (const Vec2 corner : {Vec2{10, 10}, Vec2{30, 10}, Vec2{30, 25}, Vec2{10, 10}})
        click(corner);
    ASSERT_EQ(view->currentRedline()->m_links.GetCount(), 1);
    desktop::setDialogDriver({});
    choose(cmd::kSelectMarkup);
    app->m_linkOptions.m_nLinkSwitch4 = 0;
    // The expected texts are built with the viewer's own functions, so the test follows a change
    // of wording. For a file that is gone, the system's own reason is part of the message.
    const std::string missing = text::kFileUnreadable(target, std::strerror(ENOENT)).toStdString();
    const std::string notLoaded = text::kFileNotLoaded("detail.dxf").toStdString();
    const struct {
        const char* content;  ///< none: the file is gone
        std::string said;
    } cases[] = {{nullptr, missing}, {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n", notLoaded}};
    for (const auto& [content, said] : cases) {
        // The target is removed in both passes, and written anew in the second. The link itself
        // stays the same.
        std::filesystem::remove(target);
        if (content) folder.write("detail.dxf", content);
        messages.clear();
        doubleClick({20, 13});
        ASSERT_FALSE(messages.empty()) << said;
        // Loading may say more than one thing, so the last message is the one compared.
        EXPECT_EQ(messages.back(), said);
        if (content) continue;
        // A file that does not exist must not be called damaged in any of the messages, not just
        // in the last.
        for (const std::string& message : messages) {
            EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
        }
    }
}

TEST_F(RedlineTools, SelectedGeometryIsDraggedAndTheMoveUndone) {
    choose(cmd::kMarkLine);
    drag({10, 10}, {40, 10});
    // Remembered before the move, so that the undo can be compared exactly and not within the
    // tolerance of the mouse.
    const double startX = last(DWG_ENT_LINE)->line.start.x;
    choose(cmd::kSelectMarkup);
    click({25, 10});
    ASSERT_EQ(view->currentRedlineView()->m_selection.GetCount(), 1);

    // The drag starts on the selected line, so it moves the line instead of opening a selection
    // rectangle. It goes 20 units up, from y = 10 to y = 30.
    drag({25, 10}, {25, 30});
    EXPECT_NEAR(last(DWG_ENT_LINE)->line.start.y, 30, 2 * pixelSize());
    EXPECT_EQ(view->GetTool(), cmd::kSelectMarkup) << "back to the select tool";

    frame().updateCommands();
    EXPECT_TRUE(frame().action(cmd::kUndo)->isEnabled());
    EXPECT_EQ(frame().action(cmd::kUndo)->text(), "&Undo Move");
    // The flag is cleared first, because the line and the move have set it already; only then does
    // the check below show what the undo does.
    view->currentRedline()->SetModifiedFlag(false);
    ASSERT_TRUE(run(cmd::kUndo));
    EntityReading back = last(DWG_ENT_LINE);
    EXPECT_NEAR(back->line.start.y, 10, 2 * pixelSize());
    EXPECT_DOUBLE_EQ(back->line.start.x, startX);
    EXPECT_TRUE(view->currentRedline()->m_bModified) << "an undo is a change too";

    // The line is back at y = 10, so a click there finds it again. The delete adds a new undo
    // entry above that of the line's making.
    click({25, 10});
    ASSERT_TRUE(run(cmd::kDelete));
    EXPECT_EQ(countOf(DWG_ENT_LINE), 0);
    ASSERT_TRUE(run(cmd::kUndo));
    EXPECT_EQ(countOf(DWG_ENT_LINE), 1);

    // Taking back the line itself empties the list; the menu item gets its own text again.
    ASSERT_TRUE(run(cmd::kUndo));
    EXPECT_EQ(countOf(DWG_ENT_LINE), 0);
    frame().updateCommands();
    EXPECT_FALSE(frame().action(cmd::kUndo)->isEnabled());
    EXPECT_EQ(frame().action(cmd::kUndo)->text(), "&Undo");
    EXPECT_TRUE(view->currentRedline()->m_bModified) << "only a save clears it";
}

TEST_F(RedlineTools, AnEntityIsSelectedOnceHoweverOftenItIsClicked) {
    choose(cmd::kMarkLine);
    drag({10, 10}, {40, 10});
    choose(cmd::kSelectMarkup);
    CQvRedVw& overlay = *view->currentRedlineView();
    const Vec2 on = pixelOf(*view, {25, 10});
    const Rect2 click{on.x, on.y, on.x, on.y};
    EXPECT_EQ(overlay.SelectEntities(click, kEntitiesKeep), 1);
    EXPECT_EQ(overlay.SelectEntities(click, kEntitiesKeep), 1);
    // The result is the number of entities selected: keeping leaves it at 1 however often the line
    // is hit, toggling takes the line out and gives 0, and the next hit selects it again.
    EXPECT_EQ(overlay.SelectEntities(click, kEntitiesKeep | kEntitiesToggle), 0);
    EXPECT_EQ(overlay.SelectEntities(click, kEntitiesKeep), 1);

    view->RedlineDeleteSelection();
    EXPECT_EQ(countOf(DWG_ENT_LINE), 0) << "erased once, not erased and brought back";
    const Vec2 away = pixelOf(*view, {90, 45});
    EXPECT_EQ(overlay.SelectEntities({away.x, away.y, away.x, away.y}, 0), 0);
}

TEST_F(RedlineTools, ARedlineKeptElsewhereCanBeOpenedAndTheChoiceSaysWhenThereIsNone) {
    // The command is run without asserting its result, because with no redline to choose from the
    // prompt is what counts.
    run(cmd::kRedline);
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kNoRedlineToChoose));
    EXPECT_FALSE(view->currentRedline()) << "nothing to choose between starts nothing";

    std::filesystem::create_directories(folder.file("kept"));
    const std::string elsewhere = folder.file("kept/review.red");
    choose(cmd::kMarkLine);
    drag({10, 10}, {40, 10});
    // The file goes into the subfolder, so the drawing's own folder holds no redline when the open
    // command looks there.
    ASSERT_TRUE(run(cmd::kRedlineSaveAs, choosing(elsewhere)));
    ASSERT_TRUE(run(cmd::kRedlineClose));
    ASSERT_FALSE(view->currentRedline());

    // No redline lies beside the drawing, yet the dialog shows and reaches the other folder.
    bool wasOffered = false;
    // The driver notes what kind of dialog came up and then hands it to choosing, which picks the
    // file in the other folder.
    ASSERT_TRUE(run(cmd::kRedlineOpen, [&](QDialog& dialog) {
        wasOffered = dynamic_cast<QFileDialog*>(&dialog) != nullptr;
        choosing(elsewhere)(dialog);
    }));
    EXPECT_TRUE(wasOffered);
    ASSERT_TRUE(view->currentRedline());
    EXPECT_EQ(view->currentRedline()->m_strPathName, elsewhere);
    EXPECT_EQ(countOf(DWG_ENT_LINE), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(RedlineTools, ANewRedlineSaysThatItIsThere) {
    // The dialog is cancelled, yet a redline exists afterwards. The New command that follows
    // therefore replaces an existing redline, and its prompt must appear all the same.
    ASSERT_TRUE(run(cmd::kRedlineOpen, [](QDialog& dialog) { dialog.reject(); }));
    ASSERT_TRUE(view->currentRedline()) << "the check before the dialog has started one";
    ASSERT_TRUE(run(cmd::kRedlineNew));
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kRedlineStarted));
}

TEST_F(RedlineTools, OpeningWithoutAFolderToLookInOffersToStartOne) {
    view->GetDocument()->m_redOptions.m_strFolder = folder.file("no such folder");
    // A driver that fails the test if a dialog opens: with no folder to list, the question has to
    // come instead.
    desktop::setDialogDriver([](QDialog&) { ADD_FAILURE() << "no file dialog is wanted"; });
    answer = platform::Answer::No;
    view->OnRedlineOpen();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), text::kAskStartRedline().toStdString());
    // The check before the dialog has started a redline already; a Yes starts another.
    ASSERT_TRUE(view->currentRedline());
    // The title marks the redline that is there now. Comparing pointers would not do, since a new
    // object may be given the address of the old one.
    view->currentRedline()->m_strTitle = "started by the check";
    answer = platform::Answer::Yes;
    view->OnRedlineOpen();
    EXPECT_EQ(messages.back(), text::kAskStartRedline().toStdString());
    ASSERT_TRUE(view->currentRedline());
    EXPECT_NE(view->currentRedline()->m_strTitle, "started by the check");
}

TEST_F(RedlineTools, ARectangleSelectsAHundredEntities) {
    view->OnRedlineNew();
    CQvRedVw& overlay = *view->currentRedlineView();
    ViewRecord* engineView = overlay.GetEngView()->view;
    // The lines stand half a unit apart, from x = 10 to x = 59.5, and reach from y = 10 to y = 30,
    // so the rectangle of (5, 5) to (70, 40) holds each of them whole.
    for (int i = 0; i < 100; ++i)
        QvAddRedlineLine(engineView, 10 + i * 0.5, 10, 10 + i * 0.5, 30, 0);
    const Vec2 low = pixelOf(*view, {5, 5});
    const Vec2 high = pixelOf(*view, {70, 40});
    // Pixel rows count downwards, so the upper corner of the drawing has the smaller y; that is
    // why the y values of the two points are swapped.
    EXPECT_EQ(overlay.SelectEntities({low.x, high.y, high.x, low.y}, 0), 100);
}

TEST_F(RedlineTools, ClosingANewRedlineAsksForANameAndCancelKeepsIt) {
    choose(cmd::kMarkLine);
    drag({10, 10}, {40, 10});
    // The redline has no file yet, so closing it brings up a file dialog. Cancelling that must
    // stop the close, or the line would be lost.
    ASSERT_TRUE(run(cmd::kRedlineClose, [](QDialog& dialog) { dialog.reject(); }));
    EXPECT_TRUE(view->currentRedline()) << "the markup stays open";

    const std::string path = folder.file("plan.red");
    ASSERT_TRUE(run(cmd::kRedlineClose, choosing(path)));
    EXPECT_FALSE(view->currentRedline());
    EXPECT_TRUE(std::filesystem::exists(path));
    view->viewport()->repaint();
    // The plan's frame runs through (50, 0) in basic colour 1. Finding it shows that closing the
    // redline did not take the drawing off the screen.
    EXPECT_GT(pixelsNear(*view, at(*view, {50, 0}), QvBasicColor(1)), 0) << "the drawing stays";

    // Opening it again brings the line back.
    ASSERT_TRUE(run(cmd::kRedlineOpen, choosing(path)));
    ASSERT_TRUE(view->currentRedline());
    EXPECT_EQ(countOf(DWG_ENT_LINE), 1);
}

TEST_F(RedlineTools, OpeningTheSameFileAfterSavingItReadsTheSavedMarkup) {
    choose(cmd::kMarkLine);
    drag({10, 10}, {40, 10});
    const std::string path = folder.file("same.red");
    ASSERT_TRUE(run(cmd::kRedlineSaveAs, choosing(path)));
    // The line tool is still chosen after the save, so the second line needs no new choice. It
    // exists in memory but not yet in the file.
    drag({10, 30}, {40, 30});
    ASSERT_TRUE(view->currentRedline()->m_bModified);

    answer = platform::Answer::Yes;  // save the changes first
    ASSERT_TRUE(run(cmd::kRedlineOpen, choosing(path)));
    ASSERT_TRUE(view->currentRedline());
    // One line here would mean that the file was read before the changes were written, or that an
    // earlier reading of it was used again.
    EXPECT_EQ(countOf(DWG_ENT_LINE), 2) << "the file as it was just saved";
}

/// Random edits of geometry, notes and links, then as many undos: the start again.
TEST_F(RedlineTools, UndoingRandomEditsReturnsToTheStart) {
    view->OnRedlineNew();
    CQvRed* redline = view->currentRedline();
    CQvRedVw* overlay = view->currentRedlineView();
    ASSERT_TRUE(redline && overlay);
    desktop::setDialogDriver(typing("n"));
    const std::vector<int> start = entityTypes(redline->drawing());

    // The seed is fixed, so each run makes the same edits and a failure can be repeated.
    std::mt19937 random(13);
    const auto pixel = [&](double x, double y) { return pixelOf(*view, {x, y}); };
    int edits = 0;
    for (int step = 0; step < 60; ++step) {
        // Points fall on whole units with x from 5 to 84 and y from 5 to 44.
        const double x = 5 + random() % 80;
        const double y = 5 + random() % 40;
        const int undoBefore = overlay->m_undo.GetCount();
        switch (random() % 7) {
            case 0:
                view->RedlineAddLine(pixel(x, y), pixel(x + 5, y + 3));
                break;
            case 1:
                view->RedlinePlaceNote(pixel(x, y));
                break;
            case 2: {
                const Vec2 corners[] = {pixel(x, y), pixel(x + 6, y), pixel(x + 6, y + 4)};
                // Adding a link asks for a file while a note asks for a text, so the driver is
                // exchanged for this one call and then put back for the notes of later steps.
                desktop::setDialogDriver(choosing(folder.write("t.dxf", framedPlan())));
                view->RedlineAddLink(corners);
                desktop::setDialogDriver(typing("n"));
                break;
            }
            case 3:
                view->RedlineSelectAt(
                    {pixel(0, 0).x, pixel(0, 50).y, pixel(100, 0).x, pixel(100, 50).y}, false);
                view->RedlineMoveItems(pixel(0, 0), pixel(2, 1));
                break;
            case 4:
                // A click at a random point may hit nothing, in which case the step may leave the
                // undo list as it was.
                view->RedlineSelectAt({pixel(x, y).x, pixel(x, y).y, pixel(x, y).x, pixel(x, y).y},
                                      false);
                view->RedlineDeleteSelection();
                break;
            case 5:
                view->RedlineSelectAt(
                    {pixel(0, 0).x, pixel(0, 50).y, pixel(100, 0).x, pixel(100, 50).y}, false);
                view->CopyRedlineSelection();
                break;
            // The draw gives 0 to 6, so this stands for 6. Whether a note, a link or nothing was
            // hit, both moves are tried.
            default:
                view->RedlineSelectAt({pixel(x, y).x, pixel(x, y).y, pixel(x, y).x, pixel(x, y).y},
                                      false);
                view->RedlineMoveNote(pixel(x + 3, y + 3));
                view->RedlineMoveLink(pixel(x, y), pixel(x + 1, y + 1));
                break;
        }
        // The growth of the list is added up and not the steps, since a step can do nothing.
        edits += overlay->m_undo.GetCount() - undoBefore;
    }
    // Guards the test itself: with hardly any edits made, returning to the start would prove
    // little.
    ASSERT_GT(edits, 20);
    // Saving clears the modified flag but keeps the undo list. The undos below can then show that
    // going back behind a save counts as a change.
    ASSERT_TRUE(run(cmd::kRedlineSaveAs, choosing(folder.file("random.red"))));
    EXPECT_FALSE(redline->m_bModified);
    // True when the items carry 1, 2, 3 and so on in list order; an empty store passes.
    const auto numberedInOrder = [](const CQvItemStore& store) {
        int number = 1;
        for (const ItemPtr& item : store.m_items) {
            if (static_cast<const CQvQuery&>(*item).GetNumber() != number++) return false;
        }
        return true;
    };
    while (!overlay->m_undo.IsEmpty()) {
        view->UndoRedlineEdit();
        // The numbering is checked after each undo and not just at the end, where both stores are
        // empty and would pass anyway.
        ASSERT_TRUE(numberedInOrder(redline->m_notes) && numberedInOrder(redline->m_links));
    }

    // Compares the kinds of entities and their order; erased ones are not listed, so what the
    // edits left behind as erased does not matter.
    EXPECT_EQ(entityTypes(redline->drawing()), start);
    EXPECT_TRUE(redline->m_notes.IsEmpty());
    EXPECT_TRUE(redline->m_links.IsEmpty());
    EXPECT_TRUE(redline->m_bModified);
}

TEST_F(RedlineTools, ADeletedNoteDiesOnceWithTheRedline) {
    view->OnRedlineNew();
    desktop::setDialogDriver(typing("n"));
    view->RedlinePlaceNote(pixelOf(*view, {30, 20}));
    const Vec2 at = pixelOf(*view, {30, 20});
    view->RedlineSelectAt({at.x, at.y, at.x, at.y}, false);
    view->RedlineDeleteSelection();
    // One entry for the placing and one for the deletion; the note is no longer in the store, but
    // both concern it.
    EXPECT_EQ(view->currentRedlineView()->m_undo.GetCount(), 2);
    answer = platform::Answer::No;  // not saved: the old redline and its undo list go
    view->OnRedlineNew();
    EXPECT_TRUE(view->currentRedlineView()->m_undo.IsEmpty());
}

TEST_F(RedlineTools, NotesAreDraggedAndCopiedWithControl) {
    choose(cmd::kMarkNote);
    desktop::setDialogDriver(typing("moved"));
    click({30, 20});
    CQvRed* redline = view->currentRedline();
    ASSERT_EQ(redline->m_notes.GetCount(), 1);
    choose(cmd::kSelectMarkup);
    drag({30, 20}, {60, 30});
    // This pointer is used up to the end of the test. It stays good because the original note
    // stays in the store while the copy comes and goes.
    auto* note = static_cast<CQvNote*>(redline->m_notes.m_items.GetHead());
    EXPECT_NEAR(note->m_position.x, 60, 2 * pixelSize());
    EXPECT_NEAR(note->m_position.y, 30, 2 * pixelSize());
    EXPECT_EQ(view->GetTool(), cmd::kSelectMarkup);

    // With Control held, the same gesture leaves the original in place and puts a copy at the end
    // of the drag.
    drag({60, 30}, {80, 10}, Qt::ControlModifier);
    ASSERT_EQ(redline->m_notes.GetCount(), 2);
    EXPECT_NEAR(note->m_position.x, 60, 2 * pixelSize()) << "the original stays";
    // The first undo removes the copy, the second takes back the move, so the note is at x = 30
    // again.
    ASSERT_TRUE(run(cmd::kUndo));
    ASSERT_TRUE(run(cmd::kUndo));
    EXPECT_EQ(redline->m_notes.GetCount(), 1);
    EXPECT_NEAR(note->m_position.x, 30, 2 * pixelSize());
}

TEST_F(RedlineTools, DuplicatingANoteKeepsItsTextTwentyPixelsAway) {
    view->OnRedlineNew();
    CQvRed* redline = view->currentRedline();
    desktop::setDialogDriver(typing("see here"));
    const Vec2 at = pixelOf(*view, {30, 20});
    view->RedlinePlaceNote(at);
    view->RedlineSelectAt({at.x, at.y, at.x, at.y}, false);
    ASSERT_TRUE(run(cmd::kDuplicate));
    ASSERT_EQ(redline->m_notes.GetCount(), 2);
    auto* copy = static_cast<CQvNote*>(redline->m_notes.m_items.GetTail());
    // The distance is measured in pixels, as the offset is one on the screen: 20 to the right and
    // 20 down, whatever the zoom.
    const Vec2 copied = copy->pixelOf(*view->currentRedlineView()->GetEngView());
    EXPECT_NEAR(copied.x - at.x, 20, 1);
    EXPECT_NEAR(copied.y - at.y, 20, 1);
    EXPECT_EQ(copy->GetNumber(), 2);
    // The copy's text is read back from its own entity, which shows that the eight characters were
    // written with it and not just held in memory.
    EXPECT_EQ(copy->ReadText(redline->drawing()), 8);
    EXPECT_EQ(copy->m_strText, "see here");
}

TEST_F(RedlineTools, RestoredNotesAreNumberedInOrder) {
    view->OnRedlineNew();
    CQvRed* redline = view->currentRedline();
    desktop::setDialogDriver(typing("n"));
    for (double x : {10.0, 30.0, 50.0}) view->RedlinePlaceNote(pixelOf(*view, {x, 20}));
    ASSERT_EQ(redline->m_notes.GetCount(), 3);
    // The second is deleted, brought back, and then the undo of the third's making must take the
    // third.
    view->RedlineSelectAt({pixelOf(*view, {30, 20}).x, pixelOf(*view, {30, 20}).y,
                           pixelOf(*view, {30, 20}).x, pixelOf(*view, {30, 20}).y},
                          false);
    view->RedlineDeleteSelection();
    EXPECT_EQ(redline->m_notes.GetCount(), 2);
    // The list now holds the making of three notes again. The restored note has to return between
    // the other two, and the loop checks that the numbers follow the list order.
    view->UndoRedlineEdit();
    int number = 1;
    for (const ItemPtr& item : redline->m_notes.m_items) {
        EXPECT_EQ(static_cast<const CQvNote&>(*item).GetNumber(), number++);
    }
    view->UndoRedlineEdit();
    ASSERT_EQ(redline->m_notes.GetCount(), 2);
    // The tail is now the note at x = 30. Had the second note come back at the end of the list,
    // its place and number would no longer fit the entry being undone.
    EXPECT_LT(
        std::abs(static_cast<CQvNote*>(redline->m_notes.m_items.GetTail())->m_position.x - 30),
        1.0);
}

std::string contentOf(const std::string& path) {
    // Binary mode keeps the bytes as they are, which a DWG needs. A file that cannot be opened
    // gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST_F(RedlineTools, MarkupLiesOverTheDrawingsFills) {
    // The filled area spans x from 20 to 80 and y from 10 to 40. A SOLID lists its third and
    // fourth corners crosswise, so (20, 40) comes before (80, 40).
    const std::string solid =
        "0\nSOLID\n8\n0\n62\n3\n10\n20\n20\n10\n30\n0\n11\n80\n21\n10\n31\n"
        "0\n12\n20\n22\n40\n32\n0\n13\n80\n23\n40\n33\n0\n";
    // The sample's bed is a solid hatch of (9700, 5300) to (11800, 7100).
    const struct {
        std::string name;
        std::string text;
        Vec2 from;
        Vec2 to;
        Vec2 inside;
    } drawings[] = {
        {"solid.dxf", framedPlan(solid), {10, 25}, {90, 25}, {50, 25}},
        {"plan.dxf",
         contentOf(BRISCA_SAMPLES_FOLDER "/plan.dxf"),
         {9000, 6000},
         {11000, 6000},
         {10400, 6000}},
    };
    for (const auto& [name, text, from, to, inside] : drawings) {
        answer = platform::Answer::No;
        // Closes the drawing of SetUp or of the previous pass, with No to discard its markup. The
        // old view goes with it, so view is assigned anew before anything else uses it.
        ASSERT_TRUE(run(cmd::kFileClose));
        view = &open(text, name);
        view->viewport()->repaint();
        const QPoint fill = at(*view, inside);
        const canvas::Color underneath = view->windowImage().image().at(fill.x(), fill.y());
        // The corner pixel stands for the background. If the fill had not been painted, markup
        // over it would prove nothing.
        ASSERT_NE(underneath, view->windowImage().image().at(0, 0)) << name << " has its fill";

        choose(cmd::kMarkLine);
        drag(from, to);
        const canvas::Color markup = QvBasicColor(view->GetDocument()->m_redOptions.m_nColor1);
        // The markup is looked for twice: as the tool left the picture, and after Redraw has built
        // it again, when the fill could end up on top.
        for (const bool isAfresh : {false, true}) {
            if (isAfresh) view->Redraw();
            view->viewport()->repaint();
            EXPECT_GT(pixelsNear(*view, fill, markup), 0) << name << isAfresh;
        }
    }
}

TEST_F(RedlineTools, TheFirstTextOnTheSamplePlanIsAboutAsTallAsItsOwnLettering) {
    // The fresh settings take the text height as a few times the text size: the drawing's own
    // for a DWG, one made from the drawing's size for a DXF. The sample plan letters its rooms
    // 260 millimetres tall.
    constexpr double kPlanLettering = 260;
    app->m_redOptions.Load();
    // The test depends on this unit: with another one the height would not be derived from the
    // drawing's text size.
    ASSERT_EQ(app->m_redOptions.m_nTextHeightUnit, kHeightTimesTextSize);
    for (const char* name : {"plan.dwg", "plan.dxf"}) {
        const std::string sample = std::string(BRISCA_SAMPLES_FOLDER "/") + name;
        view = &open(contentOf(sample), std::string("sample-") + name);
        const double height = view->GetDocument()->m_redOptions.m_dTextHeight;
        // The accepted range is wide, 130 to 520, because the height is derived differently for
        // the two formats.
        EXPECT_GT(height, kPlanLettering / 2) << name;
        EXPECT_LT(height, 2 * kPlanLettering) << name;
        answer = platform::Answer::No;
        ASSERT_TRUE(run(cmd::kFileClose));
    }
}

TEST_F(RedlineTools, ARedlineOpenedOnItsOwnShowsItsMarkupWhateverTheTemplatesView) {
    // A line, and a redline that holds only text.
    for (const bool isText : {false, true}) {
        SCOPED_TRACE(isText ? "text" : "line");
        if (isText) {
            // The base fixture turns text off, so it is switched to strokes before the drawing is
            // opened. The first pass has closed its view, so this one needs a new one in any case.
            app->m_dwgOptions.m_nFontSearch = VIEW_TEXT_BY_STROKES;
            view = &open();
            view->GetDocument()->m_redOptions.m_dTextHeight = 4;
            choose(cmd::kMarkText);
            desktop::setDialogDriver(typing("abc def"));
            drag({10, 20}, {50, 10});
        } else {
            choose(cmd::kMarkLine);
            drag({10, 10}, {40, 20});
        }
        const std::string path = folder.file(isText ? "text.red" : "line.red");
        ASSERT_TRUE(run(cmd::kRedlineSaveAs, choosing(path)));
        answer = platform::Answer::No;
        // The drawing is closed so that the redline opens as a document of its own, with no
        // drawing beneath it.
        ASSERT_TRUE(run(cmd::kFileClose));

        app->m_dwgOptions.m_nInitialView = kInitialViewSaved;
        Document* document = app->OpenDocumentFile(path);
        ASSERT_TRUE(document);
        // open is not used here, as it would set the initial view to the extents and open a
        // drawing file; the resize and repaint it does are repeated by hand.
        view = dynamic_cast<CQvView*>(document->firstView());
        ASSERT_TRUE(view);
        view->viewport()->resize(kWidth, kHeight);
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        const canvas::Color markup = QvBasicColor(app->m_redOptions.m_nColor1);
        const canvas::Image& shown = view->windowImage().image();
        int markupPixels = 0;
        int onTheBorder = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.at(x, y) != markup) continue;
                ++markupPixels;
                // Markup that touches the outermost pixels may go on beyond them, so a count of
                // zero there shows that the whole of it fits the window.
                const bool isBorder =
                    x == 0 || y == 0 || x == shown.width() - 1 || y == shown.height() - 1;
                onTheBorder += isBorder ? 1 : 0;
            }
        }
        EXPECT_GT(markupPixels, 0);
        EXPECT_EQ(onTheBorder, 0) << "the markup is whole";
        // The middle of the line, (25, 15), is a known place to look. Where the strokes of a text
        // fall is not, so for it the two counts have to do.
        if (!isText) {
            EXPECT_GT(pixelsNear(*view, at(*view, {25, 15}), markup), 0);
        }
        app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
        ASSERT_TRUE(run(cmd::kFileClose));
    }
}

TEST_F(RedlineTools, ZoomExtentsOverAnEmptyRedlineFitsTheDrawing) {
    ASSERT_TRUE(run(cmd::kZoomExtents));
    Rect2 alone{};
    // The window with the drawing alone is the measure for the second zoom.
    mapGetWindow(view->GetEngView()->viewMap, &alone);
    view->OnRedlineNew();
    ASSERT_TRUE(view->currentRedline());
    ASSERT_TRUE(run(cmd::kZoomExtents));
    Rect2 withRedline{};
    mapGetWindow(view->GetEngView()->viewMap, &withRedline);
    // The tolerance is relative, a millionth of the window's width. An empty redline that took
    // part in the extents would change the size by far more.
    EXPECT_NEAR(withRedline.x1 - withRedline.x0, alone.x1 - alone.x0, 1e-6 * (alone.x1 - alone.x0));
    EXPECT_NEAR(withRedline.y1 - withRedline.y0, alone.y1 - alone.y0, 1e-6 * (alone.y1 - alone.y0));
}

TEST_F(RedlineTools, ANewRedlineKeepsTheDrawingShown) {
    // The first starts beside the drawing, the second takes the place of the first.
    for (const char* when : {"first", "in place of another"}) {
        view->OnRedlineNew();
        ASSERT_TRUE(view->currentRedline()) << when;
        view->viewport()->repaint();
        EXPECT_GT(pixelsNear(*view, at(*view, {50, 0}), QvBasicColor(1)), 0) << when;
    }
}

TEST_F(RedlineTools, EveryWindowOnTheDrawingFollowsItsRedline) {
    ASSERT_TRUE(run(cmd::kNewWindow));
    auto* second = dynamic_cast<CQvView*>(view->GetDocument()->views().back());
    // The new window is expected last in the list; the test needs two different views, or it would
    // compare one with itself.
    ASSERT_TRUE(second && second != view);
    second->viewport()->resize(kWidth, kHeight);
    QCoreApplication::processEvents();

    // The tool is set on the first window itself, so it does not matter which of the two is
    // active. The drag below goes to this window as well.
    view->SetTool(cmd::kMarkLine);
    ASSERT_TRUE(second->currentRedline()) << "both windows show the new redline";
    drag({10, 10}, {40, 10});
    second->viewport()->repaint();
    const canvas::Color markup = QvBasicColor(view->GetDocument()->m_redOptions.m_nColor1);
    EXPECT_GT(pixelsNear(*second, at(*second, {25, 10}), markup), 0) << "without a repaint asked";

    // A new redline in place of the changed one, which is not kept: no window keeps a view of it.
    answer = platform::Answer::No;
    view->OnRedlineNew();
    const CQvDoc& document = *view->GetDocument();
    for (const CQvView* window : {view, second}) {
        // Each sheet view must point to a sheet the document still lists. The pointers are
        // compared and not followed, so a leftover one fails the check without being read.
        for (int index = 0; index < window->GetSheetVwCount(); ++index) {
            const CQvSheet* shown = window->GetSheetVw(index)->m_pSheet;
            bool isListed = false;
            for (int sheet = 0; sheet < document.GetSheetCount(); ++sheet) {
                isListed = isListed || document.GetSheet(sheet) == shown;
            }
            EXPECT_TRUE(isListed) << index;
        }
    }
    second->viewport()->repaint();
    // The replaced redline held the one line drawn, so no pixel of its colour may be left around
    // the line's middle.
    EXPECT_EQ(pixelsNear(*second, at(*second, {25, 10}), markup), 0) << "the old markup is gone";
}

TEST_F(RedlineTools, ACancelledLinkLeavesTheDrawingShown) {
    view->viewport()->repaint();
    const QPoint frameLine = at(*view, {50, 0});
    const canvas::Color drawn = QvBasicColor(1);
    // The frame line has to be visible at the start, or finding it at the end would say nothing
    // about the cancelled link.
    ASSERT_GT(pixelsNear(*view, frameLine, drawn), 0);
    choose(cmd::kMarkLink);
    desktop::setDialogDriver([](QDialog& dialog) { dialog.reject(); });
    click({10, 10});
    click({30, 10});
    click({30, 25});
    // The click that closes the area opens the dialog, which the driver rejects; the outline the
    // tool was showing has to go without taking the drawing along.
    click({10, 10});
    EXPECT_EQ(view->currentRedline()->m_links.GetCount(), 0);
    view->viewport()->repaint();
    EXPECT_GT(pixelsNear(*view, frameLine, drawn), 0) << "the picture is drawn again";
}

TEST_F(RedlineTools, EachCopyOfASelectionLiesHalfAUnitFurtherAlong) {
    choose(cmd::kMarkLine);
    drag({10, 10}, {40, 10});
    const Vec3 start = last(DWG_ENT_LINE)->line.start;
    choose(cmd::kSelectMarkup);
    click({25, 10});
    const Vec2 from = pixelOf(*view, {25, 10});
    for (const double shift : {0.5, 1.0}) {
        // Start and end are the same pixel, so the drag itself adds no distance. The first copy
        // lies 0.5 to the right and 0.5 below the original, the second 1.0, so copies do not cover
        // each other.
        ASSERT_EQ(view->RedlineCopyItems(from, from), kStepDone);
        const EntityReading copy = last(DWG_ENT_LINE);
        EXPECT_NEAR(copy->line.start.x, start.x + shift, 1e-9) << shift;
        EXPECT_NEAR(copy->line.start.y, start.y - shift, 1e-9) << shift;
    }
    click({25, 10});
    ASSERT_EQ(view->RedlineCopyItems(from, from), kStepDone);
    // Selecting again starts the offset afresh: the next copy is 0.5 away and not 1.5.
    EXPECT_NEAR(last(DWG_ENT_LINE)->line.start.x, start.x + 0.5, 1e-9) << "a new selection";
}

TEST_F(RedlineTools, ALevelDragKeepsTheTextHeight) {
    view->OnRedlineNew();
    // A reference to the document's setting, so it shows at once what the calls below do to it.
    double& height = view->GetDocument()->m_redOptions.m_dTextHeight;
    height = 2.5;
    // The new height would be the difference in y, which is 0 here, so the old 2.5 is kept. The
    // upright drag from y = 10 to y = 14 then gives 4.
    EXPECT_EQ(view->RedlineSetTextHeight(pixelOf(*view, {10, 10}), pixelOf(*view, {40, 10})), 1);
    EXPECT_EQ(height, 2.5);
    view->RedlineSetTextHeight(pixelOf(*view, {10, 10}), pixelOf(*view, {10, 14}));
    EXPECT_NEAR(height, 4, 2 * pixelSize());
    EXPECT_FALSE(view->currentRedline()->m_bModified) << "no markup changed";
}

TEST_F(RedlineTools, OnlyTheFirstOfTwoSelectedNotesIsDeleted) {
    view->OnRedlineNew();
    CQvRed* redline = view->currentRedline();
    desktop::setDialogDriver(typing("n"));
    for (const double x : {20.0, 60.0}) view->RedlinePlaceNote(pixelOf(*view, {x, 20}));
    ASSERT_EQ(redline->m_notes.GetCount(), 2);
    const Vec2 low = pixelOf(*view, {10, 10});
    const Vec2 high = pixelOf(*view, {70, 30});
    // The rectangle of (10, 10) to (70, 30) covers both notes, yet the result is 1.
    EXPECT_EQ(view->RedlineSelectAt({low.x, high.y, high.x, low.y}, false), 1);
    EXPECT_EQ(redline->m_notes.m_selection.GetCount(), 1) << "a rectangle selects the first hit";
    redline->m_notes.ClearSelection();
    const Vec2 second = pixelOf(*view, {60, 20});
    // The note at x = 60 is selected before the one at x = 20, against their order in the list.
    // That tells order of selection apart from order of making when one of them is deleted.
    redline->m_notes.SelectAt(*view->currentRedlineView()->GetEngView(),
                              {second.x, second.y, second.x, second.y}, kSelectKeep);
    const Vec2 first = pixelOf(*view, {20, 20});
    redline->m_notes.SelectAt(*view->currentRedlineView()->GetEngView(),
                              {first.x, first.y, first.x, first.y}, kSelectKeep);
    ASSERT_EQ(redline->m_notes.m_selection.GetCount(), 2);
    view->RedlineDeleteSelection();
    ASSERT_EQ(redline->m_notes.GetCount(), 1);
    EXPECT_NEAR(static_cast<CQvNote*>(redline->m_notes.m_items.GetHead())->m_position.x, 20,
                2 * pixelSize())
        << "the note selected first went";
}

TEST_F(RedlineTools, MoveNotesPutsTheSelectedNoteWhereTheNextClickIs) {
    choose(cmd::kMarkNote);
    desktop::setDialogDriver(typing("here"));
    click({30, 20});
    CQvRed* redline = view->currentRedline();
    ASSERT_EQ(redline->m_notes.GetCount(), 1);
    auto* note = static_cast<CQvNote*>(redline->m_notes.m_items.GetHead());

    choose(cmd::kSelectMarkup);
    click({30, 20});
    ASSERT_TRUE(run(cmd::kMoveMarkup));
    // The command moves nothing yet: it switches to a tool that waits for a click, and that click
    // gives the new place and returns to the select tool.
    EXPECT_EQ(view->GetTool(), cmd::kPlaceItemTool);
    click({70, 40});
    EXPECT_NEAR(note->m_position.x, 70, 2 * pixelSize());
    EXPECT_NEAR(note->m_position.y, 40, 2 * pixelSize());
    EXPECT_EQ(view->GetTool(), cmd::kSelectMarkup);

    // Without the option that lets notes be dragged, the note stays; a copy is still made.
    app->m_noteOptions.m_nNoteDependent = 0;
    drag({70, 40}, {20, 10});
    EXPECT_NEAR(note->m_position.x, 70, 2 * pixelSize());
    // The copy starts from (70, 40), where the note has stayed; had the drag before moved it, this
    // gesture would find nothing to copy there.
    drag({70, 40}, {20, 10}, Qt::ControlModifier);
    EXPECT_EQ(redline->m_notes.GetCount(), 2);
}

}  // namespace
}  // namespace test
