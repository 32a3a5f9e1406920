/*
 * Carries version data and one function with an unmangled C name.
 */
#include "platform/system/module_version.h"

BRISCA_MODULE_VERSION(.productVersion = {0, PRODUCT_VERSION, 0, 0});

extern "C" int VD_Answer() {
    return 42;
}
