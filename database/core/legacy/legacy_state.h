#pragma once

#include <cstdint>
#include <string>

#include "database/annotation/dim_style_data.h"
#include "database/core/legacy/legacy_view.h"
#include "database/include/current_drawing.h"
#include "database/include/handle.h"
#include "database/tables/header/header_values.h"

/// The dimension variables as the legacy engine holds them, in its state and in its table entries.
struct KxDbLegacyDimVars : KxDbDimVars {
    int32_t textStyleIndex = -1;  ///< DIMTXSTY; -1 for none

    /// Answers the failure to find the text style's index, which is then -1.
    Ozra::ErrorStatus takeFrom(const KxDbDimStyleData& data);
    /// Cuts the texts to the lengths that the engine holds.
    void cutTexts();
};

/// What the engine remembers of the fonts that it selected last. -1 is nothing.
struct KxDbLegacyStyleCache {
    void forget() { styleIndex = fontIndex = -1; }

    bool isOn = false;
    int32_t styleIndex = -1;
    int32_t fontIndex = -1;
};

/// What the release-12 engine knows of the one drawing that it works on. Each context of the engine
/// has its own: the library's, and one for each read and each write.
struct KxDbLegacyState {
    KxDbDatabase* currentDrawing = nullptr;
    KxDbTableIds tables;
    KxDbObjectId paperSpaceId;
    KxDbObjectId modelSpaceId;

    KxDbHeaderValues header;
    KxDbLegacyDimVars dimVars;

    // The current records, by their index in their table.
    int32_t layerIndex = 0;
    int32_t textStyleIndex = 0;
    int32_t linetypeIndex = 0x7FFF;  ///< by layer
    int32_t dimStyleIndex = -1;
    int32_t viewportIndex = 0;  ///< in the VX table, where 0 is none

    KxDbObjectId mlineStyleId;
    std::string mlineStyleName;  ///< as the DXF header gave it

    std::string hatchPatternName;  ///< the pattern that a new hatch would get

    short handlesOn = 1;       ///< HANDLING
    short unitsCompanion = 0;  ///< the unnamed header item before UNITMODE
    KxDbHandle handseed;       ///< as a release-12 header gave it; the database keeps the live one

    /// When positive, a negative 16-bit variable is stored as its magnitude.
    short repairSwitch = 0;
    /// Table scans that ask for it are sorted only up to this many records.
    short sortLimit = 200;
    /// When the editing times were last brought up to date.
    KxDbDate lastTimeUpdate;

    /// How the layers have changed since the layer cache was built.
    enum LayerChange {
        kLayersUnchanged = 0,
        kLayerChanged = 1,
        kLayerFrozen = 4,
        kLayerThawed = 8
    };
    LayerChange layerChange = kLayersUnchanged;
    bool tablesChanged = false;
    int32_t defpointsLayerIndex = -1;
    KxDbLegacyStyleCache styleCache;
    /// The block that owns the next block begin that a reader appends.
    KxDbObjectId pendingBlockId;
    /// The VX record that waits for the overall viewport that a reader may still meet, with its
    /// drawing. Kept by index, since a read that fails may leave it behind when its database goes.
    struct AwaitedOverallViewport {
        const KxDbDatabase* database = nullptr;
        int32_t recordIndex = 0;
    };
    AwaitedOverallViewport awaitedOverallViewport;

    /// Set while text styles come from a release-12 drawing, which knows no TrueType faces.
    bool isReadingStyle = false;
    /// Set while the reader of a release-12 drawing is to step over damage.
    bool isRecovering = false;
    bool fileDamaged = false;
    std::string damageMessage;
    /// Names the check that the extended data of a viewport failed last.
    std::string viewportFault;
    bool dxfAborted = false;
    /// Set while a DXF file is read as if it had no header.
    bool dxfEntitiesOnly = false;
    /// Set while the objects of the drawing are decomposed for a release-13 save.
    bool wblockR13Active = false;
    /// Flags of the drawing; while any is raised, closing a drawing's input leaves its entity lists
    /// as the file had them.
    int32_t drawingFlags = 0;

    KxDbLegacyView defaultView;
    KxDbLegacyView paperSpaceView;
    KxDbLegacyView* currentView = &defaultView;
};

class KxDbLegacyContext;
struct KxUnitSettings;

/// The state of the engine's context in use.
KxDbLegacyState& kxdbLegacy();
/// The state of a context of the engine, in use or not.
KxDbLegacyState& kxdbLegacyStateOf(KxDbLegacyContext& context);
/// Whether the engine works in this context now.
bool kxdbIsLegacyContextInUse(const KxDbLegacyContext& context);

inline int32_t& kxdbLegacyDrawingFlags() {
    return kxdbLegacy().drawingFlags;
}

/// Whether the DXF read that works in the state reads a file whose entities came without a header,
/// so that the tables are the drawing's own and not the file's.
inline bool kxdbDxfTablesDone(const KxDbLegacyState& reader) {
    return reader.dxfEntitiesOnly;
}

/// Copy the dimension variables to the legacy engine of the context given, and back from it.
Ozra::ErrorStatus kxdbDimVarsToLegacy(KxDbLegacyContext& context, const KxDbDimStyleData& data);
Ozra::ErrorStatus kxdbDimVarsFromLegacy(KxDbLegacyContext& context, KxDbDimStyleData& data);

/// Hands the engine's units of the context given to the functions that write numbers while it is in
/// use. Call it after changing them.
void kxdbUpdateUnitSettings(KxDbLegacyContext& context);
/// Gives the settings the units of a drawing's header values and its DIMTFAC.
void kxdbTakeUnitSettings(KxUnitSettings& settings, const KxDbHeaderValues& header, double dimtfac);

/// Leaves the context without a current drawing and with no id of it, without handing the engine's
/// values back: for a drawing that goes while it is current in a context that is not in use.
void kxdbDropLegacyDrawing(KxDbLegacyContext& context);
