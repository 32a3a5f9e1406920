#include <memory>

#include "database/solids/kernel/handles.h"
#include "database/solids/modeler/entries.h"
#include "geometry/curves/composite_curve.h"

Ozra::ErrorStatus modelerMakeComposite(bool useModeler, void* curve, int option, bool& several,
                                       void*& composite) {
    several = false;
    composite = nullptr;
    if (useModeler)
        return static_cast<Ozra::ErrorStatus>(
            KxModeler::makeComposite(curve, option, several, composite));

    auto made = std::make_unique<KxGeCompositeCurve3d>(KxGeVoidPointerArray{curve});
    KxGeVoidPointerArray pieces;
    made->getCurveList(pieces);
    several = pieces.length() > 1;
    if (several) composite = made.release();
    return Ozra::eOk;
}

Ozra::ErrorStatus modelerToComposite(bool useModeler, void* curve, void*& composite, bool consume) {
    if (useModeler) return KxModeler::toComposite(curve, composite, consume);
    bool several = false;
    void* made = nullptr;
    const Ozra::ErrorStatus status = modelerMakeComposite(false, curve, 0, several, made);
    if (status != Ozra::eOk || !several) return status;

    if (consume) modelerDeleteGeometry(curve, false);
    composite = made;
    return Ozra::eOk;
}
