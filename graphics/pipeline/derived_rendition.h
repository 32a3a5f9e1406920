#pragma once

// Renditions that the standard routines make from their caller's, to draw the parts of a shape.

#include "graphics/core/render/rendition.h"

/// A bundle made from another by one fixed change, and made again only when that other one
/// changes. Shapes drawn one after another in one rendition so share one copy, whose serial stays
/// the same, where each would otherwise make a copy of its own. Keep one for each thread.
template <class Bundle>
class VL_Derived_Bundle {
public:
    /// A copy of `source` to which `change` was applied. Give the same change every time.
    template <class Change>
    const VL_Pointer<Bundle>& of(const VL_Pointer<Bundle>& source, Change change) {
        if (!m_derived || source->serial != m_source_serial) {
            m_derived = new Bundle(*source);
            change(*m_derived);
            m_source_serial = source->serial;
        }
        return m_derived;
    }

private:
    VL_Serial m_source_serial = 0;
    VL_Pointer<Bundle> m_derived;
};

/// The rendition with other line and face bundles. The caller's rendition does not change.
VL_Rendition VD_With_Bundles(const VL_Rendition& rendition, const VL_Pointer<VL_Line_Data>& line,
                             const VL_Pointer<VL_Face_Data>& face);

/// The bundles of plain forms that one kind of caller made. Each kind keeps its own for each
/// thread: a marker draws wide lines, whose pieces take a plain form of the marker's, and one
/// store for both would make each marker's bundles again.
struct VL_Plain_Bundles {
    VL_Derived_Bundle<VL_Line_Data> lines;
    VL_Derived_Bundle<VL_Face_Data> faces;
};

/// As VL_Rendition::use_plain_form would make it, from the bundles in `kept`.
VL_Rendition VD_Plain_Form(const VL_Rendition& rendition, VL_Plain_Bundles& kept);
