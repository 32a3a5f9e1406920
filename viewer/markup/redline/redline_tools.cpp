/*
 * Turns tool gestures and menu commands into redline markup and redline files. A drawing tool
 * first calls CheckRedlineReady, which may start a redline or turn the view, then converts its
 * pixels through the overlay's map, writes the entity and ends in finishEntities or finishChange.
 * Those mark the sheet as modified, tell the windows and fill the overlay's undo list. The file
 * commands all work on the one redline shown as the view's overlay, which is saved before it is
 * replaced or removed.
 */
#include "viewer/markup/redline/redline_tools.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/desktop/boxes.h"
#include "platform/system/code_page.h"
#include "platform/system/paths.h"
#include "viewengine/include/device.h"
#include "viewengine/include/map.h"
#include "viewengine/include/surface_device.h"
#include "viewer/docview/dialogs/snap_settings.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/main_view.h"
#include "viewer/io/brisio.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/redline_sheet.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/markup/redline/text_box.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

// A bulge is the tangent of a quarter of the arc's angle, so 0.75 gives arcs of about 147 degrees,
// a little flatter than the half circle of bulge 1.
constexpr double kCloudBulge = 0.75;
constexpr int kTextDialogLength = 255;
/// Wide enough to read a sentence while it is typed.
constexpr int kTextDialogWidth = 420;

// Compares exactly: (0, 0, 1) is plan, while (0, 0, 2) looks the same way and still counts as not
// plan.
bool isPlanDirection(const MapView3D& view) {
    return view.direction.x == 0 && view.direction.y == 0 && view.direction.z == 1.0;
}

/// Asks for the text of a text box; nothing when cancelled.
class CRedlineTextDlg : public QDialog {
public:
    explicit CRedlineTextDlg(QWidget* parent) : QDialog(parent) {
        setWindowTitle(text::kRedlineTextTitle);
        setMinimumWidth(kTextDialogWidth);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(text::kRedlineTextLabel, this);
        label->setWordWrap(true);
        m_edit = new QLineEdit(this);
        m_edit->setMaxLength(kTextDialogLength);
        // Lets the shortcut letter of the label move the focus to the edit field.
        label->setBuddy(m_edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(label);
        layout->addWidget(m_edit);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        m_edit->setFocus();
    }

    std::string text() const {
        // The length limit counts what is typed, not the bytes of the result, which can be longer
        // in a multi-byte code page.
        return platform::CodePage::system().fromWide(m_edit->text().toStdU16String());
    }

private:
    QLineEdit* m_edit;
};

/// Starts a new redline, opens one, or neither.
class CRedlineChoiceDlg : public QDialog {
public:
    enum Choice { kStartNew = 28079, kOpen = 28080, kNeither = 28082 };

    explicit CRedlineChoiceDlg(QWidget* parent) : QDialog(parent) {
        setWindowTitle(text::kRedlineChoiceTitle);
        auto* layout = new QVBoxLayout(this);
        addChoice(*layout, text::kRedlineChoiceNew, kStartNew);
        addChoice(*layout, text::kRedlineChoiceOpen, kOpen);
        addChoice(*layout, text::kRedlineChoiceNeither, kNeither);
    }

    // Stays at kNeither when the dialog is dismissed without a button. OnRedline reads this value
    // and not the dialog's result, so dismissing has the same effect as the third button.
    int m_nChoice = kNeither;

private:
    void addChoice(QVBoxLayout& layout, const QString& label, Choice choice) {
        auto* button = new QPushButton(label, this);
        layout.addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, choice] {
            m_nChoice = choice;
            accept();
        });
    }
};

/// Every main view of a document.
std::vector<CQvView*> windowsOf(const CQvDoc& document) {
    std::vector<CQvView*> windows;
    for (DocumentView* each : document.views()) {
        // A document may have views of other kinds; the cast passes over them.
        if (auto* window = dynamic_cast<CQvView*>(each)) windows.push_back(window);
    }
    return windows;
}

bool showsSheet(const CQvView& window, const CQvSheet* sheet) {
    for (int index = 0; index < window.GetSheetVwCount(); ++index) {
        const CQvSheetVw* shown = window.GetSheetVw(index);
        if (shown && shown->m_pSheet == sheet) return true;
    }
    return false;
}

