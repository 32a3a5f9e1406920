#pragma once

#include <string>
#include <vector>

#include "database/core/database_impl.h"
#include "database/fileio/dwg/dwg_version.h"
#include "database/fileio/dxf/group_reader.h"
#include "database/include/database.h"
#include "database/include/filer_types.h"
#include "database/runtime/handle_translation.h"

/// The records that the header names. They are looked up when the whole file has been read.
struct KxDbDxfHeaderNames {
    std::string layer = "0";
    std::string textStyle = "STANDARD";
    std::string linetype = "CONTINUOUS";
    std::string mlineStyle = "STANDARD";
    std::string dimTextStyle = "STANDARD";
    std::string dimStyle;
    std::string ucs;
    std::string paperUcs;
};

/// What the readers of the sections of one DXF file share.
struct KxDbDxfReadState {
    KxDbDxfReadState(KxDxfReadStream& stream, KxDbDatabase& target)
        : reader(stream), database(*target.imp()), header(database.header()) {}

    /// Before release 13, tables and entities go through the legacy engine's records.
    bool isRelease12() const { return version < KxDwgVersion::kFirstWithClasses; }
    bool isVeryOld() const { return version < KxDwgVersion::kFirstWith3dLineProperties; }
    /// Whether the file may have old percent codes, and other spellings of BYLAYER and BYBLOCK.
    bool hasOldTexts() const { return version < KxDwgVersion::kFirstWithTrailer; }
    /// Says, once, that the file's handles are ignored.
    void warnHandleSeed();
    void noteStored(KxDbObjectId entity) {
        if (!inBlocks && !firstEntity) firstEntity = entity;
    }
    /// Keeps the VX entry at its viewport's place among the active viewports (group 68).
    void stackViewport(int place, int32_t entry) {
        if (place >= std::ssize(viewportStack)) viewportStack.resize(place + 1);
        if (place > 0) viewportStack[place] = entry;
    }

    KxDbDxfReaderOps reader;
    KxDbDxfGroup& group = reader.group;
    KxDbImpDatabase& database;
    KxDbImpHeader& header;
    /// The read's own engine context, while the read works in it.
    KxDbLegacyContext* legacyContext = nullptr;
    /// The same, for the steps of the read, which all come while it works there.
    KxDbLegacyContext& context() const { return *legacyContext; }

    int version = KxDwgVersion::kRelease12;
    int maintenanceVersion = 0;
    bool handlesOn = false;
    std::string handleSeed = "1";
    bool hasWarnedOfSeed = false;
    KxDbDxfHeaderNames names;
    std::string byLayerName = "BYLAYER";
    std::string byBlockName = "BYBLOCK";

    /// The file has no header: its entities get new handles, and its other sections are skipped.
    bool entitiesOnly = false;
    /// The handles that the entities of such a file had, and those that they got.
    KxDbHandleTranslation handleTranslation;
    bool inBlocks = false;
    KxDbObjectId firstEntity;
    KxDbObjectId layerZeroId;  ///< Null until an entity has needed it.
    /// The class whose objects were made last, known to be a class of objects.
    const KxRxClass* lastObjectClass = nullptr;
    /// The entries of the VX table by the stacking number of their viewports; 0 for none.
    std::vector<int> viewportStack;
    /// The entities with an extension dictionary, which may hold a proxy's transformation.
    std::vector<KxDbObjectId> transformCandidates;
};
