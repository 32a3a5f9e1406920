/*
 * Hands out the library's identification texts as heap copies made by strdup, which
 * KvIdDeletePointer gives back.
 */
#include "geometry/foundation/build_id.h"

#include <cstdlib>
#include <cstring>

char* KvIdMajorVersion() {
    return strdup("E");
}

char* KvIdMinorVersion() {
    return strdup("0");
}

char* KvIdBuildId() {
    return strdup("27e");
}

char* KvIdBuildDate() {
    return strdup("Dec 11 1997");
}

char* KvIdBuildOrganization() {
    return strdup("Korvane Inc.");
}

char* KvIdString_1() {
    return strdup("Geometry Library");
}

char* KvIdString_2() {
    return strdup("production build");
}

char* KvIdString_3() {
    return strdup("");
}

// Must stay paired with strdup, whose memory comes from malloc. Null is accepted.
void KvIdDeletePointer(void* text) {
    std::free(text);
}
