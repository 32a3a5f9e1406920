/*
 * Keeps the current shape font and big font, and looks up shapes in them. The pair is shared by
 * the whole process: shselect fills it and the lookups read it, so a selection affects every later
 * caller. A number is sought in the shape font, then in the big font, and after that a question
 * mark may stand in.
 */
#include "database/vectorize/fonts/current_fonts.h"

#include "database/core/legacy/style_fonts.h"
#include "database/include/shape_engine.h"

namespace {

constexpr int kReplacementShape = '?';

// Passes over a Unicode shape font, which callers ask through unifont() instead.
const KxDbShapeFont* holderOf(int number) {
    const KxDbFontEntry& font = kxdbCurrentFonts().shapeFont;
    if (font && !font->isUnicode() && font->find(number)) return font.get();
    return shfindbig(number);
}

const char* nameOf(const KxDbFontEntry& font) {
    return font ? font->name.c_str() : "";
}

}  // namespace

const KxDbUnifont* KxDbCurrentFonts::unifont() const {
    const bool isUnifont = shapeFont && shapeFont->isUnicode();
    // The cast relies on isUnicode() being true just for fonts of this class.
    return isUnifont ? static_cast<const KxDbUnifont*>(shapeFont.get()) : nullptr;
}

KxDbCurrentFonts& kxdbCurrentFonts() {
    static KxDbCurrentFonts fonts;
    return fonts;
}

// The font itself decides which slot it fills, and the other slot stays. It must not be null.
void shselect(const KxDbFontEntry& font) {
    KxDbCurrentFonts& fonts = kxdbCurrentFonts();
    (font->isBig() ? fonts.bigFont : fonts.shapeFont) = font;
}

const char* kxdbCurrentFontName() {
    return nameOf(kxdbCurrentFonts().shapeFont);
}

const char* kxdbCurrentBigFontName() {
    return nameOf(kxdbCurrentFonts().bigFont);
}

const KxDbShapeFont* shfindbig(int number) {
    const KxDbFontEntry& font = kxdbCurrentFonts().bigFont;
    return font && font->find(number) ? font.get() : nullptr;
}

// The font returned may hold only the replacement, so shname looks the shape up through
// kxdbShapeOrReplacement. A symbol library gets no replacement, and a missing shape there gives
// null.
const KxDbShapeFont* shfind(int number) {
    if (const KxDbShapeFont* holder = holderOf(number)) return holder;
    const KxDbFontEntry& font = kxdbCurrentFonts().shapeFont;
    return font && font->isSymbolLibrary() ? nullptr : holderOf(kReplacementShape);
}

std::optional<KxDbShapeDefinition> kxdbShapeOrReplacement(const KxDbShapeFont& font, int number) {
    auto shape = font.find(number);
    if (!shape && !font.isSymbolLibrary()) shape = font.find(kReplacementShape);
    return shape;
}

// Returns 0 with the shape's name, or -1 with the name emptied. The Unicode font is asked only if
// shfind finds no font.
int shname(int number, std::string& name) {
    std::optional<KxDbShapeDefinition> shape;
    if (const KxDbShapeFont* font = shfind(number)) {
        shape = kxdbShapeOrReplacement(*font, number);
    } else if (const KxDbUnifont* unifont = kxdbCurrentFonts().unifont()) {
        shape = unifont->find(number);
    }
    name = shape ? shape->name : "";
    return shape ? 0 : -1;
}

int kxdbShapeNumber(const char* name) {
    const KxDbFontEntry& font = kxdbCurrentFonts().shapeFont;
    // Without a font or a name the number is 0.
    return font && name ? font->numberOf(name) : 0;
}

bool shisleadbyte(int byte) {
    if (byte < 0 || byte > UINT8_MAX) return false;
    const KxDbCurrentFonts& fonts = kxdbCurrentFonts();
    const KxDbUnifont* unifont = fonts.unifont();
    // A Unicode font with this encoding decides alone, and the big font is not asked.
    if (unifont && unifont->encoding() == KxDbUnifont::kPackedDoubleBytes) {
        return unifont->isLeadByte(byte);
    }
    return fonts.bigFont && fonts.bigFont->isLeadByte(byte);
}

bool is_tt_text() {
    // Every font that the engine can load is a shape file.
    return false;
}

bool kxdbBigFontActive() {
    return kxdbCurrentFonts().bigFont != nullptr;
}

bool kxdbUnifontActive() {
    return kxdbCurrentFonts().unifont() != nullptr;
}

bool kxdbCurrentFontsCoverText() {
    if (shfind(KxDbShapeFont::kInformationShape)) return true;
    const KxDbUnifont* unifont = kxdbCurrentFonts().unifont();
    return unifont ? unifont->coversCodePage() : is_tt_text();
}

bool kxdbCurrentFontsHaveChar(int code) {
    const KxDbUnifont* unifont = kxdbCurrentFonts().unifont();
    return shfind(code) || (unifont && unifont->hasGlyph(code));
}
