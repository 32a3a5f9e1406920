/*
 * Dialogs for choosing which layers, references and blocks of a sheet are shown, and for applying
 * a named view. Each starts with the filter kept in the drawing options and stores it again on OK,
 * when the choice is also handed to the sheet view. Cancelling leaves the options alone. The layer
 * dialog differs in that its switch for frozen layers acts on the drawing view at once, so it has
 * to undo that on cancel.
 */
#include "viewer/docview/dialogs/list_dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

// The view must have a sheet view, because the pointer is dereferenced without a test.
CLayerDlg::CLayerDlg(CQvView& view) : CLayerDlg(*view.GetFirstSheetVw(), view.m_dwgOptions) {}

CLayerDlg::CLayerDlg(CQvSheetVw& sheetView, CDwgOptGroup& options)
    : NameListDialog("Layers", "&Layers that are shown:", kChooseShown, options.m_strLayerFilter,
                     sheetView.m_pView),
      m_sheetView(sheetView),
      m_options(options),
      m_hidesFrozen(new QCheckBox("Leave out fro&zen layers")) {
    m_palette.CreateColorIndexPalette();
    // Set before the signal is connected, otherwise the starting state would count as a change by
    // the user.
    m_hidesFrozen->setChecked(options.m_nLayerFilter != 0);
    connect(m_hidesFrozen, &QCheckBox::toggled, [this](bool hide) { onFrozenSwitch(hide); });
    body().addWidget(m_hidesFrozen);
    // The drawing view gets the setting before the list is filled, so both start from the same
    // state.
    hideFrozenLayers(m_hidesFrozen->isChecked());
    refill();
}

namespace {

constexpr int kSwatchSide = 16;

}  // namespace

// The item's data is the layer's index in the drawing. Other kinds of sheet view, and layers that
// cannot be read, get no icon.
QIcon CLayerDlg::iconOf(const NameListItem& item) const {
    const auto* drawingView = dynamic_cast<const CQvOzraVw*>(&m_sheetView);
    DwgLayer layer{};
    if (!drawingView || dwgLayerGet(drawingView->drawing(), item.data, &layer) != DWG_OK) {
        return {};
    }
    // A negative colour is that of a layer that is off.
    const int colour = std::abs(layer.colour);
    // Colour -3 has become 3 by now, so only the upper limit is left to check before the palette
    // is indexed.
    if (colour >= CQvPalette::kColorCount) return {};
    QPixmap swatch(kSwatchSide, kSwatchSide);
    swatch.fill(QColor::fromRgb(m_palette[colour]));
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, kSwatchSide - 1, kSwatchSide - 1);
    return QIcon(swatch);
}

void CLayerDlg::fill(NameList& list) {
    if (m_sheetView.FillLayerList(list, filter()) != 0) QvErrorBox(text::kLayerListFailed);
}

void CLayerDlg::hideFrozenLayers(bool hide) {
    // Does nothing for a sheet view of another kind.
    if (auto* drawing = dynamic_cast<CQvOzraVw*>(&m_sheetView)) drawing->hideFrozenLayers(hide);
}

void CLayerDlg::onFrozenSwitch(bool hide) {
    m_bChanged = true;
    hideFrozenLayers(hide);
    // Works on the list as it stands and only takes out or adds the frozen layers, instead of
    // filling it anew.
    NameList list = items();
    const int status = hide ? m_sheetView.RemoveFrozenLayers(list, filter())
                            : m_sheetView.AddFrozenLayers(list, filter(), false);
    if (status != 0) QvErrorBox(text::kLayerListFailed);
    showItems(std::move(list));
}

void CLayerDlg::accept() {
    // On failure the dialog stays open and the options keep their old values.
    if (m_sheetView.ApplyLayerList(items()) != 0) return QvErrorBox(text::kLayerListFailed);
    const bool hides = m_hidesFrozen->isChecked();
    // Must come before the option is overwritten, as it compares the switch with the old value. A
    // rebuild is posted only when the two differ.
    if (hides != (m_options.m_nLayerFilter != 0)) QvMainFrame().PostCommand(cmd::kRebuild);
    m_options.m_nLayerFilter = hides;
    m_options.m_strLayerFilter = filter();
    m_sheetView.m_bRepopulate = m_bChanged;
    NameListDialog::accept();
}

void CLayerDlg::reject() {
    // The option still holds the value from before the dialog, since only accept changes it. This
    // takes back what the switch did to the view.
    hideFrozenLayers(m_options.m_nLayerFilter != 0);
    NameListDialog::reject();
}

CXrefDlg::CXrefDlg(CQvView& view) : CXrefDlg(*view.GetFirstSheetVw(), view.m_dwgOptions) {}

