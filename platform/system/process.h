#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace platform {

/// Starts a program and lets it run on its own. A name without a `/` is looked for along PATH. No
/// shell sees the arguments: each reaches the program as it is.
[[nodiscard]] std::error_code startProgram(const std::string& program,
                                           const std::vector<std::string>& arguments);

}  // namespace platform
