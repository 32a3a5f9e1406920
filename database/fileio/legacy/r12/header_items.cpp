/*
 * Lays out a release-12 header as one flat list of 240 items and moves header values between an
 * image and the legacy engine. Seven runs, joined in order, give each item its form in the file
 * and mostly a pointer into the image, so that a reader can fill the image by walking the list. An
 * item's place in the list is its number, by which single values are also asked for. The pointers
 * hold only while the image stays where it is.
 */
#include "database/fileio/legacy/r12/header_items.h"

#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"

namespace {

using Items = std::vector<KxDbR12HeaderItem>;
using Table = KxDbImpSymbolTable;
using enum KxDbR12HeaderItem::Kind;

/// Items 0 to 11.
Items directoryItems(KxDbR12HeaderImage& image) {
    // The version record has no variable, since readItems takes it by hand and starts at item 1.
    // Items 1 to 6 are the addresses and items 7 to 11 the first tables, which has to agree with
    // kAddressItems and kTableItems in the reader.
    KxDbR12Directory& directory = image.directory;
    return {
        {kVersionRecord},
        {kLong, &directory.entitiesStart},
        {kLong, &directory.entitiesEnd},
        {kLong, &directory.blocksStart},
        {kLong, &directory.blocksSize},
        {kLong, &directory.extraStart},
        {kLong, &directory.extraSize},
        {kTable, &directory.table(Table::kBlockTable)},
        {kTable, &directory.table(Table::kLayerTable)},
        {kTable, &directory.table(Table::kTextStyleTable)},
        {kTable, &directory.table(Table::kLinetypeTable)},
        {kTable, &directory.table(Table::kViewTable)},
    };
}

/// Items 12 to 68.
Items drawingItems(KxDbR12HeaderImage& image) {
    // An entry without a pointer, such as item 28, still has to stand in the list: the reader
    // skips its bytes by the width of its kind. Without it, the bytes and numbers of all later
    // items would shift.
    KxDbHeaderValues& header = image.header;
    KxDbLegacyView& view = image.view;
    // The kind gives the form in the file and the pointer the type in memory, and the two may
    // differ: image.layerIndex is an int32_t that is read from 2 bytes.
    return {
        {kReal, &header.model.insbase.x},
        {kReal, &header.model.insbase.y},
        {kReal, &header.model.insbase.z},
        {kShort, &header.plinegen},
        {kReal, &header.model.extmin.x},
        {kReal, &header.model.extmin.y},
        {kReal, &header.model.extmin.z},
        {kReal, &header.model.extmax.x},
        {kReal, &header.model.extmax.y},
        {kReal, &header.model.extmax.z},
        {kReal, &header.model.limmin.x},
        {kReal, &header.model.limmin.y},
        {kReal, &header.model.limmax.x},
        {kReal, &header.model.limmax.y},
        {kReal, &view.center.x},
        {kReal, &view.center.y},
        {kReal},
        {kReal, &view.height},
        {kShort, &view.snapOn},
        {kReal, &view.snapSpacing.x},
        {kReal, &view.snapSpacing.y},
        {kReal, &view.snapBase.x},
        {kReal, &view.snapBase.y},
        {kReal, &view.snapAngle},
        {kShort, &view.snapStyle},
        {kShort, &view.snapIsoPair},
        {kShort, &view.gridOn},
        {kReal, &view.gridSpacing.x},
        {kReal, &view.gridSpacing.y},
        {kShort, &header.orthomode},
        {kShort, &header.regenmode},
        {kShort, &header.fillmode},
        {kShort, &header.qtextmode},
        {kShort, &header.dragmode},
        {kReal, &header.ltscale},
        {kReal, &header.textsize},
        {kReal, &header.tracewid},
        {kShort, &image.layerIndex},
        {kShort},
        {kReal},
        {kShort, &header.psltscale},
        {kShort, &header.treedepth},
        {kShort},
        {kReal, &view.aspectRatio},
        {kShort, &header.lunits},
        {kShort, &header.luprec},
        {kShort},
        {kReal},
        {kReal},
        {kReal, &header.sketchinc},
        {kReal, &header.filletrad},
        {kShort, &header.aunits},
        {kShort, &header.auprec},
        {kShort, &image.textStyleIndex},
        {kShort, &header.osmode},
        {kShort, &header.attmode},
        {kText, &image.menuStart, 15},
    };
}

/// Items 69 to 102.
Items dimensioningItems(KxDbR12HeaderImage& image) {
    KxDbHeaderValues& header = image.header;
    KxDbLegacyDimVars& dim = image.dimVars;
    KxDbLegacyView& view = image.view;
    // The menu's name has three places: items 68 and 87 hold its halves, 15 and 45 bytes wide, and
    // item 91 the whole in 60. Before tagged names, bringUpToDate joins the halves over whatever
    // item 91 gave.
    return {
        {kReal, &dim.dimscale},
        {kReal, &dim.dimasz},
        {kReal, &dim.dimexo},
        {kReal, &dim.dimdli},
        {kReal, &dim.dimexe},
        {kReal, &dim.dimtp},
        {kReal, &dim.dimtm},
        {kReal, &dim.dimtxt},
        {kReal, &dim.dimcen},
        {kReal, &dim.dimtsz},
        {kByte, &dim.dimtol},
        {kByte, &dim.dimlim},
        {kByte, &dim.dimtih},
        {kByte, &dim.dimtoh},
        {kByte, &dim.dimse1},
        {kByte, &dim.dimse2},
        {kByte, &dim.dimtad},
        {kShort, &header.limcheck},
        {kText, &image.menuEnd, 45},
        {kReal, &header.model.elevation},
        {kReal, &header.thickness},
        {kPoint, &view.direction},
        {kText, &header.menu, 60},
        {kText, {}, 84},
        {kShort},
        {kShort, &header.blipmode},
        {kByte, &dim.dimzin},
        {kReal, &dim.dimrnd},
        {kReal, &dim.dimdle},
        {kText, &dim.dimblk, 33},
        {kShort, &view.circleZoomPercent},
        {kShort, &header.coords},
        {kShort, &header.cecolor},
        {kShort, &image.linetypeIndex},
    };
}

/// Items 103 to 140.
Items editingItems(KxDbR12HeaderImage& image) {
    KxDbHeaderValues& header = image.header;
    KxDbLegacyDimVars& dim = image.dimVars;
    KxDbLegacyView& view = image.view;
    // Items run along each row, left before right, so item 104 is tdupdate and item 105 tdindwg.
    // Both kinds of date go to a KxDbDate, so only the kind tells readDate whether to take 8 bytes
    // or 14.
    return {
        {kJulianDate, &header.tdcreate}, {kJulianDate, &header.tdupdate},
        {kJulianDate, &header.tdindwg},  {kJulianDate, &header.tdusrtimer},
        {kShort, &header.usrtimer},      {kShort, &view.fastZoom},
        {kShort, &header.skpoly},        {kCalendarDate, &header.leadingDate},
        {kReal, &header.angbase},        {kShort, &header.angdir},
        {kShort, &header.pdmode},        {kReal, &header.pdsize},
        {kReal, &header.plinewid},       {kShort, &header.useri1},
        {kShort, &header.useri2},        {kShort, &header.useri3},
        {kShort, &header.useri4},        {kShort, &header.useri5},
        {kReal, &header.userr1},         {kReal, &header.userr2},
        {kReal, &header.userr3},         {kReal, &header.userr4},
        {kReal, &header.userr5},         {kByte, &dim.dimalt},
        {kByte, &dim.dimaltd},           {kByte, &header.dimaso},
        {kByte, &header.dimsho},         {kText, &dim.dimpost, 16},
        {kText, &dim.dimapost, 16},      {kReal, &dim.dimaltf},
        {kReal, &dim.dimlfac},           {kShort, &header.splinesegs},
        {kShort, &header.splframe},      {kShort, &header.attreq},
        {kShort, &header.attdia},        {kReal, &header.chamfera},
        {kReal, &header.chamferb},       {kShort, &header.mirrtext},
    };
}

/// Items 141 to 169.
Items spatialItems(KxDbR12HeaderImage& image) {
    KxDbR12Directory& directory = image.directory;
    KxDbHeaderValues& header = image.header;
    KxDbLegacyDimVars& dim = image.dimVars;
    KxDbLegacyView& view = image.view;
    // The coordinate system item fills only the origin and the two axes of header.model, 3 times
    // 24 bytes. The extents, limits and base point of that space are items of their own in
    // drawingItems.
    return {
        {kTable, &directory.table(Table::kUcsTable)},
        {kShort, &header.unnamedShort2},
        {kCoordinateSystem, &header.model},
        {kPoint, &view.target},
        {kReal, &view.lensLength},
        {kReal, &view.twist},
        {kReal, &view.frontClip},
        {kReal, &view.backClip},
        {kShort, &view.viewMode},
        {kByte, &dim.dimtofl},
        {kText, &dim.dimblk1, 33},
        {kText, &dim.dimblk2, 33},
        {kByte, &dim.dimsah},
        {kByte, &dim.dimtix},
        {kByte, &dim.dimsoxd},
        {kReal, &dim.dimtvp},
        {kText, {}, 33},
        {kShort, &image.handlesOn},
        {kHandle, &image.handseed},
        {kShort, &header.surfu},
        {kShort, &header.surfv},
        {kShort, &header.surftype},
        {kShort, &header.surftab1},
        {kShort, &header.surftab2},
        {kTable, &directory.table(Table::kViewportTable)},
        {kShort},
        {kShort, &header.splinetype},
        {kShort, &view.ucsIcon},
        {kShort, &directory.ucsIndex},
    };
}

/// Items 170 to 216.
Items paperSpaceItems(KxDbR12HeaderImage& image) {
    KxDbR12Directory& directory = image.directory;
    KxDbHeaderValues& header = image.header;
    KxDbLegacyDimVars& dim = image.dimVars;
    return {
        {kTable, &directory.table(Table::kRegAppTable)},
        {kShort, &header.worldview},
        {kShort},
        {kShort},
        {kTable, &directory.table(Table::kDimStyleTable)},
        {kShort, &image.dimStyleIndex},
        {kByte},
        {kShort},
        {kShort, &dim.dimclrd},
        {kShort, &dim.dimclre},
        {kShort, &dim.dimclrt},
        {kShort, &header.shadedge},
        {kShort, &header.shadedif},
        {kShort, &image.unitsCompanion},
        {kShort, &header.unitmode},
        {kReal, &header.leadingReal1},
        {kReal, &header.leadingReal2},
        {kReal, &header.leadingReal3},
        {kReal, &header.leadingReal4},
        {kText, &header.leadingText1, 32},
        {kText, &header.leadingText2, 32},
        {kText, &header.leadingText3, 32},
        {kText, &header.leadingText4, 32},
        {kReal, &dim.dimtfac},
        {kCoordinateSystem, &header.paper},
        {kShort, &directory.paperUcsIndex},
        {kShort, &header.tilemode},
        {kShort, &header.plimcheck},
        {kShort, &image.viewportIndex},
        {kReal, &header.paper.extmin.x},
        {kReal, &header.paper.extmin.y},
        {kReal, &header.paper.extmin.z},
        {kReal, &header.paper.extmax.x},
        {kReal, &header.paper.extmax.y},
        {kReal, &header.paper.extmax.z},
        {kReal, &header.paper.limmin.x},
        {kReal, &header.paper.limmin.y},
        {kReal, &header.paper.limmax.x},
        {kReal, &header.paper.limmax.y},
        {kReal, &header.paper.insbase.x},
        {kReal, &header.paper.insbase.y},
        {kReal, &header.paper.insbase.z},
        {kTable, &directory.table(Table::kVxTable)},
        {kShort, &header.maxactvp},
        {kReal, &dim.dimgap},
        {kReal, &header.paper.elevation},
        {kShort, &header.visretain},
    };
}

/// Items 217 to 239.
Items laterItems(KxDbR12HeaderImage& image) {
    KxDbHeaderValues& header = image.header;
    KxDbLegacyDimVars& dim = image.dimVars;
    // A file that announces fewer variables leaves the tail of the list at its defaults. With 205
    // variables, items 12 to 216 come from the file and this whole run keeps what the image held
    // before.
    return {
        {kReal, &header.celtscale}, {kShort, &header.pickstyle}, {kByte, &dim.dimjust},
        {kByte, &dim.dimsd1},       {kByte, &dim.dimsd2},        {kByte, &dim.dimtolj},
        {kByte, &dim.dimtzin},      {kByte, &dim.dimaltz},       {kByte, &dim.dimalttz},
        {kShort, &dim.dimunit},     {kShort, &dim.dimdec},       {kShort, &dim.dimtdec},
        {kShort, &dim.dimaltu},     {kShort, &dim.dimalttd},     {kShort, &dim.textStyleIndex},
        {kShort, &dim.dimaunit},    {kByte, &dim.dimfit},        {kByte, &dim.dimupt},
        {kReal, &header.cmlscale},  {kShort, &header.cmljust},   {kLong},
        {kReal, &header.chamferc},  {kReal, &header.chamferd},
    };
}

}  // namespace

