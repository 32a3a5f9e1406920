#include "graphics/pipeline/derived_rendition.h"

VL_Rendition VD_With_Bundles(const VL_Rendition& rendition, const VL_Pointer<VL_Line_Data>& line,
                             const VL_Pointer<VL_Face_Data>& face) {
    VL_Rendition derived = rendition;
    VL_Net_Data& net = *derived.modify_net_data();
    net.line = line;
    net.face = face;
    return derived;
}

VL_Rendition VD_Plain_Form(const VL_Rendition& rendition) {
    thread_local VL_Derived_Bundle<VL_Line_Data> plain_lines;
    thread_local VL_Derived_Bundle<VL_Face_Data> plain_faces;
    return VD_With_Bundles(
        rendition,
        plain_lines.of(rendition.net->line, [](VL_Line_Data& line) { line.use_plain_form(); }),
        plain_faces.of(rendition.net->face, [](VL_Face_Data& face) { face.use_plain_form(); }));
}
