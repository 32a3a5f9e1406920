#pragma once

// Records what an entity draws. Bind both to one metafile and to a KxGiImpWorldDraw, and let the
// entity draw itself.

#include "database/vectorize/metafile/metafile.h"
#include "database/vectorize/null_geometry.h"
#include "database/vectorize/traits.h"

/// Records no lightweight polylines. What is drawn under a model transform of its world draw is
/// recorded where it lies in the world.
class KxGiMetafileWorldGeometry : public KxGiNullWorldGeometry, KxGiMetafileOpcodes {
public:
    using KxGiNullWorldGeometry::KxGiNullWorldGeometry;

    void setExtents(const KxGePoint3d* corners) override;
    KXGI_DECLARE_PRIMITIVES();

    void setMetafile(KxGiMetafile* metafile) { m_metafile = metafile; }
    KxGiMetafile* metafile() const { return m_metafile; }
    void appendMarkerRecord();

private:
    bool append(KxGiMetafileRecord record);

    KxGiMetafile* m_metafile = nullptr;
};

class KxGiMetafileTraits : public KxGiImpSubEntityTraits {
public:
    void setColor(int16_t color) override;
    void setLayer(KxDbObjectId layer) override;
    void setLineType(KxDbObjectId linetype) override;
    void setMarker(int32_t marker) override;
    void setFillType(KxGiFillType fillType) override;

    void setMetafile(KxGiMetafile* metafile) { m_metafile = metafile; }
    KxGiMetafile* metafile() const { return m_metafile; }

private:
    void append(KxGiMetafile::Opcode opcode, int32_t value, KxDbObjectId id = {});

    KxGiMetafile* m_metafile = nullptr;
};
