/*
 * Gives access by name to the variables inside the header image, and to the header as a block. A
 * name leads through findVariable to a descriptor, whose offset and size locate the bytes and
 * whose kind decides the conversion: plain bytes are copied, while a layer, linetype, text style,
 * UCS or dimension style is a number in the image and a name to the caller. versionHas keeps
 * variables beyond an older header out of reach. The block calls work on the same image, one
 * taking whole headers out and the other putting only the listed variables in.
 */
#include "viewengine/include/header_variables.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "viewengine/include/handles.h"
#include "viewengine/model/drawing_record.h"

using namespace tarvos;

namespace {

/// How a variable is handed in and out.
enum class Kind { Raw, Linetype, Layer, TextStyle, Ucs, Dimstyle, HandleSeed, Menu, Handling };

// `offset` and `size` describe the bytes in the image, not the caller's buffer. CLAYER has size 2
// there, yet a caller receives a name of up to DWG_NAME_SIZE bytes.
struct DwgHeaderVarDesc {
    std::string_view name;
    int offset;
    int size;
    Kind kind = Kind::Raw;
};

// Keep the offsets ascending and OZRAVER first: dwgSetHeaderBlock skips the first entry and stops
// at the first offset past its size. An entry that states no kind is copied as plain bytes.
constexpr DwgHeaderVarDesc kVariables[] = {
    {"OZRAVER", 0, 6},
    {"INSBASE", 94, 24},
    {"EXTMIN", 120, 24},
    {"EXTMAX", 144, 24},
    {"LIMMIN", 168, 16},
    {"LIMMAX", 184, 16},
    {"VIEWCTR", 200, 24},
    {"VIEWSIZE", 224, 8},
    {"SNAPMODE", 232, 2},
    {"SNAPUNIT", 234, 2},
    {"SNAPBASE", 250, 16},
    {"SNAPANG", 266, 8},
    {"SNAPSTYLE", 274, 2},
    {"SNAPISOPAIR", 276, 2},
    {"GRIDMODE", 278, 2},
    {"GRIDUNIT", 280, 16},
    {"ORTHOMODE", 296, 2},
    {"REGENMODE", 298, 2},
    {"FILLMODE", 300, 2},
    {"QTEXTMODE", 302, 2},
    {"DRAGMODE", 304, 2},
    {"LTSCALE", 306, 8},
    {"TEXTSIZE", 314, 8},
    {"TRACEWID", 322, 8},
    {"CLAYER", 330, 2, Kind::Layer},
    {"PSLTSCALE", 342, 2},
    {"LUNITS", 356, 2},
    {"LUPREC", 358, 2},
    {"AXISMODE", 360, 2},
    {"AXISUNIT", 362, 16},
    {"SKETCHINC", 378, 8},
    {"FILLETRAD", 386, 8},
    {"AUNITS", 394, 2},
    {"AUPREC", 396, 2},
    {"TEXTSTYLE", 398, 2, Kind::TextStyle},
    {"OSMODE", 400, 2},
    {"ATTMODE", 402, 2},
    {"MENU", 404, 15, Kind::Menu},
    {"DIMSCALE", 419, 8},
    {"DIMASZ", 427, 8},
    {"DIMEXO", 435, 8},
    {"DIMDLI", 443, 8},
    {"DIMEXE", 451, 8},
    {"DIMTP", 459, 8},
    {"DIMTM", 467, 8},
    {"DIMTXT", 475, 8},
    {"DIMCEN", 483, 8},
    {"DIMTSZ", 491, 8},
    {"DIMTOL", 499, 1},
    {"DIMLIM", 500, 1},
    {"DIMTIH", 501, 1},
    {"DIMTOH", 502, 1},
    {"DIMSE1", 503, 1},
    {"DIMSE2", 504, 1},
    {"DIMTAD", 505, 1},
    {"LIMCHECK", 506, 2},
    {"ELEVATION", 553, 8},
    {"THICKNESS", 561, 8},
    {"VIEWDIR", 569, 24},
    {"BLIPMODE", 739, 2},
    {"DIMZIN", 741, 1},
    {"DIMRND", 742, 8},
    {"DIMDLE", 750, 8},
    {"DIMBLK", 758, 33},
    {"COORDS", 793, 2},
    {"CECOLOR", 795, 2},
    {"CELTYPE", 797, 2, Kind::Linetype},
    {"TDCREATE", 799, 8},
    {"TDUPDATE", 807, 8},
    {"TDINDWG", 815, 8},
    {"TDUSRTIMER", 823, 8},
    {"USRTIMER", 831, 2},
    {"SKPOLY", 835, 2},
    {"ANGBASE", 851, 8},
    {"ANGDIR", 859, 2},
    {"PDMODE", 861, 2},
    {"PDSIZE", 863, 8},
    {"PLINEWID", 871, 8},
    {"USERI1", 879, 2},
    {"USERI2", 881, 2},
    {"USERI3", 883, 2},
    {"USERI4", 885, 2},
    {"USERI5", 887, 2},
    {"USERR1", 889, 8},
    {"USERR2", 897, 8},
    {"USERR3", 905, 8},
    {"USERR4", 913, 8},
    {"USERR5", 921, 8},
    {"DIMALT", 929, 1},
    {"DIMALTD", 930, 1},
    {"DIMASO", 931, 1},
    {"DIMSHO", 932, 1},
    {"DIMPOST", 933, 16},
    {"DIMAPOST", 949, 16},
    {"DIMALTF", 965, 8},
    {"DIMLFAC", 973, 8},
    {"SPLINESEGS", 981, 2},
    {"SPLFRAME", 983, 2},
    {"ATTREQ", 985, 2},
    {"ATTDIA", 987, 2},
    {"CHAMFERA", 989, 8},
    {"CHAMFERB", 997, 8},
    {"MIRRTEXT", 1005, 2},
    {"UCSORG", 1019, 24},
    {"UCSXDIR", 1043, 24},
    {"UCSYDIR", 1067, 24},
    {"DIMTOFL", 1149, 1},
    {"DIMBLK1", 1150, 33},
    {"DIMBLK2", 1183, 33},
    {"DIMSAH", 1216, 1},
    {"DIMTIX", 1217, 1},
    {"DIMSOXD", 1218, 1},
    {"DIMTVP", 1219, 8},
    {"HANDLING", 1260, 2, Kind::Handling},
    {"HANDSEED", 1262, 8, Kind::HandleSeed},
    {"SURFTAB1", 1270, 2},
    {"SURFTAB2", 1272, 2},
    {"SURFTYPE", 1274, 2},
    {"SURFU", 1276, 2},
    {"SURFV", 1278, 2},
    {"FLATLAND", 1290, 2},
    {"UCSNAME", 1296, 2, Kind::Ucs},
    {"WORLDVIEW", 1308, 2},
    {"DIMSTYLE", 1324, 2, Kind::Dimstyle},
    {"DIMCLRD", 1329, 2},
    {"DIMCLRE", 1331, 2},
    {"DIMCLRT", 1333, 2},
    {"SHADEDGE", 1335, 2},
    {"SHADEDIF", 1337, 2},
    {"UNITMODE", 1341, 2},
    {"PUCSORG", 1511, 24},
    {"PUCSXDIR", 1535, 24},
    {"PUCSYDIR", 1559, 24},
    {"PUCSNAME", 1583, 2, Kind::Ucs},
    {"TILEMODE", 1585, 2},
    {"PLIMCHECK", 1587, 2},
    {"PEXTMIN", 1591, 24},
    {"PEXTMAX", 1615, 24},
    {"PLIMMIN", 1639, 16},
    {"PLIMMAX", 1655, 16},
    {"PINSBASE", 1671, 24},
    {"MAXACTVP", 1705, 2},
    {"DIMGAP", 1707, 8},
    {"PELEVATION", 1715, 8},
    {"VISRETAIN", 1723, 2},
};

/// A menu name continues here once its own field is full.
constexpr int kMenuExtensionOffset = 508;
// With the 14 characters of the MENU field, this allows a name of 59.
constexpr int kMenuExtensionSize = 45;

const DwgHeaderVarDesc* findVariable(std::string_view name) {
    // Built once, on the first call. The keys are views of string literals and the values point
    // into kVariables, so both last as long as the program.
    static const auto byName = [] {
        std::unordered_map<std::string_view, const DwgHeaderVarDesc*> index;
        for (const DwgHeaderVarDesc& variable : kVariables) index[variable.name] = &variable;
        return index;
    }();
    // One leading dollar sign is dropped and case is ignored, so "$ltscale" finds LTSCALE.
    if (name.starts_with('$')) name.remove_prefix(1);
    const auto found = byName.find(platform::upperCased(name));
    return found == byName.end() ? nullptr : found->second;
}

// Before release 11 a variable exists if it starts inside the shorter header. SURFTAB1 at 1270
// lies within the 1310 bytes of release 10 but beyond the 1007 of earlier ones, and VISRETAIN at
// 1723 is in neither.
bool versionHas(const DwgRecord& dwg, const DwgHeaderVarDesc& variable) {
    if (dwg.version >= DWG_VERSION_11) return true;
    const bool isRelease10 = dwg.version == DWG_VERSION_10;
    return variable.offset <
           (isRelease10 ? HeaderImage::kRelease10Size : HeaderImage::kRelease9Size);
}

// The size bounds the search for a terminator, since a text that fills its field has none.
std::string textAt(const HeaderImage& header, int offset, int size) {
    const char* text = reinterpret_cast<const char*>(&header.bytes[offset]);
    return {text, strnlen(text, size)};
}

std::string menuName(const DwgRecord& dwg, const DwgHeaderVarDesc& menu) {
    if (dwg.isBridged()) return dwg.menuName;
    const std::string start = textAt(dwg.header, menu.offset, menu.size - 1);
    // A start shorter than 14 characters is the whole name. A name of 20 has 14 characters here
    // and the other 6 in the extension.
    if (std::ssize(start) < menu.size - 1) return start;
    return start + textAt(dwg.header, kMenuExtensionOffset, kMenuExtensionSize);
}

void setMenuName(HeaderImage& header, const DwgHeaderVarDesc& menu, std::string name) {
    const int startSize = menu.size - 1;
    // Cuts a longer name to 59 characters and pads a shorter one with zeros, which also wipes what
    // a longer earlier name left in the extension.
    name.resize(startSize + kMenuExtensionSize);
    std::memcpy(&header.bytes[menu.offset], name.data(), startSize);
    header.bytes[menu.offset + startSize] = 0;
    std::memcpy(&header.bytes[kMenuExtensionOffset], &name[startSize], kMenuExtensionSize);
}

// BYBLOCK and BYLAYER are reserved numbers, not looked up in the table. Two numbers are understood
// as BYBLOCK, but linetypeIndex gives out only DWG_LTYPE_BYBLOCK.
std::string_view linetypeName(const DwgRecord& dwg, int index) {
    if (index == DWG_LTYPE_BYBLOCK || index == DWG_LTYPE_BYBLOCK_OLD) return "BYBLOCK";
    return index == DWG_LTYPE_BYLAYER ? "BYLAYER" : dwg.linetypes.nameAt(index);
}

int linetypeIndex(const DwgRecord& dwg, const char* name) {
    if (platform::equalNoCase(name, "BYBLOCK")) return DWG_LTYPE_BYBLOCK;
    if (platform::equalNoCase(name, "BYLAYER")) return DWG_LTYPE_BYLAYER;
    int index = -1;
    dwgLtypeFind(&dwg, name, &index);
    return index;
}

std::string_view symbolName(const DwgRecord& dwg, const DwgHeaderVarDesc& variable) {
    const int index = dwg.header.get(HeaderPlace<uint16_t>{variable.offset});
    switch (variable.kind) {
        case Kind::Linetype:
            return linetypeName(dwg, index);
        case Kind::Layer:
            return dwg.layers.nameAt(index);
        case Kind::TextStyle:
            return dwg.textStyles.nameAt(index);
        case Kind::Ucs:
            return dwg.ucsTable.nameAt(index);
        // Only a dimension style gets here, because dwgGetHeaderVar deals with the kinds that name
        // no record. A new kind that names one needs its own case both here and in symbolIndex.
        default:
            return dwg.dimStyles.has(index) ? dwg.dimStyles.nameAt(index) : "*UNNAMED";
    }
}

int symbolIndex(const DwgRecord& dwg, Kind kind, const char* name) {
    switch (kind) {
        case Kind::Linetype:
            return linetypeIndex(dwg, name);
        case Kind::Layer:
            return dwg.layers.find(name);
        case Kind::TextStyle:
            return dwg.textStyles.find(name);
        case Kind::Ucs:
            return dwg.ucsTable.find(name);
        default:
            return dwg.dimStyles.find(name);
    }
}

/// False when the variable must name a record, and none has the name.
bool setSymbol(DwgRecord& dwg, const DwgHeaderVarDesc& variable, const char* name) {
    const int index = symbolIndex(dwg, variable.kind, name);
    // A UCS or dimension style may go unnamed: the index -1 is then stored as 0xFFFF, and a
    // dimension style number that has no record reads back as "*UNNAMED". For the other kinds an
    // unknown name stores 0 and answers false.
    const bool valid = index >= 0 || variable.kind == Kind::Ucs || variable.kind == Kind::Dimstyle;
    dwg.header.set(HeaderPlace<uint16_t>{variable.offset}, valid ? index : 0);
    return valid;
}

/// Zero is no handle, so a seed must not stay there.
void startHandleSeed(DwgRecord& dwg) {
    using Handle = std::array<uint8_t, DWG_HANDLE_SIZE>;
    Handle unused;
    // Generating a handle is done for its effect on the seed; the handle itself is dropped.
    if (dwg.header.get(place::kHandleSeed) == Handle{}) dwgHandleGenerate(&dwg, unused.data());
}

// One box covers both corners because they adjoin in the image: EXTMIN at 120 takes 24 bytes and
// EXTMAX starts at 144, as PEXTMAX at 1615 follows PEXTMIN at 1591.
HeaderPlace<Box3> extentsPlace(int space) {
    // The maximum follows the minimum.
    return {findVariable(space < DWG_PAPER_SPACE ? "EXTMIN" : "PEXTMIN")->offset};
}

}  // namespace

