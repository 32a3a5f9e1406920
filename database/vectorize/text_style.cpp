/*
 * Forwards the public text style to a KxGiImpTextStyle, which holds the values and talks to the
 * font engine. Numbers and names go through setters of the implementation, which may refuse or
 * replace them, while the flags are written straight into its fields. Both constructors obtain the
 * implementation from KxGiImpService, and the destructor gives it back there. The measuring calls
 * share one measure method and differ in how they report its box.
 */
#include "database/include/gi_text_style.h"

#include "database/vectorize/gi_service.h"
#include "database/vectorize/text_style_impl.h"

KXRX_DEFINE_CLASS(KxGiTextStyle, KxRxObject);

namespace {

// An unset name comes back as null and an empty one as "", so callers can tell them apart. The
// pointer leads into the stored string and lasts until that name changes.
const char* textOf(const std::optional<std::string>& name) {
    return name ? name->c_str() : nullptr;
}

}  // namespace

KxGiTextStyle::KxGiTextStyle() : m_imp(KxGiImpService::instance().newTextStyle()) {}

KxGiTextStyle::KxGiTextStyle(const char* fileName, const char* bigFontFileName, double textSize,
                             double xScale, double obliquingAngle, double trackingPercent,
                             bool backward, bool upsideDown, bool vertical, bool overlined,
                             bool underlined, const char* styleName)
    : m_imp(KxGiImpService::instance().newTextStyle(
          fileName, bigFontFileName, textSize, xScale, obliquingAngle, trackingPercent, backward,
          upsideDown, vertical, overlined, underlined, styleName)) {}

KxGiTextStyle::~KxGiTextStyle() {
    // The service made the object, so it must also release it; a plain delete here would bypass
    // it.
    KxGiImpService::instance().deleteTextStyle(m_imp);
}

int32_t KxGiTextStyle::loadStyleRec() const {
    // Although this method is const, the load can change the style: when the engine substitutes a
    // font, the stored file name becomes the substitute's, and pointers from fileName or
    // bigFontFileName go stale.
    return m_imp->loadStyleRec();
}

void KxGiTextStyle::setTextSize(double size) {
    // A size of 0 or less is ignored, so textSize may still answer the earlier value.
    m_imp->setTextSize(size);
}

double KxGiTextStyle::textSize() const {
    return m_imp->textSize;
}

void KxGiTextStyle::setXScale(double xScale) {
    // Unlike the size, a scale of 0 or less is not ignored but becomes 1.
    m_imp->setXScale(xScale);
}

double KxGiTextStyle::xScale() const {
    return m_imp->xScale;
}

void KxGiTextStyle::setObliquingAngle(double angle) {
    m_imp->setObliquingAngle(angle);
}

double KxGiTextStyle::obliquingAngle() const {
    return m_imp->obliquingAngle;
}

void KxGiTextStyle::setTrackingPercent(double tracking) {
    m_imp->setTrackingPercent(tracking);
}

double KxGiTextStyle::trackingPercent() const {
    return m_imp->trackingPercent;
}

void KxGiTextStyle::setBackward(bool backward) {
    m_imp->backward = backward;
}

bool KxGiTextStyle::isBackward() const {
    return m_imp->backward;
}

void KxGiTextStyle::setUpsideDown(bool upsideDown) {
    m_imp->upsideDown = upsideDown;
}

bool KxGiTextStyle::isUpsideDown() const {
    return m_imp->upsideDown;
}

void KxGiTextStyle::setVertical(bool vertical) {
    m_imp->vertical = vertical;
}

bool KxGiTextStyle::isVertical() const {
    return m_imp->vertical;
}

void KxGiTextStyle::setUnderlined(bool underlined) {
    m_imp->underlined = underlined;
}

bool KxGiTextStyle::isUnderlined() const {
    return m_imp->underlined;
}

void KxGiTextStyle::setOverlined(bool overlined) {
    m_imp->overlined = overlined;
}

bool KxGiTextStyle::isOverlined() const {
    return m_imp->overlined;
}

void KxGiTextStyle::setFileName(const char* name) {
    m_imp->setFileName(name);
}

const char* KxGiTextStyle::fileName() const {
    return textOf(m_imp->fileName);
}

void KxGiTextStyle::setBigFontFileName(const char* name) {
    m_imp->setBigFontFileName(name);
}

const char* KxGiTextStyle::bigFontFileName() const {
    return textOf(m_imp->bigFontFileName);
}

Ozra::ErrorStatus KxGiTextStyle::setStyleName(const char* name) {
    return m_imp->setStyleName(name);
}

const char* KxGiTextStyle::styleName() const {
    return textOf(m_imp->styleName);
}

Ozra::ErrorStatus KxGiTextStyle::setFont(const char* typeface, bool bold, bool italic,
                                         int32_t charSet, int32_t pitchAndFamily) {
    // The implementation reports nothing, so the status is eOk whatever the typeface is.
    m_imp->setFont(typeface, bold, italic, charSet, pitchAndFamily);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxGiTextStyle::font(char*& typeface, bool& bold, bool& italic, int32_t& charSet,
                                      int32_t& pitchAndFamily) const {
    return m_imp->font(typeface, bold, italic, charSet, pitchAndFamily);
}

KxGePoint2d KxGiTextStyle::extents(const char* text, bool measureSpaces, int32_t length, bool raw,
                                   KxGiWorldDraw* draw) const {
    const KxDbTextExtents box = m_imp->measure(text, measureSpaces, length, raw, draw);
    // Just the size is returned, and the box need not start at the origin: from y -1 to y 6 the
    // height is 7. Callers that need the position use textBox.
    return {box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y};
}

Ozra::ErrorStatus KxGiTextStyle::textBox(const char* text, bool measureSpaces, int32_t length,
                                         bool raw, KxGePoint2d& minimum, KxGePoint2d& maximum,
                                         KxGiWorldDraw* draw) const {
    const KxDbTextExtents box = m_imp->measure(text, measureSpaces, length, raw, draw);
    minimum = box.minimum;
    maximum = box.maximum;
    return Ozra::eOk;
}

void KxGiTextStyle::setTrackingMode(double tracking) const {
    // This sets a switch in the engine and leaves the style's own trackingPercent alone; 1.0 turns
    // it off, any other value on. measure switches it off when it ends, so a later extents or
    // textBox call undoes this one.
    kxdbSetTextTracking(tracking != 1.0);
}
