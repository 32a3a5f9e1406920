// How each kind of table record becomes a legacy entry, and takes one over.

#include <algorithm>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/resbuf.h"
#include "database/runtime/font_catalog.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/font_table.h"
#include "database/tables/layer_record_impl.h"
#include "database/tables/linetype_record_impl.h"
#include "database/tables/symbol_table_impl.h"
#include "database/tables/text_style_record_impl.h"
#include "database/tables/ucs_record_impl.h"
#include "database/tables/view_record_impl.h"
#include "database/tables/vx_table.h"

namespace {

using Entry = KxDbLegacyTableEntry;

// The three lengths are where substr cuts a string on its way into an entry. Shorter strings pass
// whole.
constexpr size_t kMaxFontNameLength = 64;
constexpr size_t kMaxFileNameLength = 504;
constexpr size_t kMaxDescriptionLength = 376;
// The low four bits, which are all of a font's kind flags that go into the entry's common flags.
constexpr int kOwnFlags = 0x0F;
// Below this size, of either sign, fromLegacyGlobals takes a view's aspect ratio as unset and puts
// kDefaultAspectRatio in its place.
constexpr double kMinAspectRatio = 1e-10;
constexpr double kDefaultAspectRatio = 0.8;

/// The engine's values for a record's drawing: those of the context that the drawing is current in,
/// in use or not; for a drawing current nowhere, those of the context in use.
KxDbLegacyState& engineStateOf(const KxDbImpSymbolTableRecord& record) {
    // A record that is in no database yet has no drawing, and falls back to the context in use as
    // well.
    const KxDbDatabase* drawing = record.database();
    KxDbLegacyContext* context = drawing ? drawing->imp()->legacyContext() : nullptr;
    return context ? context->state() : kxdbLegacy();
}

void faceToEntry(const KxDbStyleFace& face, Entry::TextStyle& style) {
    style.faceName = face.name.substr(0, kMaxFontNameLength);
    style.isBold = face.isBold;
    style.isItalic = face.isItalic;
    style.characterSet = face.characterSet;
    style.pitchAndFamily = face.pitchAndFamily;
}

/// The face that a style's extended data holds, which needs both its name and its numbers.
std::optional<KxDbStyleFace> wholeFaceInXData(const KxDbImpTextStyleTableRecord& style) {
    // The text item holds the name and the 32-bit item the numbers. If either is missing the
    // result is empty, and toLegacyEntry keeps what it has.
    const KxDbResBufChain items(style.xData(KxDb::kOwnApplicationName));
    const auto has = [&](int code) {
        const resbuf* item = items.get();
        while (item && item->code != code) item = item->next;
        return item != nullptr;
    };
    return has(KxDb::kDxfXDataText) && has(KxDb::kDxfXDataInt32) ? style.faceInXData()
                                                                 : std::nullopt;
}

/// Puts a live style of the same name in the place of an erased one, or else brings that back.
void reviveStyle(KxDbObjectId& styleId, const KxDbImpSymbolTableRecord& style) {
    KxDbObjectId living;
    // The name is looked up first because reviving the erased style beside a live one would leave
    // two live styles of one name. A record outside a table has nowhere to look, so its style is
    // brought back directly.
    if (style.table()) style.table()->getIdByName(style.storedName().c_str(), living);
    if (living) {
        styleId = living;
    } else if (const KxDbOpened<> erased(styleId, KxDb::kForWrite, true); erased) {
        erased->erase(false);
    }
}

// A dash without flags, or whose style cannot be peeked, goes out as a plain one with its length
// alone, so an entry never has shape flags without a style to go with them.
Entry::Dash dashToEntry(const KxDbLinetypeDash& dash) {
    Entry::Dash element;
    element.length = dash.length;
    if (dash.flags == 0 || !kxdbPeek<KxDbTextStyleTableRecord>(dash.shapeStyle)) return element;

    element.flags = dash.flags;
    element.styleIndex = getIndexFromId(dash.shapeStyle, KxDb::kTextStyleIndex);
    element.shapeNumber = dash.shapeNumber;
    element.text = dash.text;
    element.offset = dash.shapeOffset;
    element.scale = dash.shapeScale;
    element.rotation = dash.shapeRotation;
    return element;
}

// The reverse of dashToEntry. The status is that of the style lookup, which comes last, so the
// other values are already in the dash when it fails.
Ozra::ErrorStatus dashFromEntry(KxDbLinetypeDash& dash, const Entry::Dash& element,
                                KxDbDatabase* database) {
    // The dash may be one that the record held before. Clearing it keeps an old shape, text or
    // style from showing through when the new element is plain.
    dash = {};
    dash.length = element.length;
    if (element.flags == 0) return Ozra::eOk;

    dash.flags = element.flags;
    dash.shapeNumber = element.shapeNumber;
    // The text is taken only when the flags say that there is one. Otherwise it stays empty,
    // whatever the element holds.
    if (dash.has(KxDbLinetypeDash::kHasText)) dash.text = element.text;
    dash.shapeOffset = element.offset;
    dash.shapeScale = element.scale;
    dash.shapeRotation = element.rotation;
    return kxdbLookupIdFromIndex(dash.shapeStyle, element.styleIndex, KxDb::kTextStyleIndex,
                                 database);
}

// This and viewFromLegacy carry the same nine values in opposite directions, so a value added to
// one belongs in the other too. Views and viewports share them, and width and aspect ratio are
// left to the callers.
void viewToLegacy(const KxDbViewParams& params, KxDbLegacyView& view) {
    view.height = params.height;
    view.center = params.centerPoint;
    view.target = params.target;
    view.direction = params.viewDirection;
    view.twist = params.viewTwist;
    view.lensLength = params.lensLength;
    view.frontClip = params.frontClipDistance;
    view.backClip = params.backClipDistance;
    view.viewMode = static_cast<short>(params.viewMode());
}

void viewFromLegacy(KxDbViewParams& params, const KxDbLegacyView& view) {
    params.height = view.height;
    params.centerPoint = view.center;
    params.target = view.target;
    params.viewDirection = view.direction;
    params.viewTwist = view.twist;
    params.lensLength = view.lensLength;
    params.frontClipDistance = view.frontClip;
    params.backClipDistance = view.backClip;
    params.setViewMode(view.viewMode);
}

/// All but the corners.
void viewportToLegacy(const KxDbImpViewportTableRecord& viewport, KxDbLegacyView& view) {
    viewToLegacy(viewport, view);
    view.aspectRatio = viewport.aspectRatio();
    // The follow bit is added after viewToLegacy, which assigns viewMode whole and would wipe it
    // out.
    if (viewport.ucsFollowMode) view.viewMode |= KxDbLegacyView::kUcsFollow;
    view.circleZoomPercent = static_cast<short>(viewport.circleSides);
    view.fastZoom = viewport.fastZoomsEnabled;
    view.ucsIcon = static_cast<short>(viewport.iconFlags());
    view.snapOn = viewport.snapEnabled;
    view.gridOn = viewport.gridEnabled;
    view.snapStyle = viewport.isometricSnapEnabled;
    view.snapIsoPair = viewport.snapPair;
    view.snapAngle = viewport.snapAngle;
    view.snapBase = viewport.snapBase;
    view.snapSpacing = viewport.snapIncrements.asVector();
    view.gridSpacing = viewport.gridIncrements.asVector();
}

void viewportFromLegacy(KxDbImpViewportTableRecord& viewport, const KxDbLegacyView& view) {
    viewFromLegacy(viewport, view);
    // The view holds no width, only its ratio to the height: a ratio of 1.5 and a height of 10
    // give a width of 15.
    viewport.width = view.aspectRatio * view.height;
    // The follow mode travels as a bit of viewMode but is a member of its own in the viewport.
    viewport.ucsFollowMode = (view.viewMode & KxDbLegacyView::kUcsFollow) != 0;
    viewport.circleSides = static_cast<uint16_t>(view.circleZoomPercent);
    viewport.fastZoomsEnabled = view.fastZoom != 0;
    viewport.setIconFlags(view.ucsIcon);
    viewport.snapEnabled = view.snapOn != 0;
    viewport.gridEnabled = view.gridOn != 0;
    viewport.isometricSnapEnabled = view.snapStyle != 0;
    viewport.snapPair = view.snapIsoPair;
    viewport.snapAngle = view.snapAngle;
    viewport.snapBase = view.snapBase;
    // The view holds the spacings as vectors, while a viewport has increments in x and y alone.
    viewport.snapIncrements = {view.snapSpacing.x, view.snapSpacing.y};
    viewport.gridIncrements = {view.gridSpacing.x, view.gridSpacing.y};
}

KxGePoint2d withinWindow(const KxGePoint2d& corner) {
    return {std::min(corner.x, 1.0), std::min(corner.y, 1.0)};
}

}  // namespace

