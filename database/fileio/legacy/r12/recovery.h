#pragma once

// Finding one's way in a damaged release-12 drawing file.

#include <cstdint>
#include <string>

#include "database/fileio/legacy/r12_header.h"

struct KxDbLegacyState;

/// Rebuilds the directory of the context's read (kxdbR12Directory) from the header at the end of
/// the file, or else from where the sentinels lie. Answers 0, or -1 when neither serves.
int kxdbR12Recover(KxDbLegacyContext& context, KxAfFile* file);

/// The entry that stands in for a record which cannot be read, with the values of the read's state.
void kxdbR12DefaultEntry(const KxDbLegacyState& legacy, const KxDbR12TableRef& table,
                         KxDbLegacyTableEntry& entry, int32_t index);

/// A record name that no earlier call has given.
std::string kxdbR12RecoveryName();

/// Whether a plausible entity record with the right checksum starts there.
bool kxdbR12IsValidEntity(KxAfFile* file, int64_t position);

/// Looks for the first such record from one position up to another. Answers 0, or -1 for none.
int kxdbR12FindEntity(KxAfFile* file, int64_t from, int64_t before, int64_t& found);
