#pragma once

#include "viewengine/include/view.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/picking/pick_device.h"

/// Makes a pick device keep every segment that it hits, for one scope; does nothing on any
/// other device.
class EveryHit {
public:
    explicit EveryHit(const ViewRecord& view)
        : m_pick(view.dev->driverId == DEV_DRIVER_PICK ? &tarvos::localOf<PickDevLocal>(view.dev)
                                                       : nullptr) {
        if (m_pick) m_pick->flags |= PICK_KEEP_EVERY_HIT;
    }
    EveryHit(const EveryHit&) = delete;
    EveryHit& operator=(const EveryHit&) = delete;
    ~EveryHit() {
        if (m_pick) m_pick->flags &= ~PICK_KEEP_EVERY_HIT;
    }

private:
    PickDevLocal* m_pick;
};
