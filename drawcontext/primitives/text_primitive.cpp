/*
 * Draws text strings, and the text or shapes embedded in linetypes, through the shape engine. A
 * string in a TrueType font is first offered to each viewport's receiver as text, and viewports
 * that decline it, or all of them for other fonts, get it as vectors. Vector drawing depends on
 * state held by the context and the engine: a model transform, the current set, the linetype and
 * the tracking mode are set before the strokes and put back afterwards. Scope guards restore the
 * set and the linetype, while the transform that goes with shpset() is popped by hand.
 */
#include "drawcontext/primitives/text_primitive.h"

#include <cmath>
#include <memory>

#include "database/core/legacy/style_fonts.h"
#include "database/include/gi_text_style.h"
#include "database/include/shape_engine.h"

namespace {

constexpr double kDefaultTextSize = 0.2;
constexpr double kUnderlineFactor = 0.2;
constexpr double kOverlineFactor = 1.2;

/// Restores the traits' linetype at the end of a scope, after drawing in CONTINUOUS.
class ContinuousLinetype {
public:
    explicit ContinuousLinetype(KxGixImpContext& context)
        : m_context(context), m_saved(context.traits().requestedLinetype()) {
        context.traits().setLineType(context.continuousLinetypeId());
    }
    ~ContinuousLinetype() { m_context.traits().setLineType(m_saved); }
    // A copy would restore the linetype a second time, at the end of its own scope.
    ContinuousLinetype(const ContinuousLinetype&) = delete;
    ContinuousLinetype& operator=(const ContinuousLinetype&) = delete;

private:
    KxGixImpContext& m_context;
    KxDbObjectId m_saved;
};

/// Makes a set current for as long as it lives.
class DrawingInto {
public:
    // The context keeps a pointer to the set, so the set must outlive this object. Guards nest,
    // since each puts back the set it displaced.
    DrawingInto(KxGixImpContext& context, KxGixViewportSet& set)
        : m_context(context), m_previous(context.exchangeCurrentSet(&set)) {}
    ~DrawingInto() { m_context.exchangeCurrentSet(m_previous); }
    DrawingInto(const DrawingInto&) = delete;
    DrawingInto& operator=(const DrawingInto&) = delete;

private:
    KxGixImpContext& m_context;
    KxGixViewportSet* m_previous;
};

}  // namespace

// Built at the first call and kept until the program ends. The static owns it, so callers must not
// delete the result.
const KxGiTextStyle* defaultTextStyle() {
    static const std::unique_ptr<KxGiTextStyle> style =
        std::make_unique<KxGiTextStyle>("txt", nullptr, kDefaultTextSize, 1.0, 0.0, 1.0, false,
                                        false, false, false, false, "STANDARD");
    return style.get();
}

// The style is kept by address and read again by generate(), so it must outlive this object. Both
// directions are normalised here, because drawVectors() uses them as axes.
KxGixText::KxGixText(const KxGePoint3d& position, const KxGeVector3d& normal,
                     const KxGeVector3d& direction, const char* string, int32_t length, bool raw,
                     const KxGiTextStyle& style) {
    m_data.position = position;
    m_data.normal = normal.normal();
    m_data.direction = direction.normal();
    m_data.height = style.textSize();
    m_data.widthFactor = style.xScale();
    m_data.oblique = style.obliquingAngle();
    m_data.string = string;
    m_data.length = length;
    m_data.raw = raw ? 1 : 0;
    m_data.style = &style;
}

// For text without a style: generate() falls back to defaultTextStyle() when the style pointer is
// null, but height, width factor and oblique angle still come from these arguments. A length of -1
// gives no explicit count for the string.
KxGixText::KxGixText(const KxGePoint3d& position, const KxGeVector3d& normal,
                     const KxGeVector3d& direction, double height, double widthFactor,
                     double oblique, const char* string) {
    m_data.position = position;
    m_data.normal = normal.normal();
    m_data.direction = direction.normal();
    m_data.height = height;
    m_data.widthFactor = widthFactor;
    m_data.oblique = oblique;
    m_data.string = string;
    m_data.length = -1;
    m_data.raw = 1;
}

void KxGixText::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    if (!m_data.string) return;
    const KxGiTextStyle* style = m_data.style ? m_data.style : defaultTextStyle();
    if (!style) return;
    // The fonts must be loaded before is_tt_text() is asked, since that call is given no style. If
    // they did not load, nothing is drawn.
    if (!(style->loadStyleRec() & KxGiTextStyle::kFontsLoaded)) return;

    // Collects the viewports that still need strokes, starting empty. A receiver that returns true
    // from text() has dealt with the string itself and must not get the vectors too.
    KxGixViewportSet vectors(set.manager, {});
    if (is_tt_text()) {
        const KxGixTextRecord record{context.traits().color(), &m_data,
                                     &context.modelToWorldTransform()};
        for (int16_t id : set.ids) {
            if (!set.manager->vectorTaker(id)->text(id, record)) vectors.ids.push_back(id);
        }
        if (vectors.isEmpty()) return;
    } else {
        vectors.ids = set.ids;
    }
    drawVectors(*style, vectors, context);
}

