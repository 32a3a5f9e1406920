#include "platform/system/key_store.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/message.h"
#include "platform/system/paths.h"

namespace platform {
namespace {

constexpr char kSeparator = '\\';
constexpr char kEscape = '%';
constexpr int kHexBase = 16;
constexpr std::size_t kHexPairLength = 2;

// What would end or change a name or a value in the file.
constexpr std::string_view kReservedInNames = "%=[];";
constexpr std::string_view kReservedInValues = "%";

std::string hexPair(std::uint8_t byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    return {kDigits[byte / kHexBase], kDigits[byte % kHexBase]};
}

template <class Number>
std::optional<Number> wholeNumber(std::string_view text, int base) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::uint8_t> hexPairAt(std::string_view text, std::size_t position) {
    if (position + kHexPairLength > text.size()) return std::nullopt;
    return wholeNumber<std::uint8_t>(text.substr(position, kHexPairLength), kHexBase);
}

std::string escaped(std::string_view text, std::string_view reserved) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const bool isOuterBlank = byte == ' ' && (i == 0 || i + 1 == text.size());
        if (byte < ' ' || isOuterBlank || reserved.find(text[i]) != std::string_view::npos) {
            result += kEscape + hexPair(byte);
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string unescaped(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = text[i] == kEscape ? hexPairAt(text, i + 1) : std::nullopt;
        result += byte ? static_cast<char>(*byte) : text[i];
        if (byte) i += kHexPairLength;
    }
    return result;
}

std::string_view bareKey(std::string_view key) {
    while (key.starts_with(kSeparator)) key.remove_prefix(1);
    while (key.ends_with(kSeparator)) key.remove_suffix(1);
    return key;
}

/// What the path of every key below `key` begins with.
std::string prefixBelow(std::string_view key) {
    key = bareKey(key);
    return key.empty() ? std::string() : std::string(key) + kSeparator;
}

void setAside(const std::string& path) {
    const std::string kept = path + ".damaged";
    if (std::rename(path.c_str(), kept.c_str()) != 0) return;
    showMessage(Severity::Warning, "Settings",
                "The settings file was damaged, so the defaults are used. It was kept as " + kept);
}

}  // namespace

KeyStore& KeyStore::user() {
    static KeyStore store(joinPath(configFolder(), "registry.ini"));
    return store;
}

KeyStore::KeyStore(std::string path) : m_path(std::move(path)) {
    load();
}

KeyStore::~KeyStore() {
    if (const std::error_code error = flush()) {
        std::fprintf(stderr, "Cannot save %s: %s\n", m_path.c_str(), error.message().c_str());
    }
}

std::optional<std::string> KeyStore::text(std::string_view key, std::string_view name) const {
    const auto values = m_keys.find(bareKey(key));
    if (values == m_keys.end()) return std::nullopt;
    const auto value = values->second.find(name);
    if (value == values->second.end()) return std::nullopt;
    return value->second;
}

std::optional<std::int64_t> KeyStore::number(std::string_view key, std::string_view name) const {
    constexpr int kDecimalBase = 10;
    return wholeNumber<std::int64_t>(text(key, name).value_or(""), kDecimalBase);
}

std::optional<Bytes> KeyStore::bytes(std::string_view key, std::string_view name) const {
    const std::optional<std::string> digits = text(key, name);
    if (!digits) return std::nullopt;
    Bytes result;
    for (std::size_t i = 0; i < digits->size(); i += kHexPairLength) {
        const std::optional<std::uint8_t> byte = hexPairAt(*digits, i);
        if (!byte) return std::nullopt;
        result.push_back(*byte);
    }
    return result;
}

bool KeyStore::hasKey(std::string_view key) const {
    return m_keys.contains(bareKey(key)) || !subKeys(key).empty();
}

std::vector<std::string> KeyStore::subKeys(std::string_view key) const {
    const std::string prefix = prefixBelow(key);
    std::set<std::string, LessNoCase> names;
    for (auto below = m_keys.lower_bound(prefix); below != m_keys.end(); ++below) {
        if (!startsWithNoCase(below->first, prefix)) break;
        const std::string rest = below->first.substr(prefix.size());
        if (!rest.empty()) names.insert(rest.substr(0, rest.find(kSeparator)));
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> KeyStore::valueNames(std::string_view key) const {
    std::vector<std::string> names;
    const auto values = m_keys.find(bareKey(key));
    if (values == m_keys.end()) return names;
    for (const auto& [name, value] : values->second) names.push_back(name);
    return names;
}

void KeyStore::setText(std::string_view key, std::string_view name, std::string_view value) {
    if (text(key, name) != value) change(Operation::SetValue, key, name, value);
}

void KeyStore::setNumber(std::string_view key, std::string_view name, std::int64_t value) {
    setText(key, name, std::to_string(value));
}

void KeyStore::setBytes(std::string_view key, std::string_view name, ByteView value) {
    std::string digits;
    for (const std::uint8_t byte : value) digits += hexPair(byte);
    setText(key, name, digits);
}

void KeyStore::createKey(std::string_view key) {
    if (!hasKey(key)) change(Operation::CreateKey, key);
}

void KeyStore::removeValue(std::string_view key, std::string_view name) {
    change(Operation::RemoveValue, key, name);
}

void KeyStore::removeKey(std::string_view key) {
    change(Operation::RemoveKey, key);
}

std::error_code KeyStore::flush() {
    if (m_unsaved.empty()) return {};
    load();
    for (const Change& change : m_unsaved) apply(change);

    if (const auto error = makePrivateFolders(std::string(folderOf(m_path)))) return error;
    if (const auto error = replaceFile(m_path, fileText())) return error;
    m_unsaved.clear();
    return {};
}

void KeyStore::load() {
    m_keys.clear();
    const std::optional<IniFile> file = IniFile::read(m_path);
    if (!file) return;
    if (!file->isWellFormed()) {
        setAside(m_path);
        return;
    }
    for (const IniFile::Section& section : file->sections()) {
        Values& values = m_keys[unescaped(section.name)];
        for (const auto& [name, value] : section.entries) {
            values.emplace(unescaped(name), unescaped(value));
        }
    }
}

void KeyStore::apply(const Change& change) {
    switch (change.operation) {
        case Operation::CreateKey:
            m_keys.try_emplace(change.key);
            break;
        case Operation::SetValue:
            m_keys[change.key][change.name] = change.value;
            break;
        case Operation::RemoveValue:
            if (m_keys.contains(change.key)) m_keys[change.key].erase(change.name);
            break;
        case Operation::RemoveKey:
            m_keys.erase(change.key);
            std::erase_if(m_keys, [prefix = change.key + kSeparator](const auto& key) {
                return startsWithNoCase(key.first, prefix);
            });
            break;
    }
}

void KeyStore::change(Operation operation, std::string_view key, std::string_view name,
                      std::string_view value) {
    m_unsaved.push_back(
        {operation, std::string(bareKey(key)), std::string(name), std::string(value)});
    apply(m_unsaved.back());
}

std::string KeyStore::fileText() const {
    std::string text;
    for (const auto& [key, values] : m_keys) {
        text += '[' + escaped(key, kReservedInNames) + "]\n";
        for (const auto& [name, value] : values) {
            const std::string quote = value.starts_with('"') ? "\"" : "";
            text += escaped(name, kReservedInNames) + '=';
            text += quote + escaped(value, kReservedInValues) + quote + '\n';
        }
        text += '\n';
    }
    return text;
}

}  // namespace platform
