/*
 * Carries version details and exports one function under its plain C name.
 */
#include "platform/system/module_version.h"

BRISCA_MODULE_VERSION(.productVersion = {0, 5, 1, 2}, .description = "A module to test with");

extern "C" int doubled(int value) {
    return 2 * value;
}
