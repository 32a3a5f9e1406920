/*
 * Reads the lines of a source into a map from id to text. The helpers each take what they have
 * parsed off the front of the same view, so the next one continues where the last stopped. A
 * pointer to the latest text is kept from line to line, which lets quoted pieces on later lines
 * extend it. Helpers throw only the reason, and readTextSource puts the path and line number
 * before it.
 */
#include "data/text_compiler/text_source.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace {

bool skipCharacter(std::string_view& line, char expected) {
    if (!line.starts_with(expected)) return false;
    line.remove_prefix(1);
    return true;
}

/// False if nothing but a comment is left.
bool skipToContent(std::string_view& line) {
    // The cast is needed because isspace is undefined for a negative char. A carriage return at
    // the end of a line counts as space.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line[0]))) {
        line.remove_prefix(1);
    }
    return !line.empty() && line[0] != '#';
}

char takeCharacter(std::string_view& line) {
    if (line.empty()) throw std::runtime_error("the closing quote is missing");
    const char character = line[0];
    line.remove_prefix(1);
    return character;
}

// from_chars accepts a minus sign, hence the test for negative numbers. It skips no blanks, and a
// number too large for an int is an error as well.
int takeNumber(std::string_view& line, int base = 10, size_t maxDigits = std::string_view::npos) {
    const std::string_view digits = line.substr(0, maxDigits);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number, base);
    if (error != std::errc() || number < 0) throw std::runtime_error("a number is expected");
    line.remove_prefix(end - line.begin());
    return number;
}

// "3:12" gives module 3 and number 12, a bare "12" gives module 0.
TextId takeId(std::string_view& line) {
    const int first = takeNumber(line);
    if (!skipCharacter(line, ':')) return {0, first};
    return {first, takeNumber(line)};
}

char takeEscape(std::string_view& line) {
    switch (const char letter = takeCharacter(line)) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'x':
            // At most two digits are taken, so \x41B is an A followed by a plain B.
            return static_cast<char>(takeNumber(line, 16, 2));
        case '"':
        case '\\':
            return letter;
        default:
            throw std::runtime_error(std::string("unknown escape \\") + letter);
    }
}

// An escaped quote is consumed by takeEscape and so does not end the text, and a # between quotes
// is no comment. The closing quote must be on the same line.
std::string takeQuoted(std::string_view& line) {
    if (!skipCharacter(line, '"')) throw std::runtime_error("a quoted text is expected");
    std::string text;
    while (!skipCharacter(line, '"')) {
        const char character = takeCharacter(line);
        text += character == '\\' ? takeEscape(line) : character;
    }
    return text;
}

/// `current` is the text that further quoted pieces continue.
void readLine(std::string_view line, Texts& texts, std::string*& current) {
    if (!skipToContent(line)) return;
    if (line[0] != '"') {
        // Entries of a std::map stay where they are when others are added, so the pointer kept
        // below remains valid.
        const auto [entry, isNew] = texts.try_emplace(takeId(line));
        if (!isNew) throw std::runtime_error("this number is used twice");
        current = &entry->second;
    }
    if (!current) throw std::runtime_error("a text without a number");
    while (skipToContent(line)) *current += takeQuoted(line);
}

}  // namespace

void readTextSource(const std::string& path, Texts& texts) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path + ": cannot be read");

    // Starts empty for each file, so a file cannot continue the last text of the one before.
    std::string* current = nullptr;
    std::string line;
    for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
        try {
            readLine(line, texts, current);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + error.what());
        }
    }
}