// Answers the number of bytes or characters handed out. 0 means an unknown name, a null drawing or
// a variable that the release lacks, but an empty text gives 0 as well. The buffer must suit the
// kind: the variable's size for plain bytes, DWG_TEXT_SIZE for the menu, DWG_NAME_SIZE for a
// record's name.
int dwgGetHeaderVar(DwgRecord* dwg, const char* name, void* buffer) {
    const DwgHeaderVarDesc* variable = findVariable(orEmpty(name));
    if (!dwg || !variable) return 0;
    if (!versionHas(*dwg, *variable)) {
        // Clears just the bytes of the stored form, so a caller that ignores the answer reads zero
        // or an empty text.
        std::memset(buffer, 0, variable->size);
        return 0;
    }

    const uint8_t* stored = &dwg->header.bytes[variable->offset];
    char* text = static_cast<char*>(buffer);
    switch (variable->kind) {
        case Kind::Raw:
        case Kind::Handling:
            std::memcpy(buffer, stored, variable->size);
            return variable->size;
        case Kind::HandleSeed:
            return dwgHandleUnpack(stored, text);
        case Kind::Menu:
            return copyText(text, DWG_TEXT_SIZE, menuName(*dwg, *variable));
        default:
            return copyText(text, DWG_NAME_SIZE, symbolName(*dwg, *variable));
    }
}

