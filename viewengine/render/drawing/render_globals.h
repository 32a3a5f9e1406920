#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "viewengine/include/view.h"

namespace tarvos {

/// What all views share. One view is drawn at a time.
struct RenderGlobals {
    ViewAbortHandler abortHandler = nullptr;
    int entityCounter = 0;
    bool isDrawingR13 = false;
    /// The device's clip rectangle when the draw began.
    Rect2 clip{};
    /// The layers that the viewport being drawn has frozen, and that were not frozen before.
    std::vector<int> frozenByViewport;
    /// The blocks whose contents are being drawn, outermost first. An xref's entity section counts.
    std::vector<std::pair<const DwgRecord*, int>> openBlocks;
};

RenderGlobals& renderGlobals();

/// Counts an entity, and at every 64th lets go of the device and asks the abort handler.
int pollAbortHandler(DevRecord* dev);
/// The same at once. There must be a handler.
int askAbortHandler(DevRecord* dev);

/// Notes that a block's contents are being drawn.
class OpenBlock {
public:
    OpenBlock(const DwgRecord* dwg, int block);
    OpenBlock(const OpenBlock&) = delete;
    OpenBlock& operator=(const OpenBlock&) = delete;
    ~OpenBlock();

    /// False for a block that lies in itself, or deeper than any real drawing goes.
    explicit operator bool() const { return m_isOpen; }

private:
    bool m_isOpen;
};

}  // namespace tarvos
