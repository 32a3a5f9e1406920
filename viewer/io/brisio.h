#pragma once

// The viewer's file dialogs, and the ids by which it knows documents. An id is a file's path.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;
struct DwgRecord;

namespace brisio {

using OpenParam = std::intptr_t;

/// What travels with a file from its dialog to its sheet. `first` stands for the file's id.
struct OpenParams {
    OpenParam first = 0;
    OpenParam second = 0;
};

OpenParams paramsOf(const std::string& path);

/// The id that a first open parameter stands for; empty for any other value.
std::string idText(OpenParam first);

struct ChosenFile {
    std::string path;
    std::string title;
    OpenParams params;
    bool isReadOnly = false;
};

/// What a dialog shows, and what was chosen in it.
struct DialogRecord {
    QWidget* owner = nullptr;
    std::string folder = {};
    std::string fileName = {};          ///< the proposal, with or without a folder
    std::string defaultExtension = {};  ///< without the dot
    std::string filter = {};            ///< "Drawings|*.dwg;*.dxf|All files|*.*||"
    int filterIndex = 0;                ///< from 1, in and out; 0 also means the first
    bool allowsSeveral = false;
    std::vector<ChosenFile> files = {};  ///< not empty after a success

    const ChosenFile& file() const { return files.front(); }
};

struct FileFilter {
    std::string description;
    std::string patterns;  ///< separated by ';'
};
std::vector<FileFilter> splitFilter(const std::string& filter);

/// False ends the start-up.
bool start();
void exit();
void settingsLoaded(OpenParams reserved);

bool chooseFileToOpen(DialogRecord& dialog);

/// Whether the file just chosen must not be marked up. Files on a disk always may be.
bool isReadOnly();

/// The id of the document that a markup belongs to; nothing if the id names no markup.
std::optional<std::string> documentOfMarkup(const std::string& id);
std::optional<ChosenFile> findMarkup(const std::string& id, bool asReadOnly);
std::optional<ChosenFile> findDocument(const std::string& id);
std::string displayText(const std::string& id);

/// The viewer tells when a drawing got its id, has been loaded, and goes.
void drawingBound(const DwgRecord* drawing, OpenParam first);
void drawingLoaded(const DwgRecord* drawing);
void releaseIOData(OpenParam data);

/// Rewrites `name` when it is the id of a file that exists.
bool resolveXref(std::string& name);

/// Chooses the proposed redline without asking, if it exists in the dialog's folder.
bool findProposedRedline(DialogRecord& dialog);
/// What the dialog that opens a redline answers.
enum class RedlineChoice { Cancelled, Chosen, NoRedline };
/// Shows the dialog in the dialog's folder, also where it holds no redline yet, since the user may
/// have kept one elsewhere. Answers NoRedline, and shows no dialog, when there is no such folder: a
/// drawing that is on no disk has no redline.
RedlineChoice chooseRedlineToOpen(DialogRecord& dialog);
bool chooseRedlineToSave(DialogRecord& dialog);
void redlineClosed(OpenParams params, bool wasNeverWritten);

/// How many redlines lie beside the drawing. Nothing would refuse redlining.
std::optional<int> countRedlines(const std::string& drawingId);

bool chooseConversionTarget(DialogRecord& dialog);
bool chooseFileToSave(DialogRecord& dialog);

/// Completes each of the three kinds of save: true when the chosen file is there.
bool fileWritten(const DialogRecord& dialog);

}  // namespace brisio
