#pragma once

// Texts, drawn by the database's shape engine back through the context's world draw, or handed to
// receivers that draw TrueType text themselves; and the shapes and texts of complex linetypes.

#include "drawcontext/context/linetype_generator.h"
#include "drawcontext/include/vector_taker.h"
#include "drawcontext/primitives/primitive.h"

class KxGixText : public KxGixPrimitive {
public:
    /// Height, width factor and obliquing come from the style.
    KxGixText(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, const char* string, int32_t length, bool raw,
              const KxGiTextStyle& style);
    KxGixText(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, double height, double widthFactor, double oblique,
              const char* string);

    void generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t flag) override;
    void setThickness(double thickness) { m_data.thickness = thickness; }

private:
    void drawVectors(const KxGiTextStyle& style, KxGixViewportSet& set, KxGixImpContext& context);

    KxGixTextPrimitiveData m_data;
};

/// The text style of texts that name none: "txt" at 0.2.
const KxGiTextStyle* defaultTextStyle();

/// Draws the shape or text of a dash at a point of a path whose direction has that angle.
void placeLinetypeElement(const KxGePoint3d& at, double segmentAngle, int dash,
                          const KxGixLinetypeRecord& record, KxGixImpContext& context);
