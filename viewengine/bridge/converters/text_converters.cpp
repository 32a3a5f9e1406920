/*
 * Turns database text, attributes, attribute definitions and multi-line text into drawing records,
 * and draws them through the view. Each constructor fills `m_record` from the source entity, and
 * `draw` later hands that same record to the view inside an `EntityBracket`. The single-line kinds
 * share `copyText`, while multi-line text fills its own fields and is drawn under a transform that
 * `takePlacement` lifts out of the record.
 */
#include "viewengine/bridge/converters/text_converters.h"

#include "database/include/attribute.h"
#include "database/include/memory.h"
#include "database/include/mtext.h"
#include "database/include/opened.h"
#include "database/include/text_style_table.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/line_2d.h"
#include "viewengine/bridge/converters/record_arrays.h"
#include "viewengine/bridge/entities/eed_transfer.h"
#include "viewengine/bridge/entities/record_flags.h"

using namespace tarvos;

namespace {

constexpr const char* kProfileLinkApplication = "BRMKPROFILELINK";

/// For an attribute and for its definition.
template <class Attribute>
void copyAttribute(const Attribute& source, DwgAttribute& attribute) {
    setText(attribute.tag, orEmpty(KxDbOwnedText(source.tag()).get()));
    attribute.fieldLength = source.fieldLength();
    // Flags are only added here, never cleared, so bits already set in the record stay set.
    if (source.isInvisible()) attribute.flags |= DWG_ATTRIBUTE_INVISIBLE;
    if (source.isConstant()) attribute.flags |= DWG_ATTRIBUTE_CONSTANT;
    if (source.isVerifiable()) attribute.flags |= kAttributeVerifiable;
    if (source.isPreset()) attribute.flags |= kAttributePreset;
}

// The length passed on counts the terminating null, so "AB" is stored as 3 characters. The view
// reaches one past the text, which holds only while the source is null-terminated and `contents`
// still owns it.
void copyContents(const KxDbMText& source, DwgMText& mtext) {
    const KxDbOwnedText contents(source.contents());
    const std::string_view text = orEmpty(contents.get());
    int32_t size = 0;
    setRecordArray(mtext.text, size, std::string_view(text.data(), text.size() + 1));
}

}  // namespace

void DwgTextLineConverter::copyText(DwgText& text) {
    const auto& stored = source<KxDbText>();
    text.insertion = toVec(stored.position());
    text.height = stored.height();
    setText(text.text, orEmpty(KxDbOwnedText(stored.textString()).get()));
    text.rotation = stored.rotation();
    text.widthFactor = stored.widthFactor();
    text.oblique = stored.oblique();
    text.style = textStyleIndex(stored.textStyle());
    if (stored.isMirroredInX()) text.generation |= DWG_TEXT_BACKWARD;
    if (stored.isMirroredInY()) text.generation |= DWG_TEXT_UPSIDE_DOWN;
    copyExtrusion(stored);
}

// The extended data has to be in the record before the handler is called, as the handler gets
// nothing but the drawing and the record. Without a handler the extended data is not transferred
// at all.
void DwgTextLineConverter::tellTextHandler() {
    DwgRecord& dwg = drawing();
    if (!dwg.textHandler) return;
    eedFromXData(&dwg, m_entity, &m_record, kProfileLinkApplication);
    dwg.textHandler(&dwg, &m_record);
}

DwgTextConverter::DwgTextConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgTextLineConverter(view, entity, DWG_ENT_TEXT) {
    copyText(m_record.text);
    setCommonProperties();
}

int DwgTextConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    tellTextHandler();
    // A text mode of none suppresses only the drawing; the handler has been told by then.
    if (m_view->control.textMode != VIEW_TEXT_NONE) viewTextDraw(m_view, &m_record);
    return DWG_OK;
}

