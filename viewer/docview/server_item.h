#pragma once

#include <optional>

#include "platform/canvas/surface.h"

class CQvDoc;

/// A whole document as a container would keep it: no data, and a fixed picture.
class CQvItem {
public:
    static constexpr int kContentAspect = 1;
    static constexpr int kSide = 3000;  ///< in hundredths of a millimetre

    explicit CQvItem(CQvDoc& document) : m_document(document) {}

    CQvDoc& GetDocument() const { return m_document; }

    /// Only the content has an extent.
    std::optional<canvas::Rect> OnGetExtent(int aspect) const;
    /// Fills the surface with red.
    bool OnDraw(canvas::Surface& surface) const;

private:
    CQvDoc& m_document;
};
