#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "database/include/object_id.h"
#include "viewengine/include/basics.h"

/// What the bridge keeps beside one database, and nobody else reads.
struct DwgBridgeData {
    using IndexCache = std::unordered_map<KxDbObjectId, int>;

    /// The polylines and meshes that VERTEX records are being added to.
    struct PendingSequence {
        enum Kind { kPolyline2d, kPolyline3d, kPolyFace, kMesh, kKindCount };

        Kind kind = kPolyline2d;
        std::array<KxDbObjectId, kKindCount> owners;
        double startWidth = 0;
        double endWidth = 0;
    };

    /// Objects whose handles are too large to give an entity id.
    std::vector<KxDbObjectId> numberedObjects;
    std::unordered_map<KxDbObjectId, DwgEntId> objectNumbers;

    IndexCache layers, linetypes, textStyles, dimStyles, blocks;
    /// How many of the engine's blocks have been entered in `blocks`.
    int indexedBlocks = 0;
    /// The layers that the sheet's own viewport freezes, in order; read once for each draw.
    std::optional<std::vector<uint16_t>> sheetFrozenLayers;

    /// Made by dwg13NewDatabase, and not read from a file.
    bool isNew = false;
    PendingSequence pendingSequence;
    /// The block reference that ATTRIB records are being added to.
    KxDbObjectId pendingReference;
};
