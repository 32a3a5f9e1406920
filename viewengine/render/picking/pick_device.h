#pragma once

// The device that tests what is drawn against its clip rectangle, and notes the entities it hits.

#include "viewengine/include/picking.h"

/// The bits of PickDevLocal::flags above those of PickMode, which the entity under test collects.
enum PickFlags {
    PICK_IN_BLOCK = 0x008,  ///< the entity is part of another, and its end commits nothing
    PICK_TESTING = 0x040,
    PICK_IN_CONTAINER = 0x080,  ///< inside an INSERT or MLINE
    PICK_EXACT_CURVE_FOLLOWS = 0x100,
    PICK_EXACT_CURVE_HIT = 0x200,
    PICK_KEEP_EVERY_HIT = 0x400
};

struct PickDevLocal {
    int32_t capacity = 0;
    DwgEntId* ids = nullptr;
    int32_t stored = 0;  ///< the slot of the entity under test
    uint32_t flags = 0;
    uint32_t mode = 0;
    int32_t hits = 0;
    int32_t nesting = 0;
    int32_t ownerBlock = 0;
    int32_t viewport = 0;  ///< set by the bridge while it draws the contents of one
    int32_t* viewports = nullptr;
    int32_t openParts = 0;         ///< INSERTs being drawn as parts of a dimension
    DwgRecord* drawing = nullptr;  ///< of the last entity that began
};

int devPickInit(DevRecord* dev);

/// What a pick pass takes from a view.
struct PickSaved {
    DevRecord* dev;
    MapRecord* parent;
};

/// Gives the view a pick device, clipped to `rect`. -1 when it cannot be made.
int viewPickSetup(DevDriverInit init, ViewRecord* view, int mode, const Rect2* rect, int capacity,
                  DwgEntId* ids, int32_t* viewports, PickSaved* saved);
/// Gives the view its own device back, and answers the number of hits.
int viewPickFinish(ViewRecord* view, const PickSaved* saved);

namespace tarvos {

/// Whether the view is being picked from, and nothing in a world box can be a hit.
bool pickCannotHit(const ViewRecord& view, const Box3& box);

/// Whether the view is being picked from, inside a container that is a hit already: nothing
/// that the container draws from now on can change the answer. Never while a snap collects the
/// parts that are hit.
bool pickIsDecided(const ViewRecord& view);

}  // namespace tarvos
