// What surrounds the main view's tools: its cursors, object snap, context menu, entity
// information for another program, and the calibration of an image's scale.

#include <QContextMenuEvent>

#include "platform/desktop/dde/client.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/docview/view_types.h"
#include "viewer/resources/cursors.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/resources/text/view_commands.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"
#include "viewer/support/popup_menu.h"

namespace {

// Chooses the cursor for the current tool and runs the snap, context menu, entity information and
// calibration commands. The tool, the snap mask and the open-menu flag feed toolCursor, and
// OnSetCursor puts its answer on the viewport, so code that changes one of them calls OnSetCursor
// when the result should show at once. For entity information, a click gets a description from the
// drawing view, which is then posted to the program serving the information service. The
// connection to that program is a service name held by the application and used up by each post.
constexpr char kInformationTopic[] = "default";
constexpr int kHighlightWidth = 2;

/// The bit of the snap mask that each snap command toggles.
constexpr std::pair<cmd::Id, std::uint16_t> kSnapBits[] = {
    {cmd::kSnapEndpoint, 0x1},        {cmd::kSnapMidpoint, 0x2},   {cmd::kSnapIntersection, 0x80},
    {cmd::kSnapCentre, 0x4},          {cmd::kSnapQuadrant, 0x10},  {cmd::kSnapTangent, 0x200},
    {cmd::kSnapPerpendicular, 0x100}, {cmd::kSnapInsertion, 0x20}, {cmd::kSnapNode, 0x8},
    {cmd::kSnapNearest, 0x40},
};

bool isSnappingTool(int tool) {
    return tool == cmd::kMeasureDistance || tool == cmd::kMeasurePerimeter ||
           tool == cmd::kMeasureArea || tool == cmd::kMeasurePolyline;
}

bool isRubberBandTool(int tool) {
    // Relies on the order of the command ids: any id between the two ends counts as a markup tool,
    // so a command inserted into that range gets the rubber band cursor too.
    const bool isMarkup = tool >= cmd::kMarkLine && tool <= cmd::kMarkTextHeight;
    return isMarkup || tool == cmd::kCopyWindow || tool == cmd::kZoomWindow ||
           tool == cmd::kMarkSketch || tool == cmd::kMarkLink;
}

res::ContextMenu contextMenuOfType(int viewType) {
    // Drawing types are tested first, so a type that both tests accept gets the drawing menu.
    if (QvIsDrawingViewType(viewType)) return res::kDrawingMenu;
    if (QvIsPictureViewType(viewType)) return res::kOtherFormatMenu;
    return res::kFallbackMenu;
}

}  // namespace

void CQvView::bindSnapCommands() {
    for (const auto& [id, bit] : kSnapBits) {
        on(id, [this, bit] {
            OnSnapMode(bit);
        }).enabledIf([this] {
              // The check mark also requires canSnap, so it disappears on a sheet that cannot snap
              // while the bit itself stays in the mask for later.
              return canSnap();
          }).checkedIf([this, bit] { return canSnap() && (m_snapOptions.m_wSnapModes & bit); });
    }
    const std::pair<cmd::Id, int CSettings2OptGroup::*> markers[] = {
        {cmd::kSnapApertureBox, &CSettings2OptGroup::m_nMarkerFlag1},
        {cmd::kSnapMarker, &CSettings2OptGroup::m_nMarkerFlag2}};
    for (const auto& [id, flag] : markers) {
        on(id, [this, flag] {
            // Negation leaves 0 or 1, so any nonzero flag counts as on and first becomes 0.
            m_markerOptions.*flag = !(m_markerOptions.*flag);
        }).enabledIf([this] {
              return canSnap();
          }).checkedIf([this, flag] { return canSnap() && m_markerOptions.*flag != 0; });
    }
    on(cmd::kEntityInfo, [this] {
        OnEntityInfoTool();
    }).enabledIf([this] {
          return canDescribeEntities();
      }).checkedIf([this] { return canDescribeEntities() && m_nTool == cmd::kEntityInfo; });
    on(cmd::kCalibrate, [this] {
        OnCalibrateImage();
    }).enabledIf([this] {
          return m_pEngView && viewGetType(m_pEngView->view) == kImageType;
      }).checkedIf([this] { return m_nTool == cmd::kCalibrate; });
}

bool CQvView::canSnap() const {
    const CQvSheetVw* first = GetFirstSheetVw();
    return first && first->m_bCanSnap;
}

void CQvView::OnSnapMode(std::uint16_t bit) {
    // Exclusive or flips this one bit and keeps the rest: a mask of 0x3 with bit 0x2 becomes 0x1,
    // and a second call gives 0x3 again.
    m_snapOptions.m_wSnapModes ^= bit;
    // The cursor depends on whether the mask is zero, so switching off the last snap mode has to
    // be shown at once.
    OnSetCursor();
}

// The order of the tests decides. An open menu overrides every tool, and the snap test precedes
// the rubber band test: measuring a distance with mask 0x1 on a sheet that can snap gives the
// target box, with mask 0 the rubber band. Null means the tool has no cursor of its own.
const QCursor* CQvView::toolCursor() const {
    // Static because its address is returned and must outlive the call.
    static const QCursor arrow(Qt::ArrowCursor);
    if (m_bContextMenuOpen) return &arrow;
    const int tool = m_nTool;
    if (tool == cmd::kPan) return &res::cursor(res::kPanCursor);
    if (isSnappingTool(tool) && m_snapOptions.m_wSnapModes != 0 && canSnap()) {
        return &res::cursor(res::targetBoxCursorId(m_snapOptions.m_nAperture));
    }
    if (isSnappingTool(tool) || isRubberBandTool(tool)) {
        return &res::cursor(res::kRubberBandCursor);
    }
    if (tool == cmd::kEntityInfo) {
        return &res::cursor(res::targetBoxCursorId(QvApp().m_nPickAperture));
    }
    if (tool == cmd::kZoomRealTime) return &res::cursor(res::kRealTimeZoomCursor);
    return nullptr;
}

