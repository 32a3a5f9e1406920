#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/module.h"

/// The key of a module: its file name in lower case, with ".krx" if it has no extension.
std::string kxrxNormalizedModuleName(std::string_view name);

/// Loads a module's file and checks that it was built for this library. With `print` it tells
/// the console why not.
std::optional<platform::Module> kxrxOpenModuleFile(const std::string& name, bool print);