/// Takes a redline out of every window on its document, and then out of the document.
void deleteRedline(CQvDoc& document, const CQvSheet* sheet) {
    for (CQvView* window : windowsOf(document)) {
        // Runs backwards, since removing a view shifts those behind it; going forwards would skip
        // the next one. The sheets below are walked the same way.
        for (int index = window->GetSheetVwCount() - 1; index >= 0; --index) {
            const CQvSheetVw* shown = window->GetSheetVw(index);
            if (shown && shown->m_pSheet == sheet) window->RemoveSheetView(index);
        }
    }
    for (int index = document.GetSheetCount() - 1; index >= 0; --index) {
        // The views that point at the sheet are gone by now, which is why the windows come first.
        // From here on the sheet serves only as an address to compare, and callers must not use it
        // afterwards.
        if (document.GetSheet(index) == sheet) document.DeleteSheet(index);
    }
    // The drawing is drawn afresh without the markup: a replay would show nothing.
    document.UpdateAllViews(nullptr, kHintViewChangedRepaint, document.GetFirstSheet());
}

}  // namespace

// Access to the view

CQvView& CQvRedlineTools::view() {
    // Valid only because this class is a base of CQvView and each object of it is part of one; an
    // object created on its own would make the cast undefined.
    return static_cast<CQvView&>(*this);
}

const CQvView& CQvRedlineTools::view() const {
    return static_cast<const CQvView&>(*this);
}

CQvDoc* CQvRedlineTools::document() const {
    return view().GetDocument();
}

canvas::Surface& CQvRedlineTools::surface() {
    return *view().windowSurface();
}

// Null when there is no overlay or it is not a redline view. The tools look it up again after
// CheckRedlineReady, which can create it.
CQvRedVw* CQvRedlineTools::currentRedlineView() const {
    return dynamic_cast<CQvRedVw*>(view().redlineOverlay());
}

CQvRed* CQvRedlineTools::currentRedline() const {
    CQvRedVw* overlay = currentRedlineView();
    return overlay ? overlay->redline() : nullptr;
}

bool CQvRedlineTools::isRedlineAllowed() const {
    // Looks at the view's flag, not the document's, so setting only the document's does not stop
    // the tools here.
    return !view().m_bReadOnly;
}

int CQvRedlineTools::paperSpaceFlag() const {
    return view().m_nPaperSpace == kPaperSpaceShown ? 1 : 0;
}

// The position among the sheet views of this window, not among the sheets of the document; -1 when
// there is no overlay.
int CQvRedlineTools::currentRedlineIndex() const {
    const CQvSheetVw* overlay = view().redlineOverlay();
    for (int index = 0; index < view().GetSheetVwCount(); ++index) {
        if (overlay && view().GetSheetVw(index) == overlay) return index;
    }
    return -1;
}

// Answers 0 when converted and -1 without a binding. A flat map gives no depth, so z is set to 0
// there.
int CQvRedlineTools::PixelToWorld(const CQvEngView* binding, bool is3D, const Vec2& pixel,
                                  Vec3& world) {
    if (!binding) return -1;
    if (is3D) {
        mapPixTo3D(binding->viewMap, &pixel, &world);
    } else {
        Vec2 plan{};
        mapPixToWin(binding->viewMap, &pixel, &plan);
        world = {plan.x, plan.y, 0};
    }
    return 0;
}

// Uses the map of the redline's overlay, so it fails while there is none; hence every tool makes
// sure of a redline first.
bool CQvRedlineTools::toWorld(const Vec2& pixel, Vec3& world) {
    CQvRedVw* overlay = currentRedlineView();
    if (!overlay) return false;
    const CQvEngView* binding = overlay->GetEngView();
    return PixelToWorld(binding, mapGetType(binding->viewMap) == MAP_3D, pixel, world) == 0;
}

// Draws just the given entities on top of what is shown, after bringing the map up to date, in
// place of a redraw of the whole drawing.
void CQvRedlineTools::RedrawEntities(CQvEngView& binding, std::span<const DwgEntId> ids) {
    mapUpdate(binding.viewMap);
    for (DwgEntId id : ids) viewEntDraw(binding.view, 1, &id);
}

void CQvRedlineTools::repaintAfresh() {
    CQvDoc* doc = document();
    CQvSheet* drawing = doc ? doc->GetFirstSheet() : nullptr;
    if (drawing) {
        // Calls this view's own OnUpdate, so other windows on the document are left alone;
        // deleteRedline is the one that tells them all.
        view().OnUpdate(nullptr, kHintViewChangedRepaint, drawing);
    } else {
        view().InvalidateView(true);
    }
}

