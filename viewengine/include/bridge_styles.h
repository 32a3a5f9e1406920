#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/table_records.h"

TARVOS_BEGIN_C

// Linetypes with shapes and text, and multiline styles: only drawings with a database have them.
// What these functions hand out is the caller's, and goes to the Delete function of its kind.

enum { DWG13_TEXT_SIZE = 262 };

typedef struct Ltype13Dash {
    double length;         ///< negative for a gap
    uint16_t hasStyle;     ///< the dash carries a shape or a text
    uint16_t isShapeFile;  ///< `styleName` is a shape file, and `text[0]` the shape's number
    char styleName[DWG13_TEXT_SIZE];
    int16_t styleIndex;  ///< -1 for a style that was not loaded yet when the linetype was
    char text[DWG13_TEXT_SIZE];
    double scale;
    double rotation;
    Vec2 offset;
} Ltype13Dash;

typedef struct Ltype13 {
    DwgRecord* owner;
    char name[DWG13_TEXT_SIZE - 1];
    char description[DWG13_TEXT_SIZE - 1];
    uint16_t flags;
    uint16_t isComplex;  ///< a dash has a style
    int32_t dashCount;
    double patternLength;
    uint16_t isScaled;
    double scale;
    Ltype13Dash* dashes;
} Ltype13;

typedef struct MlineElement {
    double offset;
    int16_t colour;
    int32_t linetype;
} MlineElement;

enum MlineCaps { MLINE_CAP_SQUARE = 1, MLINE_CAP_ROUND = 2, MLINE_CAP_INNER_ARCS = 4 };

typedef struct MlineStyle {
    char name[DWG13_TEXT_SIZE];
    uint16_t showMiters;
    uint8_t startCaps, endCaps;  ///< MlineCaps
    double startAngle, endAngle;
    uint16_t isFilled;
    int16_t fillColour;
    int32_t elementCount;
    MlineElement* elements;
    double minOffset, maxOffset;
    DwgRecord* owner;
} MlineStyle;

int dwg13LtypeCount(const DwgRecord* dwg);
/// Knows "BYLAYER" and "BYBLOCK" too.
int dwg13LtypeFind(const DwgRecord* dwg, const char* name, int* index);
/// An index outside the table stands for 0.
int dwg13LtypeGet(DwgRecord* dwg, int index, Ltype13** linetype);
/// `name` holds DWG13_TEXT_SIZE characters. The drawing is not used.
int dwg13LtypeGetName(const DwgRecord* dwg, Ltype13** linetype, char* name);
int dwg13LtypeNew(Ltype13** linetype, const char* name, const char* description,
                  double patternLength);
int dwg13LtypeDelete(Ltype13** linetype);
int dwg13LtypeDashAdd(Ltype13** linetype, const Ltype13Dash* dash);
Ltype13* Ltype12ToLtype13(const DwgLtype* record, Ltype13** linetype);

int dwg13MlineStyleCount(const DwgRecord* dwg);
int dwg13MlineStyleFind(const DwgRecord* dwg, const char* name, int* index);
/// An index outside the table stands for 0.
int dwg13MlineStyleGet(DwgRecord* dwg, int index, MlineStyle** style);
int dwg13MlineStyleGetName(const DwgRecord* dwg, MlineStyle** style, char* name);
/// Sets the fill and every element; either value may be DWG_KEEP.
int dwg13MlineStyleSetProps(MlineStyle** style, int colour, int linetype);
int dwg13MlineStyleNew(MlineStyle** style, const char* name, int showMiters, int startCaps,
                       int endCaps, double startAngle, double endAngle, int isFilled,
                       int fillColour);
int dwg13MlineStyleDelete(MlineStyle** style);
int dwg13MlineStyleElementAdd(MlineStyle** style, const MlineElement* element);
int dwg13MlineStyleWidth(MlineStyle** style, double* width);

TARVOS_END_C
