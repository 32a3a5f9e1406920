/*
 * Reads how an application is registered for demand loading from the user's key store. A read
 * first takes the load controls and an optional redirection from the application's own key, then
 * the loader path and the display name from two subkeys of wherever that led. Each step runs only
 * if the one before it succeeded, and the first failure is the result. The object keeps its
 * earlier values unless the whole chain succeeds.
 */
#include "database/runtime/app_registration.h"

#include <iterator>
#include <vector>

#include "database/include/library.h"
#include "platform/system/key_store.h"

namespace {

using Registration = KxAppRegistration;

constexpr size_t kMaxValueCount = 2;
constexpr size_t kMaxValueNameLength = 127;

/// In the order of KxAppRegistration::Root.
constexpr std::string_view kRootNames[] = {
    R"(\\HKEY_CLASSES_ROOT)",
    R"(\\HKEY_CURRENT_USER)",
    R"(\\HKEY_LOCAL_MACHINE)",
    R"(\\HKEY_USERS)",
};

Registration::Result parseRegistrationPath(std::string_view path, Registration::Values& values) {
    for (size_t root = 0; root < std::size(kRootNames); ++root) {
        if (!platform::startsWithNoCase(path, kRootNames[root])) continue;
        const size_t separator = path.find('\\', kRootNames[root].size());
        // A root name with no backslash after it leads to no key, so it ends as kBadValue, just
        // like an unknown root.
        if (separator == std::string_view::npos) break;
        values.root = static_cast<Registration::Root>(root);
        values.registrationPath = platform::trimmed(path.substr(separator + 1));
        return Registration::kOk;
    }
    return Registration::kBadValue;
}

// Accepts LOADCTRLS alone or together with REGPATH. LOADCTRLS must be present as a number; without
// REGPATH, the root and path set by the caller stand.
Registration::Result readApplicationKey(const platform::KeyStore& store, const std::string& key,
                                        Registration::Values& values) {
    const std::vector<std::string> names = store.valueNames(key);
    if (names.empty()) return Registration::kEmptyKey;
    const auto loadControls = store.number(key, "LOADCTRLS");
    if (names.size() > kMaxValueCount || !loadControls) return Registration::kUnexpectedValues;
    values.loadControls = static_cast<uint32_t>(*loadControls);

    for (const std::string& name : names) {
        // An overlong name is passed over rather than rejected, though it still counts towards
        // kMaxValueCount.
        if (name.size() > kMaxValueNameLength || platform::equalNoCase(name, "LOADCTRLS")) continue;
        const auto path = store.text(key, name);
        if (!path || !platform::equalNoCase(name, "REGPATH"))
            return Registration::kUnexpectedValues;
        // Nothing is left to check here: LOADCTRLS exists and there are at most two values, so
        // REGPATH is the only other one.
        return parseRegistrationPath(*path, values);
    }
    return Registration::kOk;
}

// Takes the value that the store lists first, whatever its name. It must be text.
Registration::Result readFirstValue(const platform::KeyStore& store, const std::string& key,
                                    std::string& value) {
    const std::vector<std::string> names = store.valueNames(key);
    if (names.empty()) return Registration::kEmptyKey;
    const auto text = store.text(key, names.front());
    if (!text) return Registration::kBadValue;
    value = platform::trimmed(*text);
    return Registration::kOk;
}

}  // namespace

const std::string& kxdbApplicationsKey() {
    static const std::string key = std::string(kxdbTethraRegistryKey()) + "\\Applications";
    return key;
}

KxAppRegistration::Result KxAppRegistration::readRegistry(std::string_view name, Values& values) {
    const platform::KeyStore& store = platform::KeyStore::user();
    const std::string key = kxdbApplicationsKey() + '\\' + std::string(name);
    // A separator in the name would reach another key: "A\Loader" would open the Loader subkey of
    // A.
    const bool isPlainName = !name.empty() && name.find_first_of("\\/") == std::string_view::npos;
    if (!isPlainName || !store.hasKey(key)) return kNoApplication;

    // The defaults for an application without REGPATH: its subkeys then lie under its own key.
    // They must be set before readApplicationKey, which may replace both.
    values.root = kLocalMachine;
    values.registrationPath = key;
    Result result = readApplicationKey(store, key, values);
    const std::string& path = values.registrationPath;
    if (result == kOk) result = readFirstValue(store, path + "\\Loader", values.loaderPath);
    if (result == kOk) result = readFirstValue(store, path + "\\Name", values.nameValue);
    return result;
}

// Trims again inside the quotes, so that `" Foo "` gives `Foo`. Status and values of an earlier
// read stay until the next read().
void KxAppRegistration::setAppName(std::string_view name) {
    name = platform::trimmed(name);
    if (name.starts_with('"')) name.remove_prefix(1);
    if (name.ends_with('"')) name.remove_suffix(1);
    m_appName = platform::trimmed(name);
}

KxAppRegistration::Status KxAppRegistration::read() {
    if (m_appName.empty()) return kNotRead;
    // readRegistry may fill some members before it fails, so it works on a local that is moved in
    // only after success.
    Values values;
    m_status = readRegistry(m_appName, values) == kOk ? kRead : kReadingFailed;
    if (m_status == kRead) m_values = std::move(values);
    return m_status;
}
