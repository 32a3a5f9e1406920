/*
 * Gives a filter a clip boundary of its own, and overrides the DWG and DXF filing.
 */
#pragma once

#include <memory>

#include "database/include/spatial_filter.h"
#include "database/tables/filters/filter_impl.h"
#include "database/vectorize/clip/clip_boundary.h"

class KxDbImpSpatialFilter : public KxDbImpFilter {
public:
    /// Null until the filter has been read or given one.
    const KxDbClipBoundary* boundary() const { return m_boundary.get(); }
    // Takes ownership and destroys the boundary held before, so a pointer that boundary() gave out
    // earlier must no longer be used. A null argument leaves no boundary.
    void setBoundary(std::unique_ptr<KxDbClipBoundary> boundary) {
        m_boundary = std::move(boundary);
    }

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    std::unique_ptr<KxDbClipBoundary> m_boundary;
};
