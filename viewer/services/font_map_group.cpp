/*
 * Keeps the engine's font map in the profile as numbered entries of the form "font=substitute",
 * and can take a map over from an ini file. Load hands the entries to the engine, and Save writes
 * the engine's map back if it was marked as changed. Both answer false while the profile has an
 * ini file.
 */
#include "viewengine/include/font_map.h"
#include "viewer/services/application_services.h"

namespace {

constexpr char kSection[] = "Font Map";

/// Fonts that drawings often name, and that our own stroke font stands in for.
constexpr const char* kDefaultMap[] = {
    "monotxt.shx=txt.shx", "simplex.shx=txt.shx", "complex.shx=txt.shx", "italic.shx=txt.shx",
    "romans.shx=txt.shx",  "romand.shx=txt.shx",  "romanc.shx=txt.shx",  "romant.shx=txt.shx",
    "italicc.shx=txt.shx", "italict.shx=txt.shx", "scripts.shx=txt.shx", "scriptc.shx=txt.shx",
    "gothice.shx=txt.shx", "gothicg.shx=txt.shx", "gothici.shx=txt.shx", "iso.shx=txt.shx",
};

std::string keyOf(int index) {
    return "Map" + std::to_string(index);
}

}  // namespace

bool CFontMapOptGroup::Load() {
    m_bChanged = 0;
    const Profile& profile = QvApp().m_profile;
    if (profile.iniFile()) return false;
    if (!QvProfileSectionExists(kSection)) WriteDefaults();
    for (int i = 0;; ++i) {
        const std::string entry = profile.GetString(kSection, keyOf(i));
        // The first empty entry ends the map, so the numbers must run from Map0 without gaps.
        if (entry.empty()) return true;
        // "simplex.shx=txt.shx" is split at the first '='. An entry with no substitute is passed
        // over, but the reading goes on.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || equals + 1 == entry.size()) continue;
        dwgFontMapAdd(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str());
    }
}

bool CFontMapOptGroup::WriteDefaults() {
    int index = 0;
    for (const char* entry : kDefaultMap) {
        QvApp().m_profile.WriteString(kSection, keyOf(index++), entry);
    }
    return true;
}

bool CFontMapOptGroup::Save() {
    if (!m_bChanged) return true;
    Profile& profile = QvApp().m_profile;
    if (profile.iniFile()) return false;
    char name[DWG_MAX_PATH];
    char substitute[DWG_MAX_PATH];
    int count = 0;
    for (; dwgFontMapGet(count, name, substitute); ++count) {
        profile.WriteString(kSection, keyOf(count), std::string(name) + '=' + substitute);
    }
    // If 3 entries were written and 5 were stored before, Map3 and Map4 are deleted and the
    // failure at Map5 ends the loop. Left in place, they would be loaded again.
    for (int stale = count; QvDeleteProfileValue(kSection, keyOf(stale));) ++stale;
    // An empty entry keeps the section, and with it the defaults away.
    if (count == 0) profile.WriteString(kSection, keyOf(0), "");
    return true;
}

bool CFontMapOptGroup::ImportFromIni() {
    m_bChanged = 1;
    const std::optional<platform::IniFile>& file = QvApp().m_profile.iniFile();
    if (!file || !QvIniHasSection(kSection, *file)) return false;
    const auto& entries = file->section(kSection)->entries;
    // In the ini file the key is the font's own name, not a number.
    for (const auto& [name, substitute] : entries) {
        if (name.empty()) break;
        dwgFontMapAdd(name.c_str(), substitute.c_str());
    }
    return !entries.empty();
}
