/*
 * Reads the program's arguments into a `CQvCommandLineInfo` and carries out what they ask for.
 * Parsing looks up each switch in one of three tables, and a switch that takes a value leaves a
 * pointer to its field for the next plain argument to fill. The application then uses the result
 * in separate steps: options, settings from an ini file, and, once documents are open, the space,
 * named view and redlines to show in them.
 */
#include "viewer/shell/command_line.h"

#include "platform/system/ascii.h"
#include "platform/system/code_page.h"
#include "platform/system/paths.h"
#include "viewengine/include/tables.h"
#include "viewer/docview/main_view.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/frames/window_placement.h"
#include "viewer/support/messages.h"

namespace {

using Info = CQvCommandLineInfo;

constexpr std::pair<const char*, bool Info::*> kPlainSwitches[] = {
    {"paper", &Info::paper},
    {"model", &Info::model},
    {"autored", &Info::autored},
    {"ignore", &Info::ignore},
    {"nosplash", &Info::nosplash},
    {"embedding", &Info::runEmbedded},
    {"automation", &Info::runAutomated},
};
// Each of these takes the next argument that does not start with '-'. The member pointer says
// which field receives it.
constexpr std::pair<const char*, std::string Info::*> kValuedSwitches[] = {
    {"ini", &Info::ini},
    {"named", &Info::named},
    {"rpath", &Info::rpath},
    {"red", &Info::red},
};
constexpr std::pair<const char*, Info::ShellCommand> kCommandSwitches[] = {
    {"print", Info::FilePrint},
    {"p", Info::FilePrint},
    {"pt", Info::FilePrintTo},
    {"dde", Info::FileDde},
};

void showSpace(CQvSheetVw& sheetView, bool isPaper) {
    // A drawing without paper space would claim to show it, and offer to switch.
    if (sheetView.m_nPaperSpace == kNoPaperSpace) return;
    // The view's own switch also shows the space's stored view and has its picture drawn anew;
    // the sheet view alone would show the new space through the old one's window and picture.
    if (CQvView* view = sheetView.m_pView) {
        isPaper ? view->OnViewPaperSpace() : view->OnViewModelSpace();
        return;
    }
    sheetView.SetPaperSpace(isPaper);
}

void showNamedView(const CQvSheet& sheet, const std::string& name) {
    // The argument is UTF-8 while the drawing's view names are looked up in the system code page,
    // so the name is converted first. If it is not found, the view stays as it is.
    const std::string storedName = platform::CodePage::system().fromUtf8(name);
    int index = 0;
    if (!sheet.drawing() || dwgViewFind(sheet.drawing(), storedName.c_str(), &index) != DWG_OK)
        return;
    sheet.m_pSheetVw->ApplyNamedItem(sheet.m_pSheetVw->m_pView, kNamedViews, index);
}

}  // namespace

CQvCommandLineInfo::CQvCommandLineInfo(const std::vector<std::string>& arguments) {
    for (const std::string& parameter : arguments) ParseParam(parameter);
    // A file name without a command means opening it, so "a.dwg" alone gives `FileOpen`. With
    // "-print a.dwg" the command is already set and is kept.
    if (shellCommand == FileNothing && !fileName.empty()) shellCommand = FileOpen;
}

void CQvCommandLineInfo::ParseParam(const std::string& parameter) {
    if (parameter.starts_with('-')) {
        ParseFlag(std::string_view(parameter).substr(1));
    } else {
        ParseValue(parameter);
    }
}

void CQvCommandLineInfo::ParseFlag(std::string_view name) {
    // While a value is awaited, switches are passed over. In "-ini -paper a.ini" the paper switch
    // has no effect and "a.ini" becomes the value of `ini`.
    if (m_pending) return;
    for (const auto& [known, flag] : kPlainSwitches) {
        // Names are compared without regard to case, and one that is in none of the tables changes
        // nothing.
        if (platform::equalNoCase(name, known)) this->*flag = true;
    }
    for (const auto& [known, value] : kValuedSwitches) {
        if (platform::equalNoCase(name, known)) m_pending = value;
    }
    for (const auto& [known, command] : kCommandSwitches) {
        if (platform::equalNoCase(name, known)) shellCommand = command;
    }
}

