/*
 * Keeps one state for all drawings and gives it out through plain functions. The state is built
 * when engine() is first called and holds a use count, the last error code, the search paths and
 * the reason of a failed load. Calls of eng_init and eng_term must pair up, because shared
 * resources are released when the count returns to zero.
 */
#include "viewengine/model/engine_state.h"

#include <utility>

#include "viewengine/include/bridge.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

namespace {

constexpr struct {
    int code;
    std::string_view text;
} kMessages[] = {
    {DWG_OK, "Ok"},
    {DWG_ERR_MEMORY, "Memory allocation error"},
    {DWG_ERR_OPEN, "Error opening file"},
    {DWG_ERR_READ, "Error reading file"},
    {DWG_ERR_WRITE, "Error writing file"},
    {DWG_ERR_FORMAT, "File has incorrect or incompatible format"},
    {DWG_ERR_VERSION, "File has incorrect or incompatible version"},
    {DWG_ERR_SWAP_FULL, "Disk swap file full"},
    {DWG_ERR_RANGE, "Function parameter out of range"},
    {DWG_ERR_EXISTS, "Item already exists"},
    {DWG_ERR_NOT_FOUND, "Item does not exist"},
    {DWG_ERR_NO_SHAPE_FILE, "Shape file not loaded"},
    {DWG_ERR_EED_TOO_LARGE, "Extended entity data larger than page size"},
    {DWG_ERR_NOT_IN_MEMORY, "Error loading file into memory"},
    {DWG_ERR_DXF_GROUP, "Unexpected group code in DXF data"},
    {DWG_ERR_DXF_PAIR_COUNT, "Pair count error"},
};

}  // namespace

std::string_view tarvos::errorText(int code) {
    for (const auto& message : kMessages) {
        if (message.code == code) return message.text;
    }
    return "";
}

void tarvos::forgetLoadFailure() {
    engine().loadFailure = {};
}

// A failure with an empty reason leaves the slot open, so that a later one still replaces it
// together with its place and position.
void tarvos::noteLoadFailure(LoadFailure failure) {
    LoadFailure& kept = engine().loadFailure;
    if (kept.reason.empty()) kept = std::move(failure);
}

// Either output may be null. The answer points into the shared state, so copy it before another
// failure is noted or forgotten.
const char* dwgGetLoadFailure(int* place, int64_t* position) {
    const LoadFailure& failure = engine().loadFailure;
    if (place) *place = failure.place;
    if (position) *position = failure.position;
    return failure.reason.c_str();
}

EngineState& tarvos::engine() {
    static EngineState state;
    return state;
}

int eng_init() {
    ++engine().engineUseCount;
    // A fresh start has no error of an earlier one.
    engine().dwgErrno = DWG_OK;
    return DWG_OK;
}

int eng_term() {
    int& uses = engine().engineUseCount;
    // A call without a matching start stops at 0 before the decrement. After two starts, the first
    // call leaves 1 and returns, and the second goes on to the release.
    if (uses == 0 || --uses > 0) return DWG_OK;

    dwg13Term();
    dwgShxCacheFree();
    return DWG_OK;
}

int dwgInit() {
    return eng_init();
}

int dwgTerm() {
    return eng_term();
}

int dwgGetErrno() {
    return engine().dwgErrno;
}

int dwgGetErrMsg(int code, char* buffer, int length) {
    if (!buffer || length <= 0) return 0;
    const int copied = static_cast<int>(errorText(code).copy(buffer, length));
    // A text that fills the buffer gets no terminator: "Ok" gives 2 for a length of 2 or 3, but is
    // terminated just for 3.
    if (copied < length) buffer[copied] = '\0';
    return copied;
}

int dwgSetShxPathAndHandler(const char* path, FileMissingHandler handler) {
    engine().shxSearchPath = orEmpty(path);
    engine().shxMissingHandler = handler;
    return DWG_OK;
}

int dwgSetXRefSearchPath(const char* path) {
    engine().xrefSearchPath = orEmpty(path);
    // Counts the terminator, so an empty path gives 1.
    return static_cast<int>(engine().xrefSearchPath.size()) + 1;
}

const char* dwgGetXRefSearchPath() {
    return engine().xrefSearchPath.c_str();
}
