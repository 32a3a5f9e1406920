#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>
#include <filesystem>

#include "platform/desktop/boxes.h"
#include "platform/system/paths.h"
#include "viewer/io/brisio.h"

namespace brisio {
namespace {

/// Wide enough that the size, type and date of each file show whole.
constexpr QSize kDialogSize{880, 540};

void choose(DialogRecord& record, const std::string& path) {
    record.files.push_back({path, displayText(path), paramsOf(path)});
}

/// Qt wants "Description (*.a *.b)". Files from other systems often have names in capitals.
QString nameFilter(const FileFilter& filter) {
    static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)$)");
    QStringList patterns;
    for (const QString& pattern : QString::fromStdString(filter.patterns).split(';')) {
        patterns << (pattern == "*.*" ? "*" : pattern.trimmed());
        if (pattern != pattern.toUpper()) patterns << pattern.trimmed().toUpper();
    }
    const QString description = QString::fromStdString(filter.description).remove(trailingPatterns);
    return description + " (" + patterns.join(' ') + ')';
}

/// The list of files gives its name column what the size, type and date leave.
void fitColumns(QFileDialog& dialog) {
    auto* files = dialog.findChild<QTreeView*>();
    if (!files) return;
    QHeaderView& header = *files->header();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::ResizeToContents);
    header.setSectionResizeMode(0, QHeaderView::Stretch);
}

/// A name typed without an extension gets that of the chosen filter.
void followFilterWithSuffix(QFileDialog& dialog) {
    const auto follow = [&dialog](const QString& filter) {
        static const QRegularExpression firstExtension(R"(\(\*\.(\w+))");
        const QRegularExpressionMatch match = firstExtension.match(filter);
        if (match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, follow);
}

/// From 1; 0 when none is chosen. A dialog that hides the patterns answers without them.
int numberOfFilter(const QStringList& filters, const QString& chosen) {
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == chosen || filters[i].startsWith(chosen + " (")) return int(i) + 1;
    }
    return 0;
}

bool runFileDialog(DialogRecord& record, const QString& title, QFileDialog::AcceptMode mode) {
    QStringList filters;
    for (const FileFilter& filter : splitFilter(record.filter)) filters << nameFilter(filter);

    QFileDialog dialog(record.owner, title, QString::fromStdString(record.folder));
    dialog.setAcceptMode(mode);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(record.filterIndex - 1));
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(QString::fromStdString(record.defaultExtension));
        followFilterWithSuffix(dialog);
    } else {
        dialog.setFileMode(record.allowsSeveral ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
    }
    dialog.selectFile(QString::fromStdString(record.fileName));
    dialog.resize(dialog.sizeHint().expandedTo(kDialogSize));
    fitColumns(dialog);

    const bool isAccepted = desktop::runDialog(dialog) == QDialog::Accepted;
    record.filterIndex = numberOfFilter(filters, dialog.selectedNameFilter());
    record.files.clear();
    if (!isAccepted) return false;
    for (const QString& path : dialog.selectedFiles()) choose(record, path.toStdString());
    return !record.files.empty();
}

void offerRedlines(DialogRecord& record) {
    if (record.defaultExtension.empty()) record.defaultExtension = "red";
    if (!record.filter.empty()) return;
    record.filter = "Redlines|*." + record.defaultExtension + "|All files|*.*||";
}

/// Whether the dialog has a folder to start in. A drawing that is on no disk has none, and so
/// no redline beside it.
bool hasFolder(const DialogRecord& record) {
    std::error_code error;
    return !record.folder.empty() && std::filesystem::is_directory(record.folder, error);
}

}  // namespace

std::vector<FileFilter> splitFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    std::vector<FileFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({parts[i].toStdString(), parts[i + 1].toStdString()});
    }
    return filters;
}

bool chooseFileToOpen(DialogRecord& dialog) {
    return runFileDialog(dialog, "Open", QFileDialog::AcceptOpen);
}

bool findProposedRedline(DialogRecord& dialog) {
    dialog.files.clear();
    const auto path = platform::resolveFile(platform::fileNameOf(dialog.fileName), dialog.folder);
    if (path) choose(dialog, *path);
    return path.has_value();
}

RedlineChoice chooseRedlineToOpen(DialogRecord& dialog) {
    offerRedlines(dialog);
    dialog.files.clear();
    // A redline kept in another folder must be reachable too: the dialog shows even where no
    // redline lies beside the drawing.
    if (!hasFolder(dialog)) return RedlineChoice::NoRedline;
    return runFileDialog(dialog, "Open Redline", QFileDialog::AcceptOpen)
               ? RedlineChoice::Chosen
               : RedlineChoice::Cancelled;
}

bool chooseRedlineToSave(DialogRecord& dialog) {
    offerRedlines(dialog);
    return runFileDialog(dialog, "Save Redline", QFileDialog::AcceptSave);
}

bool chooseConversionTarget(DialogRecord& dialog) {
    return runFileDialog(dialog, "Convert To", QFileDialog::AcceptSave);
}

bool chooseFileToSave(DialogRecord& dialog) {
    return runFileDialog(dialog, "Save As", QFileDialog::AcceptSave);
}

bool fileWritten(const DialogRecord& dialog) {
    return !dialog.files.empty() && platform::isRegularFile(dialog.file().path);
}

}  // namespace brisio
