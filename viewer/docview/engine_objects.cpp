#include "viewer/docview/engine_objects.h"

#include <utility>

#include "viewengine/include/drawing.h"

int CQvEngDwg::Close() {
    DwgRecord* drawing = std::exchange(m_handle, nullptr);
    if (!drawing) return DWG_OK;
    dwgClose(drawing);
    return dwgFree(drawing);
}

int CQvEngDwg::GetFileName(std::string& name) const {
    return readEngineText(name, [this](char* buffer) { return dwgGetFileName(m_handle, buffer); });
}

int CQvEngDwg::SetFileName(const std::string& name) {
    return dwgSetFileName(m_handle, name.c_str());
}

ReopenedDrawing::ReopenedDrawing(DwgRecord* drawing)
    : m_drawing(drawing), m_status(dwgReopen(drawing)) {}

ReopenedDrawing::~ReopenedDrawing() {
    dwgClose(m_drawing);
}
