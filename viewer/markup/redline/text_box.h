#pragma once

#include <string>
#include <vector>

#include "viewengine/include/linear_algebra.h"

/// One line of a text box: where its baseline starts, in drawing units, and its text.
struct TextBoxLine {
    Vec2 at;
    std::string text;
};

/// A text box holds at most this many lines.
inline constexpr int kTextBoxLineLimit = 16;

/// Breaks a text into the lines of a box between two corners, a line being as many characters
/// wide as the box is text heights wide. Words are never split, a line break in the text ends a
/// line, and the lines run down the box from its top, turned by the view's twist.
std::vector<TextBoxLine> QvLayOutTextBox(const std::string& text, const Vec3& first,
                                         const Vec3& second, double height, double twist);
