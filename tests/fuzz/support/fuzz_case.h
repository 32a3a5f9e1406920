#pragma once

// What every fuzz target shares: a process set up as a test program is, and a folder of its own
// for the input and for what the target writes back out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

/// Settings, cache and runtime folders of the process's own, and no display. Only the first call
/// does anything.
void startOnce();

/// The process's scratch folder, with a slash at the end. It goes away when the process ends.
const std::string& scratchFolder();

/// Writes the input to `name` in the scratch folder, and answers its full path.
std::string writeInput(const uint8_t* data, size_t size, std::string_view name);

/// A path in the scratch folder for what a target writes back out.
std::string outputPath(std::string_view name);

}  // namespace fuzz
