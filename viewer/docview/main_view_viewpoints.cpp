// The view points of the main view, and the turns and mirrorings of what it shows.

#include <cmath>
#include <numbers>

#include "viewengine/include/display_list.h"
#include "viewer/docview/dialogs/input_dialogs.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/docview/unit_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kFullTurn = 360;

/// The image orientation commands, and what Zoom Previous is told each did.
enum ImageTurn {
    kUndoneByTurnBack = 3,
    kTurned90 = 4,
    kTurned180 = 5,
    kTurned270 = 6,
    kMirroredLeftRight = 7,
};

// One view point command and the direction that it hands to SetViewDirection.
struct Preset {
    cmd::Id id;
    Vec3 direction;
};

// The vectors are passed on as they stand, so their lengths differ: the six side views have length
// 1, and a corner view such as (1, -1, 1) has the square root of 3.
constexpr Preset kPresets[] = {
    {cmd::kViewTop, {0, 0, 1}},         {cmd::kViewBottom, {0, 0, -1}},
    {cmd::kViewLeft, {-1, 0, 0}},       {cmd::kViewRight, {1, 0, 0}},
    {cmd::kViewFront, {0, -1, 0}},      {cmd::kViewBack, {0, 1, 0}},
    {cmd::kViewSouthWest, {-1, -1, 1}}, {cmd::kViewSouthEast, {1, -1, 1}},
    {cmd::kViewNorthEast, {1, 1, 1}},   {cmd::kViewNorthWest, {-1, 1, 1}},
};

/// The twist in whole degrees, as the view point dialog shows it.
int twistInDegrees(double twist) {
    const int degrees = static_cast<int>(twist * kDegreesPerRadian + 0.5);
    // The remainder keeps a rounded-up full turn out of the dialog: 359.7 degrees rounds to 360
    // and is shown as 0.
    return degrees % kFullTurn;
}

// Takes off or adds full turns until the twist lies from -pi to pi, both ends included. A twist of
// 3 pi / 2 becomes -pi / 2, which shows the same picture.
double withinHalfTurn(double twist) {
    while (twist > kPi) twist -= 2 * kPi;
    while (twist < -kPi) twist += 2 * kPi;
    return twist;
}

}  // namespace

void CQvView::bindViewPointCommands() {
    on(cmd::kViewPoint, [this] { OnViewPoint(); }).enabledIf([this] { return canSetViewPoint(); });
    for (const Preset& preset : kPresets) {
        on(preset.id, [this, preset] {
            SetViewDirection(preset.direction.x, preset.direction.y, preset.direction.z);
        }).enabledIf([this] { return canSetViewPoint(); });
    }
    // Unlike the presets, this stays available for a 2D map. Asking for the state also refreshes
    // the plan flag, so the check has a side effect.
    on(cmd::kPlanView, [this] { ResetToPlanView(); }).enabledIf([this] {
        RefreshPlanFlag();
        const int type = shownViewType();
        return type != kImageType && type != VIEW_TYPE_SLIDE && type != VIEW_TYPE_HPGL;
    });
    const std::pair<cmd::Id, void (CQvView::*)()> turns[] = {
        {cmd::kRotate90, &CQvView::RotateView90},
        {cmd::kRotate180, &CQvView::RotateView180},
        {cmd::kRotate270, &CQvView::RotateView270},
        {cmd::kMirrorLeftRight, &CQvView::MirrorView1},
        {cmd::kMirrorTopBottom, &CQvView::MirrorView2},
    };
    for (const auto& [id, turn] : turns) {
        // The member pointer is captured by value, because the handler runs long after the loop
        // and its table are gone.
        on(id, [this, turn] { (this->*turn)(); }).enabledIf([this] { return canTurn(); });
    }
}

// Gives -1 while no view is loaded, so that callers can compare the type without testing the
// pointers themselves.
int CQvView::shownViewType() const {
    return m_pEngView && m_pEngView->view ? viewGetType(m_pEngView->view) : -1;
}

bool CQvView::canSetViewPoint() const {
    if (!m_pEngView || !m_pEngView->viewMap || mapGetType(m_pEngView->viewMap) == MAP_2D) {
        return false;
    }
    const int type = shownViewType();
    if (type == kImageType || type == VIEW_TYPE_SLIDE || type == VIEW_TYPE_HPGL) return false;
    if (dynamic_cast<const CQvOzraVw*>(GetFirstSheetVw())) {
        // A drawing sheet that is showing paper space keeps its view point; the presets and,
        // through canTurn, the turns are then disabled.
        return m_nPaperSpace != kPaperSpaceShown;
    }
    return true;
}

// A drawing follows the rule for view points, since turning it changes the same 3D map. An image
// sheet can be turned whatever its map is, and other sheets cannot.
bool CQvView::canTurn() const {
    if (dynamic_cast<const CQvOzraVw*>(GetFirstSheetVw())) return canSetViewPoint();
    return dynamic_cast<const CQvImgAccVw*>(GetFirstSheetVw()) != nullptr;
}

