/*
 * Keeps a chain of curves as one curve with a single parameter. set() takes the components, links
 * them to the chain and lays out n + 1 boundaries for n components: with two or more they are
 * summed lengths from 0, with one they are that curve's own interval. Queries find the component
 * by these boundaries, map the parameter linearly into its interval and scale derivatives to
 * match. Reversing and transforming therefore have to keep components and boundaries in step.
 */
#include "geometry/curves/composite_curve_impl.h"

#include "geometry/curves/point_on_curve_impl.h"

using KxGeLinkName::kCompositeComponent;
using KxGeLinkName::kCompositeInvalidArc;

namespace {

KxGeImpCurve3d* asCurve(void* pointer) {
    return static_cast<KxGeImpCurve3d*>(pointer);
}

/// In the order in which they were linked.
KxGeVoidPointerArray membersOf(const KxGeImpObject& owner, std::string_view name) {
    KxGeVoidPointerArray members;
    for (const KxGeLink* link = owner.firstLink(name); link; link = owner.nextLink(link, name)) {
        // The object can also be the member end of a link with this name, so only links that it
        // owns count.
        if (link->owner() == &owner) members.append(static_cast<KxGeImpCurve3d*>(link->member()));
    }
    return members.reverse();
}

}  // namespace

// Frees the per-component points that compPointOnCurve() creates on demand; entries that were not
// asked for are null, which delete accepts.
KxGeCompCrvEvalData::~KxGeCompCrvEvalData() {
    for (void* record : segmentRecords) delete static_cast<KxGeImpPointOnCurve3d*>(record);
}

std::unique_ptr<KxGeImpCurve3d> kxgeNewComposite(const KxGeVoidPointerArray& curves, bool in2d) {
    auto composite = std::make_unique<KxGeImpCompositeCurve3d>(curves, true);
    if (in2d) composite->setKind(KxGe::kCompositeCurve2d);
    // Runs after the composite has made its links: curves it took as components are in use by
    // then, while one that was exploded into other pieces may go.
    for (void* curve : curves) asCurve(curve)->deleteIfNotUsed();
    return composite;
}

KxGeImpCompositeCurve3d* KxGeImpCompositeCurve3d::newChain(const KxGeList<KxGeCurvePtr>& curves,
                                                           const KxGeImpEntity3d& model) {
    KxGeVoidPointerArray list;
    for (const KxGeCurvePtr& curve : curves) list.append(curve.get());
    auto* chain = new KxGeImpCompositeCurve3d(list, true);
    model.setEntityType(*chain, KxGe::kCompositeCurve3d, KxGe::kCompositeCurve2d);
    return chain;
}

KxGeImpCompositeCurve3d::KxGeImpCompositeCurve3d(const KxGeVoidPointerArray& curves,
                                                 bool explodeCurves)
    : KxGeImpCurve3d(KxGe::kCompositeCurve3d) {
    set(curves, explodeCurves);
}

KxGeImpCompositeCurve3d::KxGeImpCompositeCurve3d(const KxGeImpCompositeCurve3d& other)
    : KxGeImpCurve3d(other), m_segParams(other.m_segParams), m_interval(other.m_interval) {
    for (void* source : other.m_curves) {
        // The copy gets components of its own. The pointer holds each duplicate until its link
        // does.
        const KxGeCurvePtr duplicate(asCurve(source)->copy());
        m_curves.append(duplicate.get());
        createLink(*duplicate, kCompositeComponent);
        if (other.isInvalidArc(*asCurve(source))) createLink(*duplicate, kCompositeInvalidArc);
    }
}

KxGeImpCompositeCurve3d& KxGeImpCompositeCurve3d::operator=(const KxGeImpCompositeCurve3d& other) {
    if (this == &other) return *this;
    KxGeImpCurve3d::operator=(other);
    set(other.m_curves, true);
    // set() has widened the interval to the whole chain, so the copied one goes in last.
    m_interval = other.m_interval;
    return *this;
}

