#pragma once

#include <string>

struct KxResourceLibrary;

/// The four style names of a TrueType font family in the user's language, as the font list shows
/// them. The library loads them at start-up from its strings, and keeps them until shut-down.
struct KxFontStyleNames {
    std::string regular = "Regular";
    std::string italic = "Italic";
    std::string bold = "Bold";
    std::string boldItalic = "Bold Italic";
    /// The strings that the names came from; null when they are the English defaults.
    const KxResourceLibrary* module = nullptr;

    /// Takes the names from `library`; those that it lacks keep their defaults.
    void load(const KxResourceLibrary* library);
};

/// The names of the running library; the English defaults before start-up.
const KxFontStyleNames& kxdbFontStyleNames();
void kxdbLoadFontStyleNames();
void kxdbFreeFontStyleNames();
