#pragma once

// What an older format has no field for travels in the extended data of the application "OZRA", as
// a text that marks it and the items after that.

#include <initializer_list>

#include "database/include/resbuf.h"

class KxDbDatabase;
class KxDbImpObject;

/// Takes out the first such mark and its items, if they have these codes, and answers the items.
/// For readers: it records nothing.
KxDbResBufChain kxdbTakeMarkedItems(KxDbImpObject& object, const char* mark,
                                    std::initializer_list<int> codes);

/// Adds a mark and one item at the end of the application's list.
void kxdbAppendMarkedItem(KxDbImpObject& object, KxDbDatabase* database, const char* mark,
                          const resbuf& item);
