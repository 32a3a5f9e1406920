#pragma once

#include "database/include/date.h"

struct KxDateTime;
struct KxDbLegacyState;

/// The day of a date and time, and the whole of it.
KxDbDate kxdbDateFromCalendar(const KxDateTime& dateTime);
KxDbDate kxdbDateTimeToJulian(const KxDateTime& dateTime);

/// The local clock.
KxDbDate kxdbDateNow();

/// Adds the time since the last call, or since the drawing became current, to the legacy engine's
/// TDINDWG and, while USRTIMER is on, to its TDUSRTIMER: in the context in use, or in the given
/// state of a context.
void kxdbUpdateTimeVariables(bool setUpdateDate);
void kxdbUpdateTimeVariables(KxDbLegacyState& legacy, bool setUpdateDate);