// The head --------------------------------------------------------------------------------------

void KxDbImpSymbolTableRecord::toLegacyEntry(Entry& entry) {
    // Assigned and not added to, so the derived records call this first and then set their own
    // bits with |=. Called later, it would wipe those out.
    entry.flags = static_cast<uint8_t>(xrefFlags());
    entry.name = m_name.substr(0, kMaxNameBytes);
    // This stands for a record that is not dependent, and also for a dependent one whose state is
    // neither resolved nor unresolved.
    entry.xrefBlockIndex = Entry::kNoXref;
    if (!m_isDependent) return;

    if (m_xrefState == kXrefUnresolved) entry.xrefBlockIndex = Entry::kUnresolvedXref;
    if (m_xrefState == kXrefResolved) {
        entry.xrefBlockIndex = getIndexFromId(m_xrefBlockId, KxDb::kBlockIndex);
    }
}

// Returns eOk, or the status of the block lookup. By then the flags and the name are already
// stored, so a failure leaves the head partly taken over.
Ozra::ErrorStatus KxDbImpSymbolTableRecord::fromLegacyEntry(const Entry& entry) {
    assertWriteEnabled();
    setXrefFlags(entry.flags);
    storeName(entry.name);
    if (!m_isDependent) return Ozra::eOk;

    // Negative indexes are marks and not places in the block table. Other than kUnresolvedXref,
    // they all give kXrefNone.
    if (entry.xrefBlockIndex < 0) {
        m_xrefState = entry.xrefBlockIndex == Entry::kUnresolvedXref ? kXrefUnresolved : kXrefNone;
        return Ozra::eOk;
    }
    // The state is set before the lookup and stays resolved even when the index leads to no block.
    m_xrefState = kXrefResolved;
    return kxdbLookupIdFromIndex(m_xrefBlockId, entry.xrefBlockIndex, KxDb::kBlockIndex,
                                 workingDatabase());
}

