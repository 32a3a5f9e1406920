/*
 * Forwards the calls on attributes and attribute definitions to the implementation object behind
 * each, where the values are kept. Both classes derive straight from KxDbText, so a macro writes
 * the members they share and is expanded once for each. Getters read a field or test one bit of
 * the flag byte, and setters hand back the status that the implementation gives. The constructors
 * that take values first delegate to the default one, which makes the implementation object, and
 * then use the ordinary setters.
 */
#include "database/annotation/text/attribute_impl.h"

// What attributes and their definitions offer alike, although neither derives from the other.
#define KXDB_DEFINE_ATTRIBUTE_MEMBERS(Class)                            \
    char* Class::tag() const {                                          \
        return kxdbCopyOrNull(imp()->tag, "tag");                       \
    }                                                                   \
    Ozra::ErrorStatus Class::setTag(const char* tag) {                  \
        return imp()->changeText(imp()->tag, tag);                      \
    }                                                                   \
    bool Class::isInvisible() const {                                   \
        return imp()->has(KxDbImpAttribute::kInvisible);                \
    }                                                                   \
    Ozra::ErrorStatus Class::setInvisible(bool invisible) {             \
        return imp()->setFlag(KxDbImpAttribute::kInvisible, invisible); \
    }                                                                   \
    bool Class::isConstant() const {                                    \
        return imp()->has(KxDbImpAttribute::kConstant);                 \
    }                                                                   \
    bool Class::isVerifiable() const {                                  \
        return imp()->has(KxDbImpAttribute::kVerifiable);               \
    }                                                                   \
    bool Class::isPreset() const {                                      \
        return imp()->has(KxDbImpAttribute::kPreset);                   \
    }                                                                   \
    uint16_t Class::fieldLength() const {                               \
        return imp()->fieldLength;                                      \
    }                                                                   \
    Ozra::ErrorStatus Class::setFieldLength(uint16_t length) {          \
        return imp()->change(imp()->fieldLength, length);               \
    }

KXRX_DEFINE_CLASS(KxDbAttribute, KxDbText, .create = kxrxNew<KxDbAttribute>, .dxfName = "ATTRIB",
                  .appName = KxDb::kAppNone);
KXRX_DEFINE_CLASS(KxDbAttributeDefinition, KxDbText, .create = kxrxNew<KxDbAttributeDefinition>,
                  .dxfName = "ATTDEF", .appName = KxDb::kAppNone);

// Gives both classes getters for constant, verifiable and preset but no setters; the definition
// adds its own further down. A member added to the macro must make sense for both classes.
KXDB_DEFINE_ATTRIBUTE_MEMBERS(KxDbAttribute)
KXDB_DEFINE_ATTRIBUTE_MEMBERS(KxDbAttributeDefinition)

KxDbAttribute::KxDbAttribute() : KxDbText(KxDbServices::newImp<KxDbImpAttribute>()) {}

// The default constructor has to run first, since the setters write into the object it makes. A
// constructor has no status to return, so those of the setters are dropped; a caller who needs
// them can set the values one by one.
KxDbAttribute::KxDbAttribute(const KxGePoint3d& position, const char* text, const char* tag,
                             KxDbObjectId style)
    : KxDbAttribute() {
    setPosition(position);
    setTextString(text);
    setTag(tag);
    setTextStyle(style);
}

// The implementation class made here derives from the attribute's, which is why the macro's
// members find the same fields and flags in a definition.
KxDbAttributeDefinition::KxDbAttributeDefinition()
    : KxDbText(KxDbServices::newImp<KxDbImpAttributeDefinition>()) {}

KxDbAttributeDefinition::KxDbAttributeDefinition(const KxGePoint3d& position, const char* text,
                                                 const char* tag, const char* prompt,
                                                 KxDbObjectId style)
    : KxDbAttributeDefinition() {
    setPosition(position);
    setTextString(text);
    setTag(tag);
    setPrompt(prompt);
    setTextStyle(style);
}

char* KxDbAttributeDefinition::prompt() const {
    return kxdbCopyOrNull(imp()->prompt, "prompt");
}
Ozra::ErrorStatus KxDbAttributeDefinition::setPrompt(const char* prompt) {
    return imp()->changeText(imp()->prompt, prompt);
}
// This flag also decides what is drawn: a constant definition shows its text instead of its tag,
// and can still appear when its block is drawn through a block reference.
Ozra::ErrorStatus KxDbAttributeDefinition::setConstant(bool constant) {
    return imp()->setFlag(KxDbImpAttribute::kConstant, constant);
}
Ozra::ErrorStatus KxDbAttributeDefinition::setVerifiable(bool verifiable) {
    return imp()->setFlag(KxDbImpAttribute::kVerifiable, verifiable);
}
Ozra::ErrorStatus KxDbAttributeDefinition::setPreset(bool preset) {
    return imp()->setFlag(KxDbImpAttribute::kPreset, preset);
}
