#pragma once

#include "viewengine/model/dxf/description.h"
#include "viewengine/model/dxf/group_writer.h"

namespace tarvos {

/// Writes a DXF file of one section: the entities that the drawing's filters let through.
void writeDxfEntities(DwgRecord* dwg, const DxfDescription& description, DxfGroupWriter& out);

}  // namespace tarvos
