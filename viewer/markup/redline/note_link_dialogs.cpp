// The user's side of notes and links: choosing link targets, following links, and the note text
// dialog.

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "platform/desktop/boxes.h"
#include "platform/desktop/opener.h"
#include "platform/system/code_page.h"
#include "platform/system/key_store.h"
#include "viewer/docview/file_identification.h"
#include "viewer/framework/document.h"
#include "viewer/io/brisio.h"
#include "viewer/markup/redline/note_link_dialogs.h"
#include "viewer/markup/redline/notes_links.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"

namespace {

// The names of the values under this key become the descriptions in the link file dialog, and
// their texts become the file patterns.
constexpr char kFileTypesKey[] = R"(Software\Korvane\Brisca\Viewer\File Types)";
// Goes in front of a note's text before WriteText. CQvNote::ReadText skips the prefix, so
// m_strText carries it on the way into the drawing but not on the way out.
constexpr std::string_view kNotePrefix = "NOTE=";
constexpr int kNewNote = -1;
/// Wide enough to read a sentence while it is typed.
constexpr int kNoteDialogWidth = 420;

// Drawings hold text as bytes of the system code page. One character can take more than one byte,
// so the result can be longer than the typed text; userText is the way back.
std::string drawingText(const QString& text) {
    return platform::CodePage::system().fromWide(text.toStdU16String());
}

QString userText(const std::string& text) {
    return QString::fromStdU16String(platform::CodePage::system().toWide(text));
}

/// The link file dialog; the chosen path, or nothing when cancelled.
std::optional<std::string> chooseLinkTarget(const std::string& current) {
    std::string filter;
    QvBuildLinkFilter(filter);
    brisio::DialogRecord dialog{.owner = QvApp().mainFrame(),
                                .fileName = current,
                                .defaultExtension = "dwg",
                                .filter = filter,
                                .filterIndex = 1};
    // A dialog that closes without a file counts as a cancel, so file() below has an entry to
    // return.
    if (!brisio::chooseFileToOpen(dialog) || dialog.files.empty()) return std::nullopt;
    return dialog.file().path;
}

bool isWebAddress(std::string_view target) {
    for (std::string_view scheme : {"http://", "https://", "ftp://", "mailto:"}) {
        if (target.size() >= scheme.size() &&
            QString::fromUtf8(target.substr(0, scheme.size())).toLower() ==
                QString::fromUtf8(scheme)) {
            return true;
        }
    }
    return false;
}

/// Says why a link's target was not opened. A file that is not there is said to be missing, as
/// opening it says, not to be damaged; a target that is there but could not be shown, or a
/// markup whose drawing could not be opened, is said not to be loaded.
void reportTargetNotOpened(const std::string& target, const std::string& name) {
    // The path itself is tested only when neither lookup knows the target. A false from
    // checkReadable then ends the report without the general message.
    const bool isMissingFile = !brisio::documentOfMarkup(target) && !brisio::findDocument(target);
    if (isMissingFile && !Document::checkReadable(target)) return;
    QvErrorBox(text::kFileNotLoaded(name));
}

}  // namespace

// The filter

int QvBuildLinkFilter(std::string& filter, const std::vector<std::string>& lines) {
    // With no lines the filter stays as it was, and the 0 tells the overload below to use its
    // default entries.
    if (lines.empty()) return 0;
    for (const std::string& line : lines) {
        // Splits at the first '=': "Drawings=*.dwg" becomes "Drawings|*.dwg|". A line without '='
        // is all description and gets an empty pattern.
        const std::size_t equals = line.find('=');
        const std::string description = line.substr(0, equals);
        if (line.empty() || description.empty()) return 1;
        const std::string pattern = equals == std::string::npos ? "" : line.substr(equals + 1);
        filter += description + '|' + pattern + '|';
    }
    filter += std::string(text::kAllFilesFilter.utf8) + "|*|";
    return 1;
}

