/*
 * Turns the strings into C++ source, one table row for each, in ascending order of number because
 * Texts is sorted.
 */
#include <cstdio>
#include <stdexcept>

#include "data/text_compiler/writers.h"

namespace {

std::string stringLiteral(const std::string& text) {
    std::string literal = "\"";
    for (const unsigned char character : text) {
        // A question mark is escaped too, as two of them could begin a trigraph.
        const bool isPlain = character >= ' ' && character <= '~' && character != '"' &&
                             character != '\\' && character != '?';
        char piece[sizeof "\\377"];
        // An octal escape ends after three digits, so a digit that follows in the text stays
        // separate. Byte 195 becomes \303.
        std::snprintf(piece, sizeof piece, isPlain ? "%c" : "\\%03o", character);
        literal += piece;
    }
    return literal + '"';
}

}  // namespace

std::string compileStrings(const Texts& texts) {
    std::string source =
        "// Generated from data/strings/.\n"
        "#include \"database/runtime/resource_library.h\"\n"
        "static constexpr KxResourceLibrary::String kStrings[] = {\n";
    for (const auto& [id, text] : texts) {
        if (id.module != 0) throw std::runtime_error("a string has a number, but no module");
        source += "    {" + std::to_string(id.number) + ", " + stringLiteral(text) + "},\n";
    }
    return source + "};\nconstinit const KxResourceLibrary kxdbres{kStrings};\n";
}
