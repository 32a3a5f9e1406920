#pragma once

// What the header of a release-12 drawing file holds, item by item.

#include <vector>

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/r12_header.h"

/// Every value of the legacy engine that a header sets.
struct KxDbR12HeaderImage {
    /// The values of the context.
    static KxDbR12HeaderImage ofLegacyEngine(KxDbLegacyContext& context);
    /// Gives the context the values, and the units that its numbers are written in.
    void giveToLegacyEngine(KxDbLegacyContext& context) const;

    KxDbR12Directory directory;
    KxDbHeaderValues header;
    KxDbLegacyDimVars dimVars;
    KxDbLegacyView view;
    int32_t layerIndex = 0;
    int32_t textStyleIndex = 0;
    int32_t linetypeIndex = KxDb::kByLayerLinetypeIndex;
    int32_t dimStyleIndex = -1;
    int32_t viewportIndex = 0;
    short handlesOn = 0;
    /// The unnamed item before UNITMODE, which files older than the checksums have as 0.
    short unitsCompanion = 0;
    KxDbHandle handseed;
    /// Up to release 12 the menu's name is in two parts.
    std::string menuStart;
    std::string menuEnd;
};

struct KxDbR12HeaderItem {
    /// The form in the file.
    enum Kind {
        kByte = 1,
        kShort = 2,
        kReal = 3,
        kLong = 4,
        kTable = 5,
        kVersionRecord = 6,
        kPoint = 7,
        kJulianDate = 8,
        kCalendarDate = 9,
        kCoordinateSystem = 10,
        kHandle = 11,
        kText = 12,
    };
    /// Nothing for an item that is read and dropped.
    using Variable = std::variant<std::monostate, int8_t*, int16_t*, int32_t*, double*, KxCmColor*,
                                  KxDbR12TableRef*, KxGePoint3d*, KxGeVector3d*, KxDbDate*,
                                  KxDbSpaceVars*, KxDbHandle*, std::string*>;

    /// Its bytes in a file of that version.
    int width(int version) const;

    Kind kind;
    Variable variable = {};
    int textWidth = 0;
};

inline constexpr int kR12HeaderItemCount = 240;

/// The items in file order, each bound to its place in the image.
std::vector<KxDbR12HeaderItem> kxdbR12HeaderItems(KxDbR12HeaderImage& image);
