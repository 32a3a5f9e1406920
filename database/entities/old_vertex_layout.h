#pragma once

#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;
class KxDbEntity;

/// Reads the further value that an older layout has at the end of the record of a KxDb2dVertex.
Ozra::ErrorStatus kxdbRead2dVertexTangent(KxDbEntity* vertex, KxDbDwgFiler* filer);
