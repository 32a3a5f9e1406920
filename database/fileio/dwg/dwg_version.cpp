/*
 * Holds the table of drawing releases and answers lookups from tag to code and from code to tag. A
 * release's place in the table and its code are separate numbers that agree for many entries but
 * not for all.
 */
#include "database/fileio/dwg/dwg_version.h"

#include <algorithm>
#include <string_view>

#include "database/include/filer_types.h"

namespace {

using enum KxDbDwgVersionEntry::Support;

// KX2.10 and KX2.20 stand at places 4 and 5 with codes 5 and 4. The tag KX1014 is listed twice
// with the same code, so lookups by tag or code give the same answer from either entry.
constexpr KxDbDwgVersionEntry kVersions[] = {
    {"QM0.0", 0, kTooOld},     {"KX1.2", 1, kTooOld},     {"KX1.40", 2, kTooOld},
    {"KX1.50", 3, kReadable},  {"KX2.10", 5, kReadable},  {"KX2.20", 4, kRefused},
    {"KX2.21", 6, kReadable},  {"KX2.22", 7, kReadable},  {"KX1001", 8, kReadable},
    {"KX1002", 9, kReadable},  {"KX1003", 10, kReadable}, {"KX1004", 11, kReadable},
    {"KX1005", 12, kRefused},  {"KX1006", 13, kReadable}, {"KX1007", 14, kReadable},
    {"KX1008", 15, kRefused},  {"KX1009", 16, kReadable}, {"KX1010", 17, kRefused},
    {"KX1011", 18, kRefused},  {"KX1012", 19, kReadable}, {"KX1013", 20, kReadable},
    {"KX1014", 21, kReadable}, {"KX1014", 21, kReadable},
};

}  // namespace

std::span<const KxDbDwgVersionEntry> kxdbDwgVersions() {
    return kVersions;
}

int kxdbDwgVersionFromTag(const char* tag) {
    const auto* entry =
        std::ranges::find(kVersions, std::string_view(tag), &KxDbDwgVersionEntry::tag);
    return entry == std::end(kVersions) ? KxDwgVersion::kUnknown : entry->code;
}

const char* kxdbDwgTagFromVersion(int code) {
    const auto* entry = std::ranges::find(kVersions, code, &KxDbDwgVersionEntry::code);
    return entry == std::end(kVersions) ? nullptr : entry->tag;
}

int kxdbDwgCodeForTag(const char* tag) {
    // An unlisted tag gives the current version here, where kxdbDwgVersionFromTag gives kUnknown.
    return kxdbIsListedDwgTag(tag) ? kxdbDwgVersionFromTag(tag) : kDwgVersionCurrent;
}
