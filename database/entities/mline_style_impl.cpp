/*
 * Holds a multiline style's data, guards changes to it and stores it in drawing files and memory
 * filers. Elements are kept by falling offset: addElement and setElement sort them in, and reading
 * relies on the order in which they were written. dwgOutFields and dwgInFields mirror each other
 * field by field, so a change to one needs the same change in the other. The type of the filer
 * decides whether a linetype travels as an index or as an id, and both directions must make the
 * same choice.
 */
#include "database/entities/mline_style_impl.h"

#include <algorithm>

#include "database/core/legacy/table_index.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/linetype_table.h"
#include "database/include/opened.h"
#include "database/runtime/plain_text.h"
#include "database/tables/table_kinds_impl.h"

namespace {

// 10 and 170 degrees.
constexpr double kMinAngle = 0.17453292519943295;
constexpr double kMaxAngle = 2.9670597283903604;

std::string cut(const char* text, size_t maxLength) {
    return std::string(text ? text : "").substr(0, maxLength);
}

/// A drawing file names an element's linetype by its index; memory does so by its id.
Ozra::ErrorStatus writeLinetype(KxDbDwgFiler& filer, KxDbObjectId linetype) {
    if (filer.filerType() != KxDb::kFilerFile) return filer.writeHardPointer(linetype);

    int32_t index = -1;
    const Ozra::ErrorStatus status = kxdbLookupIndexFromId(index, linetype, KxDb::kLinetypeIndex);
    return status == Ozra::eOk ? filer.writeInt16(static_cast<int16_t>(index)) : status;
}

KxDbObjectId readLinetype(KxDbDwgFiler& filer, const KxDbLinetypeTable* table) {
    // dwgInFields opens the table just for a drawing file, so a null table means that the filer
    // holds an id, as writeLinetype chose.
    if (!table) return filer.next<KxDbHardPointerId>();

    const int32_t index = table->imp()->mapFileIndex(filer.next<int16_t>());
    KxDbObjectId id;
    // When the mapping gives -1, index 0 is looked up in its place. A failed lookup is put on the
    // filer, where the loop in dwgInFields notices it and stops before it stores the element.
    const Ozra::ErrorStatus status =
        kxdbLookupIdFromIndex(id, index == -1 ? 0 : index, KxDb::kLinetypeIndex, table->database());
    if (status != Ozra::eOk) filer.fail(status);
    return id;
}

}  // namespace

Ozra::ErrorStatus KxDbImpMlineStyle::getElementLinetypeIndex(int index, double& offset,
                                                             int& colorIndex,
                                                             int32_t& linetypeIndex) const {
    if (!hasElement(index)) return Ozra::eInvalidInput;

    const Element& element = m_data.elements[index];
    offset = element.offset;
    colorIndex = element.colorIndex;
    // The offset and color are already set when this lookup fails, so a failure here does not mean
    // that the outputs are unchanged.
    return kxdbLookupIndexFromId(linetypeIndex, element.linetype, KxDb::kLinetypeIndex);
}

void KxDbImpMlineStyle::initMlineStyle() {
    assertWriteEnabled();
    // Back to the defaults of Data: no name, no elements, no flags, fill color by layer and both
    // angles at 90 degrees.
    m_data = {};
}

void KxDbImpMlineStyle::setName(const char* name) {
    assertWriteEnabled();
    m_data.name = cut(name, kMaxNameLength);
    kxdbToUpper(m_data.name.data());
}

void KxDbImpMlineStyle::setDescription(const char* description) {
    assertWriteEnabled();
    m_data.description = cut(description, kMaxDescriptionLength);
}

void KxDbImpMlineStyle::setFlag(Flag flag, bool on) {
    assertWriteEnabled();
    // Touches the one bit. Flags of 18, filled with a square start cap, become 2 when
    // kStartSquareCap is turned off.
    m_data.flags = static_cast<int16_t>(on ? m_data.flags | flag : m_data.flags & ~flag);
}

void KxDbImpMlineStyle::setFillColor(int colorIndex) {
    assertWriteEnabled();
    m_data.fillColor = static_cast<int16_t>(colorIndex);
}

