#pragma once

// The header of a release-12 drawing file: a fixed sequence of items, of which an older file holds
// only the first ones. Most of them are variables of the legacy engine.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "database/tables/symbol_table_impl.h"

struct KxAfFile;
struct KxDbLegacyState;
struct KxDbLegacyTableEntry;
class KxDbLegacyContext;

/// Where the records of one table lie.
struct KxDbR12TableRef {
    KxDbImpSymbolTable::Kind kind = KxDbImpSymbolTable::kNoKind;
    KxAfFile* file = nullptr;
    int32_t address = 0;
    int32_t recordSize = 0;  ///< with the checksum, where records have one
    int32_t count = 0;
};

/// Where the sections of a file lie. The top three bits of each word are no part of it.
struct KxDbR12Directory {
    static constexpr int32_t kAddressMask = 0x1FFFFFFF;

    KxDbR12Directory();
    KxDbR12TableRef& table(KxDbImpSymbolTable::Kind kind) { return tables[kind]; }

    int32_t entitiesStart = 0;
    int32_t entitiesEnd = 0;
    int32_t blocksStart = 0;
    int32_t blocksSize = 0;
    int32_t extraStart = 0;
    int32_t extraSize = 0;
    int32_t ucsIndex = -1;  ///< of the current UCS in each space
    int32_t paperUcsIndex = -1;
    std::array<KxDbR12TableRef, KxDbImpSymbolTable::kVxTable + 1> tables;  ///< by their kind
};

/// Of the file whose header the context read last.
KxDbR12Directory& kxdbR12Directory(KxDbLegacyContext& context);

/// Raised when the context's read falls back on the drawing's second header, and lowered when it
/// ends.
void kxdbSetHeaderFallbackMark(KxDbLegacyContext& context, bool isSet);

/// Identifies the file and reads its header into the context. Answers 0; -1 for damage, which the
/// context's damage message describes; or what the identification found wrong.
int kxdbReadR12Header(KxDbLegacyContext& context, KxAfFile* file);

bool kxdbReadR12TableRef(KxAfFile* file, KxDbR12TableRef& table);

/// Makes the header item of that index, from 0 to 239, the one that the context's read takes next.
void kxdbSelectR12HeaderItem(KxDbLegacyContext& context, int index);

/// The place of the drawing's code page among the items.
inline constexpr int kR12CodePageItem = 142;

/// An integer, a real, a table or a text. Items of the other kinds leave it as it is.
using KxDbR12HeaderValue = std::variant<int32_t, double, KxDbR12TableRef, std::string>;

/// Reads single items of a file whose version index is known, and leaves the values of the context
/// and the file's position as they are. Answers 0, or -2 when the file is short.
int kxdbReadR12HeaderVars(KxDbLegacyContext& context, KxAfFile* file, std::span<const int> items,
                          std::span<KxDbR12HeaderValue> values);

/// Gives the items that an older file lacks the defaults of a new drawing, in the context given.
void kxdbInitHeaderRegion(KxDbLegacyContext& context);

/// Gives the context those defaults for all items.
void kxdbR12ResetHeader(KxDbLegacyContext& context);

/// Takes the present values of all items of the context as those that an older file gets for the
/// ones it lacks, and then gives the dimension variables their defaults.
void kxdbSaveR12HeaderDefaults(KxDbLegacyContext& context);

/// Gives the context the units of a drawing that states none.
void kxdbSetOldDrawingUnits(KxDbLegacyContext& context);

inline int64_t kxdbTableRecordPosition(const KxDbR12TableRef& table, int32_t index) {
    return table.address + int64_t{index} * table.recordSize;
}

/// Answers 1; 0 past the last record; or -1 for damage, which the damage message of the state of
/// the read describes.
int kxdbReadR12TableRecord(KxDbLegacyState& legacy, const KxDbR12TableRef& table, int32_t index,
                           KxDbLegacyTableEntry& entry);
