#pragma once

#include <cstdint>

struct KxDateTime {
    int16_t month = 0;
    int16_t day = 0;
    int16_t year = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t milliseconds = 0;
};

void kxdbGetLocalTime(KxDateTime& time);

/// The environment variable "ISO" + suffix if the current drawing is metric, else "ANSI" + suffix.
/// Null when it is not set.
const char* kxdbGetMeasurementEnv(const char* suffix);

/// Null when the variable is not set.
const char* kxdbGetEnv(const char* name);