int KxDbR12HeaderItem::width(int version) const {
    // Indexed by Kind, whose values start at 1, so slot 0 is a filler. A table reference is three
    // shorts and a long, 10 bytes. kText is 12, one past the last slot, and must not reach this
    // lookup.
    constexpr int kWidthOfKind[] = {0, 1, 2, 8, 4, 10, 20, 24, 8, 14, 72, 8};
    if (kind != kText) return kWidthOfKind[kind];

    // A text that is kept has a byte for its code page in front, which name() takes besides the
    // field. Index 0 is a dropped item, whose textWidth stands for all its bytes. In a file with
    // tagged names dimblk1 therefore takes 34 bytes, while the unbound text of 33 stays at 33.
    const bool isTagged = version >= KxR12::kFirstWithTaggedNames && variable.index() != 0;
    return textWidth + (isTagged ? 1 : 0);
}

Items kxdbR12HeaderItems(KxDbR12HeaderImage& image) {
    Items items;
    // The order of the runs makes the numbering. Their lengths, 12, 57, 34, 38, 29, 47 and 23,
    // have to add up to kR12HeaderItemCount, because the reader bounds its walk with that
    // constant.
    for (const auto run : {directoryItems, drawingItems, dimensioningItems, editingItems,
                           spatialItems, paperSpaceItems, laterItems}) {
        const Items more = run(image);
        items.insert(items.end(), more.begin(), more.end());
    }
    return items;
}

