/*
 * Turns legacy table indices into record ids, using the current drawing for layers; without a
 * database the id stays default-constructed.
 */
#include "database/vectorize/traits.h"

#include <algorithm>

#include "database/include/current_drawing.h"

KxDbObjectId tableIdFromIndex(int16_t index, KxDb::LegacyIndexKind kind, KxDbDatabase* database) {
    KxDbObjectId id;
    if (database) kxdbLookupIdFromIndex(id, std::max<int16_t>(index, 0), kind, database);
    return id;
}

void KxGiExplodeTraits::setLayerIndex(int16_t index) {
    setLayer(tableIdFromIndex(index, KxDb::kLayerIndex, kxdbCurDwg()));
}