// Blocks and layers -----------------------------------------------------------------------------

void KxDbImpBlockTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    entry.flags |= blockFlags();
    // For a block that is itself an external reference the index from the head is replaced: it
    // points to the block's own place in the table, or marks it as unresolved.
    if (isFromExternalReference || isFromOverlayReference) {
        entry.xrefBlockIndex =
            xrefState() == kXrefUnresolved ? Entry::kUnresolvedXref : tableIndex();
    }
    entry.block = {beginMarkerId()};
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::fromLegacyEntry(const Entry& entry) {
    // The status is kept until the end and does not stop the rest, so flags and markers are taken
    // over even when the referenced block was not found.
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    setBlockFlags(entry.flags);
    const bool isXref = isFromExternalReference || isFromOverlayReference;
    // The head looks at the index for dependent records only, so a block that is itself the
    // reference gets its unresolved state here.
    if (isXref && entry.xrefBlockIndex == Entry::kUnresolvedXref) setXrefState(kXrefUnresolved);

    // An entry with a begin marker describes a block that already has its contents. One without it
    // starts the block afresh: the list is emptied, and the block is noted as pending in the state
    // of its own drawing's context, not simply of the one in use.
    if (entry.block.beginId) {
        m_begin = {entry.block.beginId};
    } else {
        awaitMarkers();
        m_entities.clear();
        engineStateOf(*this).pendingBlockId = objectId();
    }
    return status;
}

void KxDbImpLayerTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    entry.flags |= layerFlags();
    // The sign carries whether the layer is off, and the size carries the colour.
    entry.layer.color = static_cast<int16_t>(signedColorIndex());
    entry.layer.linetypeIndex = getIndexFromId(linetypeId, KxDb::kLinetypeIndex);
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    // Unlike a block, a layer stops at a failed head and keeps its old flags, colour and linetype.
    if (status != Ozra::eOk) return status;

    setLayerFlags(entry.flags);
    // An entry colour of -3 gives a layer that is off with colour 3, and 3 gives the same colour
    // with the layer on. The sign has to be dropped before the index is stored as unsigned.
    isOff = entry.layer.color < 0;
    color.setColorIndex(static_cast<uint16_t>(std::abs(entry.layer.color)));
    return kxdbLookupIdFromIndex(linetypeId, entry.layer.linetypeIndex, KxDb::kLinetypeIndex,
                                 workingDatabase());
}

// Text styles and fonts -------------------------------------------------------------------------

void KxDbImpTextStyleTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    entry.flags |= styleFlags();
    Entry::TextStyle& style = entry.textStyle;
    style.height = textSize;
    style.widthFactor = xScale;
    style.obliqueAngle = obliquingAngle;
    style.generationFlags = flagBits;
    style.lastHeight = priorSize;
    style.fontFile = fileName.substr(0, kMaxFileNameLength);
    style.bigFontFile = bigFontFileName.substr(0, kMaxFileNameLength);

    KxDbStyleFace shown = face;
    // While the font data is pending, the name and boldness held in the face are not given out. A
    // whole face in the extended data takes over. Without one the entry has no face name and is
    // not bold, and the other numbers are those of the face.
    if (isFontDataPending) {
        shown.name.clear();
        shown.isBold = false;
        shown = wholeFaceInXData(*this).value_or(shown);
    } else if (!face.name.empty()) {
        // Entries carry the local name of a face and the record its English one. fromLegacyEntry
        // turns it back with englishFaceName, so the two calls have to stay a pair.
        shown.name = KxFontCatalog::instance().localFaceName(face.name);
    }
    faceToEntry(shown, style);
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    // An erased entry puts the style back to the defaults of an empty one, with no flags. The face
    // is left alone, since the method returns before it gets there.
    const Entry::TextStyle style = entry.isErased() ? Entry::TextStyle() : entry.textStyle;
    setStyleFlags(entry.isErased() ? 0 : entry.flags);
    textSize = style.height;
    xScale = style.widthFactor;
    obliquingAngle = style.obliqueAngle;
    flagBits = style.generationFlags;
    priorSize = style.lastHeight;
    fileName = style.fontFile;
    bigFontFileName = style.bigFontFile;
    if (entry.isErased()) return status;

    // While a style is being read, and for a shape file, the entry's face is not used, even if it
    // names one.
    if (engineStateOf(*this).isReadingStyle || isShapeFile) {
        face = {};
        face.characterSet = 0;
    } else if (style.faceName.empty()) {
        face.name.clear();
    } else {
        face = {KxFontCatalog::instance().englishFaceName(style.faceName), style.isBold,
                style.isItalic, style.characterSet, style.pitchAndFamily};
    }
    return status;
}

// This does not go through the common head, so the entry's xrefBlockIndex is not touched here.
void KxDbImpFontTableRecord::toLegacyEntry(Entry& entry) {
    int32_t bits = 0;
    // Flag i becomes bit i: with flags 0 and 2 set, bits is 1 + 4 = 5.
    for (size_t i = 0; i < kindFlags.size(); ++i) bits |= kindFlags[i] << i;

    // The common flags get the low four bits only. The full set goes into the font part, and
    // fromLegacyEntry reads the kinds from there alone.
    entry.flags = static_cast<uint8_t>(bits & kOwnFlags);
    entry.name = storedName().substr(0, kMaxFontNameLength);
    // The values are matched by position, so their order has to follow that of the members of
    // Entry::Font.
    entry.font = {bits, above,          belowRatio, firstShape, lastShape, offsetTablePosition,
                  font, trueTypeMarker, extraReals, extraWords};
}

