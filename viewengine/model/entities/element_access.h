#pragma once

// Reaching the elements of a drawing, wherever they are stored. No filter applies here.

#include "viewengine/model/drawing_record.h"

namespace tarvos {

/// An element that is no jump, or none.
struct Element {
    DwgEntId id = 0;
    DwgEntElementHeader head{};

    explicit operator bool() const { return id != 0; }
};

/// The element that an id leads to, through any jumps; none at the end of a chain or section.
Element elementAt(DwgRecord& dwg, DwgEntId id);

/// The first element of a block, or of the entity section, erased or not.
Element firstElement(DwgRecord& dwg, int block);
Element nextElement(DwgRecord& dwg, const Element& element);

/// All of an element, valid until the next is reached; none where it is cut short.
platform::ByteView bytesOf(DwgRecord& dwg, const Element& element);

bool isInPaperSpace(DwgRecord& dwg, const Element& element);

/// The file offset to which a jump on file leads.
std::uint64_t fileJumpTarget(const DwgRecord& dwg, const DwgEntElementHeader& jump);

}  // namespace tarvos
