/*
 * Checks small value types of the database core against known results: dates against std::chrono,
 * colours by their reference count and a trip through a copy filer, and chunk lists by the order
 * of their items.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "database/core/chunk_list.h"
#include "database/core/filers/copy_filer.h"
#include "database/include/color.h"
#include "database/include/complex_color.h"
#include "database/include/date.h"

namespace {

TEST(Date, AgreesWithTheCalendar) {
    constexpr int kJulianDayOf1970 = 2440588;
    // Covers about 547 years on either side of 1970, by the Gregorian rule throughout, since
    // std::chrono applies it to dates before 1582 as well.
    for (int days = -200'000; days < 200'000; days += 7) {
        const std::chrono::year_month_day expected{std::chrono::sys_days(std::chrono::days(days))};
        KxDbDate date;
        date.setDate(unsigned(expected.month()), unsigned(expected.day()), int(expected.year()));
        ASSERT_EQ(date.julianDay(), kJulianDayOf1970 + days);
        ASSERT_EQ(date.year(), int(expected.year()));
        ASSERT_EQ(unsigned(date.month()), unsigned(expected.month()));
        ASSERT_EQ(unsigned(date.day()), unsigned(expected.day()));
    }
}

TEST(Date, TimeCarriesIntoTheDay) {
    KxDbDate date;
    // One millisecond before day 10 is day 9 at 86,400,000 - 1. Hour 47 is then 24 + 23, so the
    // day goes up by one and the minutes stay.
    date.setJulianDate(10, -1);
    EXPECT_EQ(date.julianDay(), 9);
    EXPECT_EQ(date.msecsPastMidnight(), 86'399'999);
    date.setHour(47);
    EXPECT_EQ(date.julianDay(), 10);
    EXPECT_EQ(date.minute(), 59);
    // The fraction counts from midnight, so .5 is noon.
    date.setJulianFraction(2451545.5);
    EXPECT_EQ(date.hour(), 12);
    date.setJulianFraction(NAN);
    EXPECT_EQ(date, KxDbDate());
}

TEST(Color, CountsAndFilesAComplexColor) {
    KxCmComplexColor shared;
    KxCmColor color;
    color.setComplexColor(shared.incReference());
    EXPECT_EQ(color.setColorIndex(5), Ozra::eOk);
    EXPECT_EQ(color.setColorIndex(257), Ozra::eOutOfRange);
    {
        const KxCmColor copy = color;
        EXPECT_EQ(shared.referenceCount(), 2);
    }
    EXPECT_EQ(shared.referenceCount(), 1);

    KxDbDwgCopyFiler filer;
    filer.write(color, 77);
    filer.seek(0, KxDb::kSeekStart);
    EXPECT_EQ(filer.next<KxCmColor>().colorIndex(), 5);
    // Finding 77 next shows that the colour read back exactly as much as it wrote.
    EXPECT_EQ(filer.next<int>(), 77);
}

TEST(ChunkList, KeepsItsOrderAcrossChunksAndLists) {
    KxDbChunkList list(sizeof(int), 4);
    KxDbChunkList other(sizeof(int), 4);
    for (int i = 0; i < 12; ++i) {
        // After the pop, list ends up with 1 to 6 and other with 7 to 11, so the walk over the
        // joined list leaves expected at 12.
        ASSERT_EQ((i < 7 ? list : other).append(&i), Ozra::eOk);
        if (i == 2) list.popFront();  // so that the first ring wraps around
    }
    list.appendAll(other);
    EXPECT_EQ(other.popFront(), Ozra::eOutOfRange);

    int expected = 1;
    KxDbChunkListIterator walk(list);
    for (walk.start(); !walk.done(); walk.next())
        EXPECT_EQ(*static_cast<int*>(walk.current()), expected++);
    EXPECT_EQ(expected, 12);
    EXPECT_EQ(KxDbChunkList(sizeof(int), 1).append(&expected), Ozra::eBufferTooSmall);
}

}  // namespace
