#pragma once

// What the base of all objects asks of the legacy entity record.

#include <cstdint>

class KxDbLegacyContext;
class KxDbStub;
class KxDbXData;

/// Gives the context's record the type code and the stub's handle, and points its extended-data
/// cursor at that stub.
void kxdbLegacyBeginObject(KxDbLegacyContext& context, int16_t type, KxDbStub* stub, bool hasXData);

/// The extended data of the context's record if it has been written to since, else null.
const KxDbXData* kxdbLegacyChangedXData(KxDbLegacyContext& context);
