#include "database/include/kds.h"

#include <cstdlib>
#include <new>

#include "database/include/dxf_codes.h"
#include "database/include/library.h"
#include "database/include/memory.h"
#include "database/runtime/start_time.h"
#include "database/runtime/symbol_name.h"
#include "database/runtime/units.h"

namespace {

intptr_t checkWordOf(intptr_t id) {
    const KxStartTime start = kxdbStartTime();
    return id ^ start.julianDay ^ start.milliseconds;
}

/// The texts that kds_buildlist stores under codes whose value kind the drawing database does not
/// know: its own text code, and the extended-data codes between a handle and a point.
bool ownsTextBeyondItsGroup(int code) {
    const bool isUnknownXDataText = code > KxDb::kDxfXDataHandle && code < KxDb::kDxfXDataPoint;
    return code == Kds::kText || isUnknownXDataText;
}

}  // namespace

resbuf* kxdbNewResBuf(int code) {
    void* memory = std::malloc(sizeof(resbuf));
    return memory ? new (memory) resbuf{.code = static_cast<std::int16_t>(code)} : nullptr;
}

void kxdbDeleteResBuf(resbuf* chain) {
    for (resbuf* item = chain; item; item = item->next) {
        if (ownsTextBeyondItsGroup(item->code)) delString(item->value.text);
    }
    kxdbFreeResBufChain(chain);
}

void kxdbFreeResBufMem(resbuf* buffer) {
    std::free(buffer);
}

int kds_freelist(resbuf* chain) {
    kxdbDeleteResBuf(chain);
    return Kds::kNormal;
}

int kds_snvalid(const char* name, int allowBar) {
    return validSymbolName(name, allowBar) ? Kds::kNormal : Kds::kError;
}

int kds_cvunit(double value, const char* fromUnit, const char* toUnit, double* result) {
    KxUnit from;
    KxUnit to;
    if (!fromUnit || !toUnit || !kxdbParseUnitExpression(fromUnit, from) ||
        !kxdbParseUnitExpression(toUnit, to, &from)) {
        return Kds::kError;
    }
    *result = kxdbConvertUnits(value, from, to);
    return Kds::kNormal;
}

const char* kds_getTempFilesLocationStr() {
    return kxdbGetTempPath();
}

int kds_getvar(const char* /*name*/, resbuf* /*result*/) {
    return -1;
}

intptr_t* kds_namesetcheck(kds_name name) {
    name[1] = checkWordOf(name[0]);
    return name;
}

bool kds_namecheck(const kds_name name) {
    if (name[1] == checkWordOf(name[0])) return true;
    kxdbKdsErrorNumber = Kds::kBadEntityName;
    return false;
}
