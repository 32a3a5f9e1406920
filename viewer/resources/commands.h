#pragma once

#include <span>

#include "viewer/resources/command_ids.h"

namespace res {

/// How a command shows in menus and tool bars.
struct Command {
    cmd::Id id;
    const char* label;
    const char* prompt;          ///< for the status bar
    const char* icon = "";       ///< a name for `res::icon`
    const char* shortcuts = "";  ///< separated by "; "
};

std::span<const Command> commands();

}  // namespace res
