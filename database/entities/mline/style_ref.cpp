/*
 * Answers what a multiline asks about its style and holds the last style opened in a cache that
 * all style references share. Questions reach the style through data(), which reopens the cache
 * when another id is asked for. The style is closed when the last open scope ends, so a question
 * asked outside a scope leaves it open until a later scope does so.
 */
#include "database/entities/mline/style_ref.h"

#include "database/core/database_impl.h"
#include "database/entities/mline/vertex.h"
#include "database/entities/mline_style_cache.h"
#include "database/include/current_drawing.h"
#include "database/include/dictionary.h"
#include "database/include/object_queries.h"
#include "database/include/opened.h"

namespace {

struct StyleCache {
    // The id that was asked for, which can differ from that of the opened style after a
    // replacement by name.
    KxDbObjectId askedFor;
    KxDbOpened<KxDbMlineStyle> style;
};

StyleCache cache;
int openScopes = 0;

// Goes by name, so the id returned is the one that the dictionary lists under that name.
KxDbObjectId resolve(KxDbObjectId id) {
    char name[kMlineStyleNameSize] = "";
    kxdbGetMlineStyleName(id, name);
    const KxDbObjectId listed = kxdbFindMlineStyle(id.database(), name);
    return listed ? listed : kxdbFindMlineStyle(id.database(), kStandardMlineStyleName);
}

}  // namespace

KxDbObjectId kxdbFindMlineStyle(const KxDbDatabase* database, const char* name) {
    if (!database) return {};
    KxDbOpened<KxDbDictionary> styles;
    styles.openWith([&](KxDbDictionary*& opened) {
        return database->getMLStyleDictionary(opened, KxDb::kForRead);
    });
    KxDbObjectId id;
    return styles && styles->getAt(name, id) == Ozra::eOk ? id : KxDbObjectId();
}

void kxdbCloseCachedMlineStyle() {
    cache.style.close();
    cache.askedFor.setNull();
}

KxDbMlineStyleScope::KxDbMlineStyleScope() {
    ++openScopes;
}

KxDbMlineStyleScope::~KxDbMlineStyleScope() {
    if (--openScopes == 0) kxdbCloseCachedMlineStyle();
}

// The reference may point into the cached style, so it must not be kept past a question about
// another style or the end of the outermost scope.
const KxDbImpMlineStyle::Data& KxDbMlineStyleRef::data() const {
    static const Style::Data kNoStyle;
    if (!styleId) return kNoStyle;
    if (cache.askedFor != styleId) {
        cache.style.open(resolve(styleId), KxDb::kForRead);
        // Recorded even if opening failed, so that the failure is not repeated for each question.
        cache.askedFor = styleId;
    }
    return cache.style ? cache.style->imp()->data() : kNoStyle;
}

Ozra::ErrorStatus KxDbMlineStyleRef::setStyle(KxDbObjectId id) {
    const KxDbOpened<KxDbMlineStyle> style(id, KxDb::kForRead);
    // The former style stays in place if the new one cannot be opened.
    if (style) styleId = id;
    return style.status();
}

bool KxDbMlineStyleRef::hasElement(int element) const {
    return element >= 0 && element < numElements();
}

double KxDbMlineStyleRef::elementOffset(int element) const {
    return hasElement(element) ? data().elements[element].offset : 0;
}

KxDbMlineStyleElement KxDbMlineStyleRef::getElementAt(int element,
                                                      const KxDbDatabase* multilineDrawing) const {
    if (hasElement(element)) return data().elements[element];

    const KxDbDatabase* database = styleId ? styleId.database() : multilineDrawing;
    if (!database) database = kxdbCurDwg();
    const KxDbObjectId byLayer =
        database ? database->imp()->header().standardRecords().byLayerLinetype : KxDbObjectId();
    return {0, KxDb::kColorByLayer, byLayer};
}

double KxDbMlineStyleRef::offsetFromPath(int element) const {
    if (element == kReferenceLine) return 0;

    // Justification moves the path onto the first or last element. With offsets 0.5 and -0.5,
    // scale 20 and kTop, element 0 lies at 0 and element 1 at (-0.5 - 0.5) * 20 = -20. A style
    // without elements gives offset 0.
    double pathOffset = 0;
    if (justification == KxDbMline::kTop) pathOffset = elementOffset(0);
    if (justification == KxDbMline::kBottom) pathOffset = elementOffset(numElements() - 1);
    return (elementOffset(element) - pathOffset) * scale;
}

void KxDbMlineStyleRef::coincidentElements(int element, KxGeIntArray& elements) const {
    // The loop below would not reach these, so they are appended on their own.
    if (element == kReferenceLine || element >= numElements()) {
        elements.append(element);
        return;
    }
    const double offset = elementOffset(element);
    for (int other = 0; other < numElements(); ++other) {
        // A scale of zero puts all elements on the path, whatever their offsets.
        if (kxdbMlineIsZero(scale) || kxdbMlineIsZero(elementOffset(other) - offset))
            elements.append(other);
    }
}
