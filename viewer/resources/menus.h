#pragma once

#include <vector>

#include "viewer/resources/command_ids.h"

namespace res {

inline constexpr cmd::Id kSeparator = cmd::kNone;

/// A command, a separator, or a titled sub-menu.
struct MenuItem {
    MenuItem(cmd::Id command) : id(command) {}
    MenuItem(const char* subMenuTitle, std::vector<MenuItem> subItems)
        : title(subMenuTitle), items(std::move(subItems)) {}

    cmd::Id id = cmd::kNone;
    const char* title = nullptr;
    std::vector<MenuItem> items;
};
using Menu = std::vector<MenuItem>;

/// The sub-menu with this title also lists the open windows.
inline constexpr char kWindowMenuTitle[] = "&Window";

/// `cmd::kFirstRecentFile` stands for all the recent files.
const Menu& menuBar();

enum ContextMenu { kTreeMenu, kBarMenu, kDrawingMenu, kOtherFormatMenu, kFallbackMenu };
const Menu& contextMenu(ContextMenu which);

struct ToolBar {
    cmd::Id id;
    int row;
    std::vector<cmd::Id> buttons;
};

/// In the order in which they dock.
const std::vector<ToolBar>& toolBars();

}  // namespace res
