#pragma once

// Runs one case in a child process that has a time limit and a memory limit, so that a crash, a
// hang, a fatal exit or a huge allocation ends the child and is told apart from a case that ends
// well.

#include <functional>
#include <string>

namespace test {

/// How a case ended. The first two are the good endings.
enum class Ending { kPicture, kError, kCrash, kHang, kMemory, kFatalExit, kException };

struct Limits {
    int seconds;
    long megabytes;
};

struct CaseResult {
    Ending ending;
    /// For a bad ending: what the child said of it, such as the sanitizer's summary.
    std::string cause;
};

/// True in a build with the address sanitizer, whose cases take many times longer.
bool isSanitized();

bool isGood(Ending ending);
const char* nameOf(Ending ending);

/// Runs `work` in a child, whose standard error goes to `logPath`. `work` answers true for a
/// picture and false for an error.
CaseResult runGuarded(const std::function<bool()>& work, const Limits& limits,
                      const std::string& logPath);

}  // namespace test
