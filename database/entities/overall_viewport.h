#pragma once

#include <cstdint>

#include "database/include/object_id.h"

class KxDbViewport;
class KxDbVXTable;

namespace KxDb {

enum OverallViewportFlag : uint32_t {
    /// A reader may still meet the overall viewport: only its record is made, and left pending
    /// in the engine's context that the drawing is current in. A drawing current in none has no
    /// such reader, and gets its viewport at once.
    kAwaitOverallViewport = 8,
    /// Drops the drawing's pending record, and does nothing else.
    kForgetOverallViewport = 32,
};

}  // namespace KxDb

/// Gives paper space its overall viewport: the one given, or else a new one that shows the limits.
/// The viewport gets the pending VX record, or a new one in the table, which is open for write.
/// With nulls for the viewport and the table, this makes the viewport for the drawing's record that
/// is still pending, if any. Without a database nothing happens.
Ozra::ErrorStatus kxdbMakeOverallViewport(KxDbDatabase* database, KxDbViewport* viewport,
                                          KxDbVXTable* table, uint32_t flags);

/// Answers the new record's id; null after a failure.
KxDbObjectId kxdbAddVXRecord(KxDbVXTable& table, KxDbObjectId viewport, bool isOn);