DwgAttribConverter::DwgAttribConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgTextLineConverter(view, entity, DWG_ENT_ATTRIB) {
    copyText(m_record.attribute.value);
    copyAttribute(source<KxDbAttribute>(), m_record.attribute);
    setCommonProperties();
}

int DwgAttribConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    tellTextHandler();
    viewAttribDraw(m_view, &m_record);
    return DWG_OK;
}

// While the view is in its attribute sequence, a definition that is not constant returns early,
// with neither text nor common properties copied. A constant one is filled in as usual.
DwgAttdefConverter::DwgAttdefConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgTextLineConverter(view, entity, DWG_ENT_ATTDEF) {
    const auto& definition = source<KxDbAttributeDefinition>();
    // In an inserted block the reference's attribute stands in its place.
    if (view->state.sequence == VIEW_SEQUENCE_ATTRIBUTES && !definition.isConstant()) return;
    copyText(m_record.attribute.value);
    copyAttribute(definition, m_record.attribute);
    setCommonProperties();
}

int DwgAttdefConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    viewAttdefDraw(m_view, &m_record);
    return DWG_OK;
}

DwgMTextConverter::DwgMTextConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_MTEXT) {
    const auto& stored = source<KxDbMText>();
    DwgMText& mtext = m_record.mtext;
    m_record.header.extrusion = toVec(stored.normal());
    mtext.insertion = toVec(stored.location());
    mtext.height = stored.textHeight();
    mtext.width = stored.width();
    copyContents(stored, mtext);
    mtext.rotation = stored.rotation();
    mtext.xDirection = toVec(stored.direction());

    // If the style cannot be opened, this whole group of fields, attachment and flow direction
    // included, keeps the values it had.
    if (const KxDbOpened<KxDbTextStyleTableRecord> style{stored.textStyle(), KxDb::kForRead}) {
        const auto flow = stored.flowDirection();
        const auto& styles = drawing().textStyles;
        mtext.attachment = stored.attachment();
        mtext.flowDirection = flow == KxDbMText::kByStyle ? KxDbMText::kLeftToRight : flow;
        mtext.style = textStyleIndex(stored.textStyle());
        // The width factor comes from the drawing's own style table, with 1 for an index that the
        // table lacks, whereas the oblique angle is read from the database style.
        mtext.widthFactor = styles.has(mtext.style) ? styles[mtext.style].widthFactor : 1;
        mtext.oblique = style->obliquingAngle();
        mtext.scale = 1;
    }
    setCommonProperties();
    // Read after `setCommonProperties`, so that the text takes the header's colour as that call
    // leaves it.
    mtext.textColour = m_record.header.colour;
}

int DwgMTextConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    // Must precede the draw call, since it also resets the record's own placement; `placement`
    // then stays in force until `draw` returns.
    const PixelTransform placement(*m_view, takePlacement(m_record));
    if (m_view->control.textMode != VIEW_TEXT_NONE) viewMTextDraw(m_view, &m_record);
    return DWG_OK;
}

// Moves the placement out of the record, so that it is not applied twice: the record is left with
// the Z axis as extrusion, a zero insertion and no rotation. A second call on the same record
// would therefore find no insertion or extrusion to take.
Mat4 tarvos::takePlacement(DwgEntRecord& record) {
    const Vec3 extrusion = std::exchange(record.header.extrusion, kZAxis);
    const Vec3 insertion = std::exchange(record.mtext.insertion, {});
    const Vec3 direction = inEntitySpace(record.mtext.xDirection, extrusion);
    record.mtext.rotation = 0;
    Mat4 turn = kIdentity;
    // The angle comes from the text direction, not from the stored rotation. With extrusion Z, a
    // direction of (0, 1, 0) gives a quarter turn, and an insertion of (5, 2, 0) then goes into
    // the translation alone.
    mat4RotateZ(DwgLine2d::fromPoints({}, direction).angle(), &turn);
    return turn * objectToWorld(extrusion) * translationBy(insertion);
}
