#pragma once

// Makes the process's file calls fail on purpose: the Nth call from the moment a plan is armed
// fails with the plan's error, as a full disk, a broken device or a lost network volume would make
// it fail. The calls are those with which the libraries open, write, flush, sync, rename and close
// files, through descriptors and through streams. Only this test program replaces them.

#include <cstdint>

namespace test {

/// Which calls a plan counts.
enum class CountedCalls {
    kEvery,   ///< every open, write, flush, sync, rename and close
    kWrites,  ///< the writes alone, as a disk that fills up fails them
};

/// One failure at a time, for the length of its life.
class FileFault {
public:
    /// Fails the `nth` counted call (from 1) with `error`; the calls before it and after it pass.
    FileFault(int64_t nth, int error, CountedCalls counted);
    ~FileFault();
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

    /// Whether the failing call came.
    bool hasFired() const;
    /// The calls counted so far.
    int64_t callsCounted() const;
};

}  // namespace test
