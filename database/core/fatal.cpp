#include "database/core/fatal.h"

#include "database/include/status_text.h"

void kxdbFatal(const char* module, Ozra::ErrorStatus status, std::source_location where) {
    kxrx_abort("!%s@%d: %s", module, static_cast<int>(where.line()), ozraErrorStatusText(status));
}

void kxdbFatal(const char* module, std::source_location where) {
    kxrx_abort("!%s@%d", module, static_cast<int>(where.line()));
}
