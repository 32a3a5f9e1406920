#pragma once

// BRISCA_ADDRESS_SANITIZER is defined in a build with the address sanitizer, by either compiler.

#if defined(__SANITIZE_ADDRESS__)
#define BRISCA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISCA_ADDRESS_SANITIZER 1
#endif
#endif
