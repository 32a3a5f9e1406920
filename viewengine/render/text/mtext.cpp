// MTEXT: its fragments, each drawn as a TEXT.

#include "viewengine/include/renderers.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/text/mtext_layout.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

// Underline and overline travel as codes in front of the text, so "ab" with both becomes
// "%%u%%oab"; the parser's kMaxRunLength leaves room for them. A vertical fragment carries
// neither.
std::string stringOf(const MTextFragment& fragment) {
    if (fragment.isVertical) return fragment.text;
    return std::string(fragment.isUnderlined ? "%%u" : "") + (fragment.isOverlined ? "%%o" : "") +
           fragment.text;
}

DwgEntRecord recordOf(const MTextLayout& layout, const MTextFragment& fragment, int style) {
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_TEXT);
    record.header = layout.header;
    // The header copied from the layout came with the multi-line text's record, so the type has to
    // be set again after the copy.
    record.header.type = DWG_ENT_TEXT;
    record.header.colour = static_cast<int16_t>(fragment.colour);

    DwgText& text = record.text;
    setText(text.text, stringOf(fragment));
    text.insertion = {fragment.insertion.x, fragment.insertion.y, 0};
    text.height = fragment.height;
    text.rotation = layout.mtext.rotation;
    text.widthFactor = fragment.widthFactor;
    text.oblique = fragment.oblique;
    text.heightScale = fragment.spacing;
    text.style = static_cast<uint16_t>(style);
    return record;
}

void setColour(ViewRecord& view, int colour) {
    if (colour == DWG_COLOUR_BYBLOCK) {
        // Outside a block there is none, and colour 0 is the background.
        colour = view.state.byBlockColour != 0 ? view.state.byBlockColour : int{DWG_COLOUR_WHITE};
    }
    // This test comes second so that a block colour that is itself BYLAYER still ends as the
    // layer's colour. The sign is dropped afterwards: a layer colour of -3 sets 3.
    if (colour == DWG_COLOUR_BYLAYER) colour = view.state.layer.colour;
    view.state.colour = static_cast<int16_t>(std::abs(static_cast<int16_t>(colour)));
    view.dev->ops.setColor(view.dev, view.state.colour);
}

int drawFragment(ViewRecord& view, const MTextLayout& layout, const MTextFragment& fragment) {
    DwgRecord* dwg = drawingOf(view);
    const int style = fragment.fontName.empty()
                          ? layout.mtext.style
                          : dwgTstyleFindOrAdd(dwg, fragment.fontName.c_str());
    DwgEntRecord record = recordOf(layout, fragment, style);
    setColour(view, fragment.colour);
    if (!fragment.isVertical || !dwg->textStyles.has(style)) return viewTextDraw(&view, &record);

    // The style belongs to the whole drawing, so its flags are replaced by the vertical one for
    // this call alone and put back whatever status the call returns.
    const uint8_t flags = std::exchange(dwg->textStyles[style].flags, DWG_TSTYLE_VERTICAL);
    const int status = viewTextDraw(&view, &record);
    dwg->textStyles[style].flags = flags;
    return status;
}

void mtextDrawFragments(const MTextLayout& layout, ViewRecord& view) {
    useSolidLine(view);
    for (const MTextFragment& fragment : layout.fragments) {
        // The parser can leave empty fragments behind, such as the one a brace and a code close at
        // once; they are skipped. The first status other than DWG_OK ends the loop.
        if (!fragment.text.empty() && drawFragment(view, layout, fragment) != DWG_OK) return;
    }
    setColour(view, DWG_COLOUR_BYLAYER);
}

}  // namespace

int viewMTextDraw(ViewRecord* view, DwgEntRecord* record) {
    return unlessOutOfMemory(DWG_OK, [&]() -> int {
        const DwgRecord& dwg = *drawingOf(*view);
        MTextLayout layout(*record);
        // The engine's own files hold no text colour.
        if (!dwg.isBridged() && layout.mtext.textColour == DWG_COLOUR_BYBLOCK) {
            // Only the layout's copy changes, not the record. This must come before mtextParse,
            // which starts new fragments with this colour.
            layout.mtext.textColour = record->header.colour;
        }
        mtextParse(layout, dwg);
        mtextAlign(layout);
        mtextDrawFragments(layout, *view);
        return DWG_OK;
    });
}
