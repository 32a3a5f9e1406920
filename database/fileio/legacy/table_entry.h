#pragma once

// The legacy engine works on table entries: plain copies of the table records of the current
// drawing, which name other records by their index. These read and write them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "database/core/legacy/legacy_state.h"
#include "database/include/opened.h"
#include "database/include/symbol_table.h"

class KxDbShapeFont;

struct KxDbLegacyEntryHead {
    /// The low four bits of `flags` are each kind's own.
    enum Flag { kDependent = 0x10, kResolved = 0x20, kErased = 0x80 };
    static constexpr int32_t kNoXref = -1;
    static constexpr int32_t kUnresolvedXref = -2;

    bool isErased() const { return (flags & kErased) != 0; }

    uint8_t flags = 0;
    /// As it is stored: that of an anonymous block lacks its number.
    std::string name;
    int32_t xrefBlockIndex = kNoXref;
};

/// The head, and a part for each kind of table. Only the part of the entry's own kind counts.
struct KxDbLegacyTableEntry : KxDbLegacyEntryHead {
    struct Block {
        static constexpr int32_t kNoDefinition = -1;

        /// Null while the block awaits its definition. Writing such an entry empties the block,
        /// and makes it the owner of the next block begin that the scanner makes.
        KxDbObjectId beginId;
        int32_t definitionAddress = kNoDefinition;  ///< in a drawing file
    };

    struct Layer {
        int16_t color = 7;  ///< negative for a layer that is off
        int32_t linetypeIndex = 0;
    };

    struct TextStyle {
        double height = 0;
        double widthFactor = 1;
        double obliqueAngle = 0;
        uint8_t generationFlags = 0;
        double lastHeight = 0;
        std::string fontFile;
        std::string bigFontFile;
        std::string faceName;  ///< the local one
        int characterSet = 0;
        int pitchAndFamily = 0;
        bool isBold = false;
        bool isItalic = false;
    };

    /// The values are the shape-font engine's.
    struct Font {
        int32_t kindFlags = 0;
        double above = 0;
        double belowRatio = 0;
        uint16_t firstShape = 0;
        uint16_t lastShape = 0;
        uint32_t offsetTablePosition = 0;
        std::shared_ptr<const KxDbShapeFont> font;
        uint32_t trueTypeMarker = 0;
        std::array<double, 3> extraReals = {};
        std::array<uint16_t, 2> extraWords = {};
    };

    struct Dash {
        double length = 0;
        int16_t flags = 0;  ///< of KxDbLinetypeDash; without any, the rest does not count
        int32_t styleIndex = 0;
        int16_t shapeNumber = 0;
        std::string text;
        KxGeVector2d offset{0, 0};
        double scale = 1;
        double rotation = 0;
    };

    /// Of a longer pattern, it holds the first twelve dashes.
    struct Linetype {
        static constexpr int kMaxDashes = 12;

        std::string description;
        char alignment = 'A';
        int dashCount = 0;
        double patternLength = 0;
        std::array<Dash, kMaxDashes> dashes;
    };

    struct Ucs {
        KxGePoint3d origin{0, 0, 0};
        KxGeVector3d xAxis{1, 0, 0};
        KxGeVector3d yAxis{0, 1, 0};
    };

    struct Vx {
        static constexpr int kOnFlag = 0x01;

        KxDbObjectId viewportId;
        int32_t linkedIndex = 0;  ///< 0 for none
    };

    Block block;
    Layer layer;
    TextStyle textStyle;
    Font font;
    Linetype linetype;
    /// Of a view and of a viewport. A view has a width in place of an aspect ratio.
    KxDbLegacyView view;
    double viewWidth = 0;
    Ucs ucs;
    KxDbLegacyDimVars dimStyle;
    Vx vx;
};

/// The entries of a context on which the shorthands below work.
struct KxDbCurrentEntries {
    KxDbLegacyTableEntry block;
    KxDbLegacyTableEntry layer;
    KxDbLegacyTableEntry textStyle;
    KxDbLegacyTableEntry linetype;
};

class KxDbLegacyContext;
struct KxDbLegacyState;

// A table is one of the `tables` of the engine's state. One that a damaged drawing lacks counts as
// empty.

KxDbOpened<KxDbSymbolTable> smioOpenTable(KxDbObjectId tableId, KxDb::OpenMode mode);
/// Erased records count.
int32_t smioEntryCount(KxDbObjectId tableId);
/// A KxDbImpSymbolTable::Kind.
int smioTableKind(KxDbObjectId tableId);
int smioEntrySize(KxDbObjectId tableId);

/// False, with the entry untouched, past the end.
bool smioGetEntry(KxDbObjectId tableId, int32_t index, KxDbLegacyTableEntry& entry);
bool smioReadEntryById(KxDbObjectId tableId, int32_t index, KxDbLegacyEntryHead& head);

/// An index that is not below the count appends a record.
Ozra::ErrorStatus smioPutEntry(KxDbObjectId tableId, int32_t index,
                               const KxDbLegacyTableEntry& entry, KxDbObjectId& id);
Ozra::ErrorStatus smioPutEntryNoId(KxDbObjectId tableId, int32_t index,
                                   const KxDbLegacyTableEntry& entry);

/// The index of the record that is stored under that name and is not erased, or -1.
int32_t smioFindIndex(KxDbObjectId tableId, const char* name);
/// The same, and reads its entry.
int32_t smioFindEntry(KxDbObjectId tableId, const char* name, KxDbLegacyTableEntry& entry);

/// The name of a dimension style of the state's drawing; false and empty for one that is missing
/// or erased.
bool smioEntryName(const KxDbLegacyState& legacy, int32_t index, std::string& name);

// Between a table of the context's drawing and the context's entry of that table.

bool smioGetBlockEntry(KxDbLegacyContext& context, int32_t index);
bool smioGetLayerEntry(KxDbLegacyContext& context, int32_t index);
bool smioGetLinetypeEntry(KxDbLegacyContext& context, int32_t index);
Ozra::ErrorStatus smioPutBlockEntry(KxDbLegacyContext& context, int32_t index);
/// Also forgets the fonts that the context selected last.
Ozra::ErrorStatus smioPutStyleEntry(KxDbLegacyContext& context, int32_t index);
