/*
 * Gathers the option groups of the drawing viewer, builds one page for each subject from them and
 * hangs the pages in the options tree. The groups are copied from the application first, so a
 * caller can replace some before the pages are built. Pages then edit copies of their own, and
 * addTo only decides which appear, in what order and under which heading.
 */
#include "viewer/options/drawing_option_pages.h"

#include "viewengine/include/view.h"
#include "viewer/options/tree_options_dialog.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"

DrawingOptionGroups::DrawingOptionGroups()
    : dwg(QvApp().m_dwgOptions),
      solid(QvApp().m_solidOptions),
      displayList(QvApp().m_displayListOptions),
      hpgl(QvApp().m_hpglOptions),
      redline(QvApp().m_redOptions),
      note(QvApp().m_noteOptions),
      link(QvApp().m_linkOptions),
      text(QvApp().m_textOptions) {}

// Display, units and load all start from the same dwg group, and each keeps a separate copy of it.
DrawingOptionPages::DrawingOptionPages(const DrawingOptionGroups& groups,
                                       const RedlineLayerLister& listLayers)
    : dwg(groups.dwg),
      solid(groups.solid),
      units(groups.dwg),
      load(groups.dwg),
      displayList(groups.displayList),
      hpgl(groups.hpgl),
      redline(groups.redline, listLayers),
      note(groups.note),
      link(groups.link),
      text(groups.text) {}

void DrawingOptionPages::addTo(CTreeOptionsDlg& dialog) {
    CTreeOptionsNode* drawings = dialog.AddGroup(::text::kDrawingPages);
    CTreeOptionsNode* formats = dialog.AddGroup(::text::kFormatPages);
    CTreeOptionsNode* markup = dialog.AddGroup(::text::kMarkupPages);
    dialog.AddPage(dwg, drawings);
    // The solid page is built in either case, but is offered only when ACIS is in use.
    if (dwg_isUsingAcis()) dialog.AddPage(solid, drawings);
    dialog.AddPage(units, drawings);
    dialog.AddPage(load, drawings);
    dialog.AddPage(displayList, drawings);
    dialog.AddPage(hpgl, formats);
    dialog.AddPage(redline, markup);
    dialog.AddPage(note, markup);
    dialog.AddPage(link, formats);
    dialog.AddPage(text, formats);
}
