/*
 * Hands files and the manual to other programs. A file goes to the program that the desktop names
 * for its type or, failing that, to one that the user picks. The manual goes to a browser, found
 * through the desktop's opener or through commands in the key store. The start functions report an
 * error as a true value, hence the negations where success is returned.
 */
#include "viewer/docview/other_programs.h"

#include <QFileDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include "platform/desktop/boxes.h"
#include "platform/desktop/opener.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "viewer/docview/text_prompt_dialog.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/services/registry.h"
#include "viewer/support/file_dialog_help.h"
#include "viewer/support/help.h"

namespace {

constexpr int kQueryMilliseconds = 3000;
constexpr char kOpenCommand[] = R"(\shell\open\command)";

/// The name of the desktop entry that opens the file; empty if there is none.
QString associatedEntry(const QString& path) {
    QProcess query;
    query.start("xdg-mime", {"query", "default", QMimeDatabase().mimeTypeForFile(path).name()});
    // If xdg-mime is missing or gives nothing within three seconds, the entry is empty and the
    // file counts as having no program.
    query.waitForFinished(kQueryMilliseconds);
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

bool openWithChosenProgram(const std::string& path) {
    QFileDialog dialog(&QvMainFrame(), text::kChooseProgram, "/usr/bin", text::kAllFilesFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QvFileDlgHelpHook(dialog);
    if (desktop::runDialog(dialog) != QDialog::Accepted) return false;
    return !platform::startProgram(dialog.selectedFiles().value(0).toStdString(), {path});
}

/// The words of the command that the key store has for a class of files, up to its "%1".
QStringList registeredCommand(const std::string& fileClass) {
    const auto command = QvRegQueryString(RegistryRoot::Classes, fileClass + kOpenCommand);
    const QStringList words = QProcess::splitCommand(QString::fromStdString(command.value_or("")));
    // Without a "%1", indexOf gives -1 and mid then returns all the words. The command browser
    // --new "%1" yields "browser" and "--new"; a class without a command yields an empty list.
    return words.mid(0, words.indexOf("%1"));
}

// Takes two steps: the key ".htm" holds the name of a file class, and the command is stored under
// that class.
QStringList pageFileCommand() {
    const auto fileClass = QvRegQueryString(RegistryRoot::Classes, ".htm");
    return fileClass ? registeredCommand(*fileClass) : QStringList();
}

}  // namespace

bool QvOpenWithAssociatedProgram(const std::string& path) {
    const std::string file = platform::absolutePath(path);
    const QString entry = associatedEntry(QString::fromStdString(file));
    if (!entry.isEmpty() && entry != "brisca.desktop") return !desktop::openDocument(file);

    CTextPromptDlg prompt(QString::fromStdString(file), &QvMainFrame(),
                          entry.isEmpty() ? CTextPromptDlg::kNothingIsAssociated
                                          : CTextPromptDlg::kViewerIsAssociated);
    return prompt.DoModal() && openWithChosenProgram(file);
}

BrowserKind QvDetectBrowser() {
    // Searched for once and kept for the rest of the run, while the key store is read anew on each
    // call that gets that far.
    static const bool hasOpener = !QStandardPaths::findExecutable("xdg-open").isEmpty();
    if (hasOpener || QvRegHasKey(RegistryRoot::Classes, "http")) return kAddressBrowser;
    const QString program = QFileInfo(pageFileCommand().value(0)).fileName().toLower();
    // A missing command gives an empty name. If pages are registered to the viewer itself, that
    // does not count as a browser either.
    return program.isEmpty() || program.contains("brisca") ? kNoBrowser : kPageFileBrowser;
}

bool QvHasBrowser() {
    return QvDetectBrowser() != kNoBrowser;
}

void QvOpenWebPage() {
    const BrowserKind kind = QvDetectBrowser();
    if (kind == kNoBrowser) return;
    const QStringList words =
        kind == kAddressBrowser ? registeredCommand("http") : pageFileCommand();
    // Happens when xdg-open was found but the key store has no command for "http"; the desktop
    // then picks the program.
    if (words.isEmpty()) {
        std::ignore = desktop::openDocument(QvManualPath());
        return;
    }
    std::vector<std::string> arguments;
    for (const QString& word : words.mid(1)) arguments.push_back(word.toStdString());
    // The path takes the place of the "%1" at which registeredCommand cut the command off.
    arguments.push_back(QvManualPath());
    std::ignore = platform::startProgram(words.first().toStdString(), arguments);
}

bool QvResolveShortcut(const std::string& path, std::string& resolved) {
    const QFileInfo link(QString::fromStdString(path));
    // For a link, exists() looks at the target, so a broken link is no shortcut and its path is
    // returned unchanged.
    const bool isShortcut = link.isSymLink() && link.exists();
    resolved = isShortcut ? link.canonicalFilePath().toStdString() : path;
    return isShortcut;
}
