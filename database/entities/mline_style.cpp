/*
 * Gives callers the public face of a multiline style, while its state lives in the implementation
 * object made by the constructor. Getters read that object's data directly, and setters go through
 * its methods, which assert write access and cut, check or sort what they are given. The switches
 * for miters, fill and caps share one flag word. Elements are addressed by an index into a list
 * sorted by falling offset, so adding, changing or removing one can change the indexes of others.
 */
#include "database/include/mline_style.h"

#include "database/entities/mline_style_impl.h"

using Imp = KxDbImpMlineStyle;

KXRX_DEFINE_CLASS(KxDbMlineStyle, KxDbObject, .create = kxrxNew<KxDbMlineStyle>,
                  .dxfName = "MLINESTYLE", .appName = KxDb::kAppNone);

KxDbMlineStyle::KxDbMlineStyle() : KxDbObject(KxDbServices::newImp<Imp>()) {}

void KxDbMlineStyle::initMlineStyle() {
    imp()->initMlineStyle();
}

void KxDbMlineStyle::set(const KxDbMlineStyle& other) {
    // A copy, since the other style may be this one.
    const Imp::Data source = other.imp()->data();
    for (const Imp::Element& element : source.elements) imp()->addElement(element);
    setDescription(source.description.c_str());
    setName(source.name.c_str());
    // Copied one by one, so a bit of the source that is not listed here does not come across.
    for (const Imp::Flag flag :
         {Imp::kShowMiters, Imp::kFilled, Imp::kStartSquareCap, Imp::kStartRoundCap,
          Imp::kStartInnerArcs, Imp::kEndSquareCap, Imp::kEndRoundCap, Imp::kEndInnerArcs}) {
        imp()->setFlag(flag, source.flags & flag);
    }
    setFillColor(source.fillColor);
    setStartAngle(source.startAngle);
    setEndAngle(source.endAngle);
}

// The pointer leads into the style's own string, so copy the text before the name is set again or
// the style goes away.
const char* KxDbMlineStyle::name() const {
    return imp()->data().name.c_str();
}

// The name is stored in upper case and cut to 31 characters, so name() may answer something else
// than what was passed. Null gives an empty name.
Ozra::ErrorStatus KxDbMlineStyle::setName(const char* name) {
    imp()->setName(name);
    return Ozra::eOk;
}

const char* KxDbMlineStyle::description() const {
    return imp()->data().description.c_str();
}

// Cut to 255 characters without an error; null gives an empty description.
Ozra::ErrorStatus KxDbMlineStyle::setDescription(const char* description) {
    imp()->setDescription(description);
    return Ozra::eOk;
}

bool KxDbMlineStyle::showMiters() const {
    return imp()->hasFlag(Imp::kShowMiters);
}

void KxDbMlineStyle::setShowMiters(bool on) {
    imp()->setFlag(Imp::kShowMiters, on);
}

bool KxDbMlineStyle::startSquareCap() const {
    return imp()->hasFlag(Imp::kStartSquareCap);
}

// The cap switches are independent bits: turning the square cap on leaves a round cap or inner
// arcs as they were.
void KxDbMlineStyle::setStartSquareCap(bool on) {
    imp()->setFlag(Imp::kStartSquareCap, on);
}

bool KxDbMlineStyle::startRoundCap() const {
    return imp()->hasFlag(Imp::kStartRoundCap);
}

void KxDbMlineStyle::setStartRoundCap(bool on) {
    imp()->setFlag(Imp::kStartRoundCap, on);
}

bool KxDbMlineStyle::startInnerArcs() const {
    return imp()->hasFlag(Imp::kStartInnerArcs);
}

void KxDbMlineStyle::setStartInnerArcs(bool on) {
    imp()->setFlag(Imp::kStartInnerArcs, on);
}

bool KxDbMlineStyle::endSquareCap() const {
    return imp()->hasFlag(Imp::kEndSquareCap);
}

void KxDbMlineStyle::setEndSquareCap(bool on) {
    imp()->setFlag(Imp::kEndSquareCap, on);
}

bool KxDbMlineStyle::endRoundCap() const {
    return imp()->hasFlag(Imp::kEndRoundCap);
}

void KxDbMlineStyle::setEndRoundCap(bool on) {
    imp()->setFlag(Imp::kEndRoundCap, on);
}

bool KxDbMlineStyle::endInnerArcs() const {
    return imp()->hasFlag(Imp::kEndInnerArcs);
}

void KxDbMlineStyle::setEndInnerArcs(bool on) {
    imp()->setFlag(Imp::kEndInnerArcs, on);
}

bool KxDbMlineStyle::filled() const {
    return imp()->hasFlag(Imp::kFilled);
}

void KxDbMlineStyle::setFilled(bool on) {
    imp()->setFlag(Imp::kFilled, on);
}

int KxDbMlineStyle::fillColor() const {
    return imp()->data().fillColor;
}

Ozra::ErrorStatus KxDbMlineStyle::setFillColor(int colorIndex) {
    imp()->setFillColor(colorIndex);
    return Ozra::eOk;
}

double KxDbMlineStyle::startAngle() const {
    return imp()->data().startAngle;
}

// Takes radians from 10 to 170 degrees. Outside that range the answer is eInvalidInput and the old
// angle stays.
Ozra::ErrorStatus KxDbMlineStyle::setStartAngle(double angle) {
    return imp()->setAngle(&Imp::Data::startAngle, angle);
}

double KxDbMlineStyle::endAngle() const {
    return imp()->data().endAngle;
}

Ozra::ErrorStatus KxDbMlineStyle::setEndAngle(double angle) {
    return imp()->setAngle(&Imp::Data::endAngle, angle);
}

int KxDbMlineStyle::numElements() const {
    return static_cast<int>(imp()->data().elements.size());
}

// The index is an output: the place that the offset earned in the sorted list, which need not be
// the end. Elements from there on move up by one.
Ozra::ErrorStatus KxDbMlineStyle::addElement(int& index, double offset, const KxCmColor& color,
                                             KxDbObjectId linetype) {
    index = imp()->addElement({offset, color.colorIndex(), linetype});
    return Ozra::eOk;
}

// The index goes in as the element to change and comes back as its new place, which differs when
// the new offset passes that of another element. Of the color, just its index is kept.
Ozra::ErrorStatus KxDbMlineStyle::setElement(int& index, double offset, const KxCmColor& color,
                                             KxDbObjectId linetype) {
    return imp()->setElement(index, {offset, color.colorIndex(), linetype});
}

Ozra::ErrorStatus KxDbMlineStyle::getElementAt(int index, double& offset, KxCmColor& color,
                                               KxDbObjectId& linetype) const {
    // On a bad index the three outputs are left untouched.
    if (!imp()->hasElement(index)) return Ozra::eInvalidInput;

    const Imp::Element& element = imp()->data().elements[index];
    offset = element.offset;
    color.setColorIndex(element.colorIndex);
    linetype = element.linetype;
    return Ozra::eOk;
}

// The elements behind the removed one move down by one, so a loop that removes several should run
// from the last to the first.
Ozra::ErrorStatus KxDbMlineStyle::removeElementAt(int index) {
    return imp()->removeElementAt(index);
}