// `value` must not be null. Plain variables take their full size from it, so DIMBLK needs 33
// readable bytes even for a short name; the other kinds need a terminated text.
int dwgSetHeaderVar(DwgRecord* dwg, const char* name, const void* value) {
    const DwgHeaderVarDesc* variable = findVariable(orEmpty(name));
    if (!dwg || !variable || !versionHas(*dwg, *variable)) return 0;

    uint8_t* stored = &dwg->header.bytes[variable->offset];
    const char* text = static_cast<const char*>(value);
    switch (variable->kind) {
        case Kind::Raw:
        case Kind::Handling:
            std::memcpy(stored, value, variable->size);
            // Runs after the new HANDLING value is in the image, whatever that value is, and acts
            // only on a seed of zero.
            if (variable->kind == Kind::Handling) startHandleSeed(*dwg);
            return variable->size;
        case Kind::HandleSeed:
            dwgHandlePack(text, stored);
            return static_cast<int>(std::strlen(text));
        case Kind::Menu:
            setMenuName(dwg->header, *variable, text);
            return variable->size;
        default:
            return setSymbol(*dwg, *variable, text) ? static_cast<int>(std::strlen(text)) : 0;
    }
}

int dwgGetHeaderBlock(const DwgRecord* dwg, void* buffer, int* size) {
    if (!dwg) return DWG_FAILED;
    // The entity start doubles as the length of the header, so release 10 gives 1310 bytes.
    // Clamping keeps the copy below inside the image if a drawing holds a negative or oversized
    // value.
    const int needed = std::clamp(dwg->header.get(place::kEntityStart), 0, HeaderImage::kSize);
    // A caller can learn the length by passing a size of 0: the answer is DWG_FAILED and `size`
    // then holds what is needed.
    if (*size < needed) {
        *size = needed;
        return DWG_FAILED;
    }
    if (!buffer) return DWG_OK;

    // The counts are filled in on a copy, since the record is const and its header need not match
    // the present sizes of the tables.
    HeaderImage header = dwg->header;
    DwgRecord::forEachTable(*dwg, [&](const TableLayout& layout, const auto& table) {
        header.set(layout.countPlace(), table.size());
    });
    std::memcpy(buffer, header.bytes.data(), needed);
    return DWG_OK;
}