void CQvRedlineTools::returnToPreviousTool() {
    // Selects the default tool, whichever one was in use before.
    view().SetTool(cmd::kDefaultTool);
}

// Finishing a change

void CQvRedlineTools::finishChange(std::span<const ItemPtr> records) {
    CQvRed* sheet = currentRedline();
    CQvRedVw* overlay = currentRedlineView();
    if (!sheet || !overlay) return;
    markChanged(*sheet);
    // Each record goes to the head of the undo list, so the last of the span is undone first:
    // records 1, 2, 3 come back as 3, 2, 1.
    for (const ItemPtr& record : records) overlay->PushUndoRecord(record);
}

void CQvRedlineTools::markChanged(CQvRed& sheet) {
    sheet.SetModifiedFlag(true);
    CQvDoc* doc = document();
    if (!doc) return;
    doc->UpdateAllViews(nullptr, kHintViewChanged, &sheet);
    // The other windows on the document show the markup only when they paint again.
    for (CQvView* window : windowsOf(*doc)) {
        // This window is left out because the tools that get here repaint it themselves.
        if (window != &view() && showsSheet(*window, &sheet)) window->InvalidateView(false);
    }
}

// Needs a current redline view and does not test for one, so it is called only after a tool has
// converted its points or written an entity.
void CQvRedlineTools::finishEntities(std::span<const DwgEntId> ids) {
    CQvRedVw* overlay = currentRedlineView();
    DwgRecord* drawing = overlay->drawing();
    // Directs the device at the window first, so that the new entities show at once and do not
    // wait for the next paint.
    devWIN2SetDC(overlay->GetEngView()->device.device, &surface(), &surface());
    RedrawEntities(*overlay->GetEngView(), ids);
    std::vector<ItemPtr> records;
    for (DwgEntId id : ids)
        records.push_back(std::make_shared<COzraItem>(dwgEntidToOffset(drawing, id), kItemAdded));
    finishChange(records);
    view().InvalidateView(false);
}

void CQvRedlineTools::refreshNotes() {
    if (CQvRed* sheet = currentRedline(); sheet && !sheet->m_notes.IsEmpty()) {
        view().InvalidateView(false);
    }
}

void CQvRedlineTools::refreshLinks() {
    if (CQvRed* sheet = currentRedline(); sheet && !sheet->m_links.IsEmpty()) {
        view().InvalidateView(false);
    }
}

// Redline files

void CQvRedlineTools::OnRedline() {
    CQvDoc* doc = document();
    if (!doc) return;
    const std::string drawing = brisio::idText(doc->GetSheetIOParam(0));
    const std::optional<int> count = brisio::countRedlines(drawing);
    // No count at all differs from a count of 0: the document becomes read-only, and neither the
    // prompt nor the dialog appears.
    if (!count) {
        doc->m_bReadOnly = true;
        return;
    }
    if (*count <= 0) {
        // Nothing to choose between: say so, and what starts a redline instead.
        view().SetPrompt(kPromptPane, text::kNoRedlineToChoose, false);
        return;
    }
    CRedlineChoiceDlg choice(&view());
    desktop::runDialog(choice);
    if (choice.m_nChoice == CRedlineChoiceDlg::kStartNew) {
        OnRedlineNew();
    } else if (choice.m_nChoice == CRedlineChoiceDlg::kOpen) {
        OnRedlineOpen();
    } else {
        doc->m_bReadOnly = true;
        // The document's flag alone would not be enough, as isRedlineAllowed reads the view's.
        view().m_bReadOnly = true;
    }
}

