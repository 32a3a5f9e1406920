/*
 * Gives fixed answers where a host would act, and changes no state.
 */
#include "database/core/host_defaults.h"

const char* kxrxEmptyMessage() {
    return "";
}

int kxrxPrintf(const char* /*format*/, ...) {
    return 0;
}

int kxrxLinkerInitFlagHook() {
    return 1;
}

void kxrxBeforeAppMessageHook() {}

void kxrxModuleUnloadedHook() {}
