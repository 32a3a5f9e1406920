#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/linear_algebra.h"

TARVOS_BEGIN_C

/// Flags that all table records share.
enum DwgSymbolFlags { DWG_SYMBOL_USED = 0x40, DWG_SYMBOL_ERASED = 0x80 };

enum DwgBlockFlags {
    DWG_BLOCK_ANONYMOUS = 0x01,
    DWG_BLOCK_HAS_ATTDEFS = 0x02,
    DWG_BLOCK_XREF = 0x04,
    DWG_BLOCK_XREF_LOADED = 0x08
};

/// The coordinates of extents that are not known: this as the minimum, its negative as the maximum.
#define DWG_UNSET_EXTENT 1e20

typedef struct DwgBlock {
    uint8_t flags;
    uint8_t has3D;
    char name[DWG_NAME_SIZE];
    Box3 extents;
    int32_t depth;  ///< 1 without nested references; -1 until the extents are computed
} DwgBlock;

typedef struct DwgBlockSummary {
    Box3 extents;
    int32_t depth;
    char name[DWG_NAME_SIZE];
} DwgBlockSummary;

enum DwgLayerFlags {
    DWG_LAYER_FROZEN = 0x01,
    DWG_LAYER_FROZEN_IN_NEW_VIEWPORTS = 0x02,
    DWG_LAYER_LOCKED = 0x04
};

typedef struct DwgLayer {
    char name[DWG_NAME_SIZE];
    uint8_t flags;
    int16_t colour;  ///< negative while the layer is off
    uint16_t linetype;
} DwgLayer;

enum DwgTstyleFlags {
    DWG_TSTYLE_SHAPE_FILE = 0x01,
    DWG_TSTYLE_VERTICAL = 0x04,
    DWG_TSTYLE_FONT_BOUND = 0x08  ///< it holds a use of a font in the engine's cache
};

enum DwgTextGeneration { DWG_TEXT_BACKWARD = 0x02, DWG_TEXT_UPSIDE_DOWN = 0x04 };

enum { DWG_FONT_NAME_LENGTH = 64, DWG_DESCRIPTION_SIZE = 48, DWG_MAX_DASHES = 12 };

typedef struct DwgTstyle {
    char name[DWG_NAME_SIZE];
    char font[DWG_FONT_NAME_LENGTH + 1];
    char bigFont[DWG_FONT_NAME_LENGTH];
    uint8_t flags;
    uint8_t generation;
    double height;
    double widthFactor;
    double oblique;
    double lastHeight;
} DwgTstyle;

typedef struct DwgLtype {
    char name[DWG_NAME_SIZE];
    char description[DWG_DESCRIPTION_SIZE];
    uint8_t flags;
    uint8_t alignment;
    int16_t dashCount;
    double patternLength;
    double dashes[DWG_MAX_DASHES];  ///< negative for a gap, 0 for a dot
} DwgLtype;

typedef struct DwgViewBlock {
    double height;
    double width;
    Vec2 centre;
    Vec3 target;
    Vec3 direction;
    double lensLength;
    double twist;
    double frontClip;
    double backClip;
    uint16_t mode;
} DwgViewBlock;

enum DwgViewFlags { DWG_VIEW_PAPER_SPACE = 0x01 };

typedef struct DwgView {
    char name[DWG_NAME_SIZE];
    uint8_t flags;
    DwgViewBlock view;
} DwgView;

typedef struct DwgUcs {
    char name[DWG_NAME_SIZE];
    uint8_t flags;
    Vec3 origin;
    Vec3 xAxis;
    Vec3 yAxis;
} DwgUcs;

typedef struct DwgSnapBlock {
    uint16_t on;
    uint16_t style;
    uint16_t isopair;
    double rotation;
    Vec2 base;
    Vec2 spacing;
} DwgSnapBlock;

typedef struct DwgGridBlock {
    uint16_t on;
    Vec2 spacing;
} DwgGridBlock;

/// A viewport configuration. Only those marked DWG_SYMBOL_USED are saved.
typedef struct DwgVPort {
    char name[DWG_NAME_SIZE];
    uint8_t flags;
    Rect2 corners;  ///< lower left, upper right
    DwgViewBlock view;
    uint16_t ucsIcon;
    uint16_t circleZoom;
    uint16_t fastZoom;
    DwgSnapBlock snap;
    DwgGridBlock grid;
} DwgVPort;

typedef struct DwgAppid {
    char name[DWG_NAME_SIZE];
    uint8_t flags;
} DwgAppid;

typedef struct DwgDimstyle {
    char name[DWG_NAME_SIZE];
    uint8_t flags;
    double dimscale, dimasz, dimexo, dimdli, dimexe, dimrnd, dimdle, dimtp, dimtm;
    double dimtxt, dimcen, dimtsz, dimaltf, dimlfac, dimtvp;
    uint8_t dimtol, dimlim, dimtih, dimtoh, dimse1, dimse2, dimtad, dimzin;
    uint8_t dimalt, dimaltd, dimtofl, dimsah, dimtix, dimsoxd;
    char dimpost[16], dimapost[16];
    char dimblk[33], dimblk1[33], dimblk2[33];
    uint16_t dimclrd, dimclre, dimclrt;
    double dimtfac, dimgap;
} DwgDimstyle;

#define DWG_UNKNOWN_ENTITY ((DwgEntId)0xFFFFFFFF)
enum { DWG_PVPORT_IN_USE = 0x01, DWG_PVPORT_NOT_LINKED = 65535 };

/// Record 0 is a placeholder; record 1 is the sheet's own viewport.
typedef struct DwgPSpaceVPort {
    uint8_t flags;
    char name[DWG_NAME_SIZE + 1];
    DwgEntId entity;  ///< its VIEWPORT, or DWG_UNKNOWN_ENTITY
    uint16_t link;    ///< the next record of the chain; 0 ends it
} DwgPSpaceVPort;

TARVOS_END_C
