/*
 * Checks that runGuarded tells the ways a child can end apart, and that the cause it gives fits
 * the ending. Small functions provoke each ending on purpose in a forked child, so the test
 * process outlives a raised signal, an endless loop or an exit. The verdict comes from the child's
 * exit status and from the log in the scratch folder.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include "database/include/fatal_error.h"
#include "tests/damaged/tests/guarded_case.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

constexpr Limits kTightLimits{2, 256};
// More than either build allows: the plain one holds the address space to 256 + 1024 = 1280
// megabytes, the sanitized one a single allocation to 1024. The size_t keeps the shift from
// overflowing an int.
constexpr size_t kHugeBytes = size_t{4} << 30;

bool touchHugeBlock() {
    std::vector<char> block(kHugeBytes, 1);
    return block.back() == 1;
}

bool neverEnds() {
    // Volatile, because the compiler may otherwise assume that a loop without side effects ends.
    volatile bool isDone = false;
    while (!isDone) {
    }
    return true;
}

bool dereferencesNull() {
    std::raise(SIGSEGV);
    return true;
}

TEST(GuardedCase, TellsEachEndingApart) {
    const ScratchFolder folder;
    const struct {
        std::function<bool()> work;
        Ending ending;
    } cases[] = {
        {[] { return true; }, Ending::kPicture},
        {[] { return false; }, Ending::kError},
        {neverEnds, Ending::kHang},
        {touchHugeBlock, Ending::kMemory},
        {dereferencesNull, Ending::kCrash},
        {[]() -> bool { kxdb_fatal("bad %s", "file"); }, Ending::kFatalExit},
        {[]() -> bool { throw std::runtime_error("out"); }, Ending::kException},
    };
    for (const auto& [work, ending] : cases) {
        const CaseResult result = runGuarded(work, kTightLimits, folder.file("case.log"));
        EXPECT_EQ(result.ending, ending) << nameOf(result.ending) << " " << result.cause;
        // A good ending must come without a cause, and a bad one must name some cause.
        EXPECT_EQ(isGood(ending), result.cause.empty()) << result.cause;
    }
}

/// A sanitizer's report that the limits end before its summary.
bool writesReportCutShort(const char* firstLine) {
    std::fputs(firstLine, stderr);
    std::fflush(stderr);
    // SIGKILL cannot be caught, so no summary follows and the first line has to decide; the signal
    // alone would count as a crash.
    std::raise(SIGKILL);
    return true;
}

TEST(GuardedCase, TellsAHugeAllocationFromAReportCutShort) {
    const ScratchFolder folder;
    const struct {
        const char* firstLine;
        Ending ending;
    } cases[] = {
        {"==1==ERROR: AddressSanitizer: requested allocation size 0x100000000 exceeds maximum "
         "supported size of 0x40000000 (thread T0)\n",
         Ending::kMemory},
        {"==1==ERROR: AddressSanitizer: out of memory: allocator is trying to allocate 0x100 "
         "bytes\n",
         Ending::kMemory},
        {"==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000\n", Ending::kCrash},
    };
    for (const auto& [firstLine, ending] : cases) {
        const CaseResult result =
            runGuarded([firstLine] { return writesReportCutShort(firstLine); }, kTightLimits,
                       folder.file("case.log"));
        EXPECT_EQ(result.ending, ending) << firstLine << result.cause;
    }
}

TEST(GuardedCase, NamesTheMessageOfAFatalExit) {
    const ScratchFolder folder;
    const CaseResult result = runGuarded([]() -> bool { kxdb_fatal("bad %s", "file"); },
                                         kTightLimits, folder.file("log"));
    EXPECT_EQ(result.cause, "exit 1: bad file");
}

}  // namespace
}  // namespace test
