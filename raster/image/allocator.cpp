#include "raster/image/allocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "raster/image/color_library.h"

namespace {

/// A freeing callback that keeps answering that it freed memory must not keep an allocation
/// trying for ever.
constexpr int kMaxRetries = 64;

constexpr char kOutOfMemoryText[] =
    "CS/LM is out of memory. Please free up memory by closing\n"
    "windows and/or terminating other applications";

/// Below this many whole pages, a block's faults cost less than the call that would save them.
constexpr std::uintptr_t kLeastPagesBroughtIn = 32;

std::new_handler g_previousNewHandler = nullptr;
int g_users = 0;

enum class Recovery { Retry, Fail };

/// Asks the user; where nobody can answer, the allocation fails.
Recovery askUser() {
    const CsBoxAnswer answer = csAskInBox(kOutOfMemoryText);
    if (answer == CsBoxAnswer::Retry) return Recovery::Retry;
    if (answer == CsBoxAnswer::Abort) {
        lmAllocatorStop();
        if (csRep) csRep->fatal();
    }
    return Recovery::Fail;
}

bool callbackFreedMemory(std::size_t bytes) {
    const CsMemoryCallback callback = csRep ? csRep->memoryCallback() : nullptr;
    return callback && callback(bytes) != 0;
}

Recovery recover(std::size_t bytes) {
    if (callbackFreedMemory(bytes)) return Recovery::Retry;
    return askUser();
}

void onNewFailure() {
    if (callbackFreedMemory(0)) return;
    if (g_previousNewHandler) {
        g_previousNewHandler();
        return;
    }
    if (askUser() == Recovery::Retry) return;
    throw std::bad_alloc();
}

}  // namespace

void* lmAllocate(std::size_t bytes) {
    const std::size_t asked = bytes == 0 ? 1 : bytes;
    for (int attempt = 0; attempt <= kMaxRetries; ++attempt) {
        if (void* block = std::malloc(asked)) return block;
        if (recover(asked) == Recovery::Fail) return nullptr;
    }
    return nullptr;
}

void* lmAllocateZeroed(std::size_t bytes) {
    void* block = lmAllocate(bytes);
    if (block) std::memset(block, 0, bytes);
    return block;
}

void lmRelease(void* block) {
    std::free(block);
}

void lmBringInPages(void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + pageBytes - 1) / pageBytes * pageBytes;
    const std::uintptr_t end = (start + bytes) / pageBytes * pageBytes;
    if (end <= first || (end - first) / pageBytes < kLeastPagesBroughtIn) return;
    // A system that cannot answers an error, and the pages fault in as they are touched.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    static_cast<void>(block);
    static_cast<void>(bytes);
#endif
}

void lmAllocatorStart() {
    if (g_users++ > 0) return;
    g_previousNewHandler = std::set_new_handler(onNewFailure);
}

void lmAllocatorStop() {
    if (g_users == 0) return;
    if (--g_users > 0) return;
    std::set_new_handler(g_previousNewHandler);
    g_previousNewHandler = nullptr;
}
