#pragma once

#include <string>
#include <vector>

/// What the command line asks for. A switch begins with '-'.
struct CQvCommandLineInfo {
    enum ShellCommand { FileNothing, FileOpen, FilePrint, FilePrintTo, FileDde };

    explicit CQvCommandLineInfo(const std::vector<std::string>& arguments);

    bool showsSplash() const { return !isDriven() && !nosplash; }
    /// Started for another program, and not by the user.
    bool isDriven() const { return runEmbedded || runAutomated; }

    ShellCommand shellCommand = FileNothing;
    std::string fileName;
    /// The files named after the first, opened beside it.
    std::vector<std::string> moreFileNames;
    std::string printerName;
    bool runEmbedded = false;
    bool runAutomated = false;

    std::string ini;    ///< settings to import
    std::string named;  ///< the view to show
    std::string rpath;  ///< the redline folder of this run
    std::string red;    ///< a redline to open
    bool model = false;
    bool paper = false;
    bool autored = false;
    bool ignore = false;  ///< turns the notifications on
    bool nosplash = false;

private:
    void ParseParam(const std::string& parameter);
    void ParseFlag(std::string_view name);
    void ParseValue(const std::string& value);

    std::string CQvCommandLineInfo::*m_pending = nullptr;
};
