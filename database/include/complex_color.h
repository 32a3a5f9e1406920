#pragma once

#include <cstdint>

#include "database/include/x_object.h"

/// A colour object that several KxCmColor values can share. It counts them, but is never deleted
/// on their account.
class KxCmComplexColor : public KxDbXObject {
public:
    KXRX_DECLARE_CLASS(KxCmComplexColor);

    /// Copies the index and the count from another complex colour; any other object is ignored.
    void copyFrom(const KxRxObject* other) override;

    Ozra::ErrorStatus audit(KxDbAuditInfo* info) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

    virtual KxCmComplexColor* incReference();
    virtual void decReference() { --m_referenceCount; }
    int32_t referenceCount() const { return m_referenceCount; }

    /// The caller frees the text with delString.
    virtual Ozra::ErrorStatus getDescription(char*& text) const;
    virtual Ozra::ErrorStatus getExplanation(char*& text) const;

    virtual uint16_t colorIndex() const { return m_index; }

    /// Answers eOutOfRange, and changes nothing, for an index above KxCmColor::MaxColorIndex.
    virtual Ozra::ErrorStatus setColorIndex(uint16_t index);

private:
    int32_t m_referenceCount = 0;
    uint16_t m_index = 0;
};
