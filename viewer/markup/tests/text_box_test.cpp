/*
 * Checks how QvLayOutTextBox breaks text into lines and where it puts them. The box is given by
 * two opposite corners, and the order of their y values decides whether lines are counted from the
 * top or from the bottom. The first two tests look only at the text, through linesOf; the later
 * ones call the layout directly to see positions and the empty result.
 */
#include "viewer/markup/redline/text_box.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The text height is fixed at 1 and the box starts at x = 0, so its second corner gives the width
// in text heights.
std::vector<std::string> linesOf(const std::string& text, double widthInHeights) {
    std::vector<std::string> lines;
    for (const TextBoxLine& line :
         QvLayOutTextBox(text, {0, 10, 0}, {widthInHeights, 0, 0}, 1, 0)) {
        lines.push_back(line.text);
    }
    return lines;
}

TEST(TextBox, LinesBreakAtWhiteSpaceAndNeverInAWord) {
    const struct {
        std::string text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc def ghi", 8, {"abc def", "ghi"}},
        {"abc def ghi", 7, {"abc", "def", "ghi"}},
        {"abcdefghijkl xy", 5, {"abcdefghijkl", "xy"}},
        {"one\r\ntwo\n\nthree", 20, {"one", "two", "three"}},
        {"  lead", 20, {"  lead"}},
        {"a", 0.5, {"a"}},
    };
    for (const auto& [text, width, lines] : cases) EXPECT_EQ(linesOf(text, width), lines) << text;
}

TEST(TextBox, AtMostSixteenLines) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "l" + std::to_string(i) + "\n";
    EXPECT_EQ(linesOf(text, 10).size(), 16u);
}

TEST(TextBox, LinesRunDownFromTheTopOrUpFromTheBottom) {
    const std::vector<TextBoxLine> fromTop = QvLayOutTextBox("a b", {0, 10, 0}, {1, 0, 0}, 1, 0);
    ASSERT_EQ(fromTop.size(), 2u);
    EXPECT_DOUBLE_EQ(fromTop[0].at.y, 9) << "one text height below the top";
    EXPECT_DOUBLE_EQ(fromTop[1].at.y, 7.5);

    const std::vector<TextBoxLine> fromBottom = QvLayOutTextBox("a b", {0, 0, 0}, {1, 10, 0}, 1, 0);
    ASSERT_EQ(fromBottom.size(), 2u);
    // Two lines plus one make 3 heights above y = 0.
    EXPECT_DOUBLE_EQ(fromBottom[0].at.y, 3) << "lines + 1 text heights above the bottom";

    const std::vector<TextBoxLine> turned =
        QvLayOutTextBox("a b", {0, 10, 0}, {1, 0, 0}, 1, std::acos(-1.0) / 2);
    ASSERT_EQ(turned.size(), 2u);
    // The quarter turn puts the step of 1.5 between lines along x; the tolerance absorbs the
    // rounding of the angle.
    EXPECT_NEAR(turned[1].at.x - turned[0].at.x, -1.5, 1e-12);
}

TEST(TextBox, NoHeightGivesNoLines) {
    EXPECT_TRUE(QvLayOutTextBox("text", {0, 0, 0}, {1, 1, 0}, 0, 0).empty());
}

}  // namespace
