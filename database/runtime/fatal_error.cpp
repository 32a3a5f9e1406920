/*
 * Formats last messages, writes them to standard error and to a log in the state folder, and ends
 * the process. A fatal error goes to the host's handler first, and is reported here if that
 * returns. Aborts take the same route, and so does a failed assertion once the user chooses to
 * abort.
 */
#include "database/include/fatal_error.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <utility>

#include "database/include/host_services.h"
#include "database/runtime/fatal_report.h"
#include "platform/system/files.h"
#include "platform/system/message.h"
#include "platform/system/paths.h"

namespace {

constexpr char kErrorLogName[] = "kxdb.err";
constexpr std::size_t kMaxAbortLength = 1023;
constexpr std::size_t kMaxAssertionLength = 299;
constexpr std::size_t kMaxProgramPathLength = 118;

/// Leaves `arguments` unused, so that the caller can pass them on again.
std::string formatted(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    char* text = nullptr;
    const int length = vasprintf(&text, format, copy);
    va_end(copy);
    // After a failure the text pointer is undefined, so it is neither read nor freed, and the bare
    // format stands in for the message.
    if (length < 0) return format;

    std::string result(text, length);
    std::free(text);
    return result;
}

std::string programPath() {
    std::error_code ignored;
    // With an error code the call does not throw, and a failure gives an empty path.
    return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}

void breakIntoDebugger() {
    // A debugger sees the signal first. Without one it must not end the process.
    const auto handler = std::signal(SIGTRAP, SIG_IGN);
    std::raise(SIGTRAP);
    std::signal(SIGTRAP, handler);
}

}  // namespace

std::string kxdbErrorLogPath() {
    return platform::joinPath(platform::stateFolder(), kErrorLogName);
}

// Returns 0 both when the entry is written and when the log cannot be opened. Only a failing
// fclose gives another value.
int kxdbErrLogV(const char* format, va_list arguments) {
    if (platform::makePrivateFolders(platform::stateFolder())) return 0;
    std::FILE* log = std::fopen(kxdbErrorLogPath().c_str(), "ae");
    if (!log) return 0;

    const std::time_t now = std::time(nullptr);
    // The text from ctime ends with its own line break, so none stands between the two strings.
    std::fprintf(log, "--------------\n%s%s\n", std::ctime(&now),
                 formatted(format, arguments).c_str());
    return std::fclose(log);
}

int log_errmsg(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = kxdbErrLogV(format, arguments);
    va_end(arguments);
    return result;
}

void kxdbReportFatalError(const char* format, va_list arguments) {
    const std::string text = formatted(format, arguments);
    std::fprintf(stderr, "%s%s", text.c_str(), text.ends_with('\n') ? "" : "\n");
    kxdbErrLogV(format, arguments);
}

void kxdb_fatal(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    kxdbHostApplicationServices()->fatalError(format, arguments);
    va_end(arguments);

    // The handler may have used up the argument list, so it is started afresh.
    va_start(arguments, format);
    kxdbReportFatalError(format, arguments);
    va_end(arguments);
    std::exit(EXIT_FAILURE);
}

void kxdbLogAndExit(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    kxdbReportFatalError(format, arguments);
    va_end(arguments);
    // Unlike std::exit in kxdb_fatal, this runs no exit handlers and no destructors of static
    // objects.
    std::_Exit(EXIT_FAILURE);
}

void kxrx_abort(const char* format, ...) {
    char text[kMaxAbortLength + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The finished text goes in as an argument, so that a percent sign in it is not taken for a
    // conversion.
    kxdb_fatal("%s", text);
}

int badassrt(const char* expression, const char* file, int line) {
    static bool isShowing = false;
    // An assertion that fails while another is being shown returns at once instead of opening a
    // second message.
    if (std::exchange(isShowing, true)) return 0;

    char text[kMaxAssertionLength + 1];
    std::snprintf(text, sizeof text, "Failed:  %s.\nModule:  %s.\nFile: \"%s\".  Line: %d.",
                  expression, programPath().substr(0, kMaxProgramPathLength).c_str(), file, line);
    const platform::Answer answer =
        platform::ask({platform::Severity::Error, "ASSERT Error", text,
                       platform::Buttons::AbortRetryIgnore, platform::Answer::Abort});
    if (answer == platform::Answer::Abort) {
        kxdb_fatal("User aborted during ASSERT file %s, line %d", file, line);
    }
    if (answer == platform::Answer::Retry) breakIntoDebugger();
    // Abort does not get here, so assertions that fail while the process exits stay silent.
    isShowing = false;
    return 0;
}
