/*
 * Turns the fragments' offsets, measured from the text's insertion point, into the points they are
 * drawn at. mtextAlign groups the fragments into lines, shifts these by the row and column of the
 * attachment, trimming blanks where a line is centred or set to the right, and last moves
 * fragments up or down within horizontal lines. The lines are spans into the layout's own vector,
 * so nothing may be added to it or removed from it meanwhile, and its fragments must be in
 * ascending order of line.
 */
#include "viewengine/render/text/mtext_layout.h"

#include <algorithm>
#include <cmath>

namespace tarvos {
namespace {

constexpr int kFirstVerticalFlow = 3;
constexpr int kLastVerticalFlow = 4;
constexpr int kAttachmentsPerRow = 3;

/// The column or the row of an attachment.
enum Side { kNear = 0, kMiddle = 1, kFar = 2 };

std::vector<MTextLine> linesOf(MTextLayout& layout) {
    std::vector<MTextLine> lines;
    // Each pass cuts the front line off the rest. That line holds at least the front fragment, so
    // the rest shrinks until it is empty.
    for (std::span rest(layout.fragments); !rest.empty();
         rest = rest.subspan(lines.back().size())) {
        lines.push_back(mtextLine(rest, rest.front().line));
    }
    return lines;
}

// In horizontal flow a blank counts as a width of 1 in the font, unmeasured: two blanks at height
// 2.5, spacing 1 and width factor 0.8 come to 4.
double widthOfBlanks(const MTextLayout& layout, const MTextFragment& fragment, size_t count) {
    return count * (layout.isVertical ? fragment.height * kLineSpacing : fragment.widthScale());
}

void mtextTrimTrailing(const MTextLayout& layout, MTextLine line) {
    MTextFragment& last = line.back();
    // Text of blanks alone gives npos, and adding 1 wraps that to 0, so nothing is kept.
    const size_t kept = last.text.find_last_not_of(' ') + 1;
    last.advance -= widthOfBlanks(layout, last, last.text.size() - kept);
    last.text.resize(kept);
}

void mtextTrimLeading(const MTextLayout& layout, MTextLine line) {
    MTextFragment& first = line.front();
    const size_t blanks = std::min(first.text.find_first_not_of(' '), first.text.size());
    const double width = widthOfBlanks(layout, first, blanks);
    first.text.erase(0, blanks);
    first.advance -= width;
    // The first fragment keeps its offset, so its remaining text starts where the blanks did and
    // the later ones close up by the same width.
    for (MTextFragment& later : line.subspan(1)) later.offset.x -= width;
}

double mtextTotalHeight(const MTextLayout& layout) {
    double lowest = 0;
    for (const MTextFragment& fragment : layout.fragments)
        lowest = std::min(lowest, fragment.offset.y);
    return -lowest;
}

double mtextTotalWidth(const MTextLayout& layout, const std::vector<MTextLine>& columns) {
    double width = 0;
    for (const MTextLine column : columns) width += mtextLineHeight(layout, column);
    return width;
}

void placeLines(MTextLayout& layout, const std::vector<MTextLine>& lines, int column, int row) {
    const double across =
        layout.isVertical ? mtextTotalWidth(layout, lines) : mtextTotalHeight(layout);
    const Vec3& origin = layout.mtext.insertion;
    // In a column, the place along it comes first: what the trimming takes from the start of a
    // column moves nothing down it.
    const auto offsetOf = [&](const MTextFragment& fragment) {
        return layout.isVertical ? Vec2{-fragment.offset.y, -fragment.offset.x} : fragment.offset;
    };
    for (const MTextLine line : lines) {
        const double untrimmed = mtextLineWidth(line);
        const double down = layout.isVertical ? untrimmed : across;
        for (MTextFragment& fragment : line) {
            fragment.insertion.y = origin.y + offsetOf(fragment).y + down * row / 2;
        }
        if (column != kNear) mtextTrimTrailing(layout, line);
        if (column == kMiddle) mtextTrimLeading(layout, line);

        const double along = layout.isVertical ? across : mtextLineWidth(line);
        for (MTextFragment& fragment : line) {
            fragment.insertion.x = origin.x + offsetOf(fragment).x - along * column / 2;
        }
    }
}

void mtextAlignInLine(const MTextLayout& layout, const std::vector<MTextLine>& lines) {
    const bool sitsLower =
        layout.fragments.back().line == 1 && layout.hasStacks && !layout.hasFrames;
    double rise = 0;
    for (const MTextLine line : lines) {
        // After the first line, heights include the line spacing, which is divided out here:
        // 4.16665 becomes 2.5.
        const double height =
            mtextLineHeight(layout, line) / (line.front().line == 1 ? 1 : kLineSpacing);
        for (MTextFragment& fragment : line) {
            if (fragment.alignment == kAlignBottom || fragment.alignment == kAlignNone) rise = 0;
            if (fragment.alignment == kAlignCentre) rise = (height - fragment.lineHeight) / 2;
            if (fragment.alignment == kAlignTop) rise = height - fragment.height;
            if (rise > 0) fragment.insertion.y += rise;
            if (sitsLower) fragment.insertion.y -= height / kLineSpacing / 2;
        }
    }
}

}  // namespace

// isVertical is worked out from the copied mtext, so it must stay declared after that member.
MTextLayout::MTextLayout(const DwgEntRecord& record)
    : header(record.header),
      mtext(record.mtext),
      isVertical(mtext.flowDirection >= kFirstVerticalFlow &&
                 mtext.flowDirection <= kLastVerticalFlow) {
    header.eed = nullptr;
    header.eedSize = 0;
    mtext.cellGap = std::abs(mtext.cellGap);
}

MTextLine mtextLine(std::span<MTextFragment> fragments, int line) {
    // A binary search, which needs the fragments in ascending order of line; a line that none of
    // them has gives an empty span.
    return std::ranges::equal_range(fragments, line, {}, &MTextFragment::line);
}

double mtextLineWidth(MTextLine line) {
    double width = 0;
    // The narrower part of a stacked fraction has an advance of 0, so a stack counts once, with
    // its wider part.
    for (const MTextFragment& fragment : line) width += fragment.advance;
    return width;
}

double mtextLineHeight(const MTextLayout& layout, MTextLine line) {
    double height = 0;
    for (const MTextFragment& fragment : line) {
        if (layout.isVertical) {
            height = std::max(height, fragment.height * fragment.widthFactor * kLineSpacing);
        } else {
            height =
                std::max({height, fragment.lineHeight, fragment.line == 1 ? fragment.height : 0});
        }
    }
    return height;
}

void mtextAlign(MTextLayout& layout) {
    const std::vector<MTextLine> lines = linesOf(layout);
    const int attachment = layout.mtext.attachment;
    if (attachment >= kTopLeft && attachment <= kBottomRight) {
        // Attachment 6 gives 5, hence row 1 and column 2: the middle, on the right. Values outside
        // 1 to 9 skip this placing.
        const auto [row, column] = std::div(attachment - kTopLeft, kAttachmentsPerRow);
        placeLines(layout, lines, column, row);
    }
    if (!layout.isVertical && !lines.empty()) mtextAlignInLine(layout, lines);
}

}  // namespace tarvos