void CQvView::OnSetCursor() {
    // Scroll bars and borders are widgets of their own, with the arrow.
    if (const QCursor* cursor = toolCursor()) {
        viewport()->setCursor(*cursor);
    } else {
        viewport()->unsetCursor();
    }
}

bool CQvView::viewportEvent(QEvent* event) {
    // While the user is tracking or panning, the cursor in place is left alone.
    const bool isResting = !m_bTracking && !m_bPanActive;
    if (isResting && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        OnSetCursor();
    }
    return DocumentView::viewportEvent(event);
}

void CQvView::contextMenuEvent(QContextMenuEvent* event) {
    // The flag suppresses a single menu: the event that finds it false sets it again and goes to
    // the base class.
    if (!m_bContextMenuAllowed) {
        m_bContextMenuAllowed = true;
        return DocumentView::contextMenuEvent(event);
    }
    // For a menu opened by key the mouse pointer's position is used instead of the event's.
    const bool isFromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    OnContextMenu(isFromKeyboard ? QCursor::pos() : event->globalPos());
}

void CQvView::OnContextMenu(const QPoint& screenPoint) {
    const int viewType = m_pEngView && m_pEngView->view ? viewGetType(m_pEngView->view) : -1;
    CMainFrameServices& frame = QvMainFrame();
    frame.SetStateFlag(1);
    // Must be set before OnSetCursor, which then finds the arrow; after the menu it is cleared
    // before the second call, so the tool's cursor returns.
    m_bContextMenuOpen = true;
    OnSetCursor();
    CQvPopupMenu::TrackAt(screenPoint, contextMenuOfType(viewType));
    frame.SetStateFlag(0);
    m_bContextMenuOpen = false;
    OnSetCursor();
}

bool CQvView::canDescribeEntities() const {
    // The information mode is tested first, so no file is identified while it is off.
    return QvApp().m_nInfoMode != 0 && isDrawingFile();
}

bool CQvView::isDrawingFile() const {
    // Asked at every idle moment: the file is read only when the document has another.
    const CQvDoc* document = GetDocument();
    const std::string path = document ? document->GetPathName() : std::string();
    // The path is the key of a one-entry cache. An empty path is recorded as kFileUnknown without
    // reading anything.
    if (path != m_identifiedPath) {
        m_identifiedPath = path;
        m_identifiedKind = path.empty() ? kFileUnknown : QvIdentifyFile(path);
    }
    return m_identifiedKind == kFileOldDwg || m_identifiedKind == kFileDwg;
}

bool CQvView::connectInformationClient() {
    CQvAppServices& app = QvApp();
    const std::string service = QString(text::kInformationService).toStdString();
    // Whoever serves the service takes the topic; the partner may be busy, so nothing waits here.
    if (app.m_hDdeClientConv.empty() && desktop::dde::isServed(service)) {
        app.m_hDdeClientConv = service;
    }
    return !app.m_hDdeClientConv.empty();
}

void CQvView::OnEntityInfoTool() {
    // The result is not needed here: the tool starts without a partner too, and the click tries to
    // connect again.
    connectInformationClient();
    FinishTool();
    SetTool(cmd::kEntityInfo);
    // SetTool may leave another tool current, so the tool is checked before the cursor is updated.
    if (m_nTool == cmd::kEntityInfo) OnSetCursor();
}

void CQvView::OnEntityInfoClick(const Vec2& point) {
    CQvAppServices& app = QvApp();
    // The mode can be switched off while the tool is active; the click then ends the tool and
    // returns to the default one.
    if (!app.m_nInfoMode) {
        FinishTool();
        SetTool(cmd::kDefaultTool);
        return;
    }
    auto* drawingView = dynamic_cast<CQvOzraVw*>(GetFirstSheetVw());
    if (!drawingView) return;
    std::string description;
    {
        // The block limits the wait cursor to the search, so it is gone before the prompt is set.
        const CWaitCursor waiting;
        const Highlight highlight{app.m_nPickHighlight, kHighlightWidth, 0, DEV_MODE_COPY};
        drawingView->InfoAtPoint(point, app.m_nPickAperture, description, highlight);
    }
    // Nothing of this shows in the drawing: the status bar says where the description went.
    if (description.empty()) {
        SetPrompt(kPromptPane, text::kInfoNothingPicked, false);
    } else if (!connectInformationClient()) {
        SetPrompt(kPromptPane, text::kInfoNoProgram, false);
    } else {
        // The conversation lasts one transaction; the next click connects anew.
        const std::string service = std::exchange(app.m_hDdeClientConv, {});
        const desktop::dde::Transaction execute{desktop::dde::Verb::Execute,
                                                kInformationTopic,
                                                {},
                                                QvDrawingText(description).toStdString()};
        desktop::dde::post(service, execute);
        SetPrompt(kPromptPane, text::kInfoSent, false);
    }
    // Reached after all three outcomes, whether or not a description was sent.
    FinishTool();
}

void CQvView::OnCalibrateImage() {
    // Repeats the condition of the command's enabling test, so a direct call for another view type
    // changes nothing.
    if (m_pEngView && viewGetType(m_pEngView->view) == kImageType) SetTool(cmd::kCalibrate);
}