KxGeImpCompositeCurve3d& KxGeImpCompositeCurve3d::set(const KxGeVoidPointerArray& curves,
                                                      bool explodeCurves) {
    KxGeVoidPointerArray components;
    KxGeList<KxGeCurvePtr> made;
    // Marks are gathered from this chain and from the exploded curves before any link changes,
    // then filtered below.
    KxGeVoidPointerArray arcs = membersOf(*this, kCompositeInvalidArc);
    for (void* curve : curves) {
        KxGeVoidPointerArray pieces;
        KxGeIntArray isNew;
        if (!explodeCurves || !asCurve(curve)->explode(pieces, isNew, nullptr)) {
            components.append(curve);
            continue;
        }
        components.append(pieces);
        for (int i = 0; i < pieces.length(); ++i) {
            // Holds pieces that explode() created until relink() has linked them.
            if (isNew[i]) made.emplace_back(asCurve(pieces[i]));
        }
        arcs.append(membersOf(*asCurve(curve), kCompositeInvalidArc));
    }
    m_curves = components;
    relink(kCompositeComponent, components);

    KxGeVoidPointerArray remainingArcs;
    for (void* arc : arcs) {
        // Only arcs that are components now keep their mark. The old marks are still linked here,
        // so an arc dropped from the components can still be asked.
        if (linked(*asCurve(arc), kCompositeComponent)) remainingArcs.append(arc);
    }
    relink(kCompositeInvalidArc, remainingArcs);
    setSegParams();
    m_interval = wholeRange();
    notifyModified();
    return *this;
}

// The new links come first: a curve may live only as long as it is linked.
void KxGeImpCompositeCurve3d::relink(std::string_view name, const KxGeVoidPointerArray& members) {
    // Read before the new links are made, or the second loop would strip those too.
    const KxGeVoidPointerArray old = membersOf(*this, name);
    for (void* member : members) createLink(*asCurve(member), name);
    for (void* member : old) removeLink(*asCurve(member), name);
}

void KxGeImpCompositeCurve3d::setSegParams() {
    constexpr double kLengthTolerance = 0.1;
    // Lengths 2 and 3 give the boundaries 0, 2, 5; an empty chain keeps the lone 0.
    m_segParams = {0};
    for (void* curve : m_curves) {
        const KxGeInterval own = asCurve(curve)->interval();
        if (numCurves() == 1) {
            m_segParams = {own.lowerBound(), own.upperBound()};
            return;
        }
        const double span =
            asCurve(curve)->length(own.lowerBound(), own.upperBound(), kLengthTolerance);
        m_segParams.append(m_segParams.last() + span);
    }
}

void KxGeImpCompositeCurve3d::getInvalidArcs(KxGeVoidPointerArray& arcs) const {
    arcs = membersOf(*this, kCompositeInvalidArc);
}

// Components without length are passed over.
int KxGeImpCompositeCurve3d::indexAt(double global) const {
    if (numCurves() < 2) return 0;
    // The last end is left out of the search, so a parameter past the chain falls to the last
    // component and one before it to the first. With boundaries 0, 2, 5 the value 2 gives index 0,
    // since a joint belongs to the component that ends there, and 2.5 gives index 1.
    const double* ends = m_segParams.begin() + 1;
    int index = static_cast<int>(std::lower_bound(ends, m_segParams.end() - 1, global) - ends);
    const auto isEmpty = [&] { return segParam(index) == segParam(index + 1); };
    while (isEmpty() && index + 1 < numCurves()) ++index;
    while (isEmpty() && index > 0) --index;
    return index;
}

double KxGeImpCompositeCurve3d::globalToLocalParam(double global, int& index, double& ratio) const {
    index = indexAt(global);
    double local = 0;
    globalToLocalIParam(global, index, ratio, local);
    return local;
}

// With boundaries 2 and 5 and an own interval from 0 to 1, global 3.5 gives local 0.5 and ratio
// 1/3; the ratio is the derivative of local by global. An index out of range gives zeros, and a
// global value outside the boundaries is extrapolated, not clamped.
void KxGeImpCompositeCurve3d::globalToLocalIParam(double global, int index, double& ratio,
                                                  double& local) const {
    ratio = 0;
    local = 0;
    if (index < 0 || index >= numCurves()) return;
    const KxGeInterval own = curveAt(index).interval();
    const double span = segParam(index + 1) - segParam(index);
    local = own.lowerBound();
    // A component without length has only its start to offer, and ratio 0 makes the derivatives
    // vanish.
    if (span == 0) return;
    ratio = (own.upperBound() - own.lowerBound()) / span;
    local = std::lerp(own.lowerBound(), own.upperBound(), (global - segParam(index)) / span);
}

double KxGeImpCompositeCurve3d::localParam(double global, int index) const {
    double ratio = 0;
    double local = 0;
    globalToLocalIParam(global, index, ratio, local);
    return local;
}

double KxGeImpCompositeCurve3d::localToGlobalParam(double local, int index) const {
    // An index before the chain answers with its start, one past it with its end.
    if (index < 0 || index >= numCurves()) return segParam(index < 0 ? 0 : numCurves());
    const KxGeInterval own = curveAt(index).interval();
    const double span = own.upperBound() - own.lowerBound();
    if (span == 0) return segParam(index);
    return std::lerp(segParam(index), segParam(index + 1), (local - own.lowerBound()) / span);
}

