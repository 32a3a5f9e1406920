#pragma once

#include "viewer/options/drawing_pages.h"
#include "viewer/options/format_pages.h"
#include "viewer/options/markup_pages.h"

class CTreeOptionsDlg;

/// The groups that the pages start from: the application's, unless a view puts in its own.
struct DrawingOptionGroups {
    DrawingOptionGroups();

    CDwgOptGroup dwg;
    C3DSolidOptGroup solid;
    CDLOptGroup displayList;
    CHpglOptGroup hpgl;
    CRedOptGroup redline;
    CNoteOptGroup note;
    CLinkOptGroup link;
    CTextDataOptGroup text;
};

/// The pages that come before the general ones, which `CQvApp::ApplyOptions` adds. After OK each
/// has its result in `m_group` and `m_bChanged`.
struct DrawingOptionPages {
    DrawingOptionPages(const DrawingOptionGroups& groups, const RedlineLayerLister& listLayers);
    void addTo(CTreeOptionsDlg& dialog);

    CDwgOptPage dwg;
    C3DSolidOptPage solid;
    CUnitsOptPage units;
    CLoadOptPage load;
    CDLOptPage displayList;
    CHpglOptPage hpgl;
    CRedOptPage redline;
    CNoteOptPage note;
    CLinkOptPage link;
    CTextDataOptPage text;
};
