#pragma once

// The fonts in which the shape engine draws, and those that it has loaded.

#include <memory>
#include <string>
#include <string_view>

#include "database/vectorize/fonts/shape_font.h"

using KxDbFontEntry = std::shared_ptr<const KxDbShapeFont>;

struct KxDbCurrentFonts {
    /// The shape font, if it is one.
    const KxDbUnifont* unifont() const;

    KxDbFontEntry shapeFont;
    KxDbFontEntry bigFont;
};

KxDbCurrentFonts& kxdbCurrentFonts();

/// Makes a font the current one of its class.
void shselect(const KxDbFontEntry& font);

/// A shape of a font, or else its '?' unless it is a symbol library.
std::optional<KxDbShapeDefinition> kxdbShapeOrReplacement(const KxDbShapeFont& font, int number);

/// Selects the font that serves for a name, loading it if need be. Answers 1, or 0 if the current
/// fonts cannot then draw text; -1 when the name is not mapped or its substitute cannot be had.
int shfontlookup(const char* name);

/// Adds ".shx" to a name that is not empty and has no extension.
std::string kxdbFontFileName(std::string_view name);

/// The font that was loaded for the current drawing under that file name, or null.
KxDbFontEntry smioFindFontEntry(std::string_view fileName);
/// The font that was loaded when that name was asked for, with or without its extension.
KxDbFontEntry kxdbFindRequestedFont(std::string_view name);
/// Enters a font in the current drawing's font table, with the name that was asked for.
void shnotefontpath(const KxDbFontEntry& font, const std::string& requestedName);