// Takes over the new redline. It is attached only once the old one has been dealt with, and it is
// dropped when the user cancels saving the old one.
void CQvRedlineTools::replaceCurrentRedline(std::unique_ptr<CQvRed> redline) {
    CQvDoc* doc = document();
    if (const int index = currentRedlineIndex(); index != -1) {
        CQvRed* old = currentRedline();
        if (!old) return;
        // Only cancelling stops the exchange. After any other answer the old redline is removed,
        // together with changes that were not saved.
        if (old->m_bModified && old->Save({}, unsigned{kSaveAskFirst}) == kRedlineCancelled) return;
        // Copied before the sheet is deleted, as the path is still needed for the comparison
        // below.
        const std::string oldPath = old->m_strPathName;
        deleteRedline(*doc, old);
        // A redline that was read before its own file was saved holds the old markup.
        if (!oldPath.empty() && oldPath == redline->m_strPathName) {
            auto again = std::make_unique<CQvRed>(doc, redline->m_strPathName);
            // At this point the old redline is already gone, so a failure here leaves the document
            // without one.
            if (!again->drawing()) {
                QvErrorBox(text::kRedlineUnreadable(redline->m_strPathName));
                return;
            }
            // The constructor is given only the path, so the details that OnRedlineOpen filled in
            // have to be carried over by hand.
            again->m_ioParam1 = redline->m_ioParam1;
            again->m_ioParam2 = redline->m_ioParam2;
            again->m_strPathName = redline->m_strPathName;
            again->m_strName = redline->m_strName;
            again->m_strTitle = redline->m_strTitle;
            redline = std::move(again);
        }
    }
    doc->AttachSheet(std::move(redline));
}

void CQvRedlineTools::removeCurrentRedline() {
    CQvDoc* doc = document();
    CQvRed* sheet = currentRedline();
    const int index = currentRedlineIndex();
    if (index == -1 || !sheet) return;
    deleteRedline(*doc, sheet);
}

void CQvRedlineTools::OnRedlineNew() {
    CQvDoc* doc = document();
    if (!doc) return;
    const CWaitCursor waiting;
    auto redline = std::make_unique<CQvRed>(doc);
    // Without a drawing the template could not be read. Testing this before the exchange keeps the
    // current redline in place.
    if (!redline->drawing()) {
        QvErrorBox(text::kRedlineTemplateUnreadable);
        view().SetPrompt(kPromptPane, {}, false);
        return;
    }
    // Has to be asked before the exchange, because afterwards the index would find the new
    // redline.
    const bool replacesRedline = currentRedlineIndex() != -1;
    replaceCurrentRedline(std::move(redline));
    if (replacesRedline) {
        // The markup that went has asked for the drawing to be drawn afresh without it.
        repaintAfresh();
    } else {
        // A fresh redline holds nothing: the drawing's picture is replayed as it is, not rebuilt.
        // The window is painted afresh from the list; clearing the device would empty the list.
        view().m_bViewChanged = false;
        if (CQvRedVw* overlay = currentRedlineView()) overlay->m_bRepopulate = false;
        if (CQvRed* sheet = currentRedline()) sheet->m_bHasLayers = false;
        view().InvalidateView(false);
    }
    // An empty redline looks like none: the status bar says that it is there.
    view().SetPrompt(kPromptPane, text::kRedlineStarted, false);
}

void CQvRedlineTools::OnRedlineOpen() {
    CQvDoc* doc = document();
    // When no redline is shown, this starts an empty one, which the chosen file then replaces.
    if (!doc || CheckRedlineReady() == kRedlineNotReady) return;
    const std::string drawingFolder(platform::folderOf(doc->GetSheetPathName(0)));
    // The slash is added only to a real folder: /plans becomes /plans/, but an empty folder stays
    // empty, since a lone slash would mean the root.
    std::string folder = drawingFolder.empty() ? drawingFolder : drawingFolder + '/';
    doc->m_redOptions.ResolveFolder(folder);

    brisio::DialogRecord dialog{.owner = &view(),
                                .folder = folder,
                                .fileName = CQvRed::DefaultName(*doc),
                                .defaultExtension = doc->m_redOptions.m_strExtension};
    const brisio::RedlineChoice choice = brisio::chooseRedlineToOpen(dialog);
    if (brisio::isReadOnly()) doc->m_bReadOnly = true;
    if (choice == brisio::RedlineChoice::NoRedline) {
        if (QvAskYesNo(text::kAskStartRedline)) OnRedlineNew();
        return;
    }
    if (choice != brisio::RedlineChoice::Chosen || dialog.files.empty()) return;

    const brisio::ChosenFile chosen = dialog.file();
    // Read before the current redline is saved. If both have the same path, replaceCurrentRedline
    // reads the file once more after the save.
    auto redline = std::make_unique<CQvRed>(doc, chosen.path);
    if (!redline->drawing()) {
        QvErrorBox(text::kRedlineUnreadable(chosen.path));
        return;
    }
    redline->m_ioParam1 = chosen.params.first;
    redline->m_ioParam2 = chosen.params.second;
    redline->m_strTitle = chosen.title;
    redline->m_strPathName = chosen.path;
    redline->m_strName = chosen.title;
    replaceCurrentRedline(std::move(redline));
    repaintAfresh();
    returnToPreviousTool();
}

