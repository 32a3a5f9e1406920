/*
 * Turns one execute command of a DDE partner into calls on the viewer. OnExecute strips the
 * brackets, looks the first word up in kKeywords and hands the remaining text to the function
 * found there. These functions work through the main frame, the application object or the active
 * view. Some act at once, others post a command that runs later; CDDEServer::dispatch runs what is
 * posted before it serves the next transaction, which keeps the partner's order. A false result
 * refuses the command.
 */
#include <QStringList>
#include <algorithm>

#include "platform/system/ascii.h"
#include "viewer/docview/main_view.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/dde/conversation.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/support/messages.h"

namespace {

/// What follows the keyword.
using Rest = const std::string&;

// Null when there is no active view and also when the active one is of another class, so the
// result must be tested before use.
CQvView* activeView() {
    return dynamic_cast<CQvView*>(QvMainFrame().GetActiveView());
}

// The id is a template argument and not a parameter, so that each instance is a plain function
// with the signature that Keyword::run needs.
template <cmd::Id id>
bool post(Rest) {
    QvMainFrame().PostCommand(id);
    return true;
}

// With no document window open the command is refused, unlike those that go through inView, which
// then report success.
template <ShowCommand command>
bool showChild(Rest) {
    DocumentFrame* frame = QvMainFrame().MDIGetActive();
    if (frame) QvShowWindow(*frame, command);
    return frame != nullptr;
}

template <ShowCommand command>
bool showMainFrame(Rest) {
    QvShowWindow(QvMainFrame(), command);
    return true;
}

// `setting` is a pointer to a member of CQvApp, which lets one template serve both m_bBatchMode
// and m_nInfoMode.
template <auto setting, int value>
bool set(Rest) {
    QvApp().*setting = value;
    return true;
}

// Without a CQvView the action is skipped, yet the partner still gets a positive answer.
bool inView(void (*action)(CQvView&)) {
    if (CQvView* view = activeView()) action(*view);
    return true;
}

/// Hands the first `count` words to the view.
bool withNumbers(Rest rest, int count, void (*action)(CQvView&, Rest)) {
    // Runs of blanks count as one separator and surplus words are dropped: "2  5 9" with a count
    // of 2 reaches the view as "2 5". Too few words refuse the command even when no view is open.
    const QStringList words = QString::fromStdString(rest).split(' ', Qt::SkipEmptyParts);
    if (words.size() < count) return false;
    if (CQvView* view = activeView()) action(*view, words.first(count).join(' ').toStdString());
    return true;
}

bool showLimits(Rest) {
    return inView([](CQvView& view) { view.DdeLimits(); });
}

bool showDefaultView(Rest) {
    return inView([](CQvView& view) { view.ZoomDefaultView(); });
}

bool showStartView(Rest) {
    return inView([](CQvView& view) { view.ZoomStartView(); });
}

bool showModelSpace(Rest) {
    return inView([](CQvView& view) {
        if (view.m_nPaperSpace == 1) view.OnViewModelSpace();
    });
}

bool showPaperSpace(Rest) {
    return inView([](CQvView& view) {
        if (view.m_nPaperSpace == 0) view.OnViewPaperSpace();
    });
}

bool redraw(Rest) {
    return inView([](CQvView& view) {
        view.Redraw();
        // repaint() draws at once instead of queueing an update, so the picture is new before the
        // partner gets its answer.
        view.viewport()->repaint();
    });
}

bool zoomByFactor(Rest rest) {
    return withNumbers(rest, 1, [](CQvView& view, Rest factor) { view.DdeZoomFactor(factor); });
}

bool panToCentre(Rest rest) {
    return withNumbers(rest, 2, [](CQvView& view, Rest point) { view.DdePanCenter(point); });
}

bool panByFactors(Rest rest) {
    return withNumbers(rest, 2, [](CQvView& view, Rest factors) { view.DdePanFactor(factors); });
}

bool activate(Rest) {
    QvMainFrame().ActivateFrame(kShowNormal);
    return true;
}

bool setTitle(Rest rest) {
    // The cut at ']' matters when text follows the bracket: "[SETTITLE Plan] x" arrives here as
    // "Plan] x" and gives "Plan". With no ']' the whole text is taken.
    QvMainFrame().setWindowTitle(QString::fromStdString(rest.substr(0, rest.find(']'))));
    return true;
}

// Null and documents of other classes are ignored, so openFile may pass on the result of a failed
// opening untested.
void setReadOnly(Document* document, bool isReadOnly) {
    auto* drawing = dynamic_cast<CQvDoc*>(document);
    if (!drawing) return;
    drawing->m_bReadOnly = isReadOnly;
    drawing->UpdateAllViews();
}

template <bool asReadOnly>
bool openFile(Rest rest) {
    QvMainFrame().ActivateFrame();
    Document* document = QvApp().OpenDocumentFile(QvStripQuotes(rest));
    if (asReadOnly) setReadOnly(document, true);
    return true;
}

Document* reportIfMissing(Document* document, const std::string& name) {
    if (!document) QvMessageBox(platform::Severity::Error, text::kRequestedFileNotOpened(name));
    return document;
}

// Gives null only after the user has been told, so callers just stop and need not report again.
Document* openId(Rest rest, bool asReadOnly) {
    activate(rest);
    const std::string id = QvStripQuotes(rest);
    return reportIfMissing(QvApp().OpenDocumentById(id, asReadOnly), id);
}

void print(const Document& document) {
    if (auto* view = dynamic_cast<CQvView*>(document.firstView())) return view->DdeFilePrint();
    runCommand({document.firstView()}, cmd::kPrint);
}

bool printFile(Rest rest) {
    // Batch mode, which BATCHMODEON sets, leaves the main window where it is.
    if (!QvApp().m_bBatchMode) activate(rest);
    const std::string name = QvStripQuotes(rest);
    // FILEPRINT without a name, or with empty quotes, posts the ordinary print command instead of
    // opening a file.
    if (name.empty()) return post<cmd::kPrint>(rest);
    if (const Document* document = reportIfMissing(QvApp().OpenDocumentFile(name), name)) {
        print(*document);
    }
    return true;
}

bool openIdToView(Rest rest) {
    Document* document = openId(rest, true);
    if (!document) return true;
    document->firstView()->GetParentFrame()->ActivateFrame();
    setReadOnly(document, true);
    return true;
}

bool openIdToRedline(Rest rest) {
    Document* document = openId(rest, false);
    auto* drawing = dynamic_cast<CQvDoc*>(document);
    if (!drawing) {
        if (document) document->UpdateAllViews();
        return true;
    }
    // The unchecked cast relies on the first view of a CQvDoc being a CQvView.
    auto* view = static_cast<CQvView*>(drawing->firstView());
    view->GetParentFrame()->ActivateFrame();
    if (view->isAlternateShown()) view->ToggleAlternateSheetView();
    setReadOnly(drawing, false);
    // A drawing that already has a sheet 1 needs no further command. Otherwise the redline command
    // is posted first, followed by the one for model space if m_nRedSwitch is zero.
    if (drawing->GetSheet(1)) return true;
    QvMainFrame().PostCommand(cmd::kRedline);
    if (!QvApp().m_redOptions.m_nRedSwitch) QvMainFrame().PostCommand(cmd::kModelSpace);
    return true;
}

bool printId(Rest rest) {
    Document* document = openId(rest, true);
    if (!document) return true;
    const bool isDrawing = dynamic_cast<CQvDoc*>(document) != nullptr;
    if (isDrawing) QvApp().m_bBatchMode = true;
    setReadOnly(document, true);
    document->firstView()->GetParentFrame()->showMinimized();
    print(*document);
    if (isDrawing) QvApp().m_bBatchMode = false;
    return true;
}

struct Keyword {
    std::string_view name;
    bool (*run)(Rest);
};

// Names match as whole words and in this exact case. The search stops at the first match, so a
// second entry of the same name would never run. REDRAWOFF is accepted without effect.
constexpr Keyword kKeywords[] = {
    {"EXTENTS", post<cmd::kZoomExtents>},
    {"VIEWCLOSE", post<cmd::kFileClose>},
    {"VIEWMIN", showChild<kShowMinimized>},
    {"VIEWMAX", showChild<kShowMaximized>},
    {"VIEWNORM", showChild<kShowNormal>},
    {"BATCHMODEON", set<&CQvApp::m_bBatchMode, 1>},
    {"BATCHMODEOFF", set<&CQvApp::m_bBatchMode, 0>},
    {"LIMITS", showLimits},
    {"DEFAULT", showDefaultView},
    {"STARTUP", showStartView},
    {"SETMODEL", showModelSpace},
    {"SETPAPER", showPaperSpace},
    {"ZOOMFACT", zoomByFactor},
    {"ZOOMIN", post<cmd::kZoomIn>},
    {"ZOOMOUT", post<cmd::kZoomOut>},
    {"PANCENT", panToCentre},
    {"PANFACT", panByFactors},
    {"PANUP", post<cmd::kPanDrawingUp>},
    {"PANDOWN", post<cmd::kPanDrawingDown>},
    {"PANLEFT", post<cmd::kPanDrawingLeft>},
    {"PANRIGHT", post<cmd::kPanDrawingRight>},
    {"ACTIVATE", activate},
    {"SETTITLE", setTitle},
    {"FILEOPEN", openFile<false>},
    {"FILEREADONLY", openFile<true>},
    {"FILEPRINT", printFile},
    {"FILEIDOPEN", openIdToView},
    {"FILEIDREDLINE", openIdToRedline},
    {"FILEREDLINE", openIdToRedline},
    {"FILEIDPRINT", printId},
    {"APPCLOSE", post<cmd::kExit>},
    {"APPMIN", showMainFrame<kShowMinimized>},
    {"APPMAX", showMainFrame<kShowMaximized>},
    {"APPNORM", showMainFrame<kShowNormal>},
    {"REDRAWOFF", [](Rest) { return true; }},
    {"REDRAWON", redraw},
    {"SETINFOMODEON", set<&CQvApp::m_nInfoMode, 1>},
    {"SETINFOMODEOFF", set<&CQvApp::m_nInfoMode, 0>},
};

// A closing mark goes only if there was an opening one. The text FILEOPEN "a b.dwg" without
// brackets therefore keeps its last quote, which QvStripQuotes needs to find the pair.
std::string_view withoutBrackets(std::string_view command) {
    if (!command.starts_with('[') && !command.starts_with('"')) return command;
    command.remove_prefix(1);
    if (command.ends_with(']') || command.ends_with('"')) command.remove_suffix(1);
    return command;
}

}  // namespace

// Quotes go only as a pair: a quote on one side stays, and a lone quote, which is both start and
// end, gives an empty text. Blanks inside the quotes are kept.
std::string QvStripQuotes(std::string_view text) {
    text = platform::trimmed(text);
    if (!text.starts_with('"') || !text.ends_with('"')) return std::string(text);
    return std::string(text.size() < 2 ? "" : text.substr(1, text.size() - 2));
}

// "[PANCENT 10 20]" becomes "PANCENT 10 20"; the blank at index 7 splits it into the keyword
// "PANCENT" and the rest "10 20". Without a blank the rest must be set to empty explicitly,
// because npos + 1 wraps to 0 and would hand the keyword over as its own argument.
bool CDDEServerConv::OnExecute(const std::string& command) {
    const std::string_view text = withoutBrackets(command);
    const std::size_t space = text.find(' ');
    const auto keyword = std::ranges::find(kKeywords, text.substr(0, space), &Keyword::name);
    if (keyword == std::end(kKeywords)) return false;
    return keyword->run(std::string(space == std::string_view::npos ? "" : text.substr(space + 1)));
}
