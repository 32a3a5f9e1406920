// A drawing shows the layers of its external references as "XREF|LAYER", and rules them so.

#include "viewengine/bridge/loading/xrefs.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr char kSeparator = '|';

/// Calls `visit(drawing, name)` for each external reference; -1 when there is none.
template <class Visit>
int forEachXref(const DwgRecord& dwg, Visit visit) {
    // A null entry is passed over, yet it counts as a reference in the answer below.
    for (const auto& xref : dwg.xrefs) {
        if (xref) visit(&xref->drawing, xref->blockName.c_str());
    }
    return dwg.xrefs.empty() ? DWG_FAILED : DWG_OK;
}

/// Calls `apply(index of the base's layer, the xref's layer)` for the layers that they share.
template <class Apply>
int applyBaseLayers(const DwgRecord& base, DwgRecord& xref, const char* xrefName, Apply apply) {
    // The separator belongs to the prefix, so that "PLAN" does not match the layers of "PLAN2".
    // With "PLAN|", the base's "PLAN|WALLS" matches and "WALLS" is looked up in the xref.
    const std::string prefix = std::string(orEmpty(xrefName)) + kSeparator;
    for (int i = 0; i < base.layers.size(); ++i) {
        const std::string_view name = base.layers.nameAt(i);
        if (!name.starts_with(prefix)) continue;
        const int found = xref.layers.find(name.substr(name.find(kSeparator) + 1));
        if (found >= 0) apply(i, xref.layers[found]);
    }
    // A nested reference is matched under its own name and not under a chain: C inside B rules by
    // "C|WALLS", never "B|C|WALLS". dwg13XrefLayersAdd names the layers in the same way.
    return forEachXref(xref, [&](DwgRecord* nested, const char* name) {
        applyBaseLayers(base, *nested, name, apply);
    });
}

// The sign of a colour tells whether the layer is on. Colour 5 becomes 5 for on and -5 for off,
// whatever its sign was; any other switch takes the base's colour, sign included.
int16_t switchedColour(int16_t colour, int16_t baseColour, int layerSwitch) {
    if (layerSwitch == VIEW_LAYER_ON) return static_cast<int16_t>(std::abs(colour));
    if (layerSwitch == VIEW_LAYER_OFF) return static_cast<int16_t>(-std::abs(colour));
    return baseColour;
}

}  // namespace

int dwg13XrefLayersAdd(DwgRecord* base, const DwgRecord* xref, const char* name) {
    int status = DWG_OK;
    // Running out of memory ends the loop; after any other status the remaining layers are still
    // tried.
    for (int i = 0; i < xref->layers.size() && status != DWG_ERR_MEMORY; ++i) {
        const std::string_view ownName = xref->layers.nameAt(i);
        // A name that already has a separator came from a deeper reference, which is visited below
        // under its own name.
        if (ownName == "0" || ownName.find(kSeparator) != std::string_view::npos) continue;

        DwgLayer layer = xref->layers[i];
        setText(layer.name, (std::string(orEmpty(name)) + kSeparator).append(ownName));
        layer.linetype = DWG_LTYPE_BYLAYER;
        status = dwgLayerAdd(base, &layer, nullptr);
    }
    const auto addNested = [&](DwgRecord* nested, const char* nestedName) {
        dwg13XrefLayersAdd(base, nested, nestedName);
    };
    return forEachXref(*xref, addNested) == DWG_OK ? status : DWG_FAILED;
}

int dwgAddXrefLayersToBase(DwgRecord* base) {
    return forEachXref(
        *base, [&](DwgRecord* xref, const char* name) { dwg13XrefLayersAdd(base, xref, name); });
}

// The base rules: its flags and colour overwrite those of the xref's matching layers, while layers
// without a match stay as they are.
int dwg13XrefLayersSetup(const DwgRecord* base, DwgRecord* xref, const char* name) {
    return applyBaseLayers(*base, *xref, name, [&](int index, DwgLayer& layer) {
        layer.flags = base->layers[index].flags;
        layer.colour = base->layers[index].colour;
    });
}

int dwgSetupXrefsFromBase(DwgRecord* base) {
    return forEachXref(
        *base, [&](DwgRecord* xref, const char* name) { dwg13XrefLayersSetup(base, xref, name); });
}

int viewSetupXrefsLayersVisibilityFromBase(ViewRecord* view) {
    if (!isDrawingView(view) || !view->data) return DWG_FAILED;
    const DwgRecord& base = *drawingOf(*view);
    const auto applySwitch = [&](int index, DwgLayer& layer) {
        // The index counts in the base's layers, because the view keeps its switches for those and
        // not for the xref's. The resulting colour is stored in the xref's drawing, not in the
        // view.
        const int layerSwitch = viewDwgSetLayer(view, index, DWG_KEEP);
        layer.colour = switchedColour(layer.colour, base.layers[index].colour, layerSwitch);
    };
    return forEachXref(base, [&](DwgRecord* xref, const char* name) {
        applyBaseLayers(base, *xref, name, applySwitch);
    });
}
