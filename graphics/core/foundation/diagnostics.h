#pragma once

#include <fstream>
#include <string>

/// A file to which reports are appended, between an "opened" and a "closed" line.
class VL_Error_Log {
public:
    /// A null path makes a log that is not enabled.
    explicit VL_Error_Log(const char* path);
    ~VL_Error_Log();

    void write(const std::string& text);

    /// A path was given, whether or not its file could be opened.
    const bool enabled;

private:
    std::ofstream m_file;
};

/// Reports a failed assertion; with no file name or no line, a complaint whose text is
/// `expression`. The report goes to standard error, and then to the log that the environment
/// variable VELITH_ERROR_LOG names or else to a message box, whose Cancel traps into the
/// debugger.
void VD_Fail_Assertion(const char* expression, const char* file, int line);
