/*
 * Reads and writes settings as text and converts numbers on the way in and out. The getters and
 * writers of the class use the INI file while one is held and the key store otherwise, never a
 * mixture of both.
 */
#include "viewer/services/profile.h"

#include <QString>
#include <charconv>
#include <cmath>

#include "platform/system/key_store.h"

namespace {

constexpr char kProfileKey[] = R"(Software\Korvane\Brisca\Viewer\)";

std::string keyOf(std::string_view section) {
    return kProfileKey + std::string(section);
}

// What follows the number is ignored, so "12abc" gives 12. When there is no number or it is out of
// range, from_chars leaves the 0 in place. It accepts no plus sign, so one is skipped first.
template <class Number>
Number leadingNumber(std::string_view text) {
    text = platform::trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

std::optional<std::string> Profile::find(std::string_view section, std::string_view key) const {
    // A value that the INI file lacks counts as missing, even if the key store has it.
    if (m_iniFile) return m_iniFile->value(section, key);
    return platform::KeyStore::user().text(keyOf(section), key);
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    return find(section, key).value_or(std::string(fallback));
}

// The fallback stands in for a missing value only: one that is present but does not begin with a
// number gives 0.
int Profile::GetInt(std::string_view section, std::string_view key, int fallback) const {
    const std::optional<std::string> value = find(section, key);
    return value ? leadingNumber<int>(*value) : fallback;
}

void Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (m_iniFile) return m_iniFile->setValue(section, key, value);
    platform::KeyStore::user().setText(keyOf(section), key, value);
}

void Profile::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

bool QvProfileSectionExists(std::string_view section) {
    return platform::KeyStore::user().hasKey(keyOf(section));
}

bool QvDeleteProfileValue(std::string_view section, std::string_view name) {
    platform::KeyStore& store = platform::KeyStore::user();
    if (!store.text(keyOf(section), name)) return false;
    store.removeValue(keyOf(section), name);
    return true;
}

bool QvIniHasSection(std::string_view section, const platform::IniFile& file) {
    return file.section(section) != nullptr;
}

double QvLeadingNumber(std::string_view text) {
    const double number = leadingNumber<double>(text);
    // For a double, from_chars also accepts "inf" and "nan"; both become 0 here.
    return std::isfinite(number) ? number : 0.0;
}

std::string QvFormatFixed(double value, int decimals) {
    return QString::number(value, 'f', decimals).toStdString();
}
