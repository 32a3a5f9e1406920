#pragma once

// The way out for a programmer's mistake. Nothing that a file contains may lead here.
// All formats are those of the C library.

#include <cstdarg>
#include <string>

/// Hands the message to the host services, which log it and print it on standard error, and ends
/// the process with a failure status.
[[noreturn, gnu::format(printf, 1, 2)]] void kxdb_fatal(const char* format, ...);

/// Formats at most 1023 characters and takes the fatal path with them.
[[noreturn, gnu::format(printf, 1, 2)]] void kxrx_abort(const char* format, ...);

/// Logs and prints the message and ends the process at once, without host or exit handlers.
[[noreturn, gnu::format(printf, 1, 2)]] void kxdbLogAndExit(const char* format, ...);

/// Appends an entry to the error log. An entry that cannot be written is lost silently.
[[gnu::format(printf, 1, 2)]] int log_errmsg(const char* format, ...);
int kxdbErrLogV(const char* format, va_list arguments);

/// Where the error log lies: "kxdb.err" in the user's state folder.
std::string kxdbErrorLogPath();

/// Reports a failed assertion in a box, whose answer decides whether the process goes on.
int badassrt(const char* expression, const char* file, int line);

#define KX_ASSERT(condition) \
    static_cast<void>((condition) || badassrt(#condition, __FILE__, __LINE__))
