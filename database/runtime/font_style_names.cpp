#include "database/runtime/font_style_names.h"

#include "database/include/resource_strings.h"

namespace {

enum StyleNameString { kRegular = 4624, kBold = 4625, kItalic = 4626, kBoldItalic = 4627 };

constexpr int kMaxNameLength = 255;

KxFontStyleNames g_names;

void loadName(std::string& name, int id, const KxResourceLibrary* library) {
    char text[kMaxNameLength + 1];
    kxdbLoadText(id, name.c_str(), text, sizeof text, library);
    name = text;
}

}  // namespace

void KxFontStyleNames::load(const KxResourceLibrary* library) {
    *this = {};
    if (!library) return;

    module = library;
    loadName(regular, kRegular, library);
    loadName(italic, kItalic, library);
    loadName(bold, kBold, library);
    loadName(boldItalic, kBoldItalic, library);
}

const KxFontStyleNames& kxdbFontStyleNames() {
    return g_names;
}

void kxdbLoadFontStyleNames() {
    g_names.load(kxdbHResourceHandle());
}

void kxdbFreeFontStyleNames() {
    g_names = {};
}
