/*
 * Reads the plug-in's settings from a key store that the caller passes in, and looks up its
 * built-in texts. A read joins the subkey to the settings key, asks the store for a number or a
 * text, and gives the caller's default when the value is missing or out of bounds. The readers of
 * the resource directory and the search order are built on these two; the text lookup needs no
 * store.
 */
#include "correlation/sources/settings.h"

#include <limits>

#include "platform/system/key_store.h"

namespace palcorr {

namespace {

struct StringResource {
    int32_t id;
    std::string_view text;
};

/// The module's string table: the source names, then the world-file extensions by format.
constexpr StringResource kStringTable[] = {
    {kTextImageFile, "Image File"},
    {kTextResourceFile, "Resource File"},
    {kTextWorldFile, "World File"},
    {57345, ".bpw"},
    {57346, ".clw"},
    {57347, ".fiw"},
    {57348, ".blw"},
    {57349, ".gfw"},
    {57350, ".i4w"},
    {57351, ".isw"},
    {57352, ".jgw"},
    {57353, ".pxw"},
    {57354, ".ptw"},
    {57355, ".pgw"},
    {57356, ".rcw"},
    {57357, ".taw"},
    {57358, ".tfw"},
    {57359, ".wld"},
};

constexpr char kKeySeparator = '\\';

}  // namespace

std::string settingsKeyOf(std::string_view subkey) {
    std::string key = palcorrSettingsKey;
    key.push_back(kKeySeparator);
    key.append(subkey);
    return key;
}

int32_t readSettingNumber(const platform::KeyStore& store, std::string_view subkey,
                          std::string_view name, int32_t fallback) {
    const auto value = store.number(settingsKeyOf(subkey), name);
    if (!value) return fallback;
    // Signed and unsigned 32-bit values both pass: 4294967295 comes out as -1 through the casts
    // below, while 4294967296 gives the fallback.
    if (*value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<uint32_t>::max()) {
        return fallback;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(*value));
}

std::string readSettingText(const platform::KeyStore& store, std::string_view subkey,
                            std::string_view name, std::string_view fallback) {
    const auto value = store.text(settingsKeyOf(subkey), name);
    if (!value || value->size() > kLongestSettingText) return std::string(fallback);
    return *value;
}

std::string resourceDirectory(const platform::KeyStore& store) {
    std::string directory =
        readSettingText(store, kConfigurationSubkey, kResourceDirectoryValue, "");
    // The file's stem is later appended directly to the directory, so a missing separator is added
    // here: "maps" becomes "maps/".
    if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

int32_t resourceSearchOrder(const platform::KeyStore& store) {
    return readSettingNumber(store, kConfigurationSubkey, kResourceSearchOrderValue, 0);
}

std::string_view loadText(int32_t id) {
    for (const auto& [resourceId, text] : kStringTable) {
        if (resourceId == id) return text;
    }
    return {};
}

}  // namespace palcorr
