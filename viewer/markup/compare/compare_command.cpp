// The compare command: two open drawings are compared into a new document that shows the
// drawing of their differences.

#include "viewer/markup/compare/compare_command.h"

#include <memory>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/main_view.h"
#include "viewer/framework/document_template.h"
#include "viewer/markup/compare/compare_dialogs.h"
#include "viewer/markup/compare/compare_engine.h"
#include "viewer/markup/compare/compare_result.h"
#include "viewer/markup/compare/comparison_sheet.h"
#include "viewer/markup/compare/drawing_index.h"
#include "viewer/resources/command_ids.h"
#include "viewer/resources/text/measure.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

constexpr int kPromptPane = 0;
constexpr char kTemplateDrawing[] = "didedi32.eng";

// A document may have no first sheet, so the pointer is tested before its flag is read.
bool isComparable(const CQvDoc* document) {
    const CQvSheet* sheet = document->GetFirstSheet();
    return !document->m_bPreview && sheet && sheet->m_bLoaded;
}

// This counts by path and preview only, while QvCompareList also wants a loaded sheet. Two
// documents can therefore pass the check in QvFileCompare and still leave the dialog with one
// title or none.
int countDocumentsWithPaths() {
    int count = 0;
    for (const CQvDoc* document : QvApp().drawingDocuments()) {
        if (!document->m_bPreview && !document->GetPathName().empty()) ++count;
    }
    return count;
}

// The titles keep the order of the documents, so a position in the dialog's lists is also a
// position in the vector.
QStringList titlesOf(const std::vector<CQvDoc*>& documents) {
    QStringList titles;
    for (const CQvDoc* document : documents) {
        titles.append(QString::fromStdString(document->GetSheetTitle(0)));
    }
    return titles;
}

/// Reopens a document's drawing for the comparison; a failure closes the document.
bool reopen(CQvDoc& document) {
    // The first sheet is not tested here: callers must have checked that it exists.
    DwgRecord* drawing = document.GetFirstSheet()->drawing();
    const int status = dwgReopen(drawing);
    if (status == DWG_OK) return true;
    const std::string name = document.GetSheetName(0);
    QvMessageBox(platform::Severity::Error, status == DWG_ERR_VERSION
                                                ? text::kDrawingFileChanged(name)
                                                : text::kDrawingNotReopened(name));
    document.OnCloseDocument();
    return false;
}

void showStatus(const QString& text) {
    QvMainFrame().SetStatusPrompt(kPromptPane, text);
}

/// Loads the result into its sheet without the questions about missing files.
void loadQuietly(CQvComp& sheet) {
    CNotifyOptGroup& notices = QvApp().m_notifyOptions;
    // notices refers to the application's own options, so the zeros below hold for the whole
    // application until the saved copy goes back. That copy is the entire group, so whatever else
    // changes in it during Load is undone too.
    const CNotifyOptGroup saved = notices;
    notices.m_nAskMissingXrefs = 0;
    notices.m_nAskMissingFonts = 0;
    notices.m_nDrawNotice = 0;
    sheet.Load(QvModuleFile(kTemplateDrawing));
    notices = saved;
    // A cleared m_bLoaded makes isComparable reject the comparison, so it is not offered as a
    // drawing to compare. Both flags are set after Load, so what Load did to them does not matter.
    sheet.m_bLoaded = false;
    sheet.SetModifiedFlag(true);
}

/// The new document's first view shows the result as A is shown.
void showResult(CQvDoc& document, DwgRecord* result, CQvDoc& documentA) {
    auto* view = dynamic_cast<CQvView*>(document.firstView());
    if (!view) return;
    DwgRecord* drawingA = documentA.GetFirstSheet()->drawing();
    int paper = 0;
    DwgViewBlock start{};
    dwgGetStartView(drawingA, &paper, &start);
    dwgSetStartView(result, paper);
    if (paper) view->OnViewPaperSpace();
    const auto* viewOfA = dynamic_cast<const CQvView*>(documentA.firstView());
    CQvEngView* binding = view->GetEngView();
    if (viewOfA && viewOfA->GetEngView() && binding) {
        viewDwgSetPaperSpace(binding->view, viewDwgGetPaperSpace(viewOfA->GetEngView()->view));
    }
    view->ZoomStartView();
    view->ZoomExtents();
    view->UpdateScrollBars();
    const QSize client = view->clientSize();
    // Nothing is resized here, so the size handler is called directly with the size that the view
    // already has.
    view->OnSize(client.width(), client.height());
    view->SetTool(cmd::kDefaultTool);
}

// Pairs with the two reopen calls. Once both have succeeded, every way out of QvFileCompare comes
// through here once.
void closeDrawings(DwgRecord* drawingA, DwgRecord* drawingB) {
    dwgClose(drawingA);
    dwgClose(drawingB);
}

}  // namespace

std::vector<CQvDoc*> QvCompareList() {
    std::vector<CQvDoc*> documents;
    for (CQvDoc* document : QvApp().drawingDocuments()) {
        if (isComparable(document)) documents.push_back(document);
    }
    return documents;
}

