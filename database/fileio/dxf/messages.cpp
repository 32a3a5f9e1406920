/*
 * Passes a message and its arguments to the host as a va_list, or drops it without a host.
 */
#include "database/fileio/dxf/messages.h"

#include <cstdarg>

#include "database/include/host_services.h"

void kxdbDxfMessage(const char* format, ...) {
    KxDbHostApplicationServices* host = kxdbHostApplicationServices();
    if (!host) return;
    va_list arguments;
    va_start(arguments, format);
    host->dxfinMessage(format, arguments);
    va_end(arguments);
}
