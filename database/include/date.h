#pragma once

#include <cstdint>

#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;

/// A moment or a length of time: a Julian day number and the milliseconds past its midnight.
/// Calendar dates are Gregorian, also before that calendar began.
class KxDbImpDate {
public:
    static constexpr int32_t kMsecsPerDay = 86'400'000;

    bool operator==(const KxDbImpDate& other) const = default;

    int32_t julianDay() const { return m_day; }
    int32_t msecsPastMidnight() const { return m_msecs; }

    /// The day number with the time as its fraction.
    double julianFraction() const;

    void getDate(int16_t& month, int16_t& day, int16_t& year) const;
    int16_t month() const;
    int16_t day() const;
    int16_t year() const;

    void getTime(int16_t& hour, int16_t& minute, int16_t& second, int16_t& millisecond) const;
    int16_t hour() const;
    int16_t minute() const;
    int16_t second() const;
    int16_t millisecond() const;

    /// These leave the time as it is.
    void setJulianDay(int32_t day) { m_day = day; }
    void setDate(int16_t month, int16_t day, int16_t year);
    void setMonth(int16_t month);
    void setDay(int16_t day);
    void setYear(int16_t year);

    /// A time outside the day carries into the day number.
    void setMsecsPastMidnight(int32_t msecs);
    void setJulianDate(int32_t day, int32_t msecs);
    void setTime(int16_t hour, int16_t minute, int16_t second, int16_t millisecond);
    void setHour(int16_t hour);
    void setMinute(int16_t minute);
    void setSecond(int16_t second);
    void setMillisecond(int16_t millisecond);

    /// A value that no day number can hold gives day 0.
    void setJulianFraction(double days);

    /// Only a value read from a file can have its time outside the day.
    bool isNormalized() const { return m_msecs >= 0 && m_msecs < kMsecsPerDay; }
    void normalize() { store(m_day, m_msecs); }

    void add(const KxDbImpDate& other);
    void subtract(const KxDbImpDate& other);
    KxDbImpDate operator+(const KxDbImpDate& other) const;
    KxDbImpDate operator-(const KxDbImpDate& other) const;

    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;

private:
    void store(int64_t day, int64_t msecs);

    int32_t m_day = 0;
    int32_t m_msecs = 0;
};

/// The value of a drawing's time variables. It holds its implementation in place.
class KxDbDate : public KxDbImpDate {
public:
    KxDbDate() = default;
    KxDbDate(const KxDbImpDate& value) : KxDbImpDate(value) {}

    KxDbDate& add(const KxDbDate& other);
    KxDbDate& subtract(const KxDbDate& other);
};
