/*
 * Passes each field of a symbol table record through an Io object, and the order of those calls is
 * the layout in the file. tableEntry handles what the tables share, then the record's type picks
 * the entryBody that carries on. Moving, adding or dropping a field here changes reading and
 * writing alike, so existing files would be misread.
 */
#pragma once

// The entries of the symbol tables as a file holds them, stated once for the reader and the
// writer (field_io.h). A block's `definition` and a paper-space viewport's `entity` are here the
// file's own numbers.

#include "viewengine/model/drawing_record.h"

namespace tarvos::layout {

/// Marks the block offsets that the writer stores.
inline constexpr uint32_t kBlockOffsetMark = 0x40000000;

template <class Io>
void entryBody(Io& io, DwgBlockEntry& block) {
    io.field(block.definition);
}

template <class Io>
void entryBody(Io& io, DwgLayer& layer) {
    io.fields(layer.colour, layer.linetype);
}

template <class Io>
void entryBody(Io& io, DwgTstyle& style) {
    io.fields(style.height, style.widthFactor, style.oblique, style.generation, style.lastHeight);
    io.paddedText(style.font, DWG_FONT_NAME_LENGTH);
    io.paddedText(style.bigFont);
}

template <class Io>
void entryBody(Io& io, DwgLtype& ltype) {
    io.paddedText(ltype.description);
    // The flags tested here have already passed through io in tableEntry, which is why they come
    // before the body. An erased entry is read only up to its description and its pattern members
    // keep what they held, while writing goes through the whole body.
    if (Io::kReading && (ltype.flags & DWG_SYMBOL_ERASED)) return;

    io.field(ltype.alignment);
    io.template storedAs<uint8_t>(ltype.dashCount);
    // Keeps the loop inside `dashes` whatever count a file states: above DWG_MAX_DASHES, only the
    // first DWG_MAX_DASHES are visited.
    ltype.dashCount = std::min<int16_t>(ltype.dashCount, DWG_MAX_DASHES);
    io.field(ltype.patternLength);
    for (int i = 0; i < ltype.dashCount; ++i) io.field(ltype.dashes[i]);
}

template <class Io>
void entryBody(Io& io, DwgView& record) {
    DwgViewBlock& view = record.view;
    io.fields(view.height, view.centre, view.width, view.direction);
    // This word lies between the direction and the target in the file, and no member of the record
    // holds it.
    io.constant(uint16_t{1});
    io.fields(view.target, view.lensLength, view.twist, view.frontClip, view.backClip, view.mode);
}

template <class Io>
void entryBody(Io& io, DwgUcs& ucs) {
    io.fields(ucs.origin, ucs.xAxis, ucs.yAxis);
}

template <class Io>
void entryBody(Io& io, DwgVPort& vport) {
    DwgViewBlock& view = vport.view;
    // The file holds the ratio of width to height, not the width: 12 by 8 is stored as 1.5. A zero
    // height takes the ratio 1, which avoids a division by zero.
    double aspect = view.height != 0 ? view.width / view.height : 1;
    io.fields(vport.corners.x0, vport.corners.y0, vport.corners.x1, vport.corners.y1);
    io.fields(view.target, view.direction, view.twist, view.height, view.centre, aspect);
    io.fields(view.lensLength, view.frontClip, view.backClip, view.mode);
    io.fields(vport.circleZoom, vport.fastZoom, vport.ucsIcon, vport.snap.on, vport.grid.on);
    io.fields(vport.snap.style, vport.snap.isopair, vport.snap.rotation, vport.snap.base);
    io.fields(vport.snap.spacing, vport.grid.spacing);
    // Needs the height and the ratio that were just read: 1.5 times 8 gives the width 12 back.
    view.width = aspect * view.height;
}

/// An application id is only its name.
template <class Io>
void entryBody(Io&, DwgAppid&) {}

template <class Io>
void entryBody(Io& io, DwgDimstyle& style) {
    io.fields(style.dimscale, style.dimasz, style.dimexo, style.dimdli, style.dimexe);
    io.fields(style.dimrnd, style.dimdle, style.dimtp, style.dimtm, style.dimtxt);
    io.fields(style.dimcen, style.dimtsz, style.dimaltf, style.dimlfac, style.dimtvp);
    io.fields(style.dimtol, style.dimlim, style.dimtih, style.dimtoh, style.dimse1);
    io.fields(style.dimse2, style.dimtad, style.dimzin, style.dimalt, style.dimaltd);
    io.fields(style.dimtofl, style.dimsah, style.dimtix, style.dimsoxd);
    io.paddedText(style.dimpost);
    io.paddedText(style.dimapost);
    io.paddedText(style.dimblk);
    io.paddedText(style.dimblk1);
    io.paddedText(style.dimblk2);
    io.fields(style.dimclrd, style.dimclre, style.dimclrt, style.dimtfac, style.dimgap);
}

template <class Io>
void entryBody(Io& io, DwgPSpaceVPort& vport) {
    io.fields(vport.entity, vport.link);
}

/// An entry, without the padding and the CRC that end it.
template <class Io, class Record>
void tableEntry(Io& io, Record& record, int version) {
    // The record's type settles this word at compile time: 0 for a block, 0xFFFF for the other
    // tables.
    constexpr uint16_t kUseWord = std::is_same_v<Record, DwgBlockEntry> ? 0 : 0xFFFF;
    io.field(record.flags);
    io.paddedText(record.name, DWG_NAME_SIZE);
    if (version >= DWG_VERSION_11) io.constant(kUseWord);
    entryBody(io, record);
}

}  // namespace tarvos::layout
