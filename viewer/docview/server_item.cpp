#include "viewer/docview/server_item.h"

std::optional<canvas::Rect> CQvItem::OnGetExtent(int aspect) const {
    if (aspect != kContentAspect) return std::nullopt;
    return canvas::Rect{0, 0, kSide, kSide};
}

bool CQvItem::OnDraw(canvas::Surface& surface) const {
    const canvas::StateGuard guard(surface);
    surface.state().transform = {};
    surface.fillRect(surface.bounds(), {canvas::rgb(255, 0, 0)});
    return true;
}
