// Filling in a caller's table records.

#include "viewengine/model/tables/table_defaults.h"

#include <algorithm>
#include <type_traits>

#include "viewengine/include/tables.h"
#include "viewengine/model/fixed_text.h"

using namespace tarvos;

namespace {

constexpr uint8_t kAlignedPattern = 'A';
constexpr uint16_t kDefaultCircleZoom = 100;

// Stores a number unless it is DWG_KEEP, which leaves the field as it is. The sentinel is
// converted to the argument's own type, so the test works for int and double arguments alike.
template <class Field, class Value>
void setNumber(Field& field, Value value) {
    if (value == static_cast<Value>(DWG_KEEP)) return;
    // A sentinel that has passed through a 16-bit variable arrives in its truncated form. For
    // 16-bit fields that form means keep too, so it cannot be stored as a value.
    if (std::is_same_v<Field, uint16_t> && value == static_cast<Value>(uint16_t(DWG_KEEP))) return;
    field = static_cast<Field>(value);
}

// A null pointer is the block's way to say keep, as DWG_KEEP is for numbers.
template <class Field>
void setBlock(Field& field, const Field* value) {
    if (value) field = *value;
}

// The array's length is deduced from the field, so setText receives the real array and not a bare
// pointer. Null keeps the old text, while an empty string is passed on and replaces it.
template <std::size_t N>
void setName(char (&field)[N], const char* text) {
    if (text) setText(field, text);
}

// A square view centred on (0.5, 0.5) and looking along the z axis, with size as both its height
// and its width.
DwgViewBlock defaultView(double size) {
    DwgViewBlock view{};
    view.height = size;
    view.width = size;
    view.centre = {0.5, 0.5};
    view.direction = kZAxis;
    view.lensLength = kDefaultLensLength;
    return view;
}

}  // namespace

// Writes the name and the flags without clearing the record first.
int dwgAppidReset(DwgAppid* record) {
    setText(record->name, kEngineApplication);
    record->flags = DWG_SYMBOL_USED;
    return DWG_OK;
}

int dwgAppidSetup(DwgAppid* record, const char* name) {
    setName(record->name, name);
    return DWG_OK;
}

int dwgBlockReset(DwgBlock* record) {
    *record = {};
    // Clearing would leave a box at the origin, so the unset corners have to go in afterwards. The
    // minimum holds DWG_UNSET_EXTENT and the maximum its negative.
    record->extents = kUnsetBox;
    record->depth = -1;
    return DWG_OK;
}

// The two corners are kept or replaced independently, so a caller can move one and pass null for
// the other.
int dwgBlockSetup(DwgBlock* record, const char* name, const Vec3* minimum, const Vec3* maximum,
                  int flags, int has3D, int depth) {
    setName(record->name, name);
    setBlock(record->extents.min, minimum);
    setBlock(record->extents.max, maximum);
    setNumber(record->flags, flags);
    setNumber(record->has3D, has3D);
    setNumber(record->depth, depth);
    return DWG_OK;
}

int dwgDimstyleReset(DwgDimstyle* record) {
    *record = {};
    return DWG_OK;
}

int dwgDimstyleSetup(DwgDimstyle* record, const char* name) {
    setName(record->name, name);
    return DWG_OK;
}

// Sets the four fields through dwgLayerSetup and does not clear the record before.
int dwgLayerReset(DwgLayer* record) {
    return dwgLayerSetup(record, "0", DWG_COLOUR_WHITE, 0, DWG_SYMBOL_USED);
}

int dwgLayerSetup(DwgLayer* record, const char* name, int colour, int linetype, int flags) {
    setName(record->name, name);
    setNumber(record->colour, colour);
    setNumber(record->linetype, linetype);
    setNumber(record->flags, flags);
    return DWG_OK;
}

int dwgLtypeReset(DwgLtype* record) {
    *record = {};
    // Set here because dwgLtypeSetup has no parameter for the flags. The null dashes in the next
    // call leave the cleared array alone.
    record->flags = DWG_SYMBOL_USED;
    return dwgLtypeSetup(record, "CONTINUOUS", "Solid line", kAlignedPattern, 0, 0, nullptr);
}

