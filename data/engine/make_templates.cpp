// make_templates <empty template> <redline template>

#include <algorithm>
#include <cstdio>

#include "platform/system/files.h"
#include "viewengine/include/tarvos.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/files/crc16.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;

namespace {

/// What follows the version tag: a mark, and the numbers of sections, of tables and of variables.
constexpr uint8_t kFormatFields[] = {1, 3, 0, 5, 0, 205, 0};
// The seven bytes of kFormatFields fill bytes 12 to 18 of the header.
constexpr int kFormatFieldsOffset = 12;
/// Ends the header, and so starts the entity section.
constexpr char kEntitiesSentinel[] = "c46e6854f86e3330633ec1852adc9401";

// Serves both as the upper corner of the limits and as the extent of the active viewport, so the
// two agree.
constexpr Vec2 kSheetSize{12, 9};
constexpr int kNoteColour = 2;
constexpr int kLinkColour = 5;

// Only the address of the value is passed on, so T decides which bytes are found there. Callers
// spell out int16_t for whole numbers, because a bare 1 would make T an int.
template <class T>
void setVariables(DwgRecord& dwg, std::initializer_list<const char*> names, T value) {
    for (const char* name : names) dwgSetHeaderVar(&dwg, name, &value);
}

void setDefaultVariables(DwgRecord& dwg) {
    setVariables(dwg, {"LTSCALE", "DIMSCALE", "VIEWSIZE"}, 1.0);
    setVariables(dwg, {"TEXTSIZE"}, 0.2);
    setVariables<int16_t>(dwg, {"TILEMODE", "FILLMODE", "ATTMODE", "HANDLING"}, 1);
    setVariables<int16_t>(dwg, {"LUNITS"}, 2);
    setVariables<int16_t>(dwg, {"LUPREC"}, 4);
    setVariables<int16_t>(dwg, {"CECOLOR"}, DWG_COLOUR_BYLAYER);
    setVariables<int16_t>(dwg, {"MAXACTVP"}, 16);
    setVariables(dwg, {"VIEWDIR"}, kZAxis);
    setVariables(dwg, {"UCSXDIR", "PUCSXDIR"}, kXAxis);
    setVariables(dwg, {"UCSYDIR", "PUCSYDIR"}, kYAxis);
    setVariables(dwg, {"LIMMAX", "PLIMMAX"}, kSheetSize);
    setVariables(dwg, {"EXTMIN", "PEXTMIN"}, kUnsetBox.min);
    setVariables(dwg, {"EXTMAX", "PEXTMAX"}, kUnsetBox.max);
    // Text goes in as the character pointer itself. Through setVariables it would arrive as the
    // address of a pointer.
    for (const char* name : {"UCSNAME", "PUCSNAME", "DIMSTYLE"}) dwgSetHeaderVar(&dwg, name, "");
    dwgSetHeaderVar(&dwg, "HANDSEED", "1");
}

/// A header, and nothing else: dwgNew adds the first records.
bool makeEmptyTemplate(const char* path) {
    DwgRecord dwg;
    dwg.version = DWG_VERSION_11;
    HeaderImage& header = dwg.header;
    header.stampRelease12();
    std::ranges::copy(kFormatFields, &header.bytes[kFormatFieldsOffset]);
    // There are no entities, blocks or extras yet, so these sections are all placed where the
    // header ends.
    for (const auto section : {place::kEntityEnd, place::kBlockStart, place::kExtraStart}) {
        header.set(section, HeaderImage::kSize);
    }
    setDefaultVariables(dwg);
    // The checksum is taken from the finished header. A field set after this step would no longer
    // match it.
    header.set(place::kCrc, crc16(place::kCrc.offset, header.bytes.data()));
    // The sentinel goes right behind the two bytes of the checksum.
    dwgBinaryPack(kEntitiesSentinel, &header.bytes[place::kCrc.offset + sizeof(uint16_t)]);
    // replaceFile gives an error code, which is true for a failure, hence the negation.
    return !platform::replaceFile(path, header.bytes);
}

bool addLayer(DwgRecord* dwg, const char* name, int colour) {
    DwgLayer layer;
    dwgLayerReset(&layer);
    dwgLayerSetup(&layer, name, colour, DWG_KEEP, DWG_KEEP);
    return dwgLayerAdd(dwg, &layer, nullptr) == DWG_OK;
}

bool addTextStyle(DwgRecord* dwg) {
    DwgTstyle style;
    dwgTstyleReset(&style);
    setText(style.name, "BRMK_REDLINE");
    style.height = 0;  // each text has its own
    return dwgTstyleAdd(dwg, &style, nullptr) == DWG_OK;
}

// With the centre at 6, 4.5 and a size of 12 by 9, the view reaches from 0, 0 to 12, 9, which is
// the corner stored in LIMMAX.
bool addActiveViewport(DwgRecord* dwg) {
    DwgVPort active;
    dwgVPortReset(&active);
    setText(active.name, "*ACTIVE");
    active.view.width = kSheetSize.x;
    active.view.height = kSheetSize.y;
    active.view.centre = {kSheetSize.x / 2, kSheetSize.y / 2};
    return dwgVPortAdd(dwg, &active, nullptr) == DWG_OK;
}

/// The symbol of a note: a slip of paper with a folded corner and two lines of writing.
bool addNoteBlock(DwgRecord* dwg) {
    // Each entry is one line from its first point to its second. The first five close the outline,
    // with the corner cut from 0.5, 0.2 to 0.2, 0.5. The picture is one unit wide and high around
    // the origin, so the scale of an insertion is also its size.
    constexpr Rect2 kStrokes[] = {
        {-0.5, -0.5, 0.5, -0.5}, {0.5, -0.5, 0.5, 0.2},   {0.5, 0.2, 0.2, 0.5},
        {0.2, 0.5, -0.5, 0.5},   {-0.5, 0.5, -0.5, -0.5}, {-0.3, 0.1, 0.3, 0.1},
        {-0.3, -0.2, 0.3, -0.2},
    };
    ScopedEntity begin(DWG_ENT_BLOCK);
    setText(begin.block.name, "BRMKNOTE");
    begin.block.flags = DWG_SYMBOL_USED;
    // The number of the new block is what the strokes and the end mark are added under; a negative
    // one means failure.
    const int block = dwgBlockCreate(dwg, &begin);
    if (block < 0) return false;

    for (const auto [x0, y0, x1, y1] : kStrokes) {
        ScopedEntity stroke(DWG_ENT_LINE);
        stroke.line = {{x0, y0, 0}, {x1, y1, 0}};
        if (!dwgEntAdd(dwg, block, &stroke)) return false;
    }
    // The end mark closes the definition, so it has to follow the last stroke.
    ScopedEntity end(DWG_ENT_ENDBLK);
    return dwgEntAdd(dwg, block, &end) != 0;
}

// Extended entity data is filed under an application name, and a drawing has to list that name in
// its table of applications.
bool addApplication(DwgRecord* dwg, const char* name) {
    DwgAppid application;
    dwgAppidReset(&application);
    dwgAppidSetup(&application, name);
    return dwgAppidAdd(dwg, &application, nullptr) == DWG_OK;
}

// The first step that fails ends the chain, so the file is saved only after all the records are
// in. dwgFree runs whatever came of the chain.
bool makeRedlineTemplate(const char* emptyTemplate, const char* path) {
    DwgRecord* dwg = dwgNew(nullptr, emptyTemplate, DWG_LOAD_ALL, DWG_VERSION_12);
    const bool made = dwg && addLayer(dwg, "BRMKNOTE", kNoteColour) &&
                      addLayer(dwg, "BRMKLINK", kLinkColour) && addTextStyle(dwg) &&
                      addApplication(dwg, "BRMKNOTE") && addApplication(dwg, "PE_URL") &&
                      addActiveViewport(dwg) && addNoteBlock(dwg) && dwgSave(dwg, path) == DWG_OK;
    dwgFree(dwg);
    return made;
}

}  // namespace

// The order matters, since the second template is loaded from the file that the first step has
// just written. If the second step fails, the first file stays in place. A wrong number of
// arguments ends in the same message and status.
int main(int argc, char** argv) {
    if (argc == 3 && makeEmptyTemplate(argv[1]) && makeRedlineTemplate(argv[1], argv[2])) return 0;
    std::fputs("The template drawings could not be made.\n", stderr);
    return 1;
}
