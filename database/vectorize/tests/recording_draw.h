/*
 * Stands in for the renderer: a draw hands out its sink as geometry, the sink's traits as
 * attributes and the sink's transforms as context, so all three work on shared state. Drawing code
 * sets traits and pushes transforms, then calls a primitive; that call builds a Primitive and
 * passes it to add, which moves it into world coordinates, attaches the traits of that moment and
 * appends it. World and viewport draws share this through templates and differ in their extra
 * operations and in which draw method of an entity they call. Tests read the list afterwards and
 * set public fields beforehand to change the answers.
 */
#pragma once

// World and viewport draws for tests, which note what is drawn into them.
//
//     test::RecordingDraw draw;
//     line.worldDraw(&draw);
//     ASSERT_EQ(draw.kinds(), "polyline");
//     EXPECT_EQ(draw.primitives[0].points[1], KxGePoint3d(3, 4, 0));

#include <memory>
#include <string>
#include <vector>

#include "database/include/block_table.h"
#include "database/include/current_drawing.h"
#include "database/include/entity.h"
#include "database/include/gi_text_style.h"
#include "database/include/mesh_data.h"
#include "database/include/opened.h"
#include "database/include/viewport_draw.h"
#include "database/include/world_draw.h"

namespace test {

// The attributes in force at one moment. RecordingTraits keeps one as its current state, and each
// primitive gets a copy, so later changes do not reach what was drawn before.
struct DrawnTraits {
    int16_t color = 256;
    KxDbObjectId layer = {};
    KxDbObjectId linetype = {};
    int32_t marker = 0;
    KxGiFillType fillType = kFillOutline;
    double thickness = 0;
};

// An aggregate that the sink fills by position, as in {"circle", {center}, {normal}, {radius}}.
// The order of the fields is therefore part of its use: a new field belongs at the end, or the
// braces would fill the wrong ones.
struct Primitive {
    /// The name of the operation; "circle3", "arc3" and "styledText" for the second forms.
    std::string kind;
    /// In world coordinates, as the vectors: normal, then start vector or direction.
    std::vector<KxGePoint3d> points = {};
    std::vector<KxGeVector3d> vectors = {};
    /// As given: radius, sweep and arc type; rows and columns; height, width factor and oblique.
    std::vector<double> numbers = {};
    std::string text = {};
    std::string font = {};
    std::vector<int32_t> faceList = {};
    // Just the address given to pline, without a copy, so the polyline has to outlive any look at
    // this field.
    const KxDbPolyline* polyline = nullptr;
    // The edge and face lists stay empty when the caller gave no such data, which differs from a
    // list of zeros.
    std::vector<int16_t> edgeColors = {};
    std::vector<KxDbObjectId> edgeLayers = {};
    std::vector<uint8_t> edgeVisibility = {};
    std::vector<int16_t> faceColors = {};
    DrawnTraits traits = {};
};

// Plain storage behind the attribute interface. The marker has a setter but no getter among these
// overrides, so tests read it from now.
class RecordingTraits : public KxGiSubEntityTraits {
public:
    void setColor(int16_t color) override { now.color = color; }
    void setLayer(KxDbObjectId layer) override { now.layer = layer; }
    void setLineType(KxDbObjectId linetype) override { now.linetype = linetype; }
    void setMarker(int32_t marker) override { now.marker = marker; }
    void setFillType(KxGiFillType fillType) override { now.fillType = fillType; }
    void setThickness(double thickness) override { now.thickness = thickness; }
    int16_t color() const override { return now.color; }
    KxDbObjectId layerId() const override { return now.layer; }
    KxDbObjectId lineTypeId() const override { return now.linetype; }
    KxGiFillType fillType() const override { return now.fillType; }
    double thickness() const override { return now.thickness; }

