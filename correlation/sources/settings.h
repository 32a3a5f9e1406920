#pragma once

// The plug-in's settings, read from the one key store under the key that it shares with the
// viewer's configuration, and its texts: the source names and the world-file extensions. The texts
// are the plug-in's own; no separate resource library replaces them on this system.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class KeyStore;
}

namespace palcorr {

inline constexpr char palcorrSettingsKey[] = "SOFTWARE\\Korvane\\Brisca\\2.0\\Ostrel compatibility";
inline constexpr char kConfigurationSubkey[] = "Configuration";
inline constexpr char kResourceDirectoryValue[] = "ResourceDirectory";
inline constexpr char kResourceSearchOrderValue[] = "ResourceSearchOrder";
inline constexpr char kInstallDirValue[] = "InstallDir";
/// Texts longer than this are no setting of ours: the default stands for them.
inline constexpr std::size_t kLongestSettingText = 254;

/// The key of a subkey under the settings key; an empty subkey leaves a trailing backslash.
std::string settingsKeyOf(std::string_view subkey);

/// A 32-bit value, or the default when it is absent or not a number of 32 bits.
int32_t readSettingNumber(const platform::KeyStore& store, std::string_view subkey,
                          std::string_view name, int32_t fallback);
/// A text value, or the default when it is absent or too long.
std::string readSettingText(const platform::KeyStore& store, std::string_view subkey,
                            std::string_view name, std::string_view fallback);

/// The directory of resource files, ending in a separator when it is set; empty when not.
std::string resourceDirectory(const platform::KeyStore& store);
/// 0: beside the image first; any other value: the resource directory first.
int32_t resourceSearchOrder(const platform::KeyStore& store);

/// The text of a string resource, or empty for an id that has none.
enum TextId : int32_t { kTextImageFile = 1, kTextResourceFile = 2, kTextWorldFile = 3 };
std::string_view loadText(int32_t id);

}  // namespace palcorr
