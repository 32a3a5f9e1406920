#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvos {

/// Fills a plotter's format: each integer conversion takes the next value, and "%%" is a percent
/// sign. Any other conversion, and one that has no value left, is copied as it stands.
std::string plotterCommand(std::string_view format, std::initializer_list<int> values = {});

/// A pen setting. For 0 it is the bare command, which asks for the plotter's default.
std::string penSettingCommand(std::string_view format, int value);

}  // namespace tarvos
