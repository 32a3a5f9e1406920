#pragma once

// KXDB_ADDRESS_SANITIZER is defined in a build with the address sanitizer, whichever compiler
// made it.
#if defined(__SANITIZE_ADDRESS__)
#define KXDB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KXDB_ADDRESS_SANITIZER 1
#endif
#endif
