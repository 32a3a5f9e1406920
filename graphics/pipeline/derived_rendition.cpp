/*
 * Copies a rendition and swaps the line and face bundles in the copy, where the plain forms come
 * from the caller's store and are made again only when their source bundles change.
 */
#include "graphics/pipeline/derived_rendition.h"

VL_Rendition VD_With_Bundles(const VL_Rendition& rendition, const VL_Pointer<VL_Line_Data>& line,
                             const VL_Pointer<VL_Face_Data>& face) {
    VL_Rendition derived = rendition;
    VL_Net_Data& net = *derived.modify_net_data();
    net.line = line;
    net.face = face;
    return derived;
}

VL_Rendition VD_Plain_Form(const VL_Rendition& rendition, VL_Plain_Bundles& kept) {
    return VD_With_Bundles(
        rendition,
        kept.lines.of(rendition.net->line, [](VL_Line_Data& line) { line.use_plain_form(); }),
        kept.faces.of(rendition.net->face, [](VL_Face_Data& face) { face.use_plain_form(); }));
}
