/*
 * Keeps the one service object that allocates and frees the implementations behind the argument
 * objects. kxgiInit registers the classes, creates the service and publishes it in the service
 * dictionary; kxgiTerm withdraws and deletes it. Edge, face and vertex data reach it through
 * instance() when constructed and again when destroyed, so it has to outlive them. What a new
 * method returns belongs to the caller, who gives it back to the delete method of the same kind.
 */
#include "database/vectorize/gi_service.h"

#include "database/core/fatal.h"
#include "database/include/gi_text_style.h"
#include "database/include/rx_dictionary.h"
#include "database/include/viewport_draw.h"
#include "database/vectorize/text_style_impl.h"

KXRX_DEFINE_CLASS(KxGiImpService, KxRxService);
KXRX_DEFINE_CLASS(KxGiWorldDraw, KxRxObject);
KXRX_DEFINE_CLASS(KxGiViewportDraw, KxRxObject);
KXRX_DEFINE_CLASS(KxGiViewport, KxRxObject);
KXRX_DEFINE_CLASS(KxGiSubEntityTraits, KxRxObject);
KXRX_DEFINE_CLASS(KxGiWorldGeometry, KxRxObject);
KXRX_DEFINE_CLASS(KxGiViewportGeometry, KxRxObject);

namespace {

KxGiImpService* theService = nullptr;

}  // namespace

void kxgiInit() {
    kxrxRegisterClasses<KxGiImpService, KxGiWorldDraw, KxGiViewportDraw, KxGiViewport,
                        KxGiSubEntityTraits, KxGiWorldGeometry, KxGiViewportGeometry, KxGiEdgeData,
                        KxGiFaceData, KxGiVertexData, KxGiTextStyle>();
    kxrxBuildClassHierarchy();
    // A repeated call registers the classes again but keeps the existing service, so objects
    // already made still go back to the one that made them.
    if (theService) return;

    theService = new KxGiImpService;
    // Without a service dictionary the service still works, but is reachable only through
    // instance().
    if (KxRxDictionary* services = kxrxServiceDictionary()) {
        services->atPut(KxGiImpService::kName, theService);
    }
}

void kxgiTerm() {
    // The entry goes first, so that the dictionary never refers to a deleted service.
    if (KxRxDictionary* services = kxrxServiceDictionary()) services->remove(KxGiImpService::kName);
    // Leaves the pointer null, so a second kxgiTerm deletes nothing and a later kxgiInit creates a
    // new service.
    delete std::exchange(theService, nullptr);
}

KxGiImpService& KxGiImpService::instance() {
    if (!theService) kxdbFatal("gi_service", Ozra::eNullObjectPointer);
    return *theService;
}

KxGiImpEdgeData* KxGiImpService::newEdgeData() const {
    return new KxGiImpEdgeData;
}

KxGiImpFaceData* KxGiImpService::newFaceData() const {
    return new KxGiImpFaceData;
}

KxGiImpVertexData* KxGiImpService::newVertexData() const {
    return new KxGiImpVertexData;
}

KxGiImpTextStyle* KxGiImpService::newTextStyle(const char* fileName, const char* bigFontFileName,
                                               double textSize, double xScale,
                                               double obliquingAngle, double trackingPercent,
                                               bool backward, bool upsideDown, bool vertical,
                                               bool overlined, bool underlined,
                                               const char* styleName) const {
    // Calls the virtual overload without arguments, so a subclass that overrides that one also
    // supplies the object filled in here. Mind the order of the five adjacent flags: the compiler
    // would accept a swapped pair.
    KxGiImpTextStyle* style = newTextStyle();
    style->setFileName(fileName);
    style->setBigFontFileName(bigFontFileName);
    style->setTextSize(textSize);
    style->setXScale(xScale);
    style->setObliquingAngle(obliquingAngle);
    style->setTrackingPercent(trackingPercent);
    style->backward = backward;
    style->upsideDown = upsideDown;
    style->vertical = vertical;
    style->overlined = overlined;
    style->underlined = underlined;
    style->setStyleName(styleName);
    return style;
}

KxGiImpTextStyle* KxGiImpService::newTextStyle() const {
    return new KxGiImpTextStyle;
}

void KxGiImpService::deleteEdgeData(KxGiImpEdgeData* data) const {
    delete data;
}

void KxGiImpService::deleteFaceData(KxGiImpFaceData* data) const {
    delete data;
}

void KxGiImpService::deleteVertexData(KxGiImpVertexData* data) const {
    delete data;
}

void KxGiImpService::deleteTextStyle(KxGiImpTextStyle* style) const {
    delete style;
}