Ozra::ErrorStatus KxDbImpFontTableRecord::fromLegacyEntry(const Entry& entry) {
    // The common head, which makes this check for the other records, is not called here.
    assertWriteEnabled();
    storeName(entry.name);
    const Entry::Font& font = entry.font;
    for (size_t i = 0; i < kindFlags.size(); ++i) kindFlags[i] = (font.kindFlags >> i & 1) != 0;
    above = font.above;
    belowRatio = font.belowRatio;
    firstShape = font.firstShape;
    lastShape = font.lastShape;
    offsetTablePosition = font.offsetTablePosition;
    // The local font hides the member of the same name, so this-> is needed to reach it.
    this->font = font.font;
    trueTypeMarker = font.trueTypeMarker;
    extraReals = font.extraReals;
    extraWords = font.extraWords;
    return Ozra::eOk;
}

// Linetypes -------------------------------------------------------------------------------------

void KxDbImpLinetypeTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    Entry::Linetype& linetype = entry.linetype;
    // Clears what an earlier use of the entry left, so that dashes past dashCount do not carry old
    // values.
    linetype = {};
    linetype.description = description.substr(0, kMaxDescriptionLength);
    linetype.alignment = alignment();
    // Dashes beyond kMaxLegacyDashes are left out of the entry.
    linetype.dashCount = std::min(numDashes(), kMaxLegacyDashes);
    linetype.patternLength = patternLength;

    for (int i = 0; i < linetype.dashCount; ++i) {
        KxDbLinetypeDash& dash = dashes[i];
        // A plain dash has no style to look up. The peek also returns erased styles, which is why
        // the next test asks.
        const auto* style =
            dash.flags ? kxdbPeek<KxDbTextStyleTableRecord>(dash.shapeStyle) : nullptr;
        // A live linetype must not go out with an erased style, so the style is brought back or
        // replaced by its namesake. An erased linetype is left as it is.
        if (style && style->isErased() && !isErased()) {
            reviveStyle(dash.shapeStyle, *style->imp());
            // The revival may have changed the style id in this record's own dash, so the record
            // counts as changed although it was only asked for its entry.
            if (stub()) stub()->markChanged();
        }
        // It comes after the revival, so that the index is that of the living style.
        linetype.dashes[i] = dashToEntry(dash);
    }
}

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::fromLegacyEntry(const Entry& entry) {
    Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    const Entry::Linetype& linetype = entry.linetype;
    description = linetype.description;
    isScaledToFit = linetype.alignment == kScaledAlignment;
    patternLength = linetype.patternLength;

    // The entry's count is brought into range before it sizes the list and indexes the entry's
    // dashes: -1 gives no dashes, and a count above the maximum gives the maximum.
    dashes.resize(std::clamp(linetype.dashCount, 0, kMaxLegacyDashes));
    // The loop stops at the first dash whose style is not found, and does not start when the head
    // failed. The status of that first failure is what the caller gets.
    for (size_t i = 0; i < dashes.size() && status == Ozra::eOk; ++i) {
        status = dashFromEntry(dashes[i], linetype.dashes[i], workingDatabase());
    }
    return status;
}

// Views, viewports and coordinate systems -------------------------------------------------------

void KxDbImpViewTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    if (isPaperspaceView) entry.flags |= kPaperspaceFlag;
    viewToLegacy(*this, entry.view);
    // A view's width has its own place in the entry, while a viewport's travels as an aspect ratio
    // inside the view.
    entry.viewWidth = width;
}

