#include "database/include/color.h"

#include "database/include/complex_color.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/memory.h"

namespace {

constexpr char kIndexDescription[] = "Tessary Color Index";

/// Filed in place of an index when the fields of a complex colour follow.
constexpr uint16_t kComplexColorMark = 265;

}  // namespace

KxCmColor::KxCmColor(const KxCmColor& other) : m_word(other.m_word) {
    if (KxCmComplexColor* shared = complexColor()) shared->incReference();
}

KxCmColor& KxCmColor::operator=(const KxCmColor& other) {
    if (KxCmComplexColor* shared = other.complexColor()) shared->incReference();
    if (KxCmComplexColor* old = complexColor()) old->decReference();
    m_word = other.m_word;
    return *this;
}

KxCmColor::~KxCmColor() {
    if (KxCmComplexColor* shared = complexColor()) shared->decReference();
}

KxCmComplexColor* KxCmColor::complexColor() const {
    return m_word % 2 == 1 ? nullptr : reinterpret_cast<KxCmComplexColor*>(m_word);
}

void KxCmColor::setComplexColor(KxCmComplexColor* color) {
    if (KxCmComplexColor* old = complexColor()) old->decReference();
    m_word = color ? reinterpret_cast<uintptr_t>(color) : wordOf(0);
}

uint16_t KxCmColor::colorIndex() const {
    const KxCmComplexColor* shared = complexColor();
    return shared ? shared->colorIndex() : static_cast<uint16_t>(m_word / 2);
}

Ozra::ErrorStatus KxCmColor::setColorIndex(uint16_t index) {
    if (index > MaxColorIndex) return Ozra::eOutOfRange;
    if (KxCmComplexColor* shared = complexColor()) return shared->setColorIndex(index);
    m_word = wordOf(index);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxCmColor::getDescription(char*& text) const {
    const KxCmComplexColor* shared = complexColor();
    return shared ? shared->getDescription(text) : newString(kIndexDescription, text);
}

Ozra::ErrorStatus KxCmColor::getExplanation(char*& text) const {
    const KxCmComplexColor* shared = complexColor();
    return shared ? shared->getExplanation(text) : newString(kIndexDescription, text);
}

Ozra::ErrorStatus KxCmColor::dwgIn(KxDbDwgFiler* filer) {
    const auto index = filer->next<uint16_t>();
    if (!filer->isOk()) return filer->filerStatus();
    if (index != kComplexColorMark) {
        *this = KxCmColor(index);
        return Ozra::eOk;
    }
    if (KxCmComplexColor* shared = complexColor()) return shared->dwgIn(filer);

    // Nobody would own a new complex colour, so only its index is kept.
    KxCmComplexColor filed;
    filed.dwgIn(filer);
    m_word = wordOf(filed.colorIndex());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxCmColor::dwgOut(KxDbDwgFiler* filer) const {
    const KxCmComplexColor* shared = complexColor();
    if (!shared && colorIndex() != kComplexColorMark) return filer->writeUInt16(colorIndex());
    filer->writeUInt16(kComplexColorMark);
    // A damaged file can leave the mark itself as the index, which then goes back as it came.
    return shared ? shared->dwgOut(filer) : filer->writeUInt16(colorIndex());
}

Ozra::ErrorStatus KxCmColor::dxfIn(KxDbDxfFiler*) {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxCmColor::dxfOut(KxDbDxfFiler*) const {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxCmColor::audit(KxDbAuditInfo*) {
    return Ozra::eNotImplemented;
}

KXRX_DEFINE_CLASS(KxCmComplexColor, KxDbXObject, .create = kxrxNew<KxCmComplexColor>);

void KxCmComplexColor::copyFrom(const KxRxObject* other) {
    const KxCmComplexColor* source = cast(other);
    if (!source) return;
    m_referenceCount = source->m_referenceCount;
    m_index = source->m_index;
}

KxCmComplexColor* KxCmComplexColor::incReference() {
    ++m_referenceCount;
    return this;
}

Ozra::ErrorStatus KxCmComplexColor::setColorIndex(uint16_t index) {
    if (index > KxCmColor::MaxColorIndex) return Ozra::eOutOfRange;
    m_index = index;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxCmComplexColor::getDescription(char*& text) const {
    return newString(kIndexDescription, text);
}

Ozra::ErrorStatus KxCmComplexColor::getExplanation(char*& text) const {
    return newString(kIndexDescription, text);
}

Ozra::ErrorStatus KxCmComplexColor::audit(KxDbAuditInfo*) {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxCmComplexColor::dwgInFields(KxDbDwgFiler* filer) {
    KxDbXObject::dwgInFields(filer);
    return filer->read(m_index);
}

Ozra::ErrorStatus KxCmComplexColor::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbXObject::dwgOutFields(filer);
    return filer->write(m_index);
}

Ozra::ErrorStatus KxCmComplexColor::dxfInFields(KxDbDxfFiler* filer) {
    KxDbXObject::dxfInFields(filer);
    resbuf group;
    const Ozra::ErrorStatus status = filer->readResBuf(&group);
    if (status != Ozra::eOk) return status;
    if (group.code != KxDb::kDxfColor) return Ozra::eInvalidDxfCode;
    setColorIndex(static_cast<uint16_t>(group.value.int16));
    return filer->filerStatus();
}

Ozra::ErrorStatus KxCmComplexColor::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbXObject::dxfOutFields(filer);
    return filer->writeUInt16(KxDb::kDxfColor, m_index);
}
