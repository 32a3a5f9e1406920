#pragma once

#include "viewengine/include/header_variables.h"
#include "viewengine/include/view.h"

namespace tarvos {

inline bool isDrawingView(const ViewRecord* view) {
    return view && view->type == VIEW_TYPE_DRAWING;
}

inline DwgRecord* drawingOf(const ViewRecord& view) {
    return static_cast<DwgRecord*>(view.data);
}

/// A drawing view with a drawing, a map and a device.
inline bool isDrawable(const ViewRecord* view) {
    return isDrawingView(view) && view->data && view->map && view->dev;
}

/// A header variable that is not a text. `T` must be as large as the variable.
template <class T>
T headerValue(DwgRecord* dwg, const char* name, T whenMissing = {}) {
    T value{};
    return dwgGetHeaderVar(dwg, name, &value) > 0 ? value : whenMissing;
}

}  // namespace tarvos