Ozra::ErrorStatus KxDbImpViewTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    isPaperspaceView = (entry.flags & kPaperspaceFlag) != 0;
    viewFromLegacy(*this, entry.view);
    width = entry.viewWidth;
    return status;
}

void KxDbImpViewportTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    viewportToLegacy(*this, entry.view);
    entry.view.lowerLeft = lowerLeftCorner;
    entry.view.upperRight = withinWindow(upperRightCorner);
}

Ozra::ErrorStatus KxDbImpViewportTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    // From an erased entry only the head is taken, so the viewport keeps its last view and
    // corners.
    if (entry.isErased()) return status;

    viewportFromLegacy(*this, entry.view);
    lowerLeftCorner = entry.view.lowerLeft;
    upperRightCorner = withinWindow(entry.view.upperRight);
    return status;
}

// The corners are not written, so those in the engine's current view stay as they are.
void KxDbImpViewportTableRecord::toLegacyGlobals(KxDbLegacyState& legacy) const {
    viewportToLegacy(*this, *legacy.currentView);
}

void KxDbImpViewportTableRecord::fromLegacyGlobals(KxDbLegacyState& legacy) {
    // No entry is read here, so the check that the common head makes has to be made directly.
    assertWriteEnabled();
    KxDbLegacyView& view = *legacy.currentView;
    // The correction is written into the engine's own view, not only used for the viewport. With a
    // ratio of 0 and a height of 10 the width becomes 8 and not 0.
    if (std::abs(view.aspectRatio) < kMinAspectRatio) view.aspectRatio = kDefaultAspectRatio;
    viewportFromLegacy(*this, view);
}

void KxDbImpUCSTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    // The origin and two axes are the whole of it. They are matched by position with the members
    // of the entry's ucs.
    entry.ucs = {origin, xAxis, yAxis};
}

Ozra::ErrorStatus KxDbImpUCSTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    origin = entry.ucs.origin;
    xAxis = entry.ucs.xAxis;
    yAxis = entry.ucs.yAxis;
    return status;
}

// Dimension styles and the VX table -------------------------------------------------------------

void KxDbImpDimStyleTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    if (isAnonymous) entry.flags |= kAnonymousFlag;
    // A dimension style without a text style is given the one at index 0. This changes the record
    // itself and not only the entry, and has to come before takeFrom reads the data.
    if (!data.dimtxsty) data.dimtxsty = getIdFromIndex(0, KxDb::kTextStyleIndex, database());
    entry.dimStyle.takeFrom(data);
}

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    isAnonymous = (entry.flags & kAnonymousFlag) != 0;
    // Only the KxDbDimVars part of data is assigned. The text style is an index in the entry and
    // an id in the record, so it is looked up separately below.
    static_cast<KxDbDimVars&>(data) = entry.dimStyle;
    data.dimtxsty =
        getIdFromIndex(entry.dimStyle.textStyleIndex, KxDb::kTextStyleIndex, workingDatabase());
    return status;
}

void KxDbImpVXTableRecord::toLegacyEntry(Entry& entry) {
    KxDbImpSymbolTableRecord::toLegacyEntry(entry);
    if (flag) entry.flags |= Entry::Vx::kOnFlag;
    // The link to an erased record is dropped from this record for good, before an index is made
    // from it.
    if (linkedRecordId.isErased()) linkedRecordId.setNull();
    entry.vx = {viewportId, getIndexFromId(linkedRecordId, KxDb::kVXIndex)};
}

Ozra::ErrorStatus KxDbImpVXTableRecord::fromLegacyEntry(const Entry& entry) {
    const Ozra::ErrorStatus status = KxDbImpSymbolTableRecord::fromLegacyEntry(entry);
    // A failed head leaves the flag, the viewport and the link as they were.
    if (status != Ozra::eOk) return status;

    flag = (entry.flags & Entry::Vx::kOnFlag) != 0;
    viewportId = entry.vx.viewportId;
    return kxdbLookupIdFromIndex(linkedRecordId, entry.vx.linkedIndex, KxDb::kVXIndex,
                                 workingDatabase());
}
