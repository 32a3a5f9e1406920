/*
 * Reports failed assertions and complaints to standard error, and then to one further place: the
 * log if it is enabled, or else a message box. The log is a single static object made on first
 * use. A reference initialised at load forces that first use, so the opening line is written even
 * if nothing is ever reported. Each write is flushed, so a report has left the stream's buffer
 * before the program goes on.
 */
#include "graphics/core/foundation/diagnostics.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "graphics/core/foundation/string.h"
#include "platform/system/message.h"

namespace {

/// The local time, ending in a newline.
std::string time_line() {
    // ctime_r needs room for 26 characters, the final null included.
    constexpr int ctime_length = 26;
    char text[ctime_length] = "";
    const std::time_t now = std::time(nullptr);
    ctime_r(&now, text);
    return text;
}

VL_Error_Log& error_log() {
    static VL_Error_Log log(std::getenv("VELITH_ERROR_LOG"));
    return log;
}

/// The log records the load of the library, also in a run without reports.
[[maybe_unused]] const VL_Error_Log& log_opened_at_load = error_log();

void show_report(const std::string& title, const std::string& text) {
    const platform::Answer answer = platform::ask({.severity = platform::Severity::Error,
                                                   .title = title,
                                                   .text = text,
                                                   .buttons = platform::Buttons::OkCancel});
    // SIGTRAP stops an attached debugger here; without one, its default action ends the process.
    if (answer == platform::Answer::Cancel) std::raise(SIGTRAP);
}

}  // namespace

VL_Error_Log::VL_Error_Log(const char* path) : enabled(path != nullptr) {
    if (!enabled) return;
    m_file.open(path, std::ios::app);
    write("**** Velith error log opened on " + time_line() + "\n");
}

VL_Error_Log::~VL_Error_Log() {
    if (enabled) write("\n**** Velith error log closed on " + time_line() + "\n\n");
}

void VL_Error_Log::write(const std::string& text) {
    m_file << text << std::flush;
}

void VD_Fail_Assertion(const char* expression, const char* file, int line) {
    // Saved first, since the calls below may change errno.
    const int last_error = errno;
    const bool is_assertion = file && *file && line > 0;
    VL_String report(expression);
    if (is_assertion) {
        // The old text can be an argument here, because Format replaces it only after the new text
        // is complete.
        report.Format(
            "\nThe assertion '%s' failed in %s at line %d.\nThe last Win32 error code was %d.\n",
            report.text(), file, line, last_error);
    }

    std::fputs(report.text(), stderr);
    if (error_log().enabled) {
        error_log().write(report.str());
    } else if (is_assertion) {
        show_report("Velith Assertion Failed",
                    report.str() + "\n\nClick OK to ignore and continue, or CANCEL to debug.");
    } else {
        show_report("Complaint", report.str());
    }
}