void CQvRedlineTools::OnRedlineSave() {
    CQvRed* sheet = currentRedline();
    if (!sheet || !sheet->m_bModified) return;
    const int answer = sheet->Save({}, 0u);
    // Cancelled and declined both leave the document marked as modified. OnRedlineSaveAs treats
    // declined differently, because the file has been written there.
    if (answer != kRedlineCancelled && answer != kRedlineDeclined) {
        document()->SetModifiedFlag(false);
    }
}

void CQvRedlineTools::OnRedlineSaveAs() {
    CQvRed* sheet = currentRedline();
    if (!sheet) return;
    // Declined by the file bookkeeping, the redline has been written all the same.
    if (sheet->Save({}, unsigned{kSaveNewName}) != kRedlineCancelled) {
        document()->SetModifiedFlag(false);
    }
}

void CQvRedlineTools::OnRedlineClose() {
    CQvRed* sheet = currentRedline();
    if (!sheet) return;
    // A redline that has a file is written without a question; a new one asks for a name.
    const int answer = sheet->Save({}, 0u);
    // The redline stays open unless the save went through, so closing does not discard markup.
    if (answer == kRedlineCancelled || answer == kRedlineDeclined) return;
    document()->SetModifiedFlag(false);
    removeCurrentRedline();
    repaintAfresh();
}

void CQvRedlineTools::OnRedlineSettings() {
    CRedlinePropSheet sheet(view());
    desktop::runDialog(sheet);
}

bool CQvRedlineTools::UpdateRedlineTool() const {
    const bool isPaperSpace = view().m_nPaperSpace == kPaperSpaceShown;
    // In paper space only the application's switch is asked here. A tool can therefore be enabled
    // and still be refused by CheckRedlineReady, which also looks at the document's switch and
    // explains the refusal.
    return isRedlineAllowed() && (!isPaperSpace || QvApp().m_redOptions.m_nRedSwitch);
}

// Readiness

int CQvRedlineTools::CheckRedlineReady() {
    // Does the preparing as well as the checking: it may leave the alternate sheet view, start a
    // redline, show a message or turn the view. Call it before converting pixels, since both the
    // overlay and its map can change here.
    if (!isRedlineAllowed() || !view().GetEngView()) return kRedlineNotReady;
    if (view().isAlternateShown()) {
        view().ToggleAlternateSheetView();
        repaintAfresh();
    }
    if (!currentRedlineView()) OnRedlineNew();
    // Looked up again, because OnRedlineNew leaves no overlay when the template cannot be read.
    CQvRedVw* overlay = currentRedlineView();
    if (!overlay) return kRedlineNotReady;

    const bool isPaperSpace = view().m_nPaperSpace == kPaperSpaceShown;
    if (isPaperSpace) {
        const bool appAllows = QvApp().m_redOptions.m_nRedSwitch != 0;
        const bool documentAllows = document()->m_redOptions.m_nRedSwitch != 0;
        // The document's switch decides: when it is on, markup in paper space goes ahead whatever
        // the application's says. The application's switch only selects which refusal is given
        // when the document's is off.
        if (!appAllows && !documentAllows) {
            QvErrorBox(text::kRedlineReadOnly);
            return kRedlineNotReady;
        }
        if (!documentAllows) {
            returnToPreviousTool();
            repaintAfresh();
            QvErrorBox(text::kRedlineNotInPaperSpace);
            return kRedlineNotReady;
        }
    }
    MapRecord* map = overlay->GetEngView()->viewMap;
    MapView3D camera{};
    mapGet3D(map, &camera);
    // Stored on the view as a side effect, even when the answer below is that no question is
    // needed.
    view().m_bPlanView = isPlanDirection(camera);
    if (view().m_bPlanView || isPaperSpace || mapGetType(map) != MAP_3D) return kRedlineReady;

    if (!QvAskYesNo(text::kAskRedlinePlan)) {
        returnToPreviousTool();
        repaintAfresh();
        return kRedlineNotReady;
    }
    view().ResetToPlanView();
    repaintAfresh();
    // A separate answer from kRedlineReady, so that a caller can tell that the view has been
    // turned.
    return kRedlineReadyAfterPlanView;
}

// Two-point tools

