#pragma once

// How the legacy engine speaks of what it finds wrong.

#include <string>
#include <utility>

#include "database/core/legacy/legacy_state.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"

/// Prints one of the library's numbered texts on the console.
template <class... Arguments>
void kxdbPrintMessage(int id, Arguments... arguments) {
    kxdbPrintf(kxdbString(id), arguments...);
}

/// Marks the file that the state's read reads as damaged. Answers -1, which is how the readers
/// fail.
inline int kxdbNoteDamage(KxDbLegacyState& reader, std::string description) {
    reader.fileDamaged = true;
    reader.damageMessage = std::move(description);
    return -1;
}

template <class... Arguments>
int kxdbNoteDamage(KxDbLegacyState& reader, int messageId, Arguments... arguments) {
    return kxdbNoteDamage(reader, kxdbFormat(kxdbString(messageId), arguments...));
}

/// Clears the mark, and hands out the description.
inline std::string kxdbTakeDamage(KxDbLegacyState& reader) {
    reader.fileDamaged = false;
    return std::exchange(reader.damageMessage, {});
}

/// Notes an inconsistent table section, by the number of the check that failed.
inline int kxdbSmioError(KxDbLegacyState& reader, int check) {
    return kxdbNoteDamage(reader, kxdbFormat("SMIO %d", check));
}
