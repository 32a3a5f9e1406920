/*
 * Brings arrowhead names into one stored form and recognises the five arrowheads that need no
 * block.
 */
#include "database/annotation/arrow_blocks.h"

#include "database/include/resource_strings.h"
#include "database/runtime/code_page_text.h"

namespace {

constexpr int kNoArrowString = 16201;

}  // namespace

std::string kxdbNormalArrowName(const char* name) {
    std::string normal = name ? name : "";
    upperCaseDwgString(normal);
    // Compared after the upper-casing, so the resource string has to be in upper case to match.
    if (normal == "." || normal == kxdbString(kNoArrowString)) normal.clear();
    return normal;
}

bool kxdbIsBuiltInArrowName(const char* name) {
    constexpr std::pair<int, std::string_view> kArrows[] = {
        {15191, "_NONE"},     {15193, "_OBLIQUE"},  {15203, "_ARCHTICK"},
        {15201, "_DOTSMALL"}, {15202, "_INTEGRAL"},
    };
    for (const auto& [localName, globalName] : kArrows) {
        // The comparison respects case, and a null name matches nothing.
        if (name && (globalName == name || std::string_view(kxdbString(localName)) == name))
            return true;
    }
    return false;
}