void CQvCommandLineInfo::ParseValue(const std::string& value) {
    if (m_pending) {
        // The exchange clears the pending field in the same step, so the argument after this one
        // is again taken as a file name.
        this->*std::exchange(m_pending, nullptr) = value;
    } else if (fileName.empty()) {
        fileName = value;
    } else if (shellCommand == FilePrintTo && printerName.empty()) {
        printerName = value;
    } else {
        moreFileNames.push_back(value);
    }
}

void CQvApp::ApplyCommandLine(const CQvCommandLineInfo& info) {
    // Without these switches the options stay as they were loaded.
    if (!info.rpath.empty()) {
        m_redOptions.m_strFolder = info.rpath;
        m_redOptions.m_bFolderLocked = 1;
    }
    if (info.ignore) {
        m_notifyOptions.m_nHpglNotice = 1;
        m_notifyOptions.m_nAskMissingFonts = 1;
        m_notifyOptions.m_nAskMissingXrefs = 1;
        m_notifyOptions.m_nDrawNotice = 1;
        m_notifyOptions.m_bFontsLocked = 1;
        m_notifyOptions.m_bXrefsLocked = 1;
        m_notifyOptions.m_bNoticeLocked = 1;
        m_miscOptions.m_bIgnore = 1;
    }
}

void CQvApp::ImportIniSettings(const CQvCommandLineInfo& info) {
    const std::string path = platform::absolutePath(info.ini);
    std::optional<platform::IniFile> file = platform::IniFile::read(path);
    if (!file) {
        QvMessageBox(platform::Severity::Warning, text::kImportUnreadable(path));
        m_exitCode = EXIT_FAILURE;
    }
    // The question is asked only if the file could be read. The flag therefore also guards the use
    // of `*file` below, and a refusal leaves the settings as they are.
    m_bSaveSettings = file && QvAskYesNo(text::kAskImport(path));
    if (!m_bSaveSettings) return;

    QvHpglInit();  // The pens need their table.
    // From here to `useKeyStore` every read from the profile comes from the ini file.
    m_profile.useIniFile(std::move(*file));
    LoadSettings();
    m_recentFiles.load(m_profile);
    // A file without a font map must not wipe out the stored one.
    m_fontMapOptions.m_bChanged = m_fontMapOptions.ImportFromIni();
    // The placement is held in a variable because it must be read while the ini file is in use and
    // written once the key store is back.
    const std::string placement = m_profile.GetString(kApplicationSection, kMainPlacementKey);

    m_profile.useKeyStore();
    m_dwgOptions.m_nViewControl5 = 0;
    m_displayListOptions.m_nDL4 = 1;
    m_profile.WriteString(kApplicationSection, kMainPlacementKey, placement);
    m_bSettingsImported = true;
}

bool CQvApp::ApplyCommandLineToDocuments(const CQvCommandLineInfo& info) {
    // The two spaces exclude each other, so neither is chosen and no other switch is applied to
    // the documents.
    if (info.paper && info.model) {
        QvMessageBox(platform::Severity::Warning, text::kPaperAndModel);
        return false;
    }
    for (CQvDoc* document : drawingDocuments()) {
        if (const CQvSheet* sheet = document->GetFirstSheet(); sheet && sheet->m_pSheetVw) {
            // The space is set before the named view, so the named view has the last word on what
            // is shown.
            if (info.paper || info.model) showSpace(*sheet->m_pSheetVw, info.paper);
            if (!info.named.empty()) showNamedView(*sheet, info.named);
        }
        // Redlines belong to the document, so they are opened even if its sheet has no view yet.
        if (info.autored) document->OpenRedline();
        if (!info.red.empty()) document->OpenRedlineFile(info.red);
    }
    return true;
}
