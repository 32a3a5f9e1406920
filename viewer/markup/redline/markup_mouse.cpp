// The markup tools' share of the main view's mouse: where each gesture starts, how its rubber band
// follows the pointer, and which step completes it.

#include <QApplication>
#include <cmath>

#include "viewer/docview/file_identification.h"
#include "viewer/docview/main_view.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/resources/cursors.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

/// A click this near the first corner of a cloud or a link, in x and in y, closes its outline.
constexpr double kCloseDistance = 4.0;
/// An outline closes by itself at this many corners.
constexpr int kOutlineCornerLimit = 255;
constexpr int kOutlineCornerMinimum = 3;
constexpr Vec2 kNowhere{-65536.0, -65536.0};

bool isTwoPointTool(int tool) {
    switch (tool) {
        case cmd::kMarkLine:
        case cmd::kMarkCircle:
        case cmd::kMarkRectangle:
        case cmd::kMarkArrow:
        case cmd::kMarkText:
        case cmd::kMarkTextHeight:
            return true;
        default:
            return false;
    }
}

// The tools whose band lives in m_polyline and gathers many corners, where the two-point tools
// need only m_rubberStart and m_rubberEnd.
bool isPolylineTool(int tool) {
    return tool == cmd::kMarkCloud || tool == cmd::kMarkSketch || tool == cmd::kMarkLink;
}

/// What a tool asks for once its rubber band runs; none for the sketch.
const res::Text* bandPromptOf(int tool) {
    switch (tool) {
        case cmd::kMarkLine:
            return &text::kPromptLineEnd;
        case cmd::kMarkCircle:
            return &text::kPromptRadius;
        case cmd::kMarkRectangle:
        case cmd::kSelectMarkup:
            return &text::kPromptOtherCorner;
        case cmd::kMarkCloud:
            return &text::kPromptNextVertex;
        case cmd::kMarkArrow:
            return &text::kPromptArrowEnd;
        case cmd::kMarkText:
            return &text::kPromptTextBox;
        case cmd::kMarkTextHeight:
            return &text::kPromptTextHeight;
        case cmd::kMarkLink:
            return &text::kPromptLinkArea;
        default:
            return nullptr;
    }
}

// startMarkupTool does not accept these as a starting tool. They take over when a press with
// kSelectMarkup hits something that can be dragged.
bool isDragTool(int tool) {
    return tool == cmd::kDragNoteTool || tool == cmd::kDragLinkTool ||
           tool == cmd::kDragSelectionTool;
}

/// The flags of the geometry selection that a press gives.
unsigned dragSelectFlags(unsigned keys) {
    constexpr unsigned kWithControl = kEntitiesKeep | kEntitiesUnlessSelected;
    constexpr unsigned kWithShift = kEntitiesKeep | kEntitiesUnlessSelected | kEntitiesToggle;
    // Control is tested first, so it wins when both keys are held and the toggle flag is not
    // given.
    if (keys & kControlHeld) return kWithControl;
    if (keys & kShiftHeld) return kWithShift;
    return kEntitiesUnlessSelected;
}

// Returns a copy, so the corners outlive the band: finishMarkupPolyline ends the band before it
// uses them. No points give an empty vector.
std::vector<Vec2> cornersOf(const RubPolyline& polyline) {
    if (!polyline.points || polyline.count <= 0) return {};
    return {polyline.points, polyline.points + polyline.count};
}

/// A press and its release give the same corner once.
bool isLastCorner(const RubPolyline& polyline, Vec2 point) {
    if (!polyline.points || polyline.count <= 0) return false;
    const Vec2& last = polyline.points[polyline.count - 1];
    // Corners are stored as whole pixels, so the comparison truncates too. A pointer at 120.7
    // matches the corner stored as 120.
    return int(last.x) == int(point.x) && int(last.y) == int(point.y);
}

}  // namespace

