#pragma once

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"

/// Adds a thickness and a normal to an entity's implementation.
template <class Base = KxDbImpEntity>
class KxDbImpExtruded : public Base {
public:
    const KxDbExtrusion& extrusion() const { return m_extrusion; }
    double thickness() const { return m_extrusion.thickness(); }
    KxGeVector3d normal() const { return m_extrusion.normal(); }

    void setThickness(double thickness) {
        this->recordModified();
        m_extrusion.storeThickness(thickness);
    }
    virtual void setNormal(const KxGeVector3d& normal) {
        this->recordModified();
        m_extrusion.storeNormal(normal);
    }
    /// For readers: stores both as a file gave them, with no check, no undo record and no mark.
    void storeExtrusion(double thickness, const KxGeVector3d& normal) {
        m_extrusion.store(thickness, normal);
    }

protected:
    KxDbExtrusion m_extrusion;
};
