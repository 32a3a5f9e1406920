#pragma once

#include <cstdint>

class KxDbDatabase;
class KxDbObject;
struct resbuf;

/// Makes an object from a list of groups as `kxdbObjectFromResBufs` does, for the drawing given in
/// place of the current one: its class list names the class, and its records are those that the
/// groups name. The object is in no drawing. Null for a null drawing where a group names a record.
KxDbObject* kxdbObjectFromResBufsIn(KxDbDatabase* drawing, resbuf* chain, int16_t* paperSpaceFlag);