    DrawnTraits now;
};

// Keeps a stack of complete model to world transforms. The bottom entry is the identity and is
// never popped, so back() is valid at any time.
class RecordingContext : public KxGiContext {
public:
    int32_t extentsMode() const override { return 0; }
    void addToExtents(const KxGePoint3d& point) override { extentsPoints.push_back(point); }
    int32_t reservedQuery() const override { return 0; }
    int32_t stateValue() const override { return 0; }

    int32_t pushModelTransform(const KxGeMatrix3d& xform) override {
        // Each entry is the product of everything pushed so far, so popping restores the earlier
        // transform without any inverse or its rounding.
        m_transforms.push_back(m_transforms.back() * xform);
        return 0;
    }
    int32_t pushModelTransform(const KxGeVector3d& normal) override {
        return pushModelTransform(KxGeMatrix3d::planeToWorld(normal));
    }
    int32_t popModelTransform() override {
        // An unmatched pop is harmless and answers 0, while a pop that removed something answers
        // 1. Fixtures use this to clear a transform that may or may not be there.
        if (depth() == 0) return 0;
        m_transforms.pop_back();
        return 1;
    }
    // The reference points into the stack's storage, so a push or a pop can invalidate it; copy
    // the matrix to keep it longer.
    const KxGeMatrix3d& modelToWorldTransform() const override { return m_transforms.back(); }
    const KxGeMatrix3d& worldToModelTransform() const override {
        // The inverse is worked out anew on each call into one shared member, so an earlier
        // returned reference changes with the next call.
        return m_inverse = m_transforms.back().inverse();
    }

    // Keeps the reference and its transform in step: popBlockReference takes one entry off each
    // stack, which relies on pushBlockTransform adding exactly one. Pops must match pushes, as the
    // list of references is not checked for being empty.
    void pushBlockReference(const KxDbBlockReference* reference) override {
        m_references.push_back(reference);
        pushBlockTransform(*reference);
    }
    void popBlockReference() override {
        m_references.pop_back();
        popModelTransform();
    }
    // The innermost reference being drawn, or null outside any block.
    const KxDbBlockReference* currentBlockReference() const override {
        return m_references.empty() ? nullptr : m_references.back();
    }
    KxDbDatabase* database() const override { return drawing ? drawing : kxdbCurDwg(); }

    /// The number of transforms that are pushed.
    size_t depth() const { return m_transforms.size() - 1; }

    std::vector<KxGePoint3d> extentsPoints;
    /// The drawing that the pass draws for; null for the current one.
    KxDbDatabase* drawing = nullptr;

private:
    std::vector<KxGeMatrix3d> m_transforms{KxGeMatrix3d::kIdentity};
    mutable KxGeMatrix3d m_inverse;
    std::vector<const KxDbBlockReference*> m_references;
};

/// Notes the primitives of either kind of sink, in world coordinates.
template <class Sink>
class RecordingPrimitives : public Sink {
public:
    void getModelToWorldTransform(KxGeMatrix3d& xform) const override {
        xform = transforms.modelToWorldTransform();
    }
    void getWorldToModelTransform(KxGeMatrix3d& xform) const override {
        xform = transforms.worldToModelTransform();
    }

