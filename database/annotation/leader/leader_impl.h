#pragma once

#include <array>
#include <optional>

#include "database/annotation/dim_styled_entity.h"
#include "database/include/leader.h"
#include "database/include/opened.h"

class KxDbLeaderUpdateReactor;

class KxDbImpLeader : public KxDbImpDimStyledEntity {
public:
    enum PathType : uint16_t { kStraight = 0, kSpline = 1 };
    /// Older files have a number of its own for each standard block: see standardArrowName.
    enum ArrowKind : uint16_t { kFilledArrow = 0, kNoArrow = 6, kBlockArrow = 8 };

    struct ClosestSegment {
        int index;  ///< of its first point
        KxGePoint3d point;
    };

    KxDbImpLeader();
    ~KxDbImpLeader() override;

    KxGePoint3dArray vertices;
    KxGePoint3d planeOrigin;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    uint16_t pathType = kStraight;

    KxDbObjectId annotationId;
    uint16_t annotationType = KxDbLeader::kNoAnno;
    double annotationHeight = 0;
    double annotationWidth = 0;
    /// The direction of the annotation's text.
    KxGeVector3d horizontal = KxGeVector3d::kXAxis;
    /// Whether the annotation lies against that direction from the last vertex.
    bool isAnnotationBehind = true;
    /// From a block reference's position, and from any annotation's edge, to the last vertex.
    KxGeVector3d blockOffset;
    KxGeVector3d annotationOffset;

    bool isArrowEnabled = true;
    uint16_t blockColor = KxDb::kColorByBlock;  ///< stands in for a line colour "by block"

    /// What the leader takes from its dimension variables.
    struct Settings {
        double textGap = 0;
        double arrowSize = 0;
        bool isTextFramed = false;
        bool isTextAbove = false;
        uint16_t lineColor = KxDb::kColorByBlock;

        bool operator==(const Settings&) const = default;
    } settings;

    struct Arrow {
        uint16_t kind = kFilledArrow;
        std::string blockName = {};
        KxDbObjectId blockId = {};

        bool operator==(const Arrow&) const = default;
    } arrow;

    // The path.

    bool isSplined() const { return pathType == kSpline; }
    bool isDegenerate() const { return vertices.length() < 2; }
    KxGePlane plane() const;
    void setPlane(const KxGePlane& plane);
    bool appendVertex(const KxGePoint3d& point, bool detach);
    void removeLastVertex();
    bool setVertexAt(int index, const KxGePoint3d& point);
    bool hasHookLine() const;
    bool hasArrowHead() const;
    /// The vertices, and the start of the hook line.
    KxGePoint3dArray drawnVertices() const;
    /// For a path of two points at least.
    std::unique_ptr<KxDbCurve> makeSpline(const KxGePoint3dArray& path) const;
    /// The first of the nearest segments; with a direction, as seen along it.
    static std::optional<ClosestSegment> closestSegment(const KxGePoint3dArray& path,
                                                        const KxGePoint3d& point,
                                                        const KxGeVector3d& direction = {});

    // The dimension style.

    void setDimensionStyle(KxDbObjectId style) override;
    void setDimVars() override;
    /// Takes the arrow, and with `withSizes` the settings too. Answers whether anything changed.
    bool updateFromDimVars(bool withSizes);
    /// Empty for a kind that stands for no block.
    static const char* standardArrowName(uint16_t kind);

    // The annotation.

    Ozra::ErrorStatus attachAnnotation(KxDbObjectId id);
    Ozra::ErrorStatus detachAnnotation();
    Ozra::ErrorStatus evaluateLeader();
    void scheduleUpdate();
    void annotationErased(bool erasing);
    void annotationCopied(const KxDbObject* copy) const;
    void updateAfterCommand();
    void clearAnnotationFlags();

    Ozra::ErrorStatus setColorIndex(uint16_t index, bool doSubents) override;
    Ozra::ErrorStatus subClose() override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus explode(EntitySet& entities) const override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;
    Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone, KxDbIdMapping& mapping,
                                  bool isPrimary) override;
    Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                       KxDbObjectId& replacementId, bool& exchangeXData) override;
    KXDB_DECLARE_FILING();

private:
    struct Anchor;
    struct DxfPath;

    bool hasTextAnnotation() const {
        return annotationType == KxDbLeader::kMText || annotationType == KxDbLeader::kFcf;
    }
    KxGeVector3d towardsAnnotation() const { return isAnnotationBehind ? -horizontal : horizontal; }
    KxGePoint3d projected(const KxGePoint3d& point) const {
        return point - normal * normal.dotProduct(point - planeOrigin);
    }
    uint16_t drawingColor() const { return settings.lineColor ? settings.lineColor : blockColor; }

    Arrow arrowOf(const KxDbDimVars& variables) const;
    /// The stored arrow, with the block that files do not hold.
    Arrow resolvedArrow() const;
    void storeSettingsAsOverrides();

    std::optional<Anchor> anchorOf(const KxDbEntity* annotation) const;
    void placeAtAnnotation();
    bool placeAt(KxDbOpened<>& annotation);
    void turnText(KxDbOpened<>& annotation, const KxGePoint3d& location) const;
    bool checkLink();
    void forgetAnnotation();
    void leaveAnnotationReactors() const;

    // These move the start of the path to where the arrowhead ends.
    std::array<KxGePoint3d, 3> takeFilledArrow(KxGePoint3dArray& path) const;
    std::unique_ptr<KxDbEntity> takeBlockArrow(KxGePoint3dArray& path, KxDbObjectId block,
                                               bool endsAtTip) const;
    void drawArrow(KxGiWorldDraw* draw, KxGePoint3dArray& path);
    void explodeArrow(KxGePoint3dArray& path, EntitySet& entities) const;
    void extendUnderText(KxGePoint3dArray& path) const;
    KxGePoint3dArray textFrame() const;

    void dwgOutClonedAlong(KxDbDwgFiler* filer) const;
    void finishDwgIn(const KxDbDwgFiler* filer);
    uint16_t oldArrowKind() const;
    /// Style names are looked up in the drawing, the one that the filer reads for.
    void dxfInGroup(const resbuf& group, DxfPath& path, KxDbDatabase* drawing);
    void takeDxfPath(const DxfPath& path);

    std::unique_ptr<KxDbLeaderUpdateReactor> m_updateReactor;
    bool m_annotationFlag = false;  ///< only filed
    bool m_isAnnotationChanged = false;
    bool m_isAnnotationErased = false;
    bool m_isConversionPending = false;  ///< it was read without a style
    bool m_isLinkCheckPending = false;
    bool m_isFirstEvaluation = true;
    bool m_isUpdating = false;
};

/// Opens an object for write, also on a locked layer.
KxDbOpened<> kxdbOpenDespiteLock(KxDbObjectId id);
