#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Character sets, as a font's descriptor numbers them.
inline constexpr int kAnsiCharacterSet = 0;
inline constexpr int kSymbolCharacterSet = 2;

/// One table of an outline font file, or of one face of a collection; empty when the file or the
/// table is missing or damaged. `tag` is four letters, such as "cmap" or "OS/2".
std::string fontTable(const std::string& path, int indexInFile, std::string_view tag);

/// The character set that a font's character map ("cmap") and "OS/2" tables give it: a symbol
/// map makes a symbol font; otherwise the font is ANSI unless its code pages leave out Latin 1
/// and name another.
int characterSetOf(std::string_view characterMap, std::string_view os2Table);

/// The typographic ascent of the "OS/2" table, in the font's design units; none without one.
std::optional<int> typographicAscentOf(std::string_view os2Table);

}  // namespace platform
