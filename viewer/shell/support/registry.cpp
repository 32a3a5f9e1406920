/*
 * Maps the viewer's registry calls onto the user's key store. All four functions pass their key
 * through fullKey, so a value is found again only under the root it was written with.
 */
#include "viewer/shell/support/registry.h"

#include "platform/system/key_store.h"

namespace {

// The key ".dwg" under Classes becomes Software\Classes\.dwg; keys of the other two roots are used
// as given.
std::string fullKey(RegistryRoot root, std::string_view key) {
    return (root == RegistryRoot::Classes ? R"(Software\Classes\)" : "") + std::string(key);
}

}  // namespace

std::optional<std::string> QvRegQueryString(RegistryRoot root, std::string_view key,
                                            std::string_view name) {
    return platform::KeyStore::user().text(fullKey(root, key), name);
}

void QvRegSetString(RegistryRoot root, std::string_view key, std::string_view name,
                    std::string_view text) {
    platform::KeyStore::user().setText(fullKey(root, key), name, text);
}

void QvRegDeleteValue(RegistryRoot root, std::string_view key, std::string_view name) {
    platform::KeyStore::user().removeValue(fullKey(root, key), name);
}

bool QvRegHasKey(RegistryRoot root, std::string_view key) {
    return platform::KeyStore::user().hasKey(fullKey(root, key));
}
