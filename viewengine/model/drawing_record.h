#pragma once

// The inside of a drawing, for the engine's own code.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewengine/include/drawing.h"
#include "viewengine/include/filters.h"
#include "viewengine/include/line_pattern.h"
#include "viewengine/include/table_records.h"
#include "viewengine/model/entities/element_store.h"
#include "viewengine/model/files/file_window.h"
#include "viewengine/model/header_image.h"
#include "viewengine/model/records.h"

class KxDbDatabase;
struct DrawOrderListSet;
struct DwgBridgeData;
struct DwgXref;
struct Ltype13Table;
struct MlineStyleTable;

/// A block as its drawing holds it.
struct DwgBlockEntry : DwgBlock {
    bool inMemory = false;
    bool hidden = false;
    /// On file, the offset from the block section's start. In memory, its chain in the entity
    /// store, 0 while it has none. In a drawing with a database, the id of its block table record.
    std::uint32_t definition = 0;
    DrawOrderListSet* drawOrder = nullptr;  ///< the bridge's
};

struct DwgHandleEntry {
    std::array<std::uint8_t, DWG_HANDLE_SIZE> handle;
    DwgEntId id;
};

struct DwgFilterChain {
    std::vector<DwgFilterFunc> functions;
};

/// What the bridge notes while it walks, draws or writes a drawing with a database.
struct DwgBridgeArea {
    std::int32_t sequenceKind = 0;
    DwgEntId sequenceParent = 0;
    std::int32_t parentBlock = 0;
    std::int32_t paperSpacePass = 0;
    std::int32_t viewportsWritten = 0;
    std::int32_t insertDepth = 0;
    std::int32_t xrefDepth = 0;
    std::uint32_t xrefFlags = 0;
    DwgEntId topLevelEntity = 0;
    bool hasPaperSpace = false;
};

/// Made with `new`, or part of a DwgXref.
struct DwgRecord {
    static constexpr std::size_t kTrailerSize = 16;

    std::uint16_t type = DWG_TYPE_ENGINE;  ///< stays first: see dwgGetType
    std::int16_t version = 0;
    std::uint16_t loadFlags = 0;

    /// Its table counts are those of the file that was read; the tables know their own.
    tarvos::HeaderImage header;
    std::array<std::uint8_t, kTrailerSize> trailer{};

    tarvos::SymbolTable<DwgBlockEntry> blocks;
    tarvos::SymbolTable<DwgLayer> layers;
    tarvos::SymbolTable<DwgTstyle> textStyles;
    tarvos::SymbolTable<DwgLtype> linetypes;
    tarvos::SymbolTable<DwgView> views;
    tarvos::SymbolTable<DwgUcs> ucsTable;
    tarvos::SymbolTable<DwgVPort> vports;
    tarvos::SymbolTable<DwgAppid> appids;
    tarvos::SymbolTable<DwgDimstyle> dimStyles;
    tarvos::SymbolTable<DwgPSpaceVPort> paperVports;
    /// One for each line type. The renderer fills it.
    std::vector<LtypePattern> ltypeCache;

    tarvos::ElementStore entityStore;
    DwgEntId entityChain = 0;  ///< the entity section in `entityStore`; 0 while it is empty
    tarvos::Records<void*> pageTable;
    std::uint32_t pageUsed = 0;

    tarvos::FileWindow file;
    std::string fileName;
    std::int64_t fileTime = 0;
    std::string url;
    void* controllingUnknown = nullptr;

    std::int32_t curBlock = DWG_ENTITY_SECTION;
    DwgEntId curEntity = 0;
    std::uint16_t inheritLayer = 0;
    DwgFilters filters{};
    std::unique_ptr<DwgFilterChain> filterFuncs;
    /// The blocks that are being measured, outermost first.
    std::vector<int> blocksBeingMeasured;

    /// The layer of the POLYLINE whose vertices are being added.
    std::optional<std::uint16_t> openPolylineLayer;
    bool handleGen = false;
    tarvos::Records<DwgHandleEntry> handleIndex;

    /// Null where the file could not be read.
    std::vector<std::unique_ptr<DwgXref>> xrefs;
    DwgRecord* xrefParent = nullptr;
    /// How many xrefs, at any depth, were loaded below this top-level drawing.
    int nestedXrefCount = 0;
    /// What the missing-file handler left when this xref was searched.
    std::optional<std::string> userPath;

    DwgTextHandler textHandler = nullptr;
    std::uintptr_t ioData = 0;
    std::int32_t userData = 0;
    std::int32_t userCount1 = 0;

    // The bridge makes and frees these.
    KxDbDatabase* database = nullptr;
    Ltype13Table* ltypes13 = nullptr;
    MlineStyleTable* mlineStyles = nullptr;
    DwgBridgeData* bridgeData = nullptr;
    DwgBridgeArea bridgeArea;
    std::string menuName;

    bool isBridged() const { return type == DWG_TYPE_BRIDGE; }
    bool hasHandles() const { return header.get(tarvos::place::kHandling) != 0; }

    /// Calls `visit(layout, table)` for the ten tables in the order of a file.
    template <class Drawing, class Visit>
    static void forEachTable(Drawing& dwg, Visit visit) {
        visit(tarvos::kBlockTable, dwg.blocks);
        visit(tarvos::kLayerTable, dwg.layers);
        visit(tarvos::kTstyleTable, dwg.textStyles);
        visit(tarvos::kLtypeTable, dwg.linetypes);
        visit(tarvos::kViewTable, dwg.views);
        visit(tarvos::kUcsTable, dwg.ucsTable);
        visit(tarvos::kVPortTable, dwg.vports);
        visit(tarvos::kAppidTable, dwg.appids);
        visit(tarvos::kDimstyleTable, dwg.dimStyles);
        visit(tarvos::kPaperVportTable, dwg.paperVports);
    }
};

struct DwgXref {
    std::uint16_t state = 0;  ///< 1 once it is loaded; the viewer switches it off and on
    std::int32_t blockIndex = -1;
    std::string blockName;
    std::string storedPath;
    DwgRecord drawing;  ///< its `fileName` is where the file was found
};

/// Makes a record an empty drawing on a template. Null on failure: see dwgGetErrno.
DwgRecord* dwgInitData(DwgRecord* dwg, const char* fileName, const char* templateName, int flags,
                       int version);
/// Empties the tables and the handle index, and forgets where the drawing came from.
void eng_init_dwgdata(DwgRecord* dwg);
/// Frees all that a drawing of either type holds, but not its record.
int dwgReleaseData(DwgRecord* dwg);
/// Frees the engine's share of it: xrefs, fonts, tables and entities.
int dwgFreeData(DwgRecord* dwg);
void dwgFreeXrefs(DwgRecord* dwg);
