#pragma once

// The entry of an object's extension dictionary that keeps what was done to it as a proxy.

#include "database/include/db_types.h"
#include "geometry/foundation/error_status.h"

class KxDbObject;

/// Opens the entry for the caller to close. Answers eKeyNotFound when there is none, unless
/// `create` is set, for which the object must be open for write.
Ozra::ErrorStatus kxdbOpenProxyDataEntry(KxDbObject* object, KxDbObject*& entry,
                                         KxDb::OpenMode mode, bool create);

/// Does nothing when there is none.
void kxdbRemoveProxyDataEntry(KxDbObject* object);