CXrefDlg::CXrefDlg(CQvSheetVw& sheetView, CDwgOptGroup& options)
    : NameListDialog("External References", "&References that are shown:", kChooseShown,
                     options.m_strXrefFilter, sheetView.m_pView),
      m_sheetView(sheetView),
      m_options(options) {
    refill();
    const NameList list = items();
    // A first entry without data stands for no reference, so there is nothing to edit.
    if (!list.empty() && list.front().data == NameListItem::kNoData) disableEditing();
}

void CXrefDlg::fill(NameList& list) {
    if (m_sheetView.FillXrefList(list, filter()) != 0) QvErrorBox(text::kXrefListFailed);
}

void CXrefDlg::accept() {
    m_sheetView.ApplyXrefList(items());
    m_options.m_strXrefFilter = filter();
    NameListDialog::accept();
}

CBlockDlg::CBlockDlg(CQvView& view) : CBlockDlg(*view.GetFirstSheetVw(), view.m_dwgOptions) {}

CBlockDlg::CBlockDlg(CQvSheetVw& sheetView, CDwgOptGroup& options)
    : NameListDialog("Blocks", "&Blocks that are shown:", kChooseShown, options.m_strBlockFilter,
                     sheetView.m_pView),
      m_sheetView(sheetView),
      m_options(options) {
    refill();
}

void CBlockDlg::accept() {
    m_sheetView.ApplyBlockList(items());
    m_options.m_strBlockFilter = filter();
    NameListDialog::accept();
}

CNamedViewDlg::CNamedViewDlg(CQvView& view)
    : CNamedViewDlg(*view.mainSheetVw(), view.m_dwgOptions) {}

CNamedViewDlg::CNamedViewDlg(CQvSheetVw& sheetView, CDwgOptGroup& options)
    : NameListDialog("Named Views", "&Show:", kChooseOne, options.m_strViewFilter,
                     sheetView.m_pView),
      m_sheetView(sheetView),
      m_options(options) {
    // The last kind is kept in the application as a plain number, and one outside the kinds is
    // moved to the nearest. This relies on kNamedViews being the lowest kind and kNamedViewports
    // the highest.
    const int lastKind = std::clamp<int>(QvApp().m_nDialogValue, kNamedViews, kNamedViewports);
    // Comes before the radio buttons are made, because they read m_kind to find which one is
    // checked.
    showKind(NamedItemKind(lastKind), filter());

    const std::pair<const char*, NamedItemKind> kinds[] = {
        {"&Named views", kNamedViews}, {"&UCSs", kNamedUcss}, {"&Viewports", kNamedViewports}};
    auto* row = new QHBoxLayout;
    for (const auto& [label, kind] : kinds) {
        auto* radio = new QRadioButton(label);
        radio->setChecked(kind == m_kind);
        // Setting a button in code does not send clicked, so the kept filter survives the
        // construction; a click by the user starts with an empty one. The kind is captured by
        // value because the array is gone once the constructor returns.
        connect(radio, &QRadioButton::clicked, [this, chosen = kind] { showKind(chosen, {}); });
        row->addWidget(radio);
    }
    row->addStretch();
    body().insertLayout(0, row);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void CNamedViewDlg::showKind(NamedItemKind kind, const std::string& newFilter) {
    // Set first, because the list is fetched for the kind in m_kind.
    m_kind = kind;
    setFilter(newFilter);
    NameList list;
    m_sheetView.FillNamedList(list, m_kind, filter());
    showItems(std::move(list));
}

void CNamedViewDlg::fill(NameList& list) {
    if (m_sheetView.FillNamedList(list, m_kind, filter()) != 0) QvErrorBox(text::kNamedListFailed);
}

void CNamedViewDlg::accept() {
    // The kind and the filter are kept on OK even when no item is selected or applying it fails.
    QvApp().m_nDialogValue = m_kind;
    m_options.m_strViewFilter = filter();
    const NameList list = items();
    const auto chosen = std::ranges::find_if(list, &NameListItem::isSelected);
    CQvView* view = m_sheetView.m_pView;
    // The order matters: the item is read only if one was found, and applied only if it has data.
    // The sheet is marked for repopulating only when applying returned 0.
    if (chosen != list.end() && chosen->data != NameListItem::kNoData &&
        m_sheetView.ApplyNamedItem(view, m_kind, chosen->data) == 0) {
        m_bChanged = true;
        m_sheetView.m_bRepopulate = true;
        if (view && view->isAlternateShown()) runCommand({view}, cmd::kThumbnail);
    }
    NameListDialog::accept();
}
