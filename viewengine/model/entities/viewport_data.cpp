// The view of a VIEWPORT entity, which is stored as extended data with the name "MVIEW".

#include <algorithm>
#include <vector>

#include "viewengine/include/extended_data.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;

namespace {

constexpr std::string_view kDataName = "MVIEW";
constexpr uint16_t kDataVersion = 16;
enum Brace : uint8_t { kOpen = 0, kClose = 1 };

// Each value gets a code byte of its own, so two values passed together become two items.
template <class Io, class... T>
void items(Io& io, DwgEedCode code, T&... values) {
    ((io.constant(static_cast<uint8_t>(code)), io.field(values)), ...);
}

template <class Io, class T>
void constantItem(Io& io, DwgEedCode code, T value) {
    // When reading, both parts are skipped by size and not compared, so the type of the value
    // matters even there: a uint16_t makes the item three bytes long.
    io.constant(static_cast<uint8_t>(code));
    io.constant(value);
}

/// All that precedes the frozen layers.
template <class Io, class Viewport>
void viewItems(Io& io, Viewport& viewport) {
    // The order of these calls is the stored layout for reading and writing alike, so a change to
    // it makes existing data unreadable.
    auto& config = viewport.config;
    auto& view = config.view;
    constantItem(io, DWG_EED_APPLICATION, uint16_t{0});
    // A text item is its code, a length byte and the letters, here 1 + 1 + 5 = 7 bytes.
    constantItem(io, DWG_EED_TEXT, static_cast<uint8_t>(kDataName.size()));
    for (const char letter : kDataName) io.constant(letter);
    constantItem(io, DWG_EED_BRACE, kOpen);
    constantItem(io, DWG_EED_INT16, kDataVersion);
    items(io, DWG_EED_POINT, view.target, view.direction);
    items(io, DWG_EED_REAL, view.twist, view.height, view.centre.x, view.centre.y);
    items(io, DWG_EED_REAL, view.lensLength, view.frontClip, view.backClip);
    items(io, DWG_EED_INT16, view.mode, config.circleZoom, config.fastZoom, config.ucsIcon);
    items(io, DWG_EED_INT16, config.snap.on, config.grid.on, config.snap.style,
          config.snap.isopair);
    items(io, DWG_EED_REAL, config.snap.rotation, config.snap.base.x, config.snap.base.y);
    items(io, DWG_EED_REAL, config.snap.spacing.x, config.snap.spacing.y);
    items(io, DWG_EED_REAL, config.grid.spacing.x, config.grid.spacing.y);
    items(io, DWG_EED_INT16, viewport.hiddenInPlot);
    // Opens the list of frozen layers inside the outer brace, which is why the writer closes two
    // braces at the end.
    constantItem(io, DWG_EED_BRACE, kOpen);
}

}  // namespace

platform::Bytes tarvos::viewportData(const DwgViewport& viewport) {
    FieldWriter out;
    viewItems(out, viewport);
    // A null array writes an empty list, whatever the count says.
    for (int i = 0; viewport.frozenLayers && i < viewport.frozenLayerCount; ++i) {
        items(out, DWG_EED_LAYER, viewport.frozenLayers[i]);
    }
    constantItem(out, DWG_EED_BRACE, kClose);
    constantItem(out, DWG_EED_BRACE, kClose);
    return std::move(out.bytes);
}

// With a null buffer it only returns the size, so a caller can ask first and then pass a buffer of
// at least that many bytes.
int dwgVPort2EED(const DwgEntRecord* viewport, uint8_t* buffer) {
    const platform::Bytes data = viewportData(viewport->viewport);
    if (buffer) std::ranges::copy(data, buffer);
    return static_cast<int>(data.size());
}

int dwgEED2VPort(DwgEntRecord* viewport, const uint8_t* eed, size_t size) {
    DwgViewport& fields = viewport->viewport;
    FieldReader in({eed, size});
    viewItems(in, fields);
    ensureDirection(fields.config.view);

    std::vector<uint16_t> layers;
    uint8_t code = in.read<uint8_t>();
    for (; code == DWG_EED_LAYER; code = in.read<uint8_t>()) layers.push_back(in.read<uint16_t>());
    // The list must end with a brace. On this error the view fields have already been overwritten,
    // but the old frozen layers remain.
    if (code != DWG_EED_BRACE) return DWG_ERR_VIEWPORT_DATA;

    // The old array is released only once the new list has been read in full. Clearing the pointer
    // and count here keeps them consistent if the allocation below fails.
    globalMemFree(fields.frozenLayers);
    fields.frozenLayers = nullptr;
    fields.frozenLayerCount = 0;
    if (layers.empty()) return DWG_OK;

    fields.frozenLayers = allocateArray<uint16_t>(layers.size());
    if (!fields.frozenLayers) return DWG_ERR_MEMORY;
    std::ranges::copy(layers, fields.frozenLayers);
    fields.frozenLayerCount = static_cast<int32_t>(layers.size());
    return DWG_OK;
}
