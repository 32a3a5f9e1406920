#pragma once

// The library's build identification. Each text is a new copy, or null when memory has run out;
// the caller gives it back with KvIdDeletePointer.
extern "C" {
char* KvIdMajorVersion();
char* KvIdMinorVersion();
char* KvIdBuildId();
char* KvIdBuildDate();
char* KvIdBuildOrganization();
char* KvIdString_1();
char* KvIdString_2();
char* KvIdString_3();
void KvIdDeletePointer(void* text);
}
