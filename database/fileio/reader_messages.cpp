#include "database/fileio/reader_messages.h"

#include <cstdarg>
#include <string>
#include <string_view>

#include "database/include/host_services.h"
#include "database/include/resource_strings.h"
#include "database/include/status_text.h"
#include "database/runtime/formatted_output.h"

namespace {

/// Followed by the plural, and then by both for a 3D polyline.
constexpr int kAddedVertexString = 16188;
constexpr int kObjectRemarkString = 16192;

void tellHost(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    kxdbHostApplicationServices()->consoleMessage(format, arguments);
    va_end(arguments);
}

}  // namespace

void kxdbReportAddedVertices(bool is2d, int added) {
    kxdbPrintf("%s", kxdbString(kAddedVertexString + (added == 1 ? 0 : 1) + (is2d ? 0 : 2)));
}

void kxdbReportObjectMessage(const char* text) {
    kxdbPrintf(kxdbString(kObjectRemarkString), text);
}

void kxdbReportReadFailure(int message, Ozra::ErrorStatus status) {
    // A status without a name of its own is given as its number, on a line of its own.
    const std::string_view text = ozraErrorStatusText(status);
    tellHost(kxdbString(message), std::string(text.substr(0, text.find('\n'))).c_str());
}

void kxdbReportReadFailure(int message, const char* argument) {
    tellHost(kxdbString(message), argument);
}

void kxdbReportReadFailure(int message) {
    tellHost(kxdbString(message));
}
