/*
 * Keeps a moment as a day number plus the milliseconds since that day's midnight, and converts the
 * pair to and from calendar fields, clock fields and a fractional day count. The time setters and
 * the arithmetic end in store(), which carries surplus or missing milliseconds into the day, so
 * the clock getters can divide m_msecs without a sign check. Calendar changes go through
 * setDate(), which replaces the day number and leaves the time alone. A setter of a single field
 * reads the other fields back and sets the whole date or time anew.
 */
#include "database/include/date.h"

#include <cmath>
#include <limits>

#include "database/include/dwg_filer.h"

namespace {

constexpr int64_t kMsecsPerSecond = 1000;
constexpr int64_t kMsecsPerMinute = 60 * kMsecsPerSecond;
constexpr int64_t kMsecsPerHour = 60 * kMsecsPerMinute;

// The calendar is reckoned in years that begin with March, so that the leap day comes last.
constexpr int64_t kDayBeforeYearZero = 1721119;
constexpr int64_t kDaysInFourCenturies = 146097;
constexpr int64_t kDaysInFourYears = 1461;
// March to July has 31 + 30 + 31 + 30 + 31 = 153 days and August to December repeats the pattern,
// so one division finds the month.
constexpr int64_t kDaysInFiveMonths = 153;
constexpr int kMarch = 3;
constexpr int kMonthsPerYear = 12;
constexpr int kYearsPerCentury = 100;

struct Date {
    int16_t month = 0;
    int16_t day = 0;
    int16_t year = 0;
};

Date dateOf(const KxDbImpDate& value) {
    Date date;
    value.getDate(date.month, date.day, date.year);
    return date;
}

}  // namespace

void KxDbImpDate::store(int64_t day, int64_t msecs) {
    int64_t carry = msecs / kMsecsPerDay;
    // Division truncates toward zero, so a negative rest has to borrow one more day: day 10 with
    // -1 ms gets a carry of -1 and becomes day 9 with kMsecsPerDay - 1.
    if (msecs % kMsecsPerDay < 0) --carry;
    m_day = static_cast<int32_t>(day + carry);
    m_msecs = static_cast<int32_t>(msecs - carry * kMsecsPerDay);
}

double KxDbImpDate::julianFraction() const {
    return m_day + static_cast<double>(m_msecs) / kMsecsPerDay;
}

void KxDbImpDate::setJulianFraction(double days) {
    // The negated test also catches NaN, which fails the comparison. NaN, infinities and counts
    // too large for the int32_t day become 0.
    if (!(std::fabs(days) < std::numeric_limits<int32_t>::max())) days = 0;
    const double wholeDays = std::trunc(days);
    // For -1.25 this passes day -1 and minus a quarter of a day, which store() turns into day -2
    // and three quarters.
    store(static_cast<int64_t>(wholeDays), static_cast<int64_t>((days - wholeDays) * kMsecsPerDay));
}

// Counts in quarter days so that the average year of 365.25 days stays a whole number. Day 2451545
// gives century 19, yearInCentury 99, dayInYear 307 and monthFromJanuary 13, which is 1 January
// 2000.
void KxDbImpDate::getDate(int16_t& month, int16_t& day, int16_t& year) const {
    const int64_t quarterDays = 4 * (m_day - kDayBeforeYearZero) - 1;
    const int64_t century = quarterDays / kDaysInFourCenturies;
    const int64_t quartersInCentury = quarterDays % kDaysInFourCenturies / 4 * 4 + 3;
    const int64_t yearInCentury = quartersInCentury / kDaysInFourYears;
    const int64_t dayInYear = (quartersInCentury % kDaysInFourYears + 4) / 4;
    const int64_t fifthDays = 5 * dayInYear - 3;
    const int64_t monthFromJanuary = fifthDays / kDaysInFiveMonths + kMarch;
    const bool isNextYear = monthFromJanuary > kMonthsPerYear;

    month = static_cast<int16_t>(monthFromJanuary - (isNextYear ? kMonthsPerYear : 0));
    day = static_cast<int16_t>((fifthDays % kDaysInFiveMonths + 5) / 5);
    year = static_cast<int16_t>(kYearsPerCentury * century + yearInCentury + isNextYear);
}

