/*
 * Reads the local clock and the environment variables, one of them chosen by the units of the
 * current drawing.
 */
#include "database/runtime/environment.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "database/include/current_drawing.h"
#include "database/include/database.h"

namespace {

constexpr int kFirstYear = 1900;
constexpr long kNanosecondsPerMillisecond = 1'000'000;

}  // namespace

void kxdbGetLocalTime(KxDateTime& time) {
    timespec now = {};
    // A single reading gives seconds and nanoseconds, so the milliseconds belong to the same
    // second as the other fields.
    std::timespec_get(&now, TIME_UTC);
    tm local = {};
    localtime_r(&now.tv_sec, &local);
    // The C library counts months from 0 and years from 1900: December 2024 arrives as 11 and 124.
    time.month = static_cast<int16_t>(local.tm_mon + 1);
    time.day = static_cast<int16_t>(local.tm_mday);
    time.year = static_cast<int16_t>(local.tm_year + kFirstYear);
    time.hour = static_cast<int16_t>(local.tm_hour);
    time.minute = static_cast<int16_t>(local.tm_min);
    time.second = static_cast<int16_t>(local.tm_sec);
    time.milliseconds = static_cast<int16_t>(now.tv_nsec / kNanosecondsPerMillisecond);
}

const char* kxdbGetMeasurementEnv(const char* suffix) {
    const KxDbDatabase* drawing = kxdbCurDwg();
    // Having no current drawing counts as not metric.
    const bool isMetric = drawing && drawing->measurement() == KxDb::kMetric;
    return std::getenv((std::string(isMetric ? "ISO" : "ANSI") + suffix).c_str());
}

const char* kxdbGetEnv(const char* name) {
    return std::getenv(name);
}
