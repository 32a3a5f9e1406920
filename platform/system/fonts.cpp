#include "platform/system/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "platform/system/font_tables.h"

namespace platform {
namespace {

std::string textOf(const FcPattern* font, const char* property) {
    FcChar8* text = nullptr;
    if (FcPatternGetString(font, property, 0, &text) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(text);
}

int numberOf(const FcPattern* font, const char* property, int fallback) {
    int number = 0;
    return FcPatternGetInteger(font, property, 0, &number) == FcResultMatch ? number : fallback;
}

int characterSetOfFile(const InstalledFont& font) {
    return characterSetOf(fontTable(font.path, font.indexInFile, "cmap"),
                          fontTable(font.path, font.indexInFile, "OS/2"));
}

InstalledFont describe(const FcPattern* font) {
    constexpr int kFaceIndexMask = 0xFFFF;
    InstalledFont described{
        .family = textOf(font, FC_FAMILY),
        .style = textOf(font, FC_STYLE),
        .fullName = textOf(font, FC_FULLNAME),
        .path = textOf(font, FC_FILE),
        .indexInFile = numberOf(font, FC_INDEX, 0) & kFaceIndexMask,
        .weight = FcWeightToOpenType(numberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR)),
        .isItalic = numberOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN,
        .isFixedPitch = numberOf(font, FC_SPACING, FC_PROPORTIONAL) != FC_PROPORTIONAL,
        .isTrueType = textOf(font, FC_FONTFORMAT) == "TrueType",
    };
    described.characterSet = characterSetOfFile(described);
    return described;
}

std::vector<InstalledFont> listFonts() {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> outlines(
        FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, nullptr), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> properties(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                         FC_SPACING, FC_FONTFORMAT, nullptr),
        FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> found(
        FcFontList(nullptr, outlines.get(), properties.get()), FcFontSetDestroy);

    std::vector<InstalledFont> fonts;
    for (int i = 0; found && i < found->nfont; ++i) fonts.push_back(describe(found->fonts[i]));
    std::ranges::sort(fonts, {}, [](const InstalledFont& font) {
        return std::tie(font.family, font.style, font.path);
    });
    return fonts;
}

}  // namespace

const std::vector<InstalledFont>& installedFonts() {
    static const std::vector<InstalledFont> fonts = listFonts();
    return fonts;
}

}  // namespace platform
