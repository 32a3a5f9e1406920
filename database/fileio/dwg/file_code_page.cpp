/*
 * Chooses the code page for a file's text from the one it states and the system's own. The rules
 * build on each other: release 12 checks the range and passes on to the DXF rule, which corrects
 * misnamed pages and passes on to the release 13 rule.
 */
#include "database/fileio/dwg/file_code_page.h"

#include <algorithm>
#include <initializer_list>

#include "database/runtime/code_page_text.h"

namespace {

enum CodePageIndex {
    kIso8859_1 = 2,
    kDos850 = 12,
    kDos932 = 22,
    kBig5 = 24,
    kKsc5601 = 25,
    kJohab = 26,
    kDos866 = 27,
    kAnsi1252 = 30,
    kAnsi1254 = 33,
    kAnsi874 = 37,
    kAnsi1200 = 43,
    kAnsi1258 = 44,
};

bool isOneOf(int index, std::initializer_list<int> indexes) {
    return std::ranges::find(indexes, index) != indexes.end();
}

}  // namespace

int kxdbRelease13FileCodePage(int stated) {
    const int system = currentCodePage();
    const bool isNewSystem =
        (system >= kAnsi1254 && system <= kAnsi874) || isOneOf(system, {kAnsi1200, kAnsi1258});
    const bool isWestern = isOneOf(
        stated, {kUndefinedCodePageIndex, kAsciiCodePageIndex, kIso8859_1, kDos850, kAnsi1252});
    // A stated 30 becomes 35 on a system with page 35, but stays 30 on a system with page 12.
    return isNewSystem && isWestern ? system : stated;
}

int kxdbDxfFileCodePage(int stated) {
    const int system = currentCodePage();
    // A stated 12 on a system with 22 gives 22, and a stated 24 on one with 27 gives 27.
    const bool isMisnamed =
        (stated == kDos850 && isOneOf(system, {kDos932, kBig5, kKsc5601, kJohab})) ||
        (stated == kBig5 && system == kDos866);
    return isMisnamed || stated == kAsciiCodePageIndex ? system : kxdbRelease13FileCodePage(stated);
}

int kxdbRelease12FileCodePage(int stated) {
    const bool isListed = stated > kUndefinedCodePageIndex && stated < kCodePageCount;
    return isListed ? kxdbDxfFileCodePage(stated) : currentCodePage();
}
