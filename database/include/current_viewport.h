#pragma once

#include "database/include/object_id.h"

/// The entity of the database's current viewport; the null id when there is none.
KxDbObjectId kxdbGetCurVportId(KxDbDatabase* database);