void CQvView::OnViewPoint() {
    if (!m_pEngView) return;
    MapView3D view = QvUnitMapView3D();
    const bool is2D = mapGetType(m_pEngView->viewMap) == MAP_2D;
    if (!is2D) mapGet3D(m_pEngView->viewMap, &view);
    CViewPointDlg dialog(&QvMainFrame());
    dialog.m_direction = is2D ? Vec3{0, 0, 1} : view.direction;
    // The dialog works in whole degrees, so OK stores a rounded twist even if nothing was edited:
    // 0.5 radians is shown as 29 degrees and comes back as about 0.506.
    dialog.m_nAngle = twistInDegrees(view.twist);
    if (!dialog.DoModal()) return;
    view.direction = dialog.m_direction;
    view.twist = dialog.m_nAngle * kRadiansPerDegree;
    mapSet3D(m_pEngView->viewMap, &view);
    showNewViewPoint();
}

void CQvView::SetViewDirection(double x, double y, double z) {
    // This has to come before mapSet3D, which overwrites the view that is to be saved.
    SavePreviousView();
    if (!m_pEngView) return;
    // Starts from the unit view and not, as OnViewPoint does, from the current one, so a preset
    // also replaces the twist that was in force.
    MapView3D view = QvUnitMapView3D();
    view.direction = {x, y, z};
    mapSet3D(m_pEngView->viewMap, &view);
    showNewViewPoint();
}

// Common end of both ways to set a view point. Callers have checked m_pEngView and already stored
// the new map, which Extents then works with.
void CQvView::showNewViewPoint() {
    RefreshPlanFlag();
    m_pEngView->Extents();
    askForRepopulation();
    m_bViewChanged = true;
    InvalidateView(true);
}

void CQvView::RotateView90() {
    turnView(cmd::kRotate90);
}

void CQvView::RotateView180() {
    turnView(cmd::kRotate180);
}

void CQvView::RotateView270() {
    turnView(cmd::kRotate270);
}

void CQvView::MirrorView1() {
    turnView(cmd::kMirrorLeftRight);
}

void CQvView::MirrorView2() {
    turnView(cmd::kMirrorTopBottom);
}

// Common path of the five turn commands. An image is changed itself, while a drawing only gets a
// new view. With a 2D map neither happens, but the refresh below still runs.
void CQvView::turnView(int command) {
    if (!m_pEngView) return;
    if (shownViewType() == kImageType) {
        turnImage(command);
    } else if (mapGetType(m_pEngView->viewMap) == MAP_3D) {
        turnDrawing(command);
    }
    RefreshPlanFlag();
    m_bViewChanged = true;
    // The display list holds the picture as it was turned, so it is drawn anew.
    OnRebuildDisplayList();
    UpdateScrollBars();
}

// Changes the image record and notes in m_nPreviousView which change it was. An unknown command
// leaves both alone.
void CQvView::turnImage(int command) {
    const CWaitCursor waiting;
    ViewRecord* image = m_pEngView->view;
    switch (command) {
        case cmd::kRotate90:
            QvImgRotate(image, 90);
            m_nPreviousView = kTurned90;
            break;
        case cmd::kRotate180:
            QvImgRotate(image, 180);
            m_nPreviousView = kTurned180;
            break;
        case cmd::kRotate270:
            QvImgRotate(image, 270);
            m_nPreviousView = kTurned270;
            break;
        case cmd::kMirrorLeftRight:
            QvImgReverse(image);
            m_nPreviousView = kMirroredLeftRight;
            break;
        case cmd::kMirrorTopBottom:
            QvImgFlip(image);
            m_nPreviousView = kUndoneByTurnBack;
            break;
        default:
            break;
    }
}

void CQvView::turnDrawing(int command) {
    MapView3D view = QvUnitMapView3D();
    mapGet3D(m_pEngView->viewMap, &view);
    switch (command) {
        case cmd::kRotate90:
            // The twist may grow past a full turn here, as successive commands add up; it is
            // brought back into range when a mirroring needs it.
            view.twist -= kPi / 2;
            break;
        case cmd::kRotate180:
            view.twist += kPi;
            break;
        case cmd::kRotate270:
            view.twist -= 3 * kPi / 2;
            break;
        case cmd::kMirrorLeftRight:
        case cmd::kMirrorTopBottom: {
            const double twist = withinHalfTurn(view.twist);
            // Mirroring looks at the drawing from its other side: the plan direction (0, 0, 1)
            // becomes (0, 0, -1), and a second mirroring brings it back.
            view.direction = {0, 0, -view.direction.z};
            // Each mirroring undoes itself: -(-t) and pi - (pi - t) both give t. One after the
            // other they make a half turn, pi - (-t) = t + pi, just as Rotate 180 does. Three
            // turns by 90 leave -3 pi / 2, which is first brought to pi / 2; left to right then
            // gives -pi / 2.
            view.twist = command == cmd::kMirrorLeftRight ? -twist : kPi - twist;
            break;
        }
        default:
            break;
    }
    mapSet3D(m_pEngView->viewMap, &view);
    m_pEngView->Extents();
}