// Answers true when the press was used up. Placing or moving a note is done at the press itself,
// without a band or mouse capture; the other tools open a gesture that completeMarkupTool
// finishes.
bool CQvView::startMarkupTool(unsigned keys, Vec2 point) {
    if (m_nTool == cmd::kMarkNote) {
        RedlinePlaceNote(point);
        return true;
    }
    if (m_nTool == cmd::kPlaceItemTool) {
        RedlineMoveNote(point);
        SetTool(cmd::kDefaultTool);
        return true;
    }
    const bool isSelecting = m_nTool == cmd::kSelectMarkup;
    if (!isTwoPointTool(m_nTool) && !isPolylineTool(m_nTool) && !isSelecting) return false;

    m_rubberStart = point;
    m_rubberEnd = point;
    m_dragStart = point;
    // A hit begins a drag instead of a selection rectangle, so no band is started and the function
    // returns before the choice of one. m_dragStart must already be set, since the drag feedback
    // and its completion measure from it.
    if (isSelecting && RedlineBeginDrag(point, dragSelectFlags(keys)) > 0) {
        // The drag tool that the hit chose moves the item from here on.
        m_bTracking = true;
        m_bMoved = false;
        setCapture();
        setToolCursor(res::cursor(res::kTrackingCursor));
        return true;
    }
    m_bTracking = true;
    m_bMoved = false;
    setCapture();
    setToolCursor(res::cursor(res::kTrackingCursor));
    DevRecord* device = m_screenDevice.device;
    const int x = int(point.x);
    const int y = int(point.y);
    // The kind of band begun here must match the end call in completeMarkupTool. Both text tools
    // use a rectangle in both places.
    if (isSelecting || m_nTool == cmd::kMarkRectangle || m_nTool == cmd::kMarkText ||
        m_nTool == cmd::kMarkTextHeight) {
        rubRectBegin(device, x, y);
    } else if (m_nTool == cmd::kMarkCircle) {
        rubCircleBegin(device, x, y, 0);
    } else if (isPolylineTool(m_nTool)) {
        // m_polyline holds one band at a time, so one left over from an unfinished outline is
        // ended before the next begins.
        if (m_polyline.points) rubPolylineEnd(device, &m_polyline, 1);
        rubPolylineBegin(device, &m_polyline, x, y);
        // Forgets the last press of an earlier outline; otherwise the first release near that spot
        // would be ignored by takeOutlineCorner.
        m_bCornerPressed = false;
    } else {
        rubLineBegin(device, x, y);
    }
    if (const res::Text* prompt = bandPromptOf(m_nTool)) SetPrompt(kPromptPane, *prompt, false);
    return true;
}

// Answers false for the tools whose band is not handled here, which leaves the two-point bands and
// the selection rectangle to the caller.
bool CQvView::updateMarkupBand(Vec2 previous) {
    DevRecord* device = m_screenDevice.device;
    if (isDragTool(m_nTool)) {
        DrawRedlineDrag(m_nTool, {m_dragStart, previous, m_rubberEnd});
        return true;
    }
    if (!isPolylineTool(m_nTool) || !m_polyline.points) return false;
    // A sketch keeps every pointer position as a corner. The cloud and the link only stretch the
    // segment to the pointer, and their corners come from takeOutlineCorner.
    if (m_nTool == cmd::kMarkSketch) {
        rubPolylineAdd(device, &m_polyline, int(m_rubberEnd.x), int(m_rubberEnd.y));
    } else {
        rubPolylineUpdate(device, &m_polyline, int(m_rubberEnd.x), int(m_rubberEnd.y));
    }
    return true;
}

