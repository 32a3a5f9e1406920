/*
 * Defines functions with the names of the C library's file calls, so that calls from the program
 * land here, are counted, and one chosen call fails with a chosen errno. Every replacement asks
 * failsNow first and otherwise passes its arguments on to the library's function, which real looks
 * up. The constructor of FileFault sets the shared globals and arms them, and its destructor
 * disarms them. As there is one set of globals, one fault can be in force at a time.
 */
#include "tests/saves/tests/file_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace {

using test::CountedCalls;

// Of these kinds, counts tells just kWrite from the rest; creat and the fopen calls go under
// kOpen, and fclose under kClose.
enum class CallKind { kOpen, kWrite, kFlush, kSync, kRename, kClose };

std::atomic<bool> g_isArmed = false;
std::atomic<int64_t> g_counted = 0;
std::atomic<bool> g_hasFired = false;
// Not atomic, like the two below: they are written before g_isArmed becomes true and read after it
// is seen true.
int64_t g_failAt = 0;
int g_error = 0;
CountedCalls g_countedCalls = CountedCalls::kEvery;

// For an open, two writes and a close, the second counted call is the first write under kEvery,
// but the second write otherwise.
bool counts(CallKind kind) {
    return g_countedCalls == CountedCalls::kEvery || kind == CallKind::kWrite;
}

/// True when this call is the one to fail; errno is then set.
bool failsNow(CallKind kind) {
    if (!g_isArmed.load() || !counts(kind)) return false;
    // The count goes on after the fault, so one call fails and later ones pass: with g_failAt at
    // 3, calls 1 and 2 pass, 3 fails, 4 passes. The atomic increment gives each thread its own
    // number.
    if (++g_counted != g_failAt) return false;
    g_hasFired = true;
    errno = g_error;
    return true;
}

/// The C library's own function of that name.
template <class Function>
Function* real(Function*& cached, const char* name) {
    // RTLD_NEXT searches the objects after this one; calling the function by its plain name would
    // enter the replacement again, without end.
    if (!cached) cached = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
    return cached;
}

// REAL(open) becomes real<decltype(::open)>(s_open, "open"), so each function used with it needs a
// pointer named s_ and its name.
#define REAL(name) real<decltype(::name)>(s_##name, #name)

// These start as null before any code runs, so a call made during static initialization still
// looks its function up.
decltype(::open)* s_open = nullptr;
decltype(::open64)* s_open64 = nullptr;
decltype(::openat)* s_openat = nullptr;
decltype(::openat64)* s_openat64 = nullptr;
decltype(::creat)* s_creat = nullptr;
decltype(::write)* s_write = nullptr;
decltype(::pwrite)* s_pwrite = nullptr;
decltype(::pwrite64)* s_pwrite64 = nullptr;
decltype(::fsync)* s_fsync = nullptr;
decltype(::fdatasync)* s_fdatasync = nullptr;
decltype(::rename)* s_rename = nullptr;
decltype(::renameat)* s_renameat = nullptr;
decltype(::close)* s_close = nullptr;
decltype(::fopen)* s_fopen = nullptr;
decltype(::fopen64)* s_fopen64 = nullptr;
decltype(::fwrite)* s_fwrite = nullptr;
decltype(::fputs)* s_fputs = nullptr;
decltype(::fputc)* s_fputc = nullptr;
decltype(::vfprintf)* s_vfprintf = nullptr;
decltype(::fflush)* s_fflush = nullptr;
decltype(::fclose)* s_fclose = nullptr;

/// A stream's writes fail as the C library's do: the stream remembers the error.
bool streamWriteFailsNow(FILE* stream) {
    if (!failsNow(CallKind::kWrite)) return false;
    // This is the flag that ferror reads in glibc, for callers that check the stream later and not
    // each result.
    stream->_flags |= _IO_ERR_SEEN;
    return true;
}