    bool circle(const KxGePoint3d& first, const KxGePoint3d& second,
                const KxGePoint3d& third) override {
        return add({"circle3", {first, second, third}});
    }
    bool circle(const KxGePoint3d& center, double radius, const KxGeVector3d& normal) override {
        return add({"circle", {center}, {normal}, {radius}});
    }
    bool arc(const KxGePoint3d& start, const KxGePoint3d& onArc, const KxGePoint3d& end,
             KxGiArcType type) override {
        return add({"arc3", {start, onArc, end}, {}, {double(type)}});
    }
    bool arc(const KxGePoint3d& center, double radius, const KxGeVector3d& normal,
             const KxGeVector3d& startVector, double sweep, KxGiArcType type) override {
        return add({"arc", {center}, {normal, startVector}, {radius, sweep, double(type)}});
    }
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d* normal) override {
        return add({"polyline", copy(points, count), copy(normal, 1)});
    }
    bool polygon(uint32_t count, const KxGePoint3d* points) override {
        return add({"polygon", copy(points, count)});
    }
    bool mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points, const KxGiEdgeData* edges,
              const KxGiFaceData* faces, const KxGiVertexData*) override {
        // The product of rows and columns gives the number of points; a null array gives none,
        // whatever the product is.
        Primitive mesh{"mesh", copy(points, rows * columns), {}, {double(rows), double(columns)}};
        const bool isEmpty = mesh.points.empty();
        // Each row has columns - 1 edges and each column rows - 1, in sum 2rc - r - c: a grid of 3
        // by 4 gives 24 - 7 = 17. An empty mesh is kept apart, since with 0 rows the unsigned
        // subtractions, here and in the face count, would wrap to huge numbers.
        noteEdges(mesh, edges, isEmpty ? 0 : 2 * rows * columns - rows - columns);
        if (faces && !isEmpty) mesh.faceColors = copy(faces->colors(), (rows - 1) * (columns - 1));
        return add(mesh);
    }
    bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData* faces,
               const KxGiVertexData*, const resbuf*) override {
        Primitive shell{"shell", copy(points, pointCount)};
        shell.faceList = copy(faceList, faceListLength);
        size_t edgeCount = 0;
        size_t faceCount = 0;
        // The list holds a count followed by that many point indices, for each loop. A negative
        // count still adds its edges but no face: {4, 0, 1, 2, 3, -3, 4, 5, 6} is visited at 0 and
        // 5 and gives 7 edges and 1 face.
        for (size_t at = 0; at < faceListLength; at += 1 + std::abs(faceList[at])) {
            edgeCount += std::abs(faceList[at]);
            if (faceList[at] > 0) ++faceCount;
        }
        noteEdges(shell, edges, edgeCount);
        if (faces) shell.faceColors = copy(faces->colors(), faceCount);
        return add(shell);
    }
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, const char* text, int32_t length, bool,
              const KxGiTextStyle& style) override {
        // The numbers come from the style in the same order as in the plain form. Everything is
        // copied, so neither the style nor the text needs to live on. A negative length means that
        // the text ends at its zero, and a missing file name becomes an empty string because
        // std::string cannot be made from null.
        return add({"styledText",
                    {position},
                    {normal, direction},
                    {style.textSize(), style.xScale(), style.obliquingAngle()},
                    length < 0 ? std::string(text) : std::string(text, length),
                    style.fileName() ? style.fileName() : ""});
    }
    bool text(const KxGePoint3d& position, const KxGeVector3d& normal,
              const KxGeVector3d& direction, double height, double widthFactor, double oblique,
              const char* text) override {
        return add({"text", {position}, {normal, direction}, {height, widthFactor, oblique}, text});
    }
    bool xline(const KxGePoint3d& first, const KxGePoint3d& second) override {
        return add({"xline", {first, second}});
    }
    bool ray(const KxGePoint3d& start, const KxGePoint3d& through) override {
        return add({"ray", {start, through}});
    }
    bool pline(const KxDbPolyline& polyline, uint32_t firstSegment,
               uint32_t segmentCount) override {
        // Named fields skip those between numbers and polyline. No points are noted, so the
        // current transform leaves no trace in this primitive.
        return add({.kind = "pline",
                    .numbers = {double(firstSegment), double(segmentCount)},
                    .polyline = &polyline});
    }

    RecordingTraits traits;
    RecordingContext transforms;
    std::vector<Primitive> primitives;
    /// What every primitive answers.
    bool asksToStop = false;

