#pragma once

#include <cstdarg>

/// Prints a last message on standard error and appends it to the error log.
void kxdbReportFatalError(const char* format, va_list arguments);
