#pragma once

#include <QRect>
#include <optional>
#include <string>

#include "viewer/framework/document_frame.h"

inline constexpr char kMainPlacementKey[] = "WindowPos";

/// Where a window lies, as the profile has it: ten numbers, separated by commas.
struct WindowPlacement {
    static std::optional<WindowPlacement> parse(const std::string& text);
    static WindowPlacement of(const QWidget& window, const QRect& normalArea);
    std::string text() const;

    ShowCommand showCommand = kShowNormal;
    QRect normalArea;
};
