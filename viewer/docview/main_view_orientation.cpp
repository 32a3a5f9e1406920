// The direction from which the main view looks at a drawing.

#include "viewengine/include/display_list.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/unit_view.h"

// Keeps m_bPlanView in step with the engine's map, where a 2D map counts as plan and a 3D one does
// only with the direction exactly (0, 0, 1), and can put a 3D map back to the unit view.
void CQvView::RefreshPlanFlag() {
    if (!m_pEngView) return;
    if (mapGetType(m_pEngView->viewMap) == MAP_2D) {
        m_bPlanView = true;
        return;
    }
    MapView3D view = QvUnitMapView3D();
    mapGet3D(m_pEngView->viewMap, &view);
    m_bPlanView = view.direction.x == 0 && view.direction.y == 0 && view.direction.z == 1;
}

void CQvView::ResetToPlanView() {
    if (m_nPaperSpace == kPaperSpaceShown) OnToggleSpace();
    if (!m_pEngView) return;
    // Comes before mapSet3D, which overwrites the view being left.
    SavePreviousView();
    if (mapGetType(m_pEngView->viewMap) != MAP_3D) return;
    const MapView3D plan = QvUnitMapView3D();
    mapSet3D(m_pEngView->viewMap, &plan);
    RefreshPlanFlag();
    m_pEngView->Extents();
    askForRepopulation();
    markChanged();
}
