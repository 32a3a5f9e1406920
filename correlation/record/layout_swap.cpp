#include "correlation/record/layout_swap.h"

#include <algorithm>
#include <vector>

namespace palcorr {

const std::string_view recordLayouts[kLayoutCount] = {
    "16cssss20(ssssll)",
    "",
    "",
    "ssss(2d2ddssssssl144c)",
    "ssss256l",
    "2d2ddssssssl144c",
    "2cs4c20d",
    "ssss(2d2d2d2dddsscc144c16c2c)",
    "",
    "ssss(2d2ddssssssl144c)",
    "",
    "ssss(2d2ddssssssl144c)",
    "",
    "s256c",
    "ss256l",
    "ssss(ddddddsssssss50c144c)",
    "s6cl4cd32c32c",
    "",
    "",
    "ddddddsssssss50c144c",
    "s256c256c256c",
};

namespace {

constexpr std::size_t kFailed = std::string_view::npos;
/// Counts past this are no layout of ours, and would only overflow the arithmetic.
constexpr std::size_t kLargestCount = 1u << 20;

struct Walk {
    std::string_view layout;
    uint8_t* data;  ///< null when only measuring
    std::size_t size;
    std::size_t position;
};

void swapValues(uint8_t* data, std::size_t count, std::size_t width) {
    for (std::size_t value = 0; value < count; ++value) {
        std::reverse(data + value * width, data + (value + 1) * width);
    }
}

std::size_t fieldWidth(char code) {
    switch (code) {
        case 'c':
            return 1;
        case 's':
            return 2;
        case 'l':
            return 4;
        case 'd':
            return 8;
        default:
            return 0;
    }
}

std::size_t readCount(std::string_view layout, std::size_t& index) {
    std::size_t count = 0;
    bool hasDigit = false;
    while (index < layout.size() && layout[index] >= '0' && layout[index] <= '9') {
        count = std::min(count * 10 + static_cast<std::size_t>(layout[index] - '0'), kLargestCount);
        hasDigit = true;
        ++index;
    }
    return hasDigit ? count : 1;
}

/// One field item: advances past `count` values of the code's width, reversing multi-byte ones.
bool walkField(Walk& walk, char code, std::size_t count) {
    const std::size_t width = fieldWidth(code);
    if (width == 0) return false;
    const std::size_t bytes = width * count;
    if (walk.data != nullptr && bytes > walk.size - walk.position) return false;
    if (walk.data != nullptr && width > 1) swapValues(walk.data + walk.position, count, width);
    walk.position += bytes;
    return true;
}

std::size_t walkItems(Walk& walk, std::size_t start, std::size_t repeat) {
    std::size_t stop = start;
    for (std::size_t round = 0; round < repeat; ++round) {
        std::size_t index = start;
        while (index < walk.layout.size() && walk.layout[index] != ')') {
            const std::size_t count = readCount(walk.layout, index);
            if (index >= walk.layout.size()) return kFailed;
            const char code = walk.layout[index];
            ++index;
            if (code == '(') {
                const std::size_t close = walkItems(walk, index, count);
                if (close == kFailed || close >= walk.layout.size()) return kFailed;
                index = close + 1;
            } else if (!walkField(walk, code, count)) {
                return kFailed;
            }
        }
        stop = index;
    }
    return stop;
}

}  // namespace

std::size_t swapByLayout(std::string_view layout, int32_t repeat, std::span<uint8_t> buffer,
                         std::size_t& position) {
    if (position > buffer.size()) return kFailed;
    Walk walk{layout, buffer.data(), buffer.size(), position};
    const std::size_t stop = walkItems(walk, 0, repeat < 0 ? 0 : static_cast<std::size_t>(repeat));
    position = walk.position;
    return stop;
}

std::size_t layoutSize(std::string_view layout) {
    Walk walk{layout, nullptr, 0, 0};
    if (walkItems(walk, 0, 1) != layout.size()) return 0;
    return walk.position;
}

bool swapRecord(std::span<uint8_t> buffer, int32_t entryType) {
    if (entryType < 0 || entryType >= kEntryTypeCount) return false;
    const std::string_view layout = recordLayouts[entryType + 1];
    if (layout.empty() || buffer.size() < layoutSize(layout)) return false;
    // Work on a copy, so that a layout that fails part-way leaves the record as it was.
    std::vector<uint8_t> copy(buffer.begin(), buffer.end());
    std::size_t position = 0;
    if (swapByLayout(layout, 1, copy, position) == std::string_view::npos) return false;
    std::copy(copy.begin(), copy.end(), buffer.begin());
    return true;
}

void swapShorts(uint8_t* data, std::size_t count) {
    swapValues(data, count, 2);
}

void swapLongs(uint8_t* data, std::size_t count) {
    swapValues(data, count, 4);
}

void swapDoubles(uint8_t* data, std::size_t count) {
    swapValues(data, count, 8);
}

}  // namespace palcorr
