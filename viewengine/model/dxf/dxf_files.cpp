/*
 * Recognises DXF files, loads them and saves drawings as DXF. Loading and the ordinary save go to
 * the dwg13 functions. With ownWriter set, the entities are composed in memory from the loaded
 * description and reach the file in one step at the end; that path needs a successful dxfInit
 * first and returns DWG_FAILED without it.
 */
#include "viewengine/include/bridge.h"
#include "viewengine/include/dxf.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/dxf/entity_writer.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/files/saving.h"

using namespace tarvos;

namespace {

constexpr std::size_t kIdentifyingBytes = 2000;

// The callers pass results of find functions. Clamping turns npos into an empty text, where substr
// alone would throw.
std::string_view from(std::string_view text, std::size_t position) {
    return text.substr(std::min(position, text.size()));
}

std::string_view afterBlanks(std::string_view text) {
    return from(text, text.find_first_not_of(" \t\n\v\f\r"));
}

std::string_view afterComments(std::string_view text) {
    constexpr std::string_view kCommentCode = "999";
    text = afterBlanks(text);
    // The whole run of digits is compared, so "9990" is no comment. Each turn drops the code and
    // then the rest of the comment's line.
    while (text.substr(0, text.find_first_not_of("0123456789")) == kCommentCode) {
        text = afterBlanks(text.substr(kCommentCode.size()));
        text = afterBlanks(from(text, text.find_first_of("\r\n")));
    }
    return text;
}

// In "999", "note", "0", "SECTION", "2", each on its own line, the first two are skipped as a
// comment, then 0, the word and the 2 must follow in turn.
bool startsWithSection(std::string_view text) {
    constexpr std::string_view kSection = "SECTION";
    text = afterComments(text);
    if (!text.starts_with('0')) return false;
    text = afterBlanks(text.substr(1));
    if (!platform::startsWithNoCase(text, kSection)) return false;

    // Only so many letters of the word are compared.
    text = from(text, text.find_first_of(" \t\n\v\f\r", kSection.size()));
    return afterComments(text).starts_with('2');
}

int saveWithOwnWriter(DwgRecord* dwg, const std::string& target, const DxfForm& form) {
    const DxfDescription* description = dxfDescription();
    if (!description) return DWG_FAILED;
    DxfGroupWriter out(form);
    writeDxfEntities(dwg, *description, out);
    return saveFile(target, out.bytes());
}

}  // namespace

int dxfFileIdentify(const char* fileName) {
    FileWindow file = openForReading(orEmpty(fileName));
    if (!file.isOpen()) return DWG_FAILED;

    const std::string_view start = platform::asText(file.start(kIdentifyingBytes));
    if (start.starts_with(std::string_view(kBinaryDxfSentinel, sizeof kBinaryDxfSentinel)))
        return DXF_FILE_BINARY;
    return startsWithSection(start) ? DXF_FILE_TEXT : DXF_FILE_UNKNOWN;
}

int dxfFileOffset() {
    return 0;
}

DwgRecord* dxfLoad(const char* fileName, const char*, int) {
    forgetLoadFailure();
    DwgRecord* loaded = dwg13DxfLoad(fileName);
    // A failure noted on the way to a successful load is dropped; after a null result it stays for
    // the caller to query.
    if (loaded) forgetLoadFailure();
    return loaded;
}

int dxfSave(DwgRecord* dwg, const char* fileName, int binary, int precision, int ownWriter) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    const bool hasName = !orEmpty(fileName).empty();
    // Without a name the drawing goes to its own file, which is allowed only if its blocks or
    // entities were loaded.
    if (!hasName && !(dwg->loadFlags & (DWG_LOAD_BLOCKS | DWG_LOAD_ENTITIES)))
        return DWG_ERR_NOT_IN_MEMORY;
    const std::string target = hasName ? fileName : dwg->fileName;
    if (target.empty()) return DWG_ERR_OPEN;

    // The drawing's own file may stay open: it is replaced, never written into.
    if (!ownWriter)
        return dwg13DxfSave(dwg, target.c_str(), binary ? DWG13_BINARY_PRECISION : precision);
    const DxfForm form{binary != 0, dwg->version == DWG_VERSION_13, precision};
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return saveWithOwnWriter(dwg, target, form); });
}
