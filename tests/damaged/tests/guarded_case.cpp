#include "tests/damaged/tests/guarded_case.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <new>
#include <regex>
#include <string_view>

#include "tests/support/address_sanitizer.h"

#ifdef BRISCA_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>

/// A single allocation of more than a gigabyte is a huge allocation, and the sanitizer says so.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=1024:allocator_may_return_null=0";
}
#endif

namespace test {
namespace {

// The exit codes of a child that ended by itself. The fatal path exits with 1.
constexpr int kPictureExit = 70;
constexpr int kErrorExit = 71;
constexpr int kHangExit = 72;
constexpr int kMemoryExit = 73;
constexpr int kExceptionExit = 74;

constexpr int kTicksPerSecond = 20;
constexpr long kKilobytesPerMegabyte = 1024;

// What the timer of the child checks. Only a signal handler reads them.
volatile sig_atomic_t g_ticksLeft = 0;
long g_kilobytesAtStart = 0;
long g_kilobyteLimit = 0;

long kilobytesInUse() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void onTick(int) {
    g_ticksLeft = g_ticksLeft - 1;
    if (g_ticksLeft <= 0) _exit(kHangExit);
    if (kilobytesInUse() - g_kilobytesAtStart > g_kilobyteLimit) _exit(kMemoryExit);
}

void startTimer(const Limits& limits) {
    g_ticksLeft = limits.seconds * kTicksPerSecond;
    g_kilobytesAtStart = kilobytesInUse();
    g_kilobyteLimit = limits.megabytes * kKilobytesPerMegabyte;
    struct sigaction action {};
    action.sa_handler = onTick;
    sigaction(SIGALRM, &action, nullptr);
    constexpr suseconds_t kTick = 1000000 / kTicksPerSecond;
    const itimerval every{{0, kTick}, {0, kTick}};
    setitimer(ITIMER_REAL, &every, nullptr);
}

/// The sanitizers reserve far more address space than they use: only a build without them can
/// also be held by the size of its address space.
void limitAddressSpace([[maybe_unused]] const Limits& limits) {
#ifndef BRISCA_ADDRESS_SANITIZER
    constexpr rlim_t kRoomForTheProgram = 1024;
    const rlim_t bytes = (static_cast<rlim_t>(limits.megabytes) + kRoomForTheProgram) * 1024 * 1024;
    const rlimit space{bytes, bytes};
    setrlimit(RLIMIT_AS, &space);
#endif
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

[[noreturn]] void runChild(const std::function<bool()>& work, const Limits& limits,
                           const std::string& logPath) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close(log);
    }
#ifdef BRISCA_ADDRESS_SANITIZER
    // What a damaged file leaves behind is no failure, and its leak report would hide the cause.
    __lsan_disable();
#endif
    limitAddressSpace(limits);
    startTimer(limits);
    int code = kErrorExit;
    try {
        code = work() ? kPictureExit : kErrorExit;
    } catch (const std::bad_alloc&) {
        code = kMemoryExit;
    } catch (...) {
        code = kExceptionExit;
    }
    // Neither the test's own teardown nor the leak check runs in a child.
    _exit(code);
}

std::string withoutFolders(std::string line) {
    static const std::regex folders("(/[^ :/]+)+/([^ :/]+)");
    return std::regex_replace(line, folders, "$2");
}

/// A summary names the kind of report; a report cut short before its summary says it in its
/// first line.
bool isMemoryReport(const std::string& line) {
    constexpr std::string_view kMemoryWords[] = {
        "allocation-size-too-big",
        "out-of-memory",
        "requested allocation size",
        "out of memory",
    };
    return std::ranges::any_of(kMemoryWords, [&line](std::string_view words) {
        return line.find(words) != std::string::npos;
    });
}

/// The sanitizer's summary, the first undefined behaviour, the start of a report that was cut
/// short, or else the first line.
std::string causeIn(const std::string& logPath, Ending& ending) {
    constexpr std::string_view kSummary = "SUMMARY: ";
    std::ifstream log(logPath);
    std::string first;
    std::string report;
    for (std::string line; std::getline(log, line);) {
        if (first.empty() && !line.empty()) first = line;
        if (line.find("LeakSanitizer") != std::string::npos) continue;
        const size_t summary = line.find(kSummary);
        if (summary != std::string::npos) {
            ending = isMemoryReport(line) ? Ending::kMemory : Ending::kCrash;
            return withoutFolders(line.substr(summary + kSummary.size()));
        }
        if (line.find("runtime error:") != std::string::npos) {
            ending = Ending::kCrash;
            return withoutFolders(line);
        }
        if (report.empty() && line.find("ERROR: AddressSanitizer") != std::string::npos) {
            report = line;
        }
    }
    if (!report.empty()) {
        ending = isMemoryReport(report) ? Ending::kMemory : Ending::kCrash;
        return withoutFolders(report);
    }
    return withoutFolders(first);
}

CaseResult resultOfExit(int code, const std::string& logPath) {
    // A sanitizer's report takes time and memory of its own, so the limits may end it.
    Ending reported = Ending::kFatalExit;
    const std::string reportedCause = causeIn(logPath, reported);
    if (reported != Ending::kFatalExit) return {reported, reportedCause};
    switch (code) {
        case kPictureExit:
            return {Ending::kPicture, {}};
        case kErrorExit:
            return {Ending::kError, {}};
        case kHangExit:
            return {Ending::kHang, "took too long"};
        case kMemoryExit:
            return {Ending::kMemory, "used too much memory"};
        case kExceptionExit:
            return {Ending::kException, "an exception left the libraries"};
        default:
            break;
    }
    return {Ending::kFatalExit, "exit " + std::to_string(code) + ": " + reportedCause};
}

}  // namespace

bool isSanitized() {
#ifdef BRISCA_ADDRESS_SANITIZER
    return true;
#else
    return false;
#endif
}

bool isGood(Ending ending) {
    return ending == Ending::kPicture || ending == Ending::kError;
}

const char* nameOf(Ending ending) {
    switch (ending) {
        case Ending::kPicture:
            return "picture";
        case Ending::kError:
            return "error";
        case Ending::kCrash:
            return "crash";
        case Ending::kHang:
            return "hang";
        case Ending::kMemory:
            return "huge allocation";
        case Ending::kFatalExit:
            return "fatal exit";
        case Ending::kException:
            return "exception";
    }
    return "unknown";
}

CaseResult runGuarded(const std::function<bool()>& work, const Limits& limits,
                      const std::string& logPath) {
    const pid_t child = fork();
    if (child < 0) return {Ending::kCrash, "cannot start a child"};
    if (child == 0) runChild(work, limits, logPath);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return resultOfExit(WEXITSTATUS(status), logPath);
    Ending ending = Ending::kCrash;
    std::string cause = causeIn(logPath, ending);
    return {ending, "signal " + std::to_string(WTERMSIG(status)) + ": " + cause};
}

}  // namespace test
