#pragma once

// The extended data in which a hatch saved for an earlier release keeps what it was.

#include "database/include/resbuf.h"
#include "geometry/foundation/error_status.h"

class KxDbImpHatch;

/// Adds the extended-data sizes of the items (only the first with `onlyFirst`) to the running
/// total, and answers whether the total is above the limit of an object's extended data. A total
/// above the limit already answers true and adds nothing.
bool kxdbXDataSize(const resbuf* list, int& total, bool onlyFirst = false);

/// Every field of the hatch, as items after the text "R14_HATCH_DATA". eOutOfMemory when it
/// grew too large: `out` then ends with the item that crossed the limit.
Ozra::ErrorStatus kxdbHatchRoundTripData(const KxDbImpHatch& hatch, KxDbResBufChain& out);

/// The first text item (1000) equal to the text, case and all.
const resbuf* kxdbResBufFindString(const resbuf* list, const char* text);

/// Puts a handle item after the first 16-bit item that follows the mark, unless a closing brace
/// comes first. Answers whether it did.
bool kxdbAscBoundsAddHandle(resbuf* list, const char* mark, const char* handle);

/// Removes a "{" "}" pair that follows the first item directly.
void kxdbResBufDropEmptyBraces(resbuf* list);