DwgEntId CQvRedlineTools::RedlineAddLine(const Vec2& anchor, const Vec2& current) {
    Vec3 a{};
    Vec3 b{};
    // The order of the tests matters: the readiness check may create the overlay and change its
    // map, and both conversions depend on them. The other two-point tools follow the same pattern.
    if (!CheckRedlineReady() || !toWorld(anchor, a) || !toWorld(current, b)) return kStepRefused;
    const DwgEntId id = QvAddRedlineLine(currentRedlineView()->GetEngView()->view, a.x, a.y, b.x,
                                         b.y, paperSpaceFlag());
    // An id of 0 means that nothing was written, so there is nothing to draw, mark as modified or
    // undo.
    if (id) finishEntities(std::span(&id, 1));
    return id;
}

DwgEntId CQvRedlineTools::RedlineAddCircle(const Vec2& anchor, const Vec2& current) {
    Vec3 a{};
    Vec3 b{};
    if (!CheckRedlineReady() || !toWorld(anchor, a) || !toWorld(current, b)) return kStepRefused;
    // Measured in drawing units after conversion, not in pixels: a centre at (1, 1) and a second
    // point at (4, 5) give a radius of 5.
    const double radius = std::hypot(b.x - a.x, b.y - a.y);
    const DwgEntId id = QvAddRedlineCircle(currentRedlineView()->GetEngView()->view, a.x, a.y,
                                           radius, paperSpaceFlag());
    if (id) finishEntities(std::span(&id, 1));
    return id;
}

DwgEntId CQvRedlineTools::RedlineAddRectangle(const Vec2& anchor, const Vec2& current) {
    Vec3 a{};
    Vec3 b{};
    if (!CheckRedlineReady() || !toWorld(anchor, a) || !toWorld(current, b)) return kStepRefused;
    const DwgEntId id = QvAddRedlineRect(currentRedlineView()->GetEngView()->view, a.x, a.y, b.x,
                                         b.y, paperSpaceFlag());
    if (id) finishEntities(std::span(&id, 1));
    return id;
}

DwgEntId CQvRedlineTools::RedlineAddArrow(const Vec2& anchor, const Vec2& current) {
    Vec3 a{};
    Vec3 b{};
    if (!CheckRedlineReady() || !toWorld(anchor, a) || !toWorld(current, b)) return kStepRefused;
    const CRedOptGroup& options = document()->m_redOptions;
    // Ties the arrow head to the text height: a factor of 2 and a height of 5 give a head of 10.
    const double headSize = options.m_dFactor * options.m_dTextHeight;
    const DwgEntId id = QvAddRedlineArrow(currentRedlineView()->GetEngView()->view, headSize, a.x,
                                          a.y, b.x, b.y, paperSpaceFlag());
    if (id) finishEntities(std::span(&id, 1));
    return id;
}

// Text

int CQvRedlineTools::RedlineAddText(const Vec2& anchor, const Vec2& current,
                                    const std::string* given) {
    if (!CheckRedlineReady() || !currentRedlineView()) return kStepRefused;
    std::string text = given ? *given : std::string();
    // Text handed in by the caller skips the dialog. Cancelling the dialog and empty text give the
    // same answer, and nothing is written.
    if (!given) {
        CRedlineTextDlg dialog(&view());
        if (desktop::runDialog(dialog) != QDialog::Accepted) return kStepNoText;
        text = dialog.text();
    }
    if (text.empty()) return kStepNoText;

    Vec3 a{};
    Vec3 b{};
    if (!toWorld(anchor, a) || !toWorld(current, b)) return kStepRefused;
    const double height = document()->m_redOptions.m_dTextHeight;
    // Written as a negated test so that a height that is not a number is refused along with 0 and
    // negative ones.
    if (!(height > 0)) return kStepRefused;
    MapView3D camera{};
    mapGet3D(currentRedlineView()->GetEngView()->viewMap, &camera);
    const std::vector<TextBoxLine> lines = QvLayOutTextBox(text, a, b, height, camera.twist);

    std::vector<DwgEntId> ids;
    ViewRecord* engineView = currentRedlineView()->GetEngView()->view;
    for (const TextBoxLine& line : lines) {
        // Turning the text against the view's twist keeps it level on the screen: a twist of 0.5
        // is written as a rotation of -0.5. The layout above gets the same twist, so the lines
        // stay stacked.
        const DwgEntId id = QvAddRedlineText(engineView, line.at.x, line.at.y, height,
                                             -camera.twist, line.text, paperSpaceFlag());
        if (id) ids.push_back(id);
    }
    // All lines are finished together, but each has a record of its own: text broken into three
    // lines adds three records to the undo list.
    if (!ids.empty()) finishEntities(ids);
    return kStepDone;
}

