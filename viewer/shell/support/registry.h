#pragma once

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
