#pragma once

#include <compare>
#include <map>
#include <string>

/// `module:number` in a source of messages; a bare number, with module 0, in one of strings.
struct TextId {
    int module = 0;
    int number = 0;

    auto operator<=>(const TextId&) const = default;
};

using Texts = std::map<TextId, std::string>;

/// Adds the texts of a source file. Throws std::runtime_error, naming file and line, for bad
/// syntax and for an id that is taken.
void readTextSource(const std::string& path, Texts& texts);
