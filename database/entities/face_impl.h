/*
 * Holds the state of a face, four corners and a mask of hidden edges, which the public class and
 * the filing and drawing code share directly.
 */
#pragma once

#include <array>

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/include/face.h"

class KxDbImpFace : public KxDbImpEntity {
public:
    static constexpr int16_t kLegacyType = 22;
    static constexpr int kCornerCount = 4;

    // Whoever changes these asserts write access first.
    std::array<KxGePoint3d, kCornerCount> corners;
    uint16_t invisibleEdges = 0;  ///< bit i for edge i

    // A clear bit means visible, so a new face shows all its edges. With a mask of 5, edges 0 and
    // 2 are hidden.
    bool isEdgeVisible(int edge) const { return (invisibleEdges & (1 << edge)) == 0; }
    Ozra::ErrorStatus showEdge(uint16_t edge, bool isVisible);

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    KXDB_DECLARE_FILING();
};
