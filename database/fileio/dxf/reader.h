#pragma once

#include "database/include/object_id.h"

class KxDxfReadStream;
class KxDbLegacyContext;

/// Reads a DXF file, text or binary, into a database that has no objects of its own yet. Answers 1;
/// 0 after a failure, which the host's `dxfinMessage` has been told of; or -1 without a database.
/// With `entitiesOnly` the file is read as if it had no header. `firstEntity` may be null.
int kxdbDxfReadDrawing(KxDxfReadStream& stream, bool entitiesOnly, KxDbObjectId* firstEntity,
                       KxDbDatabase* database);

/// Whether only the entities of the file at hand are being read.
bool kxdbDxfEntitiesOnly();

/// Keeps a module's name with the DXF read that works in the context, until its file has been read.
/// Null loads those that the read kept.
void kxdbDeferAppLoad(KxDbLegacyContext& context, const char* moduleName);
