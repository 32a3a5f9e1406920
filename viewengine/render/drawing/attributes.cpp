/*
 * Draws attribute definitions and attributes by copying them into a temporary TEXT record that
 * shows either the value or the tag. Both entry points consult the view's attribute display mode,
 * and the sequence state that viewInsertDraw sets, to tell an attribute drawn with its insert from
 * one drawn by itself.
 */
#include "viewengine/include/renderers.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

bool showsAttributes(const ViewRecord& view) {
    // The normal mode leaves the choice to the drawing's ATTMODE, where 0 hides attributes; the
    // other modes overrule the drawing.
    const int display = view.dwgControl.attributeDisplay;
    if (display == VIEW_ATTRIBUTES_NORMAL)
        return headerValue<int16_t>(drawingOf(view), "ATTMODE") != 0;
    return display != VIEW_ATTRIBUTES_NONE;
}

bool isHidden(const ViewRecord& view, const DwgAttribute& attribute) {
    return (attribute.flags & DWG_ATTRIBUTE_INVISIBLE) &&
           view.dwgControl.attributeDisplay != VIEW_ATTRIBUTES_ALL;
}

int drawAsText(ViewRecord* view, const DwgEntRecord& record, bool showsTag) {
    DwgEntRecord text{};
    text.header = record.header;
    text.header.type = DWG_ENT_TEXT;
    text.text = record.attribute.value;
    text.text.heightScale = 1;
    if (showsTag) setText(text.text.text, textOf(record.attribute.tag));
    return viewTextDraw(view, &text);
}

}  // namespace

int viewAttdefDraw(ViewRecord* view, const DwgEntRecord* record) {
    const bool isInBlock = drawingOf(*view)->curBlock != DWG_ENTITY_SECTION;
    const bool hasAttributes = view->state.sequence == VIEW_SEQUENCE_ATTRIBUTES;
    const bool isConstant = record->attribute.flags & DWG_ATTRIBUTE_CONSTANT;
    if (!showsAttributes(*view) || (isInBlock && isHidden(*view, record->attribute))) return DWG_OK;
    // Inside a block a constant definition is drawn with its value, and the others are left to the
    // insert's attributes. Outside a block, with no attribute sequence under way, a definition
    // shows its tag, even when it is flagged invisible.
    if (!isConstant && (hasAttributes || isInBlock)) return DWG_OK;
    return drawAsText(view, *record, !isInBlock && !hasAttributes);
}

int viewAttribDraw(ViewRecord* view, DwgEntRecord* record) {
    if (!showsAttributes(*view) || isHidden(*view, record->attribute)) return DWG_OK;
    DwgRecord* dwg = drawingOf(*view);
    // The handler gets the record before its text is copied, so a value it changes is drawn
    // changed. Hidden attributes do not reach it.
    if (dwg->textHandler) dwg->textHandler(dwg, record);
    return drawAsText(view, *record, view->state.sequence != VIEW_SEQUENCE_ATTRIBUTES);
}
