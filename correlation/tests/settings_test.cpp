#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "correlation/sources/settings.h"
#include "platform/system/key_store.h"

namespace palcorr {
namespace {

TEST(CorrelationSettings, ComeFromTheSharedKey) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("correlation_settings_" + std::to_string(::getpid()) + ".ini"))
                                 .string();
    platform::KeyStore store(path);
    EXPECT_EQ(resourceDirectory(store), "");
    EXPECT_EQ(resourceSearchOrder(store), 0);
    const std::string key = settingsKeyOf(kConfigurationSubkey);
    EXPECT_EQ(key, "SOFTWARE\\Korvane\\Brisca\\2.0\\Ostrel compatibility\\Configuration");
    EXPECT_EQ(settingsKeyOf(""), std::string(palcorrSettingsKey) + "\\");
    const struct {
        const char* stored;
        const char* directory;
    } cases[] = {{"/srv/res", "/srv/res/"}, {"/srv/res/", "/srv/res/"}, {"C:\\Res\\", "C:\\Res\\"}};
    for (const auto& [stored, directory] : cases) {
        store.setText(key, kResourceDirectoryValue, stored);
        EXPECT_EQ(resourceDirectory(store), directory);
    }
    store.setText(key, kResourceDirectoryValue, std::string(300, 'x'));
    EXPECT_EQ(resourceDirectory(store), "");
    store.setNumber(key, kResourceSearchOrderValue, 1);
    EXPECT_EQ(resourceSearchOrder(store), 1);
    store.setNumber(key, kResourceSearchOrderValue, int64_t{1} << 40);
    EXPECT_EQ(resourceSearchOrder(store), 0);
    std::filesystem::remove(path);
}

TEST(CorrelationSettings, TextsAreThePluginsOwn) {
    EXPECT_EQ(loadText(kTextImageFile), "Image File");
    EXPECT_EQ(loadText(kTextResourceFile), "Resource File");
    EXPECT_EQ(loadText(kTextWorldFile), "World File");
    EXPECT_EQ(loadText(57358), ".tfw");
    EXPECT_EQ(loadText(4), "");
}

}  // namespace
}  // namespace palcorr
