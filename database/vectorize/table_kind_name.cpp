/*
 * Turns the kind into a number of the resource strings, which leave no gap for kind 10.
 */
#include "database/vectorize/table_kind_name.h"

#include "database/include/resource_strings.h"

const char* kxdbLegacyTableKindName(int32_t kind) {
    constexpr int kFirstName = 15504;
    constexpr int32_t kNamelessKind = 10;
    constexpr int32_t kLastKind = 14;

    if (kind < 0 || kind > kLastKind) return nullptr;
    if (kind == kNamelessKind) return "";
    // Kind 9 gives 15513 and kind 11 gives 15514.
    return kxdbString(kFirstName + (kind < kNamelessKind ? kind : kind - 1));
}
