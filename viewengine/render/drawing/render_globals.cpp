/*
 * Keeps the state that drawing code shares: the abort handler with its entity counter, and the
 * stack of open blocks. Drawing code polls as it goes, and holds an OpenBlock for as long as it
 * draws a block's contents.
 */
#include "viewengine/render/drawing/render_globals.h"

#include <algorithm>

namespace tarvos {
namespace {

constexpr int kEntitiesPerPoll = 64;
constexpr size_t kMaxBlockDepth = 256;

}  // namespace

RenderGlobals& renderGlobals() {
    static RenderGlobals globals;
    return globals;
}

int pollAbortHandler(DevRecord* dev) {
    RenderGlobals& globals = renderGlobals();
    if (!globals.abortHandler) return DWG_OK;
    // The counter runs from 0 to 63. The call that finds 63 wraps it to 0 and asks the handler.
    globals.entityCounter = (globals.entityCounter + 1) % kEntitiesPerPoll;
    return globals.entityCounter == 0 ? askAbortHandler(dev) : DWG_OK;
}

int askAbortHandler(DevRecord* dev) {
    dev->ops.end(dev);
    const int answer = renderGlobals().abortHandler();
    dev->ops.begin(dev);
    return answer;
}

OpenBlock::OpenBlock(const DwgRecord* dwg, int block) {
    auto& open = renderGlobals().openBlocks;
    // The drawing is part of the key, so equal block numbers in two drawings do not clash.
    m_isOpen = open.size() < kMaxBlockDepth && std::ranges::count(open, std::pair(dwg, block)) == 0;
    if (m_isOpen) open.emplace_back(dwg, block);
}

OpenBlock::~OpenBlock() {
    // Popping the last entry is right only while guards end in the reverse order of their making.
    // A refused guard pushed nothing, so it pops nothing.
    if (m_isOpen) renderGlobals().openBlocks.pop_back();
}

}  // namespace tarvos

ViewAbortHandler viewSetHandler(ViewAbortHandler handler) {
    return std::exchange(tarvos::renderGlobals().abortHandler, handler);
}
