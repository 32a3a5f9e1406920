/*
 * Draws a plot or slide straight from its file or by way of the display list. Printing and views
 * without a list draw directly, a valid list is replayed, and otherwise populate fills the list
 * during the draw.
 */
#include "viewer/docview/sheets/vector_file_view.h"

#include "viewengine/include/display_list.h"
#include "viewer/docview/abort_handlers.h"
#include "viewer/resources/text/sheets.h"

int CQvVectorFileVw::drawFile(const DrawRequest& request, bool showsProgress) {
    CQvEngView& binding = *GetEngView();
    bindDisplayList(request);
    // Laid over another sheet, the file leaves that one standing.
    if (ownsMap()) devClear(binding.device.device);
    mapUpdate(binding.viewMap);

    if (request.isPrinting) return binding.Draw();
    if (!usesDisplayList()) {
        VelithDLSetPopulate(binding.view, 0);
        return binding.Draw();
    }
    if (IsDisplayListValid()) return replay();

    if (showsProgress) showPrompt(text::kRegenerating);
    const int status = populate();
    if (showsProgress) showPrompt(text::kReady);
    return status;
}

// A failed zoom ends the replay before anything is drawn, and its status is returned.
int CQvVectorFileVw::replay() {
    ViewRecord* view = GetEngView()->view;
    Rect2 window{};
    GetWindow(window);
    if (const int status = VelithDLZoomWindow(view, &window)) return status;
    return VelithDLDraw(view);
}

int CQvVectorFileVw::populate() {
    CQvEngView& binding = *GetEngView();
    VelithDLSetPopulate(binding.view, 1);
    const int status = binding.Draw();
    // A stopped draw leaves the list incomplete. Unmarked, it is populated afresh by the next
    // draw.
    if (status != kDrawStopped) VelithDLSetValid(binding.view, 1);
    VelithDLSetPopulate(binding.view, 0);
    return status;
}
