#pragma once

#include "database/include/dxf_filer.h"
#include "database/include/resbuf.h"

/// Reads the next group of an object's own DXF data. The end of the object's groups is not a
/// failure: it answers eEndOfFile with `more` false, as a group of another object would.
inline Ozra::ErrorStatus nextOwnGroup(KxDbDxfFiler* filer, resbuf& group, bool& more) {
    const Ozra::ErrorStatus status = filer->readResBuf(&group);
    more = status == Ozra::eOk;
    return status == Ozra::eEndOfFile ? Ozra::eOk : status;
}
