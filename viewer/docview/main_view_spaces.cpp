// What the main view shows rather than where: model or paper space, the preview picture in place
// of the drawing, and the pan and zoom commands of other programs.

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "viewengine/include/display_list.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/thumbnail_sheet.h"
#include "viewer/markup/redline/redline_sheet_view.h"

namespace {

/// Exactly `count` finite numbers, written without the locale; nothing otherwise.
std::optional<std::vector<double>> numbersIn(const std::string& text, std::size_t count) {
    // Words are split at white space alone. "1.5 2" gives two numbers, while "1.5,2" is one word
    // that fails below at the comma.
    std::istringstream words(text);
    std::vector<double> numbers;
    std::string word;
    while (words >> word) {
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word has to be a number: "12mm" stops at the m and is refused. from_chars
        // reads "inf" and "nan" without an error, so the finite test is what keeps them out of the
        // map.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

}  // namespace

// Model and paper space

void CQvView::SetPaperSpace(int leaving) {
    // `leaving` names the space to go from, not the one to show. A command for the space already
    // shown fails this test and changes nothing.
    if (m_nPaperSpace == kNoPaperSpace || leaving != m_nPaperSpace || !m_pEngView) return;
    SavePreviousView();
    GetFirstSheetVw()->SetPaperSpace(leaving == kModelSpaceShown ? kPaperSpaceShown
                                                                 : kModelSpaceShown);
    // The space is read back from the engine's view, so the overlay gets what that view reports
    // rather than what was asked for.
    m_nPaperSpace = m_pEngView->GetPaperSpace();
    setSpaceOfOverlay(m_nPaperSpace);
    // What was selected lies in the space that has gone.
    if (auto* overlay = dynamic_cast<CQvRedVw*>(redlineOverlay())) overlay->m_selection.DeleteAll();
    m_pEngView->DefaultView();
    if (leaving == kPaperSpaceShown) SetTool(cmd::kDefaultTool);
    RefreshPlanFlag();
    VelithDLSetTilemode(m_pEngView->view, leaving == kPaperSpaceShown ? 1 : 0);
    if (!hasValidDisplayList()) askForRepopulation();
    markChanged();
    UpdateScrollBars();
}

void CQvView::OnToggleSpace() {
    if (m_nPaperSpace != kNoPaperSpace) SetPaperSpace(m_nPaperSpace);
}

void CQvView::OnViewModelSpace() {
    SetPaperSpace(kPaperSpaceShown);
}

void CQvView::OnViewPaperSpace() {
    SetPaperSpace(kModelSpaceShown);
}

// The preview picture

void CQvView::ToggleAlternateSheetView() {
    if (!m_pAlternateSheetVw || m_sheetViews.empty()) return;
    m_bAlternateShown = !m_bAlternateShown;
    // m_pOffListSheetVw holds whichever of the two views is not shown, so a second toggle puts the
    // first one back. The engine view belongs to the front sheet view and has to be fetched again
    // after the swap.
    std::swap(m_sheetViews.front(), m_pOffListSheetVw);
    m_pEngView = GetFirstSheetVw()->GetEngView();
    if (m_bAlternateShown && m_nTool == cmd::kZoomRealTime) SetTool(cmd::kDefaultTool);
    markChanged();
    // The window keeps its size, but the view now in front is put through the sizing as if it had
    // changed.
    OnSize(clientSize().width(), clientSize().height());
}

// Other programs

void CQvView::DdeLimits() {
    OnViewLimits();
}

void CQvView::DdePanCenter(const std::string& point) {
    const auto numbers = numbersIn(point, 2);
    // Text that is not exactly two finite numbers leaves the map untouched and reports nothing to
    // the caller.
    if (!m_pEngView || !numbers) return;
    const Vec2 centre{(*numbers)[0], (*numbers)[1]};
    mapPanCenter(viewGetMap(m_pEngView->view), &centre);
    markChanged();
}

void CQvView::DdePanFactor(const std::string& factors) {
    const auto numbers = numbersIn(factors, 2);
    if (!m_pEngView || !numbers) return;
    mapPanFactor(viewGetMap(m_pEngView->view), (*numbers)[0], (*numbers)[1]);
    markChanged();
}

void CQvView::DdeZoomFactor(const std::string& factor) {
    const auto numbers = numbersIn(factor, 1);
    if (!m_pEngView || !numbers) return;
    mapZoomFactor(viewGetMap(m_pEngView->view), (*numbers)[0]);
    markChanged();
}
