#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/system/ascii.h"
#include "platform/system/bytes.h"

namespace platform {

/// Settings as a tree of keys, each with named values, kept in one text file. A key is a path with
/// backslashes, such as `Software\Korvane\Tethra`. Keys and names are case-blind, and the empty
/// name is a key's default value.
///
/// Changes stay in memory until `flush`, which lays them over what the file holds by then, so that
/// two programs keep each other's settings. A damaged file is set aside as `<path>.damaged`.
class KeyStore {
public:
    /// The user's store: registry.ini in the settings folder. It is flushed when the program ends.
    static KeyStore& user();

    explicit KeyStore(std::string path);
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    /// Each answers nothing for a value that is absent or not of that form.
    std::optional<std::string> text(std::string_view key, std::string_view name) const;
    std::optional<std::int64_t> number(std::string_view key, std::string_view name) const;
    std::optional<Bytes> bytes(std::string_view key, std::string_view name) const;

    bool hasKey(std::string_view key) const;
    std::vector<std::string> subKeys(std::string_view key) const;
    std::vector<std::string> valueNames(std::string_view key) const;

    void setText(std::string_view key, std::string_view name, std::string_view value);
    void setNumber(std::string_view key, std::string_view name, std::int64_t value);
    void setBytes(std::string_view key, std::string_view name, ByteView value);
    void createKey(std::string_view key);
    void removeValue(std::string_view key, std::string_view name);

    /// Removes the key with all that is below it.
    void removeKey(std::string_view key);

    /// Writes the changes. On failure they are kept, and the file is as it was.
    std::error_code flush();

private:
    using Values = std::map<std::string, std::string, LessNoCase>;
    using Keys = std::map<std::string, Values, LessNoCase>;

    enum class Operation { CreateKey, SetValue, RemoveValue, RemoveKey };
    struct Change {
        Operation operation;
        std::string key;
        std::string name;
        std::string value;
    };

    void load();
    void apply(const Change& change);
    void change(Operation operation, std::string_view key, std::string_view name = {},
                std::string_view value = {});
    std::string fileText() const;

    std::string m_path;
    Keys m_keys;
    std::vector<Change> m_unsaved;
};

}  // namespace platform
