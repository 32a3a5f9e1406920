#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/system/ascii.h"

/// The fonts that serve for others. Folders and case do not count in the names that are mapped.
class KxDbFontMapList {
public:
    static constexpr size_t kMaxNameLength = 259;

    /// Replaces an earlier mapping of the name. False for a name that is empty or too long.
    bool add(std::string_view from, std::string_view to);
    /// Tries the name as it is, without its extension, and then without trailing underscores too.
    /// Null when it is not mapped.
    const std::string* find(std::string_view name) const;

    size_t count() const { return m_substitutes.size(); }
    void removeAll() { m_substitutes.clear(); }

private:
    std::map<std::string, std::string, platform::LessNoCase> m_substitutes;
};

KxDbFontMapList& kxdbFontMap();

/// What follows the last of the separators. The second byte of a character is never one.
std::string_view kxdbFileNamePart(std::string_view path, std::string_view separators = "/\\");
/// Whether the fourth character from the end is a dot, and a name stands before it.
bool kxdbHasFontExtension(std::string_view name);
std::string_view kxdbWithoutFontExtension(std::string_view name);

/// Each result may be null. The directory is in full, or empty when none is named; the extension
/// has its dot. False unless the text is a path with a file name.
bool kxdbSplitPath(const char* path, std::string* directory, std::string* baseName,
                   std::string* extension);
