#include "platform/system/ini_file.h"

#include "platform/system/ascii.h"
#include "platform/system/files.h"

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

template <class Items>
auto findNamed(Items& items, std::string_view name) -> decltype(items.data()) {
    for (auto& item : items) {
        if (equalNoCase(item.name, name)) return &item;
    }
    return nullptr;
}

template <class Item>
Item& findOrAdd(std::vector<Item>& items, std::string_view name) {
    if (Item* found = findNamed(items, name)) return *found;
    return items.emplace_back(Item{std::string(name), {}});
}

std::string_view unquoted(std::string_view value) {
    const bool isQuoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return isQuoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    IniFile file;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        file.parseLine(trimmed(line));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
    }
    return file;
}

void IniFile::parseLine(std::string_view line) {
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[' && line.find(']') != std::string_view::npos) {
        const std::string_view name = trimmed(line.substr(1, line.find(']') - 1));
        m_sections.push_back({std::string(name), {}});
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || m_sections.empty()) {
        m_wellFormed = false;
        return;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = unquoted(trimmed(line.substr(equals + 1)));
    m_sections.back().entries.push_back({std::string(name), std::string(value)});
}

std::optional<IniFile> IniFile::read(const std::string& path) {
    const std::optional<std::string> text = readTextFile(path);
    if (!text) return std::nullopt;
    return parse(*text);
}

const IniFile::Section* IniFile::section(std::string_view name) const {
    return findNamed(m_sections, name);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view name) const {
    const Section* found = findNamed(m_sections, section);
    const Entry* entry = found ? findNamed(found->entries, name) : nullptr;
    if (!entry) return std::nullopt;
    return entry->value;
}

void IniFile::setValue(std::string_view section, std::string_view name, std::string_view value) {
    findOrAdd(findOrAdd(m_sections, section).entries, name).value = value;
}

void IniFile::removeValue(std::string_view section, std::string_view name) {
    Section* found = findNamed(m_sections, section);
    if (!found) return;
    std::erase_if(found->entries,
                  [&](const Entry& entry) { return equalNoCase(entry.name, name); });
}

std::string IniFile::text() const {
    std::string text;
    for (const Section& section : m_sections) {
        if (!text.empty()) text += '\n';
        text += '[' + section.name + "]\n";
        for (const auto& [name, value] : section.entries) {
            const std::string quote = unquoted(trimmed(value)) == value ? "" : "\"";
            text += name + '=' + quote + value + quote + '\n';
        }
    }
    return text;
}

}  // namespace platform
