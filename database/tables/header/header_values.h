#pragma once

#include <cstddef>
#include <string>

#include "database/include/color.h"
#include "database/include/date.h"
#include "database/include/header_variable_list.h"
#include "database/include/object_id.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDbDwgFiler;

/// The settings that model space and paper space have one each of.
struct KxDbSpaceVars {
    /// Extents are empty while their minimum lies above their maximum.
    static constexpr double kFar = 1e20;

    KxGePoint3d insbase{0, 0, 0};
    KxGePoint3d extmin{kFar, kFar, kFar};
    KxGePoint3d extmax{-kFar, -kFar, -kFar};
    KxGePoint2d limmin{0, 0};
    KxGePoint2d limmax{12, 9};
    double elevation = 0;
    KxGePoint3d ucsorg{0, 0, 0};
    KxGeVector3d ucsxdir{1, 0, 0};
    KxGeVector3d ucsydir{0, 1, 0};
    KxDbObjectId ucsname;  ///< null for the world

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
};

/// The header variables that a header and the legacy engine hold in the same form.
struct KxDbHeaderValues {
    static constexpr std::size_t kMaxMenuLength = 472;
    static constexpr std::size_t kMaxLeadingTextLength = 248;

    // Not filed with the header.
    short unnamedShort1 = 21;  ///< the drawing's version code
    short unnamedShort2 = 0;   ///< its code-page index: DWGCODEPAGE
    int unnamedFlag = 0;
    short unnamedShort3 = 5;  ///< its maintenance version
    short unnamedShort4 = 1;

    // The drawing's units, with which the header section starts.
    double leadingReal1 = 412148564080.0;
    double leadingReal2 = 1;
    double leadingReal3 = 1;
    double leadingReal4 = 1;
    std::string leadingText1 = "m";
    std::string leadingText2;
    std::string leadingText3;
    std::string leadingText4;
    KxDbDate leadingDate;
    KxCmColor leadingColor;

#define KXDB_FLAG(field, setter, name, initial, ...) int field = initial;
#define KXDB_SHORT(field, setter, name, initial, ...) short field = initial;
#define KXDB_REAL(field, setter, name, initial, ...) double field = initial;
#define KXDB_DATE(field, setter) KxDbDate field;
    KXDB_HEADER_FLAGS(KXDB_FLAG)
    KXDB_HEADER_SHORTS(KXDB_SHORT)
    KXDB_HEADER_REALS(KXDB_REAL)
    KXDB_HEADER_DATES(KXDB_DATE)
#undef KXDB_FLAG
#undef KXDB_SHORT
#undef KXDB_REAL
#undef KXDB_DATE

    short textqlty = 50;
    std::string menu = ".";
    KxCmColor cecolor{KxCmColor::kByLayer};

    KxDbSpaceVars paper;
    KxDbSpaceVars model;
};

// clang-format off
/// The symbol tables of a drawing: X(field, getter, setter).
#define KXDB_HEADER_TABLES(X) \
    X(block,     blockTableId,     setBlockTableId) \
    X(layer,     layerTableId,     setLayerTableId) \
    X(textStyle, textStyleTableId, setTextStyleTableId) \
    X(font,      fontTableId,      setFontTableId) \
    X(linetype,  linetypeTableId,  setLinetypeTableId) \
    X(view,      viewTableId,      setViewTableId) \
    X(ucs,       ucsTableId,       setUCSTableId) \
    X(viewport,  viewportTableId,  setViewportTableId) \
    X(regApp,    regAppTableId,    setRegAppTableId) \
    X(dimStyle,  dimStyleTableId,  setDimStyleTableId) \
    X(vx,        vxTableId,        setVXTableId)
// clang-format on

struct KxDbTableIds {
#define KXDB_TABLE(field, ...) KxDbObjectId field;
    KXDB_HEADER_TABLES(KXDB_TABLE)
#undef KXDB_TABLE
};

/// The records that every drawing has.
struct KxDbStandardRecordIds {
    KxDbObjectId paperSpace;
    KxDbObjectId modelSpace;
    KxDbObjectId byLayerLinetype;
    KxDbObjectId byBlockLinetype;
    KxDbObjectId continuousLinetype;
};