/// The mode argument, which only a call that may create a file passes.
mode_t modeOf(int flags, va_list arguments) {
    // O_TMPFILE has more than one bit and shares one with O_DIRECTORY, hence the comparison with
    // the whole mask. Reading an argument that was not passed would be undefined.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

namespace test {

FileFault::FileFault(int64_t nth, int error, CountedCalls counted) {
    g_failAt = nth;
    g_error = error;
    g_countedCalls = counted;
    g_counted = 0;
    g_hasFired = false;
    // Arming comes last, so that no call is counted against the values of an earlier fault.
    g_isArmed = true;
}

FileFault::~FileFault() {
    g_isArmed = false;
}

// False means that fewer than nth counted calls were made, which is how a loop over rising nth
// knows that it is done.
bool FileFault::hasFired() const {
    return g_hasFired.load();
}

int64_t FileFault::callsCounted() const {
    return g_counted.load();
}

}  // namespace test

// The replacements. Each fails as the system call would, having done nothing, except close,
// which releases the descriptor all the same, as the system's close does when it reports an error.
extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (failsNow(CallKind::kOpen)) return -1;
    // Without a creating flag the mode is 0 here, and the library's function ignores it.
    return REAL(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (failsNow(CallKind::kOpen)) return -1;
    return REAL(open64)(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (failsNow(CallKind::kOpen)) return -1;
    return REAL(openat)(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (failsNow(CallKind::kOpen)) return -1;
    return REAL(openat64)(folder, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    if (failsNow(CallKind::kOpen)) return -1;
    return REAL(creat)(path, mode);
}

ssize_t write(int descriptor, const void* data, size_t count) {
    if (failsNow(CallKind::kWrite)) return -1;
    return REAL(write)(descriptor, data, count);
}

ssize_t pwrite(int descriptor, const void* data, size_t count, off_t offset) {
    if (failsNow(CallKind::kWrite)) return -1;
    return REAL(pwrite)(descriptor, data, count, offset);
}

ssize_t pwrite64(int descriptor, const void* data, size_t count, off64_t offset) {
    if (failsNow(CallKind::kWrite)) return -1;
    return REAL(pwrite64)(descriptor, data, count, offset);
}

int fsync(int descriptor) {
    if (failsNow(CallKind::kSync)) return -1;
    return REAL(fsync)(descriptor);
}

int fdatasync(int descriptor) {
    if (failsNow(CallKind::kSync)) return -1;
    return REAL(fdatasync)(descriptor);
}

int rename(const char* from, const char* to) noexcept {
    if (failsNow(CallKind::kRename)) return -1;
    return REAL(rename)(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    if (failsNow(CallKind::kRename)) return -1;
    return REAL(renameat)(fromFolder, from, toFolder, to);
}

int close(int descriptor) {
    const bool fails = failsNow(CallKind::kClose);
    // The real close below may change errno, so the chosen error is kept and put back after it.
    const int error = errno;
    const int status = REAL(close)(descriptor);
    if (!fails) return status;
    errno = error;
    return -1;
}

FILE* fopen(const char* path, const char* mode) {
    if (failsNow(CallKind::kOpen)) return nullptr;
    return REAL(fopen)(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (failsNow(CallKind::kOpen)) return nullptr;
    return REAL(fopen64)(path, mode);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    if (streamWriteFailsNow(stream)) return 0;
    return REAL(fwrite)(data, size, count, stream);
}

int fputs(const char* text, FILE* stream) {
    if (streamWriteFailsNow(stream)) return EOF;
    return REAL(fputs)(text, stream);
}

int fputc(int character, FILE* stream) {
    if (streamWriteFailsNow(stream)) return EOF;
    return REAL(fputc)(character, stream);
}

int fprintf(FILE* stream, const char* format, ...) {
    if (streamWriteFailsNow(stream)) return -1;
    va_list arguments;
    va_start(arguments, format);
    // Variable arguments cannot be passed on to the real fprintf, so they go to vfprintf as a
    // list.
    const int count = REAL(vfprintf)(stream, format, arguments);
    va_end(arguments);
    return count;
}

int fflush(FILE* stream) {
    if (failsNow(CallKind::kFlush)) {
        // A null stream asks for all streams to be flushed, so there is no single one to mark.
        if (stream) stream->_flags |= _IO_ERR_SEEN;
        return EOF;
    }
    return REAL(fflush)(stream);
}

int fclose(FILE* stream) {
    const bool fails = failsNow(CallKind::kClose);
    const int error = errno;
    // The real fclose runs even when failure is reported: the stream is gone afterwards, and its
    // buffered bytes may have reached the file.
    const int status = REAL(fclose)(stream);
    if (!fails) return status;
    errno = error;
    return EOF;
}

}  // extern "C"
