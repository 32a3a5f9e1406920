#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/ini_file.h"

/// The user's settings by section and key, both case-blind. They lie in the key store, unless an
/// INI file is being imported.
class Profile {
public:
    /// Until `useKeyStore`, values come from this file, and what is written stays in memory.
    void useIniFile(platform::IniFile file) { m_iniFile = std::move(file); }
    void useKeyStore() { m_iniFile.reset(); }
    const std::optional<platform::IniFile>& iniFile() const { return m_iniFile; }

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback = {}) const;
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);

private:
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    std::optional<platform::IniFile> m_iniFile;
};

/// The section of the main frame's and the directory tree's own values.
inline constexpr char kApplicationSection[] = "Application";

/// These two look at the key store.
bool QvProfileSectionExists(std::string_view section);
bool QvDeleteProfileValue(std::string_view section, std::string_view name);

bool QvIniHasSection(std::string_view section, const platform::IniFile& file);

/// The number that a text begins with, whatever the locale; 0 if there is none.
double QvLeadingNumber(std::string_view text);
std::string QvFormatFixed(double value, int decimals);
