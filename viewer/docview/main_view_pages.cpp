// The commands that switch what the main view shows: the space, the preview picture, the page of
// a sheet with several, and a further file laid over the first.

#include "viewer/docview/dialogs/input_dialogs.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/thumbnail_sheet.h"
#include "viewer/io/brisio.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

// Connects the commands for spaces, pages and added files to their handlers, each with a condition
// that tells when it is enabled. The page handlers work out a target from the first sheet view's
// sheet and hand it to SetPage, which turns the sheet, asks for a redraw and holds the document
// read-only away from page 1. SetPage does no range check, so a caller must stay between the
// sheet's first and last page. The page handlers test the sheet again themselves instead of
// relying on the enabling conditions.
constexpr char kDrawingExtension[] = "dwg";

// Page numbers are inclusive: a sheet that starts at 1 and has 5 pages ends at 1 + 5 - 1 = 5.
int lastPageOf(const CQvSheet& sheet) {
    return sheet.GetFirstPage() + sheet.GetPageCount() - 1;
}

}  // namespace

void CQvView::bindSpaceCommands() {
    // The conditions below capture this test by value, since the local itself ends with
    // bindSpaceCommands.
    const auto canToggleSpace = [this] {
        return m_nPaperSpace != kNoPaperSpace && !dynamic_cast<CQvD13Vw*>(GetFirstSheetVw());
    };
    on(cmd::kToggleSpace, [this] { OnToggleSpace(); })
        .enabledIf(canToggleSpace)
        .checkedIf([this, canToggleSpace] {
            return canToggleSpace() && m_nPaperSpace == kPaperSpaceShown;
        });
    on(cmd::kModelSpace, [this] { OnViewModelSpace(); }).enabledIf([this, canToggleSpace] {
        return canToggleSpace() && m_nPaperSpace == kPaperSpaceShown;
    });
    on(cmd::kPaperSpace, [this] { OnViewPaperSpace(); }).enabledIf([this, canToggleSpace] {
        return canToggleSpace() && m_nPaperSpace == kModelSpaceShown;
    });
    on(cmd::kThumbnail, [this] {
        ToggleAlternateSheetView();
    }).enabledIf([this] {
          return m_pAlternateSheetVw != nullptr;
      }).checkedIf([this] { return m_pAlternateSheetVw && m_bAlternateShown; });

    on(cmd::kNextPage, [this] { OnNextPage(); }).enabledIf([this] {
        const CQvSheet* sheet = pagedSheet();
        return sheet && sheet->GetCurrentPage() < lastPageOf(*sheet);
    });
    on(cmd::kPreviousPage, [this] { OnPreviousPage(); }).enabledIf([this] {
        const CQvSheet* sheet = pagedSheet();
        return sheet && sheet->GetFirstPage() < sheet->GetCurrentPage();
    });
    on(cmd::kFirstPage, [this] { OnFirstPage(); }).enabledIf([this] {
        const CQvSheet* sheet = pagedSheet();
        return sheet && sheet->GetCurrentPage() != sheet->GetFirstPage();
    });
    on(cmd::kLastPage, [this] { OnLastPage(); }).enabledIf([this] {
        const CQvSheet* sheet = pagedSheet();
        return sheet && sheet->GetCurrentPage() != lastPageOf(*sheet);
    });
    // Only a sheet of several pages has one to go to.
    on(cmd::kGoToPage, [this] { OnGoToPage(); }).enabledIf([this] {
        const CQvSheet* sheet = pagedSheet();
        return sheet && sheet->GetPageCount() > 1 && sheet->GetCurrentPage() <= lastPageOf(*sheet);
    });
    on(cmd::kAddFile, [this] { OnAddDrawingFile(); }).enabledIf([this] {
        return GetDocument() != nullptr;
    });
}

// Gives null both without a sheet view and for a view without a sheet, so callers need one test.
CQvSheet* CQvView::pagedSheet() const {
    const CQvSheetVw* first = GetFirstSheetVw();
    return first ? first->m_pSheet : nullptr;
}

void CQvView::SetPage(int page) {
    CQvSheet* sheet = pagedSheet();
    if (!sheet) return;
    sheet->SetPage(page);
    m_bViewChanged = true;
    InvalidateView(true);
    // Markup lies on the first page only. The lock is the view's own, so that going back to the
    // first page keeps a document that was opened read-only so.
    CQvDoc* document = GetDocument();
    const bool locks = page != 1;
    // Saved on the step off page 1 alone. Going 1, 2, 3, 1 in a writable document stores false at
    // page 2; at page 3 m_bPageLocked is already set, so the true that the lock wrote is not
    // stored, and the return to page 1 puts false back.
    if (document && locks && !m_bPageLocked) m_bReadOnlyBeforePaging = document->m_bReadOnly;
    if (document && !locks && m_bPageLocked) document->m_bReadOnly = m_bReadOnlyBeforePaging;
    if (document && locks) document->m_bReadOnly = true;
    m_bPageLocked = locks;
    // The view follows the document's flag; with no document the lock alone decides.
    m_bReadOnly = document ? document->m_bReadOnly : locks;
}

void CQvView::showPagePrompt(int page, int last) {
    SetPrompt(kPromptPane, text::kPageOfPages(page, last), false);
}

void CQvView::OnNextPage() {
    const CQvSheet* sheet = pagedSheet();
    if (!sheet || sheet->GetCurrentPage() >= lastPageOf(*sheet)) return;
    SetPage(sheet->GetCurrentPage() + 1);
    // The sheet is asked again after SetPage, so the prompt names the page it is on now.
    showPagePrompt(sheet->GetCurrentPage(), lastPageOf(*sheet));
}

void CQvView::OnPreviousPage() {
    const CQvSheet* sheet = pagedSheet();
    if (!sheet || sheet->GetFirstPage() >= sheet->GetCurrentPage()) return;
    SetPage(sheet->GetCurrentPage() - 1);
    showPagePrompt(sheet->GetCurrentPage(), lastPageOf(*sheet));
}

void CQvView::OnFirstPage() {
    const CQvSheet* sheet = pagedSheet();
    if (sheet && sheet->GetCurrentPage() != sheet->GetFirstPage()) SetPage(sheet->GetFirstPage());
}

void CQvView::OnLastPage() {
    const CQvSheet* sheet = pagedSheet();
    if (sheet && sheet->GetCurrentPage() != lastPageOf(*sheet)) SetPage(lastPageOf(*sheet));
}

void CQvView::OnGoToPage() {
    const CQvSheet* sheet = pagedSheet();
    if (!sheet) return;
    const int first = sheet->GetFirstPage();
    const int last = lastPageOf(*sheet);
    CPageDlg dialog(&QvMainFrame());
    dialog.SetMin(first);
    dialog.SetMax(last);
    dialog.SetCurrent(sheet->GetCurrentPage());
    // The limits set in the dialog are tested again here, because SetPage takes the number as it
    // comes.
    if (!dialog.DoModal() || dialog.m_nPage < first || dialog.m_nPage > last) return;
    SetPage(dialog.m_nPage);
    showPagePrompt(dialog.m_nPage, last);
}

void CQvView::OnAddDrawingFile() {
    CQvDoc* document = GetDocument();
    if (!document) return;
    brisio::DialogRecord dialog{.owner = &QvMainFrame(),
                                .defaultExtension = kDrawingExtension,
                                .filter = QvApp().GetFileFilter()};
    // A cancelled choice ends here, with the document and the view untouched.
    if (!brisio::chooseFileToOpen(dialog)) return;
    document->AddFileSheet(dialog.file().path);
    m_bViewChanged = true;
    InvalidateView(true);
}
