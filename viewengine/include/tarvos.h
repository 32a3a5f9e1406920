#pragma once

// The whole C interface of the view engine. All calls come from one thread.

#include "viewengine/include/basics.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/drawing_files.h"
#include "viewengine/include/dxf.h"
#include "viewengine/include/entities.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/include/extents.h"
#include "viewengine/include/filters.h"
#include "viewengine/include/handles.h"
#include "viewengine/include/header_variables.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/memory.h"
#include "viewengine/include/paths.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/include/table_records.h"
#include "viewengine/include/tables.h"
#include "viewengine/include/vectorizers.h"
#include "viewengine/include/xrefs.h"
