#pragma once

// The dialogs that choose what a drawing shows. OK applies the choice to the sheet view, and keeps
// the filter in the options; the caller then redraws. The forms that take a main view work on its
// sheet view and its copy of the options.

#include "viewer/docview/dialogs/name_list_dialog.h"
#include "viewer/docview/sheet_view.h"
#include "viewer/services/palette.h"

class CDwgOptGroup;
class QCheckBox;

class CLayerDlg : public NameListDialog {
public:
    explicit CLayerDlg(CQvView& view);
    CLayerDlg(CQvSheetVw& sheetView, CDwgOptGroup& options);

    void accept() override;
    void reject() override;

private:
    void fill(NameList& list) override;
    /// A swatch of the layer's colour, also for a layer that is off.
    QIcon iconOf(const NameListItem& item) const override;
    void hideFrozenLayers(bool hide);
    void onFrozenSwitch(bool hide);

    CQvSheetVw& m_sheetView;
    CDwgOptGroup& m_options;
    QCheckBox* m_hidesFrozen;
    CQvPalette m_palette;
};

class CXrefDlg : public NameListDialog {
public:
    explicit CXrefDlg(CQvView& view);
    CXrefDlg(CQvSheetVw& sheetView, CDwgOptGroup& options);

    void accept() override;

private:
    void fill(NameList& list) override;

    CQvSheetVw& m_sheetView;
    CDwgOptGroup& m_options;
};

class CBlockDlg : public NameListDialog {
public:
    explicit CBlockDlg(CQvView& view);
    CBlockDlg(CQvSheetVw& sheetView, CDwgOptGroup& options);

    void accept() override;

private:
    void fill(NameList& list) override { m_sheetView.FillBlockList(list, filter()); }

    CQvSheetVw& m_sheetView;
    CDwgOptGroup& m_options;
};

/// Named views, coordinate systems and viewports.
class CNamedViewDlg : public NameListDialog {
public:
    explicit CNamedViewDlg(CQvView& view);
    CNamedViewDlg(CQvSheetVw& sheetView, CDwgOptGroup& options);

    void accept() override;

private:
    void fill(NameList& list) override;
    void showKind(NamedItemKind kind, const std::string& newFilter);

    CQvSheetVw& m_sheetView;
    CDwgOptGroup& m_options;
    NamedItemKind m_kind = kNamedViews;
};
