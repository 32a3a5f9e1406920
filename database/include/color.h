#pragma once

#include <cstdint>

#include "geometry/foundation/error_status.h"

class KxCmComplexColor;
class KxDbAuditInfo;
class KxDbDwgFiler;
class KxDbDxfFiler;

/// A colour in one word: an index, or a reference to a shared KxCmComplexColor.
class KxCmColor {
public:
    static constexpr uint16_t kByBlock = 0;
    static constexpr uint16_t kByLayer = 256;
    static constexpr uint16_t MaxColorIndex = 256;

    KxCmColor() = default;

    /// Takes any index, as a file may hold one that setColorIndex refuses.
    explicit KxCmColor(uint16_t index) : m_word(wordOf(index)) {}

    KxCmColor(const KxCmColor& other);
    KxCmColor& operator=(const KxCmColor& other);
    ~KxCmColor();

    /// Colours are equal when their indexes are.
    bool operator==(const KxCmColor& other) const { return colorIndex() == other.colorIndex(); }

    uint16_t colorIndex() const;

    /// Answers eOutOfRange, and changes nothing, for an index above MaxColorIndex.
    Ozra::ErrorStatus setColorIndex(uint16_t index);

    /// The caller frees the text with delString.
    Ozra::ErrorStatus getDescription(char*& text) const;
    Ozra::ErrorStatus getExplanation(char*& text) const;

    /// Null for a plain index.
    KxCmComplexColor* complexColor() const;

    /// Takes over one reference; null gives the index 0. A complex colour is never deleted here:
    /// whoever made it keeps it alive.
    void setComplexColor(KxCmComplexColor* color);

    /// A complex colour read into a plain one leaves its index.
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;

    /// These answer eNotImplemented: in DXF the owner files the index as a group of its own.
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer) const;
    Ozra::ErrorStatus audit(KxDbAuditInfo* info);

private:
    /// An index is told from a pointer by its lowest bit.
    static constexpr uintptr_t wordOf(uint16_t index) { return uintptr_t{index} * 2 + 1; }

    uintptr_t m_word = wordOf(0);
};