protected:
    template <class T>
    static std::vector<T> copy(const T* values, size_t count) {
        // Null gives an empty list regardless of the count, so callers can pass optional arrays on
        // unchecked. Otherwise the array must hold at least count values.
        return values ? std::vector<T>(values, values + count) : std::vector<T>();
    }

    static void noteEdges(Primitive& primitive, const KxGiEdgeData* edges, size_t count) {
        if (!edges) return;
        primitive.edgeColors = copy(edges->colors(), count);
        primitive.edgeLayers = copy(edges->layerIds(), count);
        primitive.edgeVisibility = copy(edges->visibility(), count);
    }

    // The one place where a primitive enters the list. Only points and vectors are transformed: a
    // circle of radius 2 drawn under a scaling by 7 gets its centre moved but still reports 2. The
    // result is asksToStop, which lets a test see how drawing code reacts to a request to stop.
    bool add(Primitive primitive) {
        const KxGeMatrix3d& toWorld = transforms.modelToWorldTransform();
        for (KxGePoint3d& point : primitive.points) point.transformBy(toWorld);
        for (KxGeVector3d& vector : primitive.vectors) vector.transformBy(toWorld);
        primitive.traits = traits.now;
        primitives.push_back(std::move(primitive));
        return asksToStop;
    }
};

class RecordingGeometry : public RecordingPrimitives<KxGiWorldGeometry> {
public:
    // Takes exactly two corners, as given and without the current transform, and replaces those of
    // an earlier call.
    void setExtents(const KxGePoint3d* corners) override { extents.assign(corners, corners + 2); }

    /// What setExtents was given.
    std::vector<KxGePoint3d> extents;
};

class RecordingViewportGeometry : public RecordingPrimitives<KxGiViewportGeometry> {
public:
    bool polylineEye(uint32_t count, const KxGePoint3d* points) override {
        return add({"polylineEye", copy(points, count)});
    }
    bool polygonEye(uint32_t count, const KxGePoint3d* points) override {
        return add({"polygonEye", copy(points, count)});
    }
    bool polylineDc(uint32_t count, const KxGePoint3d* points) override {
        return add({"polylineDc", copy(points, count)});
    }
    bool polygonDc(uint32_t count, const KxGePoint3d* points) override {
        return add({"polygonDc", copy(points, count)});
    }
    bool rasterImage(const KxGePoint3d& corner, const KxGeVector3d& u, const KxGeVector3d& v,
                     const KxGeMatrix2d&, KxDbObjectId, int32_t, int32_t, int32_t, int16_t,
                     bool) override {
        return add({"rasterImage", {corner}, {u, v}});
    }
    // The callback is not invoked; just the fact of the call is noted.
    bool ownerDraw(int16_t, int32_t, int32_t, int32_t, int32_t, KxGiOwnerDrawCallback*) override {
        return add({"ownerDraw"});
    }
};

/// A parallel view of the world's plan, whose device corners and scale a test may set.
class RecordingViewport : public KxGiViewport {
public:
    // Model and world count as the same here, so transforms pushed on the context do not show in
    // these matrices. The inverse is computed on request from eyeToModel, which leaves a test a
    // single matrix to set and keeps both directions in agreement.
    void modelToEyeTransform(KxGeMatrix3d& xform) const override { xform = eyeToModel.inverse(); }
    void eyeToModelTransform(KxGeMatrix3d& xform) const override { xform = eyeToModel; }
    void worldToEyeTransform(KxGeMatrix3d& xform) const override { xform = eyeToModel.inverse(); }
    void eyeToWorldTransform(KxGeMatrix3d& xform) const override { xform = eyeToModel; }
    bool isPerspective() const override { return false; }
    bool applyPerspective(KxGePoint3d&) const override { return false; }
    bool removePerspective(KxGePoint3d&) const override { return false; }
    void pixelsPerUnit(const KxGePoint3d&, KxGePoint2d& pixels) const override {
        pixels = {scale, scale};
    }
    // Camera, target and up vector describe a look straight down on the plan, in line with
    // viewDirection. They are fixed and do not follow a changed eyeToModel.
    void cameraLocation(KxGePoint3d& location) const override { location = {0, 0, 1}; }
    void cameraTarget(KxGePoint3d& target) const override { target = KxGePoint3d::kOrigin; }
    void cameraUpVector(KxGeVector3d& up) const override { up = KxGeVector3d::kYAxis; }
    int32_t viewportId() const override { return 2; }
    int16_t windowId() const override { return 0; }
    void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const override {
        lowerLeft = lower;
        upperRight = upper;
    }
    bool clipPlanes(bool& frontOn, bool& backOn, double&, double&) const override {
        // Both planes are reported as off, and the two distances are left untouched.
        frontOn = backOn = false;
        return false;
    }
    const KxGeVector3d& viewDirection() const override { return KxGeVector3d::kZAxis; }
    double scaleX() const override { return scale; }
    double scaleY() const override { return scale; }
    double lensValue() const override { return 50; }
    int32_t reservedFlag() const override { return 0; }
    bool acceptsId(int32_t) const override { return true; }

