/*
 * Forwards the operations of a drawing view to the engine, and ties a view record to the device
 * and map that belong to it. StartView, DefaultView, Draw and CurrentExtents reopen the drawing
 * around the engine call and close it afterwards; the other operations call the engine directly.
 */
#include "viewer/docview/engine_view.h"

#include "viewengine/include/drawing.h"

MapRecord* CQvEngView::SetView(ViewRecord* newView) {
    view = newView;
    device.Attach(viewGetDev(view));
    viewMap = viewGetMap(view);
    return viewMap;
}

int CQvEngDwgView::FreeView() {
    // The record is freed first and its status passed through, while `unbind` binds null so that
    // `view` keeps no pointer to it.
    return unbind(viewDwgFree(view));
}

int CQvEngDwgView::StartView() {
    dwgReopen(document.handle());
    viewDwgStartView(view);
    return dwgClose(document.handle());
}

int CQvEngDwgView::DefaultView() {
    dwgReopen(document.handle());
    viewDwgDefaultView(view);
    return dwgClose(document.handle());
}

int CQvEngDwgView::Extents() {
    return viewDwgExtents(view);
}

int CQvEngDwgView::Limits() {
    return viewDwgLimits(view);
}

int CQvEngDwgView::Draw() {
    if (const int status = dwgReopen(document.handle())) return status;
    const int drawn = viewDwgDraw(view);
    const int closed = dwgClose(document.handle());
    // A failed close outranks the status of the drawing, so DWG_OK means that both succeeded.
    return closed != DWG_OK ? closed : drawn;
}

int CQvEngDwgView::CurrentExtents(Rect2& extents) {
    dwgReopen(document.handle());
    viewGetCurrentExtents(view, &extents);
    return dwgClose(document.handle());
}

int CQvEngDwgView::GetPaperSpace() const {
    return viewDwgGetPaperSpace(view);
}

int CQvEngDwgView::SetPaperSpace(int flag) {
    return viewDwgSetPaperSpace(view, flag);
}