void KxGixText::drawVectors(const KxGiTextStyle& style, KxGixViewportSet& set,
                            KxGixImpContext& context) {
    // Normal cross direction completes a right-handed system: with normal Z and direction X the
    // result is Y. Inside that system the text starts at the origin and runs along X, which is why
    // shpset() below gets kOrigin.
    const KxGeVector3d yAxis = m_data.normal.crossProduct(m_data.direction).normal();
    KxGeMatrix3d textSystem;
    textSystem.setCoordSystem(m_data.position, m_data.direction, yAxis, m_data.normal);
    const KxGiModelTransform placed(&context, textSystem);
    // Sends the strokes to the viewports in `set` only, so those that accepted the string as text
    // do not draw it twice.
    const DrawingInto drawing(context, set);
    const ContinuousLinetype continuous(context);

    int generation = 0;
    if (style.isBackward()) generation |= KxDb::kTextBackward;
    if (style.isUpsideDown()) generation |= KxDb::kTextUpsideDown;
    KxGiWorldDraw* draw = context.worldDraw();
    // Tracking is engine state rather than an argument of shtext(), so it has to be set before the
    // text is drawn.
    style.setTrackingMode(style.trackingPercent());
    const KxGeVector3d zAxis = KxGeVector3d::kZAxis;
    shpset(0, m_data.height, KxGePoint3d::kOrigin, m_data.widthFactor, m_data.oblique, generation,
           &zAxis, 0, draw);
    shtext(m_data.string, true, m_data.length, m_data.raw != 0, draw);
    // Goes with shpset(), as in placeLinetypeElement(). The text system placed above stays in
    // force, so the lines below can be given in text coordinates.
    context.popModelTransform();

    if (style.isUnderlined() || style.isOverlined()) {
        KxGePoint2d low;
        KxGePoint2d high;
        // Measured while the style's tracking is still set; after the reset at the end, the lines
        // would not match the length of the drawn text.
        style.textBox(m_data.string, false, m_data.length, m_data.raw != 0, low, high, draw);
        const double size = style.textSize();
        // Upside-down text extends to the other side of its baseline, so both lines change sign.
        // At size 10 the underline lies at -2 and the overline at 12, or at 2 and -12 when upside
        // down.
        const double flip = style.isUpsideDown() ? -1 : 1;
        auto drawLine = [&](double y) {
            const KxGePoint3d line[] = {{low.x, y, 0}, {high.x, y, 0}};
            context.worldGeometry().polyline(2, line, nullptr);
        };
        if (style.isUnderlined()) drawLine(-kUnderlineFactor * size * flip);
        if (style.isOverlined()) drawLine(kOverlineFactor * size * flip);
    }
    style.setTrackingMode(1.0);
}

// Draws the text or shape attached to one dash, at a point given in world coordinates. The early
// return comes before shpset(), so it needs no pop; every path after shpset() must reach the one
// at the end.
void placeLinetypeElement(const KxGePoint3d& at, double segmentAngle, int dash,
                          const KxGixLinetypeRecord& record, KxGixImpContext& context) {
    if (getTextStyle(record.shapeStyle[dash]) < 1) return;
    const double x = record.xOffset[dash];
    const double y = record.yOffset[dash];
    // The offset turns with the segment, as a rotation does: its x term is x cos t - y sin t.
    const double turnedX = x * std::cos(segmentAngle) - y * std::sin(segmentAngle);
    const double turnedY = x * std::sin(segmentAngle) + y * std::cos(segmentAngle);
    // The element is drawn while a pattern is being applied. Its own strokes must be continuous,
    // or they would be broken up by the very linetype they belong to.
    const ContinuousLinetype continuous(context);
    // The engine draws through the model transform, so the world point is taken back to model
    // coordinates first, or the transform would apply twice. The offset is added afterwards and is
    // therefore in model units.
    KxGePoint3d insertion =
        context.isIdentityTransform() ? at : context.worldToModelTransform() * at;
    insertion.x += turnedX;
    insertion.y += turnedY;
    KxGiWorldDraw* draw = context.worldDraw();
    const KxGeVector3d zAxis = KxGeVector3d::kZAxis;
    shpset(segmentAngle + record.rotation[dash], record.shapeScale[dash], insertion, 1.0, 0, 0,
           &zAxis, insertion.z, draw);
    if (record.elementFlags[dash] & KxGixLinetypeRecord::kHasText) {
        // For text the shape number is an offset into the record's text pool, not a shape. One
        // outside the pool draws nothing but still reaches the pop below.
        const int offset = record.shapeNumber[dash];
        if (offset >= 0 && offset < KxGixLinetypeRecord::kTextPoolSize) {
            shtext(record.textPool + offset, true, -1, false, draw);
        }
    } else {
        shdraw(record.shapeNumber[dash], false, draw);
    }
    context.popModelTransform();
}
