#pragma once

// The few functions that application modules written against the kds interface expect.

#include <cstdint>

#include "database/include/resbuf.h"

namespace Kds {

enum Result { kNormal = 5100, kError = -5001 };

/// The codes of kds_buildlist that are no DXF groups, with the argument that follows each.
enum ResultType {
    kNone = 5000,          ///< ends a list, as 0 does
    kReal = 5001,          ///< double
    kPoint = 5002,         ///< three doubles, by address
    kShort = 5003,         ///< int
    kAngle = 5004,         ///< double, stored as kReal
    kText = 5005,          ///< const char*
    kEntityName = 5006,    ///< kds_name
    kSelectionSet = 5007,  ///< kds_name
    kOrientation = 5008,   ///< double, stored as kReal
    kPoint3d = 5009,       ///< three doubles, by address
    kLong = 5010,          ///< int32_t
    kVoid = 5014,
    kListBegin = 5016,
    kListEnd = 5017,
    kDottedPairEnd = 5018,
    kNil = 5019,
    kGroupZero = 5020,  ///< const char*, stored as group 0
    kTrue = 5021,
    kChain = 5023,  ///< resbuf*, which becomes a part of the list
};

inline constexpr std::int16_t kBadEntityName = 2;

}  // namespace Kds

/// Why the last function that says so failed.
inline std::int16_t kxdbKdsErrorNumber = 0;

/// One result buffer with a zero value; null when there is no room.
resbuf* kxdbNewResBuf(int code);
/// Frees a chain, with the texts and bytes that its buffers own.
void kxdbDeleteResBuf(resbuf* chain);

inline resbuf* kxdbAllocResBuf(int code) {
    return kxdbNewResBuf(code);
}
inline resbuf* kxdbAllocResBufNode(int code) {
    return kxdbNewResBuf(code);
}
/// Frees one buffer, and nothing that it points to.
void kxdbFreeResBufMem(resbuf* buffer);

/// Builds a chain from codes and their values, up to a code of 0. Texts, names, points and binary
/// chunks (a kds_binary by address) are copied. Null for an invalid code.
resbuf* kds_buildlist(int code, ...);
int kds_freelist(resbuf* chain);

/// Whether a name is valid for a symbol-table record, as a Kds::Result.
int kds_snvalid(const char* name, int allowBar);
int kds_cvunit(double value, const char* fromUnit, const char* toUnit, double* result);
const char* kds_getTempFilesLocationStr();
/// There are no system variables without an editor: answers -1 and leaves the result alone.
int kds_getvar(const char* name, resbuf* result);

/// Gives an entity name the check word that ties it to this run of the library.
intptr_t* kds_namesetcheck(kds_name name);
/// A failure sets kxdbKdsErrorNumber.
bool kds_namecheck(const kds_name name);