int CQvRedlineTools::RedlineSetTextHeight(const Vec2& anchor, const Vec2& current) {
    Vec3 a{};
    Vec3 b{};
    // Adds no markup, so it does not call CheckRedlineReady; it needs a redline that is already
    // shown, for the conversion.
    if (!currentRedlineView() || !toWorld(anchor, a) || !toWorld(current, b)) return kStepRefused;
    // A level drag would give the text no height at all.
    const double height = std::abs(b.y - a.y);
    // Changes the document's options only. The new height also sets the size of arrow heads drawn
    // later.
    if (height > 0) document()->m_redOptions.m_dTextHeight = height;
    return 1;
}

// Polylines, notes and links

float CQvRedlineTools::CloudBulge(std::span<const Vec2> points) {
    // With fewer than three points there is no turn to judge, so the positive bulge is used.
    if (points.size() < 3) return static_cast<float>(kCloudBulge);
    // The cross product of the first two sides gives the direction of the first turn, which alone
    // decides the sign. For (0,0), (10,0), (10,10) it is 10 * 10 - 0 * 0 = 100, so the bulge is
    // -0.75; a straight run gives 0 and the positive value.
    const double cross = (points[1].x - points[0].x) * (points[2].y - points[1].y) -
                         (points[1].y - points[0].y) * (points[2].x - points[1].x);
    return static_cast<float>(cross > 0 ? -kCloudBulge : kCloudBulge);
}

DwgEntId CQvRedlineTools::RedlineAddPolyline(std::span<const Vec2> points, bool closed,
                                             float bulge) {
    if (!CheckRedlineReady() || !currentRedlineView()) return kStepRefused;
    std::vector<Vec2> world;
    for (const Vec2& pixel : points) {
        Vec3 point{};
        // One point that cannot be converted refuses the whole polyline. All points are converted
        // before anything is written, so no partial outline is left in the drawing.
        if (!toWorld(pixel, point)) return kStepRefused;
        world.push_back({point.x, point.y});
    }
    const DwgEntId id = QvAddRedlinePolylineNoWidth(currentRedlineView()->GetEngView()->view, world,
                                                    closed, bulge, paperSpaceFlag());
    if (id) finishEntities(std::span(&id, 1));
    return id;
}

int CQvRedlineTools::RedlinePlaceNote(const Vec2& point) {
    Vec3 at{};
    if (!CheckRedlineReady() || !toWorld(point, at)) return kStepRefused;
    CQvRed* sheet = currentRedline();
    std::shared_ptr<CQvNote> note = sheet->m_notes.AddNote(
        sheet->drawing(), at.x, at.y, paperSpaceFlag(), document()->m_redOptions.m_dTextSize);
    if (!note) return kStepRefused;
    note->SetKind(kItemAdded);
    // The undo record and the note are the same shared object, so a change made through one is
    // seen through the other.
    const ItemPtr record = note;
    finishChange(std::span(&record, 1));
    // A note is not drawn by finishEntities; it appears when the repaint reaches the note store in
    // CQvRedVw::Draw.
    view().InvalidateView(false);
    return kStepDone;
}

int CQvRedlineTools::RedlineAddLink(std::span<const Vec2> points) {
    if (!CheckRedlineReady() || !currentRedline()) return kStepRefused;
    std::vector<Vec2> world;
    for (const Vec2& pixel : points) {
        Vec3 point{};
        if (!toWorld(pixel, point)) return kStepRefused;
        world.push_back({point.x, point.y});
    }
    CQvRed* sheet = currentRedline();
    std::shared_ptr<CQvLink> link =
        sheet->m_links.AddLink(sheet->drawing(), world, paperSpaceFlag());
    // A link that was not made leaves no undo record and does not mark the redline as modified;
    // the window is only drawn afresh.
    if (!link) {
        repaintAfresh();
        return kStepRefused;
    }
    link->SetKind(kItemAdded);
    const ItemPtr record = link;
    // Links take the same way as notes: the shared object goes on the undo list, and the repaint
    // below shows it.
    finishChange(std::span(&record, 1));
    view().InvalidateView(false);
    return kStepDone;
}
