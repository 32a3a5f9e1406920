#include "database/fileio/legacy/time_variables.h"

#include "database/fileio/legacy/legacy_state.h"
#include "database/runtime/environment.h"

KxDbDate kxdbDateNow() {
    KxDateTime clock;
    kxdbGetLocalTime(clock);

    KxDbDate now;
    now.setDate(clock.month, clock.day, clock.year);
    now.setTime(clock.hour, clock.minute, clock.second, clock.milliseconds);
    return now;
}

void kxdbUpdateTimeVariables(bool setUpdateDate) {
    KxDbLegacyState& legacy = kxdbLegacy();
    const KxDbDate now = kxdbDateNow();
    const KxDbDate elapsed = now - legacy.lastTimeUpdate;
    legacy.lastTimeUpdate = now;

    if (setUpdateDate) legacy.header.tdupdate = now;
    legacy.header.tdindwg.add(elapsed);
    if (legacy.header.usrtimer) legacy.header.tdusrtimer.add(elapsed);
}
