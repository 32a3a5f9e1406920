#include "viewer/services/registry.h"

#include "platform/system/key_store.h"

namespace {

/// A text value's buffer holds this many bytes with its terminating zero.
constexpr std::size_t kStringBufferBytes = 255;

std::string fullKey(RegistryRoot root, std::string_view key) {
    return (root == RegistryRoot::Classes ? R"(Software\Classes\)" : "") + std::string(key);
}

std::string subkeyPath(RegistryRoot root, std::string_view key, std::string_view subkey) {
    return fullKey(root, std::string(key) + '\\' + std::string(subkey));
}

/// A value is set once the store's file holds it.
int flushed() {
    return platform::KeyStore::user().flush() ? 0 : 1;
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

std::uint32_t QvRegReadDword(RegistryRoot root, std::string_view key, std::string_view subkey,
                             std::string_view name, std::uint32_t fallback) {
    const std::optional<std::int64_t> value =
        platform::KeyStore::user().number(subkeyPath(root, key, subkey), name);
    // Only the low 32 bits fit the value's buffer.
    return value ? static_cast<std::uint32_t>(*value) : fallback;
}

int QvRegWriteDword(RegistryRoot root, std::string_view key, std::string_view subkey,
                    std::string_view name, std::uint32_t value) {
    platform::KeyStore::user().setNumber(subkeyPath(root, key, subkey), name, value);
    return flushed();
}

std::string QvRegReadString(RegistryRoot root, std::string_view key, std::string_view subkey,
                            std::string_view name, std::string_view fallback) {
    const std::optional<std::string> value =
        platform::KeyStore::user().text(subkeyPath(root, key, subkey), name);
    // A text that does not fit the buffer with its terminating zero cannot be read: a folder cut
    // short would name another folder.
    if (!value || value->size() >= kStringBufferBytes) return std::string(fallback);
    return *value;
}

int QvRegWriteString(RegistryRoot root, std::string_view key, std::string_view subkey,
                     std::string_view name, std::string_view text) {
    platform::KeyStore::user().setText(subkeyPath(root, key, subkey), name, text);
    return flushed();
}
