/*
 * Turns calendar times into Julian dates and keeps a drawing's time variables up to date from the
 * local clock.
 */
#include "database/core/legacy/time_variables.h"

#include "database/core/legacy/legacy_state.h"
#include "database/runtime/environment.h"

KxDbDate kxdbDateFromCalendar(const KxDateTime& dateTime) {
    KxDbDate date;
    date.setDate(dateTime.month, dateTime.day, dateTime.year);
    return date;
}

KxDbDate kxdbDateTimeToJulian(const KxDateTime& dateTime) {
    KxDbDate date = kxdbDateFromCalendar(dateTime);
    date.setTime(dateTime.hour, dateTime.minute, dateTime.second, dateTime.milliseconds);
    return date;
}

KxDbDate kxdbDateNow() {
    KxDateTime clock;
    kxdbGetLocalTime(clock);
    return kxdbDateTimeToJulian(clock);
}

void kxdbUpdateTimeVariables(bool setUpdateDate) {
    kxdbUpdateTimeVariables(kxdbLegacy(), setUpdateDate);
}

void kxdbUpdateTimeVariables(KxDbLegacyState& legacy, bool setUpdateDate) {
    const KxDbDate now = kxdbDateNow();
    // Taken before lastTimeUpdate is overwritten, or the difference would be zero. An update at
    // 10:05 after one at 10:00 adds five minutes to the totals.
    const KxDbDate elapsed = now - legacy.lastTimeUpdate;
    legacy.lastTimeUpdate = now;

    if (setUpdateDate) legacy.header.tdupdate = now;
    legacy.header.tdindwg.add(elapsed);
    // Time that passes while usrtimer is off is lost to tdusrtimer, since lastTimeUpdate has moved
    // on.
    if (legacy.header.usrtimer) legacy.header.tdusrtimer.add(elapsed);
}
