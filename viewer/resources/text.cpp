/*
 * Turns the macro BRISCA_VERSION into a QString at each call.
 */
#include "viewer/resources/text.h"

QString res::productVersion() {
    return BRISCA_VERSION;
}
