#include "database/fileio/reader_messages.h"

#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"

namespace {

/// Followed by the plural, and then by both for a 3D polyline.
constexpr int kAddedVertexString = 16188;
constexpr int kObjectRemarkString = 16192;

}  // namespace

void kxdbReportAddedVertices(bool is2d, int added) {
    kxdbPrintf("%s", kxdbString(kAddedVertexString + (added == 1 ? 0 : 1) + (is2d ? 0 : 2)));
}

void kxdbReportObjectMessage(const char* text) {
    kxdbPrintf(kxdbString(kObjectRemarkString), text);
}
