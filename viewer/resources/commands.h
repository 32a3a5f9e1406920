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
    /// For the status bar while the command is greyed: why, and what makes it available. Empty
    /// where the command's own prompt says enough.
    const char* greyedPrompt = "";
};

std::span<const Command> commands();

}  // namespace res