// Builds the filter from the user's file types and gives 1, or from the built-in entries and gives
// 0 when the key has no values. Both ways append, so the caller passes an empty string to get a
// filter of its own.
int QvBuildLinkFilter(std::string& filter) {
    std::vector<std::string> lines;
    const platform::KeyStore& store = platform::KeyStore::user();
    for (const std::string& name : store.valueNames(kFileTypesKey)) {
        lines.push_back(name + '=' + store.text(kFileTypesKey, name).value_or(""));
    }
    if (QvBuildLinkFilter(filter, lines)) return 1;
    std::vector<std::string> defaults;
    for (const res::Text& entry : text::kLinkFileFilters) defaults.push_back(entry.utf8);
    QvBuildLinkFilter(filter, defaults);
    return 0;
}

// The note dialog

CNoteTextDlg::CNoteTextDlg(QWidget* parent, const QString& noteText, int number)
    : QDialog(parent), m_strText(noteText), m_nNumber(number) {
    setWindowTitle(text::kNoteTextTitle);
    setMinimumWidth(kNoteDialogWidth);
    // The layout and the widgets have the dialog as parent, so Qt deletes them with it and the
    // class needs no destructor.
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(number == kNewNote ? text::kNewNoteLabel : text::kNoteLabel(number), this);
    m_edit = new QLineEdit(noteText, this);
    // Counts characters, not bytes, so askNoteText has to cut the converted text once more.
    m_edit->setMaxLength(kNoteTextLength);
    m_label->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    // Goes to the override, which takes over the text before the dialog closes. Cancel goes
    // straight to QDialog::reject and leaves m_strText as the constructor set it.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNoteTextDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_edit->setFocus();
}

void CNoteTextDlg::accept() {
    m_strText = m_edit->text();
    QDialog::accept();
}

namespace {

/// The text that the user gives a note, cut to what the note holds; nothing when cancelled.
std::optional<std::string> askNoteText(const std::string& current, int number) {
    CNoteTextDlg dialog(QvApp().mainFrame(), userText(current), number);
    if (desktop::runDialog(dialog) != QDialog::Accepted) return std::nullopt;
    // In a code page with two-byte characters, a text within the limit of the edit field can still
    // exceed kNoteTextLength bytes.
    return drawingText(dialog.m_strText).substr(0, kNoteTextLength);
}

}  // namespace

// Links

std::shared_ptr<CQvLink> CQvLinkStore::AddLink(DwgRecord* drawing, std::span<const Vec2> points,
                                               int paperSpace) {
    // The entity is written first and the target asked for afterwards, because WriteTarget
    // replaces a block that must already be in the drawing. A cancelled dialog therefore has to
    // erase the entity again.
    auto link = std::make_shared<CQvLink>();
    if (!link->WriteEntity(drawing, points, paperSpace)) {
        // Whatever was written of it stays, but leads nowhere.
        if (link->GetEntity() > 0) link->EraseEntity(drawing);
        link->SetEntity(kNoEntityOffset);
        QvErrorBox(text::kLinkNotMade);
    } else if (const std::optional<std::string> target = chooseLinkTarget({})) {
        link->m_strTarget = *target;
        link->WriteTarget(drawing);
        // The drawing keeps the target; m_strTarget only carries it into WriteTarget and is
        // emptied again.
        link->m_strTarget.clear();
    } else {
        link->EraseEntity(drawing);
        link->SetEntity(kNoEntityOffset);
    }
    link->SetSelected(false);
    link->m_bErasePending = false;
    // Both the failed and the cancelled path set the entity to kNoEntityOffset, so this one test
    // keeps either from being appended.
    if (link->m_vertices.empty() || link->GetEntity() == kNoEntityOffset ||
        link->GetEntity() == 0) {
        return nullptr;
    }
    append(link);
    return link;
}

int CQvLinkStore::EditSelected(DwgRecord* drawing, int /*mode*/) {
    CQvLink* link = firstLink();
    if (!link || link->ReadTarget(drawing) < 0) return 0;
    const std::optional<std::string> target = chooseLinkTarget(link->m_strTarget);
    // Emptied before the cancel test, so that no path leaves the target behind in the link.
    link->m_strTarget.clear();
    if (!target) return 0;
    link->m_strTarget = *target;
    link->WriteTarget(drawing);
    link->m_strTarget.clear();
    return 1;
}

