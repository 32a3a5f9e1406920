/*
 * Keeps options in a table, finds them by name or by a path into nested tables, and merges one
 * table into another. Lookups go through named(), a linear search in which the first match wins,
 * and at_path() repeats that search in the nested table for the rest of the path. Merging picks
 * the option to update with counterpart(), and is_set decides what may be passed on or replaced.
 */
#include "graphics/core/options/option_table.h"

#include <algorithm>

namespace {

bool is_separator(char character) {
    return character == '/' || character == '\\';
}

/// Where the first part of a non-empty path ends, or npos; its first character is never taken for
/// a separator.
std::size_t end_of_first_part(std::string_view path) {
    // For "a/b" the answer is 1, and for "/a/b" it is 2.
    const auto separator = std::find_if(path.begin() + 1, path.end(), is_separator);
    return separator == path.end() ? std::string_view::npos : std::size_t(separator - path.begin());
}

}  // namespace

void VL_Option::set(const VL_Option_Value& new_value) {
    // A value of no type clears the flag, so a later inherit() can fill the option again.
    is_set = new_value.type() != VL_Option_Enum::no_value;
    value = new_value;
}

void VL_Option::inherit(const VL_Option_Value& new_value) {
    // The flag stays false, so a further inherit() replaces the value once more.
    if (!is_set) value = new_value;
}

VL_Option* VL_Option_Table::add(const VL_Option& option) {
    return &m_options.emplace_back(option);
}

VL_Option* VL_Option_Table::find(const VL_String& path) {
    return at_path(path.str());
}

const VL_Option* VL_Option_Table::find(const VL_String& path) const {
    return at_path(path.str());
}

VL_Option* VL_Option_Table::first() const {
    m_cursor = 0;
    return at_cursor();
}

VL_Option* VL_Option_Table::next() const {
    if (at_cursor()) ++m_cursor;
    return at_cursor();
}

void VL_Option_Table::unset() {
    for (VL_Option& option : m_options) option.is_set = false;
}

void VL_Option_Table::set(const VL_Option_Table& source) {
    for (const VL_Option& option : source) {
        if (!option.is_set) continue;
        if (VL_Option* own = counterpart(option)) {
            own->set(option.value);
        } else {
            add(option);
        }
    }
}

void VL_Option_Table::inherit(const VL_Option_Table& source) {
    for (const VL_Option& option : source) {
        // Only the scope in the source counts, not its is_set, so global defaults are passed on
        // too.
        if (!option.is_global()) continue;
        if (VL_Option* own = counterpart(option)) {
            own->inherit(option.value);
        } else {
            // The copy brings the source's flag along; left true, it would block the next
            // inherit().
            add(option)->is_set = false;
        }
    }
}

VL_Option* VL_Option_Table::counterpart(const VL_Option& option) const {
    // A path never leads to an aggregate itself, so the plain name is tried first.
    VL_Option* own = named(option.name().str());
    return own ? own : at_path(option.name().str());
}

VL_Option* VL_Option_Table::named(std::string_view name) const {
    for (VL_Option& option : m_options) {
        if (option.name().str() == name) return &option;
    }
    return nullptr;
}

VL_Option* VL_Option_Table::at_path(std::string_view path) const {
    // Also ends a path with a trailing separator: "a/" asks the nested table of a for an empty
    // path.
    if (path.empty()) return nullptr;

    const std::size_t separator = end_of_first_part(path);
    VL_Option* option = named(path.substr(0, separator));
    if (!option || option->type() != VL_Option_Enum::aggregate_value) return option;
    if (separator == std::string_view::npos) return nullptr;
    return option->value.as_aggregate()->at_path(path.substr(separator + 1));
}

VL_Option* VL_Option_Table::at_cursor() const {
    return m_cursor < m_options.size() ? &m_options[m_cursor] : nullptr;
}