// Looks for the part among the components first. A part that is itself a chain is followed down to
// its component at param, which may be one of ours because set() stores exploded pieces; whatever
// is left is located by its point.
double KxGeImpCompositeCurve3d::globalParamOf(const KxGeImpCurve3d& part, double param) const {
    int index = 0;
    if (m_curves.find(const_cast<KxGeImpCurve3d*>(&part), index))
        return localToGlobalParam(param, index);
    const KxGeImpCompositeCurve3d* chain = cast(part);
    if (!chain || chain->numCurves() == 0) return paramOf(part.evalPoint(param));
    index = chain->indexAt(param);
    return globalParamOf(chain->curveAt(index), chain->localParam(param, index));
}

KxGeImpCurve3d& KxGeImpCompositeCurve3d::setInterval(const KxGeInterval& interval) {
    m_interval = interval;
    notifySetInterval();
    return *this;
}

KxGeImpCurve3d& KxGeImpCompositeCurve3d::reverseParam() {
    const KxGeInterval whole = wholeRange();
    const auto mirrored = [&](double param) {
        // Returned directly, because upper - lower + lower can round to something else; the
        // opposite end comes out exact by itself.
        if (param == whole.lowerBound()) return whole.upperBound();
        return whole.upperBound() - param + whole.lowerBound();
    };
    // Boundaries 0, 2, 5 become 0, 3, 5: the array is turned around first so that it stays
    // ascending.
    for (double& param : m_segParams.reverse()) param = mirrored(param);
    m_interval.set(mirrored(m_interval.upperBound()), mirrored(m_interval.lowerBound()));
    for (void* curve : m_curves.reverse()) asCurve(curve)->reverseParam();
    notifyModified();
    return *this;
}

KxGeImpEntity3d& KxGeImpCompositeCurve3d::transformBy(const KxGeMatrix3d& matrix) {
    for (void* curve : m_curves) asCurve(curve)->transformBy(matrix);
    // The parameter of a single component is not a length.
    if (numCurves() > 1) {
        // Lengths grow with the scale, so doubling turns boundaries 0, 2, 5 into 0, 4, 10.
        const double scale = (matrix * KxGeVector3d::kXAxis).length();
        for (double& param : m_segParams) param *= scale;
        m_interval.set(m_interval.lowerBound() * scale, m_interval.upperBound() * scale);
    }
    notifyTransformed(matrix);
    return *this;
}

KxGePoint3d KxGeImpCompositeCurve3d::evalPoint(double param, int count,
                                               KxGeVector3dArray& derivatives) const {
    if (m_curves.isEmpty()) return KxGeImpCurve3d::evalPoint(param, count, derivatives);
    int index = 0;
    double ratio = 0;
    const double local = globalToLocalParam(param, index, ratio);
    const KxGePoint3d point = curveAt(index).evalPoint(local, count, derivatives);
    double factor = 1;
    for (KxGeVector3d& derivative : derivatives) {
        // Chain rule for a linear mapping: the k-th derivative takes the ratio to the power k, so
        // 0.5 scales the first by 0.5 and the second by 0.25.
        factor *= ratio;
        derivative *= factor;
    }
    return point;
}

KxGeImpPointOnCurve3d& KxGeImpCompositeCurve3d::compPointOnCurve(KxGePointOnCurve3dData& data,
                                                                 int index) const {
    // A reference into the evaluation data, so the record made below is kept there for later calls
    // and freed with it. The transform is applied once, on creation.
    void*& record = data.evalDataOrNew<KxGeCompCrvEvalData>(numCurves()).segmentRecords[index];
    if (!record) {
        auto* onComponent = new KxGeImpPointOnCurve3d(curveAt(index));
        if (data.transform()) onComponent->transformBy(*data.transform());
        record = onComponent;
    }
    return *static_cast<KxGeImpPointOnCurve3d*>(record);
}

void KxGeImpCompositeCurve3d::evaluate(int order, KxGePointOnCurve3dData& data, bool) const {
    if (m_curves.isEmpty()) return;
    int index = 0;
    double ratio = 0;
    const double local = globalToLocalParam(data.parameter(), index, ratio);
    KxGeImpPointOnCurve3d& onComponent = compPointOnCurve(data, index);
    if (onComponent.parameter() != local) onComponent.setParameter(local);
    if (!data.pointIsComputed()) data.setPoint(onComponent.point());
    double factor = 1;
    for (int k = 1; k <= order; ++k) {
        factor *= ratio;
        data.setDeriv(k, onComponent.deriv(k) * factor);
    }
}
