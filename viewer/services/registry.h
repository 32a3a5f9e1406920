#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The user's and the machine's keys are one tree here; file types have a branch in it.
enum class RegistryRoot { Classes, CurrentUser, LocalMachine };

/// The empty name is a key's default value.
std::optional<std::string> QvRegQueryString(RegistryRoot root, std::string_view key,
                                            std::string_view name = {});
void QvRegSetString(RegistryRoot root, std::string_view key, std::string_view name,
                    std::string_view text);
void QvRegDeleteValue(RegistryRoot root, std::string_view key, std::string_view name);
bool QvRegHasKey(RegistryRoot root, std::string_view key);

// Values under a key's subkey: the key path is the key, a backslash and the subkey. A read answers
// the default when the key or the value is missing; a write answers 1 when the value was set.

std::uint32_t QvRegReadDword(RegistryRoot root, std::string_view key, std::string_view subkey,
                             std::string_view name, std::uint32_t fallback);
int QvRegWriteDword(RegistryRoot root, std::string_view key, std::string_view subkey,
                    std::string_view name, std::uint32_t value);
/// A text of more than 254 bytes, which a 255-byte buffer cannot hold, gives the default.
std::string QvRegReadString(RegistryRoot root, std::string_view key, std::string_view subkey,
                            std::string_view name, std::string_view fallback);
int QvRegWriteString(RegistryRoot root, std::string_view key, std::string_view subkey,
                     std::string_view name, std::string_view text);