void CQvView::completeMarkupTool(unsigned keys, bool isRelease) {
    DevRecord* device = m_screenDevice.device;
    const Vec2 start = m_rubberStart;
    const Vec2 end = m_rubberEnd;
    switch (m_nTool) {
        case cmd::kMarkLine:
            rubLineEnd(device);
            RedlineAddLine(start, end);
            break;
        case cmd::kMarkArrow:
            rubLineEnd(device);
            RedlineAddArrow(start, end);
            break;
        case cmd::kMarkCircle:
            rubCircleEnd(device);
            RedlineAddCircle(start, end);
            break;
        case cmd::kMarkRectangle:
            rubRectEnd(device);
            RedlineAddRectangle(start, end);
            break;
        case cmd::kMarkText:
            rubRectEnd(device);
            RedlineAddText(start, end);
            break;
        case cmd::kMarkTextHeight:
            rubRectEnd(device);
            RedlineSetTextHeight(start, end);
            break;
        case cmd::kMarkSketch:
            // A sketch ends when the button is let go and stays open; a press does nothing here.
            if (isRelease) finishMarkupPolyline(false, 0.0f);
            break;
        case cmd::kMarkCloud:
        case cmd::kMarkLink:
            // Both the press and the release come here, so that an outline can be made by clicking
            // its corners or by dragging from one to the next.
            takeOutlineCorner(end, isRelease);
            break;
        case cmd::kSelectMarkup: {
            rubRectEnd(device);
            const bool isClick = start.x == end.x && start.y == end.y;
            const Rect2 area =
                isClick ? Rect2{end.x, end.y, end.x, end.y} : Rect2{start.x, start.y, end.x, end.y};
            RedlineSelectAt(area, keys & kControlHeld);
            break;
        }
        case cmd::kDragNoteTool:
        case cmd::kDragLinkTool:
        case cmd::kDragSelectionTool:
            completeMarkupDrag(keys);
            break;
        default:
            break;
    }
}

void CQvView::completeMarkupDrag(unsigned keys) {
    // Drawn once more, the last feedback goes.
    DrawRedlineDrag(m_nTool, {m_dragStart, m_dragStart, m_rubberEnd});
    // Control counts as it stands at the end of the drag. With it, even a drag that went nowhere
    // makes a copy; without it, such a drag changes nothing.
    const bool isCopy = keys & kControlHeld;
    const bool hasMoved = m_rubberEnd.x != m_dragStart.x || m_rubberEnd.y != m_dragStart.y;
    if (hasMoved || isCopy) {
        switch (m_nTool) {
            case cmd::kDragNoteTool:
                isCopy ? RedlineCopyNote(m_rubberEnd) : RedlineMoveNote(m_rubberEnd);
                break;
            case cmd::kDragLinkTool:
                isCopy ? RedlineCopyLink(m_dragStart, m_rubberEnd)
                       : RedlineMoveLink(m_dragStart, m_rubberEnd);
                break;
            default:
                isCopy ? RedlineCopyItems(m_dragStart, m_rubberEnd)
                       : RedlineMoveItems(m_dragStart, m_rubberEnd);
                break;
        }
    }
    // Must follow the switch, which still reads the drag tool from m_nTool. The tool goes back to
    // the default whether or not anything was moved.
    SetTool(cmd::kDefaultTool);
    InvalidateView(false);
}

void CQvView::takeOutlineCorner(Vec2 point, bool isRelease) {
    // Compared before the two members below are overwritten. After a press at (100, 100), a
    // release at (103, 98) is within 4 pixels in x and y and is ignored as the end of a click,
    // while one at (160, 100) is a drag and gives a corner of its own.
    const bool wasPressedHere = m_bCornerPressed &&
                                std::abs(point.x - m_cornerPress.x) <= kCloseDistance &&
                                std::abs(point.y - m_cornerPress.y) <= kCloseDistance;
    m_bCornerPressed = !isRelease;
    m_cornerPress = point;
    if (isRelease && wasPressedHere) return;
    if (!isLastCorner(m_polyline, point)) addOutlineCorner(point);
}

void CQvView::addOutlineCorner(Vec2 point) {
    DevRecord* device = m_screenDevice.device;
    const std::vector<Vec2> corners = cornersOf(m_polyline);
    // With corners at (50, 50), (90, 50) and (90, 90), a click at (53, 48) is 3 and 2 pixels from
    // the first and closes the outline with those three. With only two corners the same click
    // brings a message, and the outline stays open for more.
    const bool closes = !corners.empty() &&
                        std::abs(point.x - corners.front().x) <= kCloseDistance &&
                        std::abs(point.y - corners.front().y) <= kCloseDistance;
    if (closes && std::ssize(corners) < kOutlineCornerMinimum) {
        QvErrorBox(m_nTool == cmd::kMarkLink ? text::kLinkTooShort : text::kTooFewCorners);
        return;
    }
    // The click that closes lands on the first corner: it is that corner, not a new one.
    if (!closes) {
        rubPolylineAdd(device, &m_polyline, int(point.x), int(point.y));
        m_rubberStart = point;
    }
    // The corners are counted again because `corners` was copied before the new one was added.
    // Reaching 255 closes the outline without a further click.
    if (closes || cornersOf(m_polyline).size() >= std::size_t{kOutlineCornerLimit}) {
        finishMarkupPolyline(true, 0.0f);
    }
}