void KxDbImpDate::setDate(int16_t month, int16_t day, int16_t year) {
    const bool isYearBefore = month < kMarch;
    const int64_t months = month - kMarch + (isYearBefore ? kMonthsPerYear : 0);
    const int64_t years = year - isYearBefore;
    // The inverse of getDate(): 1 January 2000 has months 10 and years 1999, so the sum is 306 +
    // 36159 + 693960 + 1 + 1721119 = 2451545.
    m_day = static_cast<int32_t>(
        (kDaysInFiveMonths * months + 2) / 5 + years % kYearsPerCentury * kDaysInFourYears / 4 +
        years / kYearsPerCentury * kDaysInFourCenturies / 4 + day + kDayBeforeYearZero);
}

void KxDbImpDate::getTime(int16_t& hour, int16_t& minute, int16_t& second,
                          int16_t& millisecond) const {
    hour = this->hour();
    minute = this->minute();
    second = this->second();
    millisecond = this->millisecond();
}

// Fields beyond their range run over into the date: hour 25 becomes 1 o'clock on the following
// day.
void KxDbImpDate::setTime(int16_t hour, int16_t minute, int16_t second, int16_t millisecond) {
    store(m_day,
          hour * kMsecsPerHour + minute * kMsecsPerMinute + second * kMsecsPerSecond + millisecond);
}

int16_t KxDbImpDate::month() const {
    return dateOf(*this).month;
}

int16_t KxDbImpDate::day() const {
    return dateOf(*this).day;
}

int16_t KxDbImpDate::year() const {
    return dateOf(*this).year;
}

int16_t KxDbImpDate::hour() const {
    return static_cast<int16_t>(m_msecs / kMsecsPerHour);
}

// The remainder drops the larger units before the division: 3723004 ms reads as 1 hour, 2 minutes,
// 3 seconds and 4 milliseconds.
int16_t KxDbImpDate::minute() const {
    return static_cast<int16_t>(m_msecs % kMsecsPerHour / kMsecsPerMinute);
}

int16_t KxDbImpDate::second() const {
    return static_cast<int16_t>(m_msecs % kMsecsPerMinute / kMsecsPerSecond);
}

int16_t KxDbImpDate::millisecond() const {
    return static_cast<int16_t>(m_msecs % kMsecsPerSecond);
}

// The day is kept as a number, so one past the end of the new month runs on: 31 January 2001 set
// to month 2 becomes 3 March.
void KxDbImpDate::setMonth(int16_t month) {
    setDate(month, day(), year());
}

void KxDbImpDate::setDay(int16_t day) {
    setDate(month(), day, year());
}

void KxDbImpDate::setYear(int16_t year) {
    setDate(month(), day(), year);
}

void KxDbImpDate::setHour(int16_t hour) {
    setTime(hour, minute(), second(), millisecond());
}

void KxDbImpDate::setMinute(int16_t minute) {
    setTime(hour(), minute, second(), millisecond());
}

void KxDbImpDate::setSecond(int16_t second) {
    setTime(hour(), minute(), second, millisecond());
}

void KxDbImpDate::setMillisecond(int16_t millisecond) {
    setTime(hour(), minute(), second(), millisecond);
}

void KxDbImpDate::setMsecsPastMidnight(int32_t msecs) {
    store(m_day, msecs);
}

void KxDbImpDate::setJulianDate(int32_t day, int32_t msecs) {
    store(day, msecs);
}

void KxDbImpDate::add(const KxDbImpDate& other) {
    // Both sums are formed in 64 bits, so they cannot overflow before store() has carried the
    // milliseconds.
    store(int64_t{m_day} + other.m_day, int64_t{m_msecs} + other.m_msecs);
}

KxDbImpDate KxDbImpDate::operator+(const KxDbImpDate& other) const {
    KxDbImpDate result = *this;
    result.add(other);
    return result;
}

void KxDbImpDate::subtract(const KxDbImpDate& other) {
    store(int64_t{m_day} - other.m_day, int64_t{m_msecs} - other.m_msecs);
}

KxDbImpDate KxDbImpDate::operator-(const KxDbImpDate& other) const {
    KxDbImpDate result = *this;
    result.subtract(other);
    return result;
}

Ozra::ErrorStatus KxDbImpDate::dwgIn(KxDbDwgFiler* filer) {
    // The day comes first, then the milliseconds; dwgOut() has to keep the same order.
    return filer->read(m_day, m_msecs);
}

Ozra::ErrorStatus KxDbImpDate::dwgOut(KxDbDwgFiler* filer) const {
    return filer->write(m_day, m_msecs);
}

KxDbDate& KxDbDate::add(const KxDbDate& other) {
    // The qualified name is needed: a plain add(other) would call this method again without end.
    KxDbImpDate::add(other);
    return *this;
}

KxDbDate& KxDbDate::subtract(const KxDbDate& other) {
    KxDbImpDate::subtract(other);
    return *this;
}