ComparisonOutcome QvRunComparison(QvCompareJob& job,
                                  const std::function<void(ComparisonStage)>& stage) {
    QvCompareCopyTables(job);
    QvCompareSetExtents(job);
    QvCompareAddLayers(job);
    // An empty std::function throws when called, so the default argument has to be tested for.
    if (stage) stage(kPreparingIndexes);
    ComparisonOutcome outcome;
    outcome.indexStatus = QvCompareLoadIndexes(job);
    // result still holds kCompareCompleted here, so callers must look at indexStatus first.
    if (outcome.indexStatus != 0) return outcome;
    if (stage) stage(kComparingDrawings);
    // The run sets this field on a cancel and never clears it; a value left from an earlier run
    // would read as a cancel.
    job.cancelled = 0;
    outcome.result = QvCompareDrawings(job);
    return outcome;
}

void QvFileCompare() {
    CQvAppServices& app = QvApp();
    const std::vector<CQvDoc*> documents = QvCompareList();
    CCompareDlg dialog(app.m_compareOptions, titlesOf(documents), app.mainFrame());
    if (countDocumentsWithPaths() < 2) {
        QvMessageBox(platform::Severity::Warning, text::kCompareTooFew);
        return;
    }
    if (!dialog.DoModal()) return;
    if (dialog.m_nFirst == dialog.m_nSecond) {
        QvMessageBox(platform::Severity::Error, text::kCompareSameDrawing);
        return;
    }
    // The job is a copy. The dialog's own job stays as it is, and its destructor writes the names
    // and colours from there to the options.
    QvCompareJob job = dialog.m_job;
    // A list without a choice gives -1, which becomes null here. With one comparable document the
    // second list starts at -1, so accepting the dialog unchanged ends in the message that a
    // drawing is not loaded.
    const auto at = [&documents](int position) {
        return position >= 0 && position < int(documents.size()) ? documents[position] : nullptr;
    };
    CQvDoc* documentA = at(dialog.m_nFirst);
    CQvDoc* documentB = at(dialog.m_nSecond);
    if (!documentA || !documentB || !documentA->GetFirstSheet()->m_bLoaded ||
        !documentB->GetFirstSheet()->m_bLoaded) {
        QvMessageBox(platform::Severity::Error, text::kCompareNotLoaded);
        return;
    }
    if (!reopen(*documentA)) return;
    DwgRecord* drawingA = documentA->GetFirstSheet()->drawing();
    // A is already reopened at this point, so a failure of B has to close A's drawing as well.
    if (!reopen(*documentB)) {
        dwgClose(drawingA);
        return;
    }
    DwgRecord* drawingB = documentB->GetFirstSheet()->drawing();
    job.drawingA = drawingA;
    job.drawingB = drawingB;
    job.messageCallback = nullptr;

    auto* document = dynamic_cast<CQvDoc*>(app.GetTemplate(kDrawingTemplate).OpenDocumentFile({}));
    if (!document) {
        closeDrawings(drawingA, drawingB);
        return;
    }
    auto sheet = std::make_unique<CQvComp>(document, drawingA, drawingB);
    if (!sheet->drawing()) {
        closeDrawings(drawingA, drawingB);
        QvMessageBox(platform::Severity::Error, text::kCompareSheetFailed);
        return;
    }
    job.result = sheet->drawing();

    // The block below ends the wait cursor before a message box can open, so the outcome is
    // declared outside it.
    ComparisonOutcome outcome;
    {
        const CWaitCursor wait;
        outcome = QvRunComparison(job, [](ComparisonStage stage) {
            showStatus(stage == kPreparingIndexes ? text::kPreparingIndexes : text::kComparing);
        });
        showStatus({});
    }
    const int status = outcome.indexStatus;
    if (status != 0) {
        closeDrawings(drawingA, drawingB);
        sheet->m_drawing.Close();
        QvMessageBox(platform::Severity::Error, status == kCompareNoHandles
                                                    ? text::kCompareNoHandles
                                                    : text::kCompareIndexFailed);
        return;
    }
    if (job.cancelled) {
        // The sheet was built on both drawings and the document, so it goes before any of them is
        // closed.
        sheet.reset();
        closeDrawings(drawingA, drawingB);
        document->OnCloseDocument();
        return;
    }

    // The reference is taken while the pointer still holds the sheet: the move below empties it.
    CQvComp& comparison = *sheet;
    document->AddSheet(std::move(sheet));
    document->SetSheetIOParam(0, 0);
    document->SetSheetIOParam2(0, 0);
    const QString title =
        text::kComparisonTitle(documentA->GetSheetTitle(0), documentB->GetSheetTitle(0));
    document->SetSheetTitle(0, title.toStdString());
    document->SetTitle(title.toStdString());
    loadQuietly(comparison);
    showResult(*document, comparison.drawing(), *documentA);
    // showResult reads A's start view, so A's drawing must stay open until it is done. The result
    // dialog needs only the counts, the limit and the categories of the job.
    closeDrawings(drawingA, drawingB);
    CCompareResultDlg(job, app.mainFrame()).DoModal();
}

void QvCompareSettings() {
    CCompareSetDlg(nullptr, QvApp().mainFrame()).DoModal();
}