// Answers false when no outline is running. `closed` and `bulge` matter only for the sketch: a
// cloud is always closed and computes its own bulge, and a link takes just its corners.
bool CQvView::finishMarkupPolyline(bool closed, float bulge) {
    if (!isPolylineTool(m_nTool) || !m_polyline.points) return false;
    DevRecord* device = m_screenDevice.device;
    // The corners are copied before the band is ended and m_polyline is reset. Its null points
    // then tell the other methods that no outline is running.
    std::vector<Vec2> corners = cornersOf(m_polyline);
    rubPolylineEnd(device, &m_polyline, 1);
    m_polyline = {};
    // The second click of a double click lands on the last corner again.
    while (corners.size() > 1 && corners.back().x == corners[corners.size() - 2].x &&
           corners.back().y == corners[corners.size() - 2].y) {
        // Corners (10, 10), (40, 10), (40, 10) become two. At least one corner is always left.
        corners.pop_back();
    }
    // Capture, cursor and tracking are put back before the markup is added, so the Redline calls
    // below run with no gesture open.
    if (m_bCaptured) releaseCapture();
    restoreSavedCursor();
    m_bTracking = false;
    m_bMoved = false;
    if (m_nTool == cmd::kMarkLink) {
        RedlineAddLink(corners);
    } else if (m_nTool == cmd::kMarkCloud) {
        RedlineAddPolyline(corners, true, CloudBulge(corners));
        // Ready for the next cloud.
        SetPrompt(kPromptPane, text::kPromptMarkCloud, false);
    } else if (corners.size() > 1) {
        RedlineAddPolyline(corners, closed, bulge);
    }
    return true;
}

void CQvView::closeOutlineByDoubleClick() {
    // Without pointer movement since the press, or without a running band, the double click is
    // ignored silently.
    if (!m_bTracking || !m_bMoved || !m_polyline.points) return;
    const std::size_t corners = cornersOf(m_polyline).size();
    // Both limits are inclusive: 3 to 255 corners close the outline. Any other count brings a
    // message and leaves the outline running.
    if (corners < std::size_t{kOutlineCornerMinimum} ||
        corners > std::size_t{kOutlineCornerLimit}) {
        QvErrorBox(m_nTool == cmd::kMarkLink ? text::kLinkTooShort : text::kCloudTooFewCorners);
        return;
    }
    finishMarkupPolyline(true, 0.0f);
}

void CQvView::markupDoubleClick(Vec2 point) {
    if (m_nTool == cmd::kMarkCloud || m_nTool == cmd::kMarkLink) {
        closeOutlineByDoubleClick();
    } else if (m_nTool == cmd::kSelectMarkup && !m_bTracking) {
        OpenNoteOrLink(point);
    }
}

void CQvView::trackMarkupHover(Vec2 point) {
    const CLinkOptGroup& options = QvApp().m_linkOptions;
    // Hovering is followed only with the selection tool, while the view has the focus and both
    // link switches are on.
    if (m_nTool != cmd::kSelectMarkup || !hasFocus() || !options.m_nLinkSwitch3 ||
        !options.m_nLinkSwitch2) {
        return;
    }
    TrackRedlineHover(point);
}

void CQvView::clearMarkupHover() {
    // Asks neither for the focus nor for the link switches, unlike trackMarkupHover, so the hover
    // can still be cleared after either has changed.
    if (m_nTool != cmd::kSelectMarkup) return;
    TrackRedlineHover(kNowhere);
    TrackRedlineHover(kNowhere);
}
