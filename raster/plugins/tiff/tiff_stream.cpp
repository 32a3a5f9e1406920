/*
 * Lets libtiff read and write through an LmFileAccess, by callbacks whose handle is a pointer to
 * that object. openTiff sets the options, opens the client and wraps the result so that TIFFClose
 * runs when the handle goes. Errors land in the caller's string and warnings are dropped. The file
 * access and the string are both borrowed, so they must outlive the handle.
 */
#include "raster/plugins/tiff/tiff_stream.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "raster/image/file_access.h"

namespace lmtiff {
namespace {

LmFileAccess& accessOf(thandle_t handle) {
    return *static_cast<LmFileAccess*>(handle);
}

// The file access counts in 32 bits, so a larger request is cut to 2147483647 bytes instead of
// wrapping to a negative count.
tmsize_t clampedCount(tmsize_t size) {
    return std::min<tmsize_t>(size, std::numeric_limits<int32_t>::max());
}

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    return accessOf(handle).read(buffer, static_cast<int32_t>(clampedCount(size)));
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size) {
    return accessOf(handle).write(buffer, static_cast<int32_t>(clampedCount(size)));
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    const int32_t from = whence == SEEK_END   ? kLmSeekEnd
                         : whence == SEEK_CUR ? kLmSeekCurrent
                                              : kLmSeekStart;
    const int64_t position = accessOf(handle).seek(static_cast<int64_t>(offset), from);
    // toff_t is unsigned, so a failed seek becomes the all-ones value that libtiff tests for.
    return position < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(position);
}

// The file access belongs to the caller of openTiff, so closing the TIFF leaves it open.
int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    const int64_t size = accessOf(handle).size();
    return size < 0 ? 0 : static_cast<toff_t>(size);
}

int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, void*, toff_t) {}

// Each message replaces the one before and is cut to 255 characters. The nonzero result tells
// libtiff that the message is dealt with, so its global handler stays silent.
int keepMessage(TIFF*, void* user, const char* module, const char* format, va_list arguments) {
    constexpr size_t kMessageBytes = 256;
    char text[kMessageBytes];
    std::vsnprintf(text, sizeof text, format, arguments);
    *static_cast<std::string*>(user) = std::string(module ? module : "TIFF") + ": " + text;
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

TiffHandle openTiff(LmFileAccess& file, const char* mode, std::string& lastError) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMostAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepMessage, &lastError);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    // libtiff reads the header where the file stands.
    file.seek(0, kLmSeekStart);
    // No memory mapping: every byte comes through the file access.
    const std::string withOptions = std::string(mode) + "m";
    TIFF* tiff = TIFFClientOpenExt("image", withOptions.c_str(), &file, readProc, writeProc,
                                   seekProc, closeProc, sizeProc, mapProc, unmapProc, options);
    // libtiff has copied the settings by now, so the options can go whether or not the opening
    // succeeded.
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

}  // namespace lmtiff