KxDbR12HeaderImage KxDbR12HeaderImage::ofLegacyEngine(KxDbLegacyContext& context) {
    const KxDbLegacyState& legacy = context.state();
    // The values stand in the order in which the struct declares its members, so a change there
    // needs the same change here. The view is copied, so currentView must be set. The halves of
    // the menu's name start empty, as the whole name is in header.menu.
    return {kxdbR12Directory(context),
            legacy.header,
            legacy.dimVars,
            *legacy.currentView,
            legacy.layerIndex,
            legacy.textStyleIndex,
            legacy.linetypeIndex,
            legacy.dimStyleIndex,
            legacy.viewportIndex,
            legacy.handlesOn,
            legacy.unitsCompanion,
            legacy.handseed,
            {},
            {}};
}

void KxDbR12HeaderImage::giveToLegacyEngine(KxDbLegacyContext& context) const {
    KxDbLegacyState& legacy = context.state();
    // The directory is kept in the context's file state and not in the legacy state, so it is
    // assigned through the reference that kxdbR12Directory returns. The halves of the menu's name
    // are not handed over; they have to be joined into header.menu before.
    kxdbR12Directory(context) = directory;
    legacy.header = header;
    legacy.dimVars = dimVars;
    *legacy.currentView = view;
    legacy.layerIndex = layerIndex;
    legacy.textStyleIndex = textStyleIndex;
    legacy.linetypeIndex = linetypeIndex;
    legacy.dimStyleIndex = dimStyleIndex;
    legacy.viewportIndex = viewportIndex;
    legacy.handlesOn = handlesOn;
    legacy.unitsCompanion = unitsCompanion;
    legacy.handseed = handseed;
    // Comes last, when the new header with its unit values is already in the state.
    kxdbUpdateUnitSettings(context);
}
