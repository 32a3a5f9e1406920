#pragma once

// The settings and the results of one comparison of two drawings.

#include <cstdint>

#include "viewengine/include/basics.h"

/// What a comparison answers.
enum CompareResult {
    kCompareCompleted = 0,
    kCompareNoHandles = 5000,     ///< a drawing has no handles to pair its entities by
    kCompareLimitReached = 5001,  ///< the difference limit was reached
    kCompareCancelled = 5002      ///< by the user
};

/// The categories of the result, in the order of `QvCompareJob::categories`.
enum CompareCategoryIndex {
    kCategoryUnchanged = 0,
    kCategoryOnlyInA = 1,
    kCategoryOnlyInB = 2,
    kCategoryChangedA = 3,  ///< A's version of a changed entity
    kCategoryChangedB = 4,  ///< B's version of a changed entity
    kCategoryCount = 5
};

inline constexpr int kCategoryNameSize = 34;
/// A name longer than this, which only an edited profile can hold, is cut.
inline constexpr int kCategoryNameLength = 33;

/// One layer of the result.
struct QvCompareCategory {
    /// In the result drawing, once it is made; -1 while the category is off.
    std::int32_t layer = -1;
    /// Empty switches the category off.
    char name[kCategoryNameSize] = {};
    std::int32_t colour = 0;  ///< a colour index from 1 to 8

    bool isOn() const { return layer >= 0; }
};

/// Receives the messages of the index preparation; null clears the message shown.
using CompareMessageCallback = void (*)(const char* text);

struct QvCompareJob {
    DwgRecord* drawingA = nullptr;
    DwgRecord* drawingB = nullptr;
    DwgRecord* result = nullptr;
    QvCompareCategory categories[kCategoryCount];
    std::int16_t geometryOnly = 0;  ///< compares no common header and no extended data
    std::int16_t useIndexFiles = 0;
    std::int16_t saveIndexFiles = 0;
    std::int16_t spareFlag = 0;  ///< the dialog's fourth box; nothing reads it
    std::uint32_t differenceLimit = 0;
    std::uint32_t differenceCount = 0;
    CompareMessageCallback messageCallback = nullptr;
    std::int16_t limitEnabled = 0;
    std::uint16_t cancelled = 0;
    std::uint32_t totalCount = 0;  ///< entities compared or copied
    std::uint32_t unchangedCount = 0;
    std::uint32_t unreadableCount = 0;

    QvCompareCategory& category(CompareCategoryIndex index) { return categories[index]; }
};

/// Sets a category's name, cut to what the field holds.
void QvSetCategoryName(QvCompareCategory& category, const char* name);
