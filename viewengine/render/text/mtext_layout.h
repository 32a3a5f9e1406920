#pragma once

// A multi-line text as fragments: runs of characters that look alike, each drawn as one TEXT.

#include <span>
#include <string>
#include <vector>

#include "viewengine/include/view.h"

namespace tarvos {

/// From one baseline to the next, in text heights.
inline constexpr double kLineSpacing = 1.66666;

/// Row by row: left, centre and right of the top, the middle and the bottom.
enum MTextAttachment { kTopLeft = 1, kTopCentre = 2, kMiddleCentre = 5, kBottomRight = 9 };

enum MTextInLineAlignment { kAlignBottom = 0, kAlignCentre = 1, kAlignTop = 2, kAlignNone = 3 };

struct MTextFragment {
    std::string text;
    /// Empty for the layout's text style.
    std::string fontName;
    double height = 0;
    double widthFactor = 1;
    double oblique = 0;
    double spacing = 1;
    int colour = DWG_COLOUR_BYBLOCK;
    bool isUnderlined = false;
    bool isOverlined = false;
    bool isVertical = false;

    /// From 1. In vertical flow a line is a column.
    int line = 1;
    double lineHeight = 0;
    int alignment = kAlignBottom;
    double advance = 0;
    /// From the text's insertion point: x along the line, y upwards.
    Vec2 offset{};
    /// Where the alignment has put it.
    Vec2 insertion{};

    /// What a width of 1 in its font comes to.
    double widthScale() const { return height * spacing * widthFactor; }
};

struct MTextLayout {
    explicit MTextLayout(const DwgEntRecord& record);

    /// In the order of their lines.
    std::vector<MTextFragment> fragments;
    DwgEntHeader header;
    DwgMText mtext;
    bool isVertical;
    bool hasFrames = false;
    bool hasStacks = false;
};

using MTextLine = std::span<MTextFragment>;

/// Those of the fragments that are in a line.
MTextLine mtextLine(std::span<MTextFragment> fragments, int line);
double mtextLineWidth(MTextLine line);
/// In vertical flow, the width of the column.
double mtextLineHeight(const MTextLayout& layout, MTextLine line);

/// Cuts the contents into fragments, by their format codes and the reference width.
void mtextParse(MTextLayout& layout, const DwgRecord& dwg);
/// Gives every fragment its insertion point.
void mtextAlign(MTextLayout& layout);

}  // namespace tarvos