int dwgLtypeSetup(DwgLtype* record, const char* name, const char* description, int alignment,
                  int dashCount, double patternLength, const double* dashes) {
    setName(record->name, name);
    setName(record->description, description);
    setNumber(record->alignment, alignment);
    // DWG_KEEP must be caught before the clamp, which would turn it into an ordinary count that
    // setNumber no longer recognises.
    if (dashCount != DWG_KEEP)
        setNumber(record->dashCount, std::clamp<int>(dashCount, 0, DWG_MAX_DASHES));
    setNumber(record->patternLength, patternLength);
    // The number copied is the count now in the record, not the argument. With a stored count of 4
    // and DWG_KEEP passed, four values are read, so the caller's array must hold that many.
    if (dashes)
        std::copy_n(dashes, std::min<int>(record->dashCount, DWG_MAX_DASHES), record->dashes);
    return DWG_OK;
}

int dwgPSpaceVPortReset(DwgPSpaceVPort* record) {
    *record = {};
    // This is the mark by which fixup_pvport_table finds records that still need an entity.
    record->entity = DWG_UNKNOWN_ENTITY;
    return DWG_OK;
}

int dwgPSpaceVPortSetup(DwgPSpaceVPort* record, const char* name, DwgEntId entity, int link) {
    setName(record->name, name);
    setNumber(record->entity, entity);
    setNumber(record->link, link);
    return DWG_OK;
}

int dwgTstyleReset(DwgTstyle* record) {
    *record = {};
    // Gives height 1, width factor 1, generation 0 and no slant. The null big font leaves the
    // cleared, empty text.
    return dwgTstyleSetup(record, "STANDARD", "txt", nullptr, DWG_SYMBOL_USED, 0, 1, 1, 0);
}

int dwgTstyleSetup(DwgTstyle* record, const char* name, const char* font, const char* bigFont,
                   int flags, int generation, double height, double widthFactor, double oblique) {
    setName(record->name, name);
    setName(record->font, font);
    setName(record->bigFont, bigFont);
    setNumber(record->flags, flags);
    setNumber(record->generation, generation);
    setNumber(record->height, height);
    setNumber(record->widthFactor, widthFactor);
    setNumber(record->oblique, oblique);
    return DWG_OK;
}

int dwgUcsReset(DwgUcs* record) {
    *record = {};
    record->flags = DWG_SYMBOL_USED;
    // The null name and origin keep what clearing left, an empty name and the origin at zero. The
    // axes must be given, since cleared ones would have no direction.
    return dwgUcsSetup(record, nullptr, nullptr, &kXAxis, &kYAxis);
}

int dwgUcsSetup(DwgUcs* record, const char* name, const Vec3* origin, const Vec3* xAxis,
                const Vec3* yAxis) {
    setName(record->name, name);
    setBlock(record->origin, origin);
    setBlock(record->xAxis, xAxis);
    setBlock(record->yAxis, yAxis);
    return DWG_OK;
}

int dwgViewReset(DwgView* record) {
    *record = {};
    record->view = defaultView(1);
    return DWG_OK;
}

int dwgViewSetup(DwgView* record, const char* name, int flags, const DwgViewBlock* view) {
    setName(record->name, name);
    setNumber(record->flags, flags);
    setBlock(record->view, view);
    return DWG_OK;
}

int dwgVPortReset(DwgVPort* record) {
    *record = {};
    record->flags = DWG_SYMBOL_USED;
    // The corners span 0 to 1 both ways, and the view of size 0.5 is centred on the middle of that
    // square.
    record->corners = {0, 0, 1, 1};
    record->view = defaultView(0.5);
    record->ucsIcon = 1;
    record->circleZoom = kDefaultCircleZoom;
    record->fastZoom = 1;
    record->snap.spacing = {1, 1};
    return DWG_OK;
}

int dwgVPortSetup(DwgVPort* record, const char* name, const Rect2* corners,
                  const DwgViewBlock* view, int ucsIcon, int circleZoom, int fastZoom,
                  const DwgSnapBlock* snap, const DwgGridBlock* grid) {
    setName(record->name, name);
    setBlock(record->corners, corners);
    setBlock(record->view, view);
    setNumber(record->ucsIcon, ucsIcon);
    setNumber(record->circleZoom, circleZoom);
    setNumber(record->fastZoom, fastZoom);
    setBlock(record->snap, snap);
    setBlock(record->grid, grid);
    return DWG_OK;
}

// Replaces characters in place, so the text keeps its length and must be writable and terminated.
// "A/B C.1" becomes "A_B_C_1". Two different names can end up the same.
int dwgLegalName(char* name) {
    constexpr std::string_view kIllegal = "#%&*,()=+/. ";
    for (; *name; ++name) {
        if (kIllegal.find(*name) != std::string_view::npos) *name = '_';
    }
    return DWG_OK;
}