Ozra::ErrorStatus KxDbImpMlineStyle::setAngle(double Data::*angle, double value) {
    assertWriteEnabled();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The member pointer lets the start and end angles share this check.
    if (!(value >= kMinAngle && value <= kMaxAngle)) return Ozra::eInvalidInput;

    m_data.*angle = value;
    return Ozra::eOk;
}

int KxDbImpMlineStyle::addElement(const Element& element) {
    assertWriteEnabled();
    auto& elements = m_data.elements;
    // The new element goes before the first one whose offset is not above its own. With offsets 1,
    // 0, -1, another 0 lands at index 1, in front of the old 0. In an empty list it lands at 0.
    const auto isNotAbove = [&](const Element& other) { return other.offset <= element.offset; };
    const auto place = elements.insert(std::ranges::find_if(elements, isNotAbove), element);
    return static_cast<int>(place - elements.begin());
}

Ozra::ErrorStatus KxDbImpMlineStyle::setElement(int& index, const Element& element) {
    assertWriteEnabled();
    if (!hasElement(index)) return Ozra::eInvalidInput;

    auto& elements = m_data.elements;
    // With an equal offset the order cannot change, so the element is replaced where it is and the
    // index stays.
    if (elements[index].offset == element.offset) {
        elements[index] = element;
        return Ozra::eOk;
    }
    // Taken out first, so that the search does not meet the old entry. Offsets 2, 1, 0 with the
    // first changed to 0.5 become 1, 0.5, 0, and the index goes from 0 to 1. The element passed in
    // must not be a reference into this list, since erasing moves the entries.
    elements.erase(elements.begin() + index);
    // Unlike in addElement, the element goes behind others of the same offset.
    const auto isBelow = [&](const Element& other) { return other.offset < element.offset; };
    const auto place = elements.insert(std::ranges::find_if(elements, isBelow), element);
    index = static_cast<int>(place - elements.begin());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMlineStyle::removeElementAt(int index) {
    if (!hasElement(index)) return Ozra::eInvalidInput;

    assertWriteEnabled();
    m_data.elements.erase(m_data.elements.begin() + index);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMlineStyle::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpObject::dwgOutFields(filer); status != Ozra::eOk) return status;
    // The count is stored in one signed byte, so 127 elements are the most that fit. This is
    // tested before the style's own fields are written.
    if (m_data.elements.size() > INT8_MAX) return filer->fail(Ozra::eExcessiveItemCount);

    filer->write(m_data.name, m_data.description, m_data.flags, m_data.fillColor, m_data.startAngle,
                 m_data.endAngle, static_cast<int8_t>(m_data.elements.size()));
    for (const Element& element : m_data.elements) {
        filer->write(element.offset, static_cast<int16_t>(element.colorIndex));
        const Ozra::ErrorStatus status = writeLinetype(*filer, element.linetype);
        if (status != Ozra::eOk) return status;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMlineStyle::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpObject::dwgInFields(filer); status != Ozra::eOk) return status;

    // Stays open until the end of the read, because the elements look their linetypes up in it. It
    // remains null for other filers.
    KxDbOpened<KxDbLinetypeTable> linetypes;
    if (filer->filerType() == KxDb::kFilerFile) {
        if (!workingDatabase()) return Ozra::eNoDatabase;
        linetypes.open(workingDatabase()->linetypeTableId(), KxDb::kForRead);
        if (!linetypes) return linetypes.status();
    }

    // Comes after the table is open, so a failure up to here leaves the style's old data in place.
    initMlineStyle();
    setName(filer->next<std::string>().c_str());
    setDescription(filer->next<std::string>().c_str());
    filer->read(m_data.flags, m_data.fillColor, m_data.startAngle, m_data.endAngle);
    for (int32_t left = filer->readCount<int8_t>(); left > 0; --left) {
        Element element;
        filer->read(element.offset);
        // Undoes the signed cast of dwgOutFields: 40000 is stored as -25536 and comes back as
        // 40000.
        element.colorIndex = static_cast<uint16_t>(filer->next<int16_t>());
        element.linetype = readLinetype(*filer, linetypes.get());
        // Tested before the element is added, so one that was read halfway is not kept.
        if (!filer->isOk()) break;
        // Appended instead of passed to addElement, which would turn round the order of elements
        // with equal offsets.
        m_data.elements.push_back(element);
    }
    return filer->filerStatus();
}
