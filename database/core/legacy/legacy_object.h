#pragma once

// What the base of all objects asks of the legacy entity record.

#include <cstdint>

class KxDbStub;
class KxDbXData;

/// Gives the record the type code and the stub's handle, and points its extended-data cursor at
/// that stub.
void kxdbLegacyBeginObject(int16_t type, KxDbStub* stub, bool hasXData);

/// The record's extended data if it has been written to since, else null.
const KxDbXData* kxdbLegacyChangedXData();
