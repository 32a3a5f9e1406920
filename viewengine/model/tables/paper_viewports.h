#pragma once

// The chain of paper-space viewport records, which gives each VIEWPORT its number.

#include "viewengine/include/entity_record.h"

namespace tarvos {

/// The place of a record in the chain, from 1; -1 when it is not linked, 0 when it is not reached.
int16_t viewportNumber(const DwgRecord& dwg, int id);

/// Appends the record of a new VIEWPORT, and links it to the end of the chain.
void registerViewport(DwgRecord& dwg, DwgEntId entity);

}  // namespace tarvos
