#pragma once

#include <functional>

#include "database/annotation/text/placed_symbols.h"
#include "database/include/shape.h"

class KxDbLegacyContext;

/// The height is the shape's size, and the style that of its shape file.
class KxDbImpShape : public KxDbImpPlacedSymbols {
public:
    static constexpr int16_t kLegacyType = 4;

    int16_t shapeNumber = 0;

    /// Empty when it cannot be had.
    std::string name() const;
    Ozra::ErrorStatus setName(const char* name);
    /// By its index in the current drawing of the legacy engine's context.
    Ozra::ErrorStatus setStyleIndex(KxDbLegacyContext& context, int32_t index);

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    KXDB_DECLARE_FILING();

private:
    /// What a walk through the drawing's shape files came to.
    enum class Search { kFound, kNotFound, kFileMissing };

    /// Takes the first shape file in whose font `numberOf` gives a number other than 0.
    /// Looks through the shape files of the drawing's text styles.
    Search findShape(KxDbDatabase* drawing, const std::function<int()>& numberOf);
    Search findName(KxDbDatabase* drawing, const char* name);
    Search findNumber(KxDbDatabase* drawing, int16_t number);
};
