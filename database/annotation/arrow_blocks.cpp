#include "database/annotation/arrow_blocks.h"

#include "database/include/resource_strings.h"
#include "database/runtime/code_page_text.h"

namespace {

constexpr int kNoArrowString = 16201;

}  // namespace

std::string kxdbNormalArrowName(const char* name) {
    std::string normal = name ? name : "";
    upperCaseDwgString(normal);
    if (normal == "." || normal == kxdbString(kNoArrowString)) normal.clear();
    return normal;
}
