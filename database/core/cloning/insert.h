#pragma once

// Bringing the model space of one drawing into another. Records that the destination has already
// are reused. Without `keepSource` the objects are moved, and the source is fit only to be deleted.

#include <string>

#include "database/include/object_id.h"

class KxDbDictionary;
class KxGeMatrix3d;

/// Defines or redefines a block.
Ozra::ErrorStatus kxdbInsertAsBlock(KxDbDatabase& destination, KxDbObjectId& blockId,
                                    const char* name, KxDbDatabase& source, bool keepSource);

/// Adds to the current space. A matrix that mirrors or distorts gives eInvalidInput.
Ozra::ErrorStatus kxdbInsertIntoSpace(KxDbDatabase& destination, const KxGeMatrix3d& xform,
                                      KxDbDatabase& source, bool keepSource);

/// The name, or else the name with the lowest number that makes it a free key.
std::string kxdbUniqueDictionaryKey(const std::string& name, const KxDbDictionary& dictionary);