// False only when the user declines to follow the link. An unreadable target and one that could
// not be opened both give true, so following several links goes on past them.
bool CQvLinkStore::followInViewer(DwgRecord* drawing, CQvLink& link, bool reportUnreadable) {
    if (link.ReadTarget(drawing) < 0) {
        if (reportUnreadable) QvErrorBox(text::kLinkUnreadable);
        return true;
    }
    // Copied because the link's own text is emptied before the question and the opening, which
    // still need it.
    const std::string target = link.m_strTarget;
    link.m_strTarget.clear();
    const std::string name = brisio::displayText(target);
    if (QvApp().m_linkOptions.m_nLinkSwitch4 && !QvAskYesNo(text::kAskFollowLink(name))) {
        return false;
    }
    if (!QvApp().OpenDocumentById(target, false)) reportTargetNotOpened(target, name);
    return true;
}

// Mode -1 follows every selected link until the user declines one, mode 2 follows a drawing's own
// hyperlink, and any other mode follows just the first selected link.
int CQvLinkStore::FollowSelected(DwgRecord* drawing, int mode) {
    CQvLink* first = firstLink();
    if (!first) return 0;
    if (mode == -1) {
        // A copy of the selection, so that opening a document cannot change the list under the
        // loop. The shared pointers also keep the links alive meanwhile.
        const std::vector<ItemPtr> selected(m_selection.begin(), m_selection.end());
        for (const ItemPtr& item : selected) {
            if (!followInViewer(drawing, static_cast<CQvLink&>(*item), true)) break;
        }
        return 0;
    }
    if (mode == 2) {
        // A drawing's own hyperlink: its text comes from the file, so nothing of it is run.
        const std::string& target = first->m_strTarget;
        if (isWebAddress(target)) {
            (void)desktop::openAddress(target);
        } else if (std::filesystem::is_regular_file(target)) {
            QvApp().OpenDocumentById(target, false);
        } else if (QvAskYesNo(text::kAskOpenUnknownLink(target))) {
            (void)desktop::openDocument(target);
        }
        return 0;
    }
    if (followInViewer(drawing, *first, false) && QvApp().mainFrame()) {
        QvApp().mainFrame()->activateWindow();
    }
    return 0;
}

// Notes

std::shared_ptr<CQvNote> CQvNoteStore::AddNote(DwgRecord* drawing, double x, double y,
                                               int paperSpace, double scale) {
    auto note = std::make_shared<CQvNote>();
    if (!note->WriteEntity(drawing, x, y, paperSpace, scale)) {
        QvErrorBox(text::kNoteNotMade);
        return nullptr;
    }
    // An empty text that is confirmed still makes a note, holding just the prefix. Only a cancel
    // gives no value, and that leads to the erasing below.
    if (const std::optional<std::string> entered = askNoteText({}, kNewNote)) {
        note->m_strText = std::string(kNotePrefix) + *entered;
        note->WriteText(drawing);
        note->m_strText.clear();
    } else {
        note->m_nCreation = CQvNote::kTextCancelled;
    }
    note->SetSelected(false);
    if (note->m_nCreation == CQvNote::kTextCancelled) {
        note->EraseEntity(drawing);
        return nullptr;
    }
    m_items.AddTail(note);
    // The number comes from the place in the list, so it is given after the note is appended.
    Renumber();
    return note;
}

int CQvNoteStore::ShowSelected(DwgRecord* drawing, int mode) {
    // Holds its own references, so the notes stay valid while the modal dialog runs.
    const std::vector<ItemPtr> selected(m_selection.begin(), m_selection.end());
    int changed = 0;
    for (const ItemPtr& item : selected) {
        auto* note = static_cast<CQvNote*>(item.get());
        if (note->ReadText(drawing) < 0) return 0;
        const std::optional<std::string> edited = askNoteText(note->m_strText, note->GetNumber());
        note->m_strText.clear();
        if (edited) {
            note->m_strText = std::string(kNotePrefix) + *edited;
            note->WriteText(drawing);
            note->m_strText.clear();
            changed = 1;
        }
        // Only mode -1 goes on to the other selected notes; there, a cancelled dialog leaves its
        // note unchanged and the next one is shown.
        if (mode != -1) break;
    }
    return changed;
}

int CQvNoteStore::EditSelected(DwgRecord* drawing, int mode) {
    return ShowSelected(drawing, mode);
}