// Takes over only the bytes of listed variables. What lies between them, such as the table
// descriptors and the entity start, keeps its value, so a foreign block cannot upset the drawing's
// own layout.
int dwgSetHeaderBlock(DwgRecord* dwg, const void* buffer, int size) {
    if (!dwg) return DWG_FAILED;
    // The first variable is the version tag.
    for (const DwgHeaderVarDesc& variable : std::span(kVariables).subspan(1)) {
        // With a size of 130, EXTMIN at 120 still gets its first 10 bytes, and EXTMAX at 144 ends
        // the loop.
        if (variable.offset >= size) break;
        std::memcpy(&dwg->header.bytes[variable.offset],
                    static_cast<const uint8_t*>(buffer) + variable.offset,
                    std::min(variable.size, size - variable.offset));
    }
    return DWG_OK;
}

// Spaces below DWG_PAPER_SPACE use the model extents, others the paper ones. Neither this nor
// dwgSetExtents checks the release, and the pointers must not be null.
int dwgGetExtents(const DwgRecord* dwg, int space, Vec3* minimum, Vec3* maximum) {
    const Box3 box = dwg->header.get(extentsPlace(space));
    *minimum = box.min;
    *maximum = box.max;
    return DWG_OK;
}

int dwgSetExtents(DwgRecord* dwg, int space, const Vec3* minimum, const Vec3* maximum) {
    dwg->header.set(extentsPlace(space), Box3{*minimum, *maximum});
    return DWG_OK;
}