    KxGePoint2d lower{0, 0};
    KxGePoint2d upper{100, 100};
    double scale = 1;
    KxGeMatrix3d eyeToModel;
};

/// What both kinds of draw answer alike.
template <class Pass, class Geometry>
class RecordingPass : public Pass {
public:
    KxGiRegenType regenType() const override { return regen; }
    bool regenAbort() const override { return aborts; }
    KxGiSubEntityTraits& subEntityTraits() override { return sink.traits; }
    // Returns the recording type itself, so a test can reach its lists without a cast.
    Geometry& geometry() override { return sink; }
    bool isQuickDraw() const override { return quickDraw; }
    double deviation(KxGiDeviationType, const KxGePoint3d&) const override { return maxDeviation; }
    int32_t numberOfIsolines() const override { return isolines; }
    // The very context that add reads, which is why a transform pushed by an entity moves the
    // primitives it draws next.
    KxGiContext* context() override { return &sink.transforms; }

    // Draws the entities of a block in iteration order and passes over those that cannot be
    // opened. It pushes no transform of its own; placing the block is up to the caller. Each
    // entity is open for reading just while it is drawn.
    void drawBlockRecord(KxDbBlockTableRecord* record) override {
        KxDbBlockTableRecordIterator* made = nullptr;
        if (record->newIterator(made) != Ozra::eOk) return;
        // The iterator is handed over by newIterator and is owned by the loop from here on.
        for (const std::unique_ptr<KxDbBlockTableRecordIterator> it(made); !it->done();
             it->step()) {
            KxDbObjectId id;
            it->getEntityId(id);
            if (const KxDbOpened<KxDbEntity> entity{id, KxDb::kForRead})
                this->drawEntity(entity.get());
        }
    }

    /// The kinds of all primitives, with a space between each two.
    std::string kinds() const {
        std::string all;
        for (const Primitive& primitive : primitives) {
            all += (all.empty() ? "" : " ") + primitive.kind;
        }
        return all;
    }

    KxGiRegenType regen = kRegenDisplay;
    bool aborts = false;
    bool quickDraw = false;
    double maxDeviation = 0.01;
    int32_t isolines = 4;

    Geometry sink;
    // Bound to the list in sink, so sink has to be declared first. A copied draw would keep
    // referring to the list of the draw it came from; pass draws by reference.
    std::vector<Primitive>& primitives = sink.primitives;
};

class RecordingDraw : public RecordingPass<KxGiWorldDraw, RecordingGeometry> {
public:
    // The answer of worldDraw is dropped. To see what an entity draws per viewport, a test has to
    // use a RecordingViewportDraw itself.
    void drawEntity(KxDbEntity* entity) override { entity->worldDraw(this); }
};

/// What an entity whose world draw answered false draws in each viewport.
class RecordingViewportDraw : public RecordingPass<KxGiViewportDraw, RecordingViewportGeometry> {
public:
    KxGiViewport& viewport() override { return view; }
    int32_t sequenceNumber() const override { return 0; }
    bool isValidId(int32_t) const override { return true; }
    KxDbObjectId viewportObjectId() const override { return {}; }
    void drawEntity(KxDbEntity* entity) override { entity->viewportDraw(this); }

    RecordingViewport view;
};

}  // namespace test
