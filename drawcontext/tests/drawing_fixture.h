/*
 * Drives drawing tests end to end: entities go into a new database, a context draws them, and a
 * receiver keeps what comes out as plain records. The fixture's constructor registers one viewport
 * with its receiver and builds the viewport set from the id this gives. A test then appends
 * entities, calls drawModelSpace and reads the receiver back by kind or by event code. The
 * receiver's list grows across draws until a test clears it, so a second draw without a clear adds
 * to the first.
 */
#pragma once

// A new drawing with a context, one viewport and a receiver that notes what reaches it.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/entity.h"
#include "database/include/layer_table.h"
#include "database/include/linetype_table.h"
#include "database/include/opened.h"
#include "database/include/viewport_draw.h"
#include "drawcontext/include/context.h"
#include "drawcontext/include/vector_taker.h"

namespace test {

/// A parallel view in plan, whose resolution and pixel size a test may set.
class TestViewport : public KxGiViewport, public KxGixLayerVisibility {
public:
    // The four transforms are the identity whatever direction holds, so points arrive in model
    // coordinates; a changed direction shows only through viewDirection.
    void modelToEyeTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void eyeToModelTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void worldToEyeTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void eyeToWorldTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    bool isPerspective() const override { return false; }
    // The point is left as it came, which suits a view without perspective.
    bool applyPerspective(KxGePoint3d& /*eyePoint*/) const override { return false; }
    bool removePerspective(KxGePoint3d& /*eyePoint*/) const override { return false; }
    // One number serves both axes and the point is ignored, so the resolution is the same all over
    // the view.
    void pixelsPerUnit(const KxGePoint3d& /*point*/, KxGePoint2d& pixels) const override {
        pixels.set(pixelsPerUnitX, pixelsPerUnitX);
    }
    void cameraLocation(KxGePoint3d& location) const override { location.set(0, 0, 1); }
    void cameraTarget(KxGePoint3d& target) const override { target = KxGePoint3d::kOrigin; }
    void cameraUpVector(KxGeVector3d& up) const override { up = KxGeVector3d::kYAxis; }
    // A fixed number, unrelated to the id that the viewport manager hands out and that DrawingTest
    // keeps in its own viewportId.
    int32_t viewportId() const override { return 2; }
    int16_t windowId() const override { return 1; }
    void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const override {
        lowerLeft.set(0, 0);
        upperRight.set(100, 100);
    }
    // Answers that there are no clip planes and leaves the four arguments unset.
    bool clipPlanes(bool&, bool&, double&, double&) const override { return false; }
    const KxGeVector3d& viewDirection() const override { return direction; }
    double scaleX() const override { return resolution; }
    double scaleY() const override { return linetypeScale; }
    // A test changes this answer through shortestPattern; at 0 no pattern counts as too small,
    // while at 1 a pattern of length 0.5 is drawn continuous.
    double lensValue() const override { return shortestPattern; }
    int32_t reservedFlag() const override { return 1; }
    bool acceptsId(int32_t /*id*/) const override { return true; }
    // A layer is visible unless it is in hiddenLayers, so with the set empty nothing is hidden.
    bool isLayerVisible(KxDbObjectId layer) const override { return !hiddenLayers.contains(layer); }

    // Handed out by reference and used as given, so a test that changes it passes a unit vector.
    KxGeVector3d direction = KxGeVector3d::kZAxis;
    double resolution = 1;
    double pixelsPerUnitX = 1;
    double linetypeScale = 1;
    double shortestPattern = 0;
    std::set<KxDbObjectId> hiddenLayers;
};

/// One noted call of a receiver.
struct Received {
    // The name of the receiver's method, which of() compares exactly.
    std::string kind;
    // The defaults here and below let a call be noted with a short list, such as {"infiniteLine"}.
    std::vector<KxGePoint3d> points = {};
    int32_t colour = 0;
    // Depends on the kind: the event code for notify, closed for the polylines, fill for polygons
    // and faces, and 0 for the rest.
    int32_t flag = 0;
    intptr_t value = 0;
};

/// Notes every call; answers 0 wherever it may draw something itself.
class RecordingTaker : public KxGixVectorTaker {
public:
    // The code is stored in flag, where events() looks for it, and is also the answer.
    int32_t notify(const KxGixTakerEvent* event) override {
        calls.push_back({"notify", {}, 0, event->code, event->value});
        return event->code;
    }
    int32_t text(int32_t, const KxGixTextRecord& record) override {
        calls.push_back({"text", {}, record.colour});
        return drawsText;
    }
    void polyline(int32_t, const KxGixPointListRecord& record) override {
        note("polyline", record.points, record.count, record.colour, record.closed);
    }
    void viewPolyline(int32_t, const KxGixViewPolylineRecord& record) override {
        note("viewPolyline", record.points, record.count, record.colour, record.closed);
    }
    // With the answer 0 the context goes on to clip the line and send it as a polyline; with 1 no
    // polyline follows.
    int32_t infiniteLine(int32_t, const KxGePoint3d&, const KxGePoint3d&, int32_t) override {
        calls.push_back({"infiniteLine"});
        return drawsInfiniteLines;
    }
    // Does no clipping: the two given points come back as the ends, so an xline through (0, 0, 0)
    // and (1, 1, 0) becomes the segment between them. The call is not noted.
    int32_t clipInfiniteLine(const KxGePoint3d& first, const KxGePoint3d& second, int32_t,
                             KxGePoint3d& start, KxGePoint3d& end) override {
        start = first;
        end = second;
        return 1;
    }
    void polygon(int32_t, const KxGixPolygonRecord& record) override {
        note("polygon", record.points, record.count, record.colour, record.fill);
    }
    void face(int32_t, const KxGixFaceRecord& record) override {
        note("face", record.points, record.count, record.colour, record.fill);
    }
    void ownerDraw(int32_t, const KxGixOwnerDrawRecord&) override {
        calls.push_back({"ownerDraw"});
    }
    // Keeps the origin as the single point; the image's size and directions are dropped.
    void rasterImage(int32_t, const KxGixRasterImageRecord& record) override {
        calls.push_back({"rasterImage", {record.origin}, record.colour});
    }

    /// The calls of one kind.
    std::vector<Received> of(const std::string& kind) const {
        // The result holds copies, so it stays valid after calls is cleared or grows.
        std::vector<Received> found;
        for (const Received& call : calls) {
            if (call.kind == kind) found.push_back(call);
        }
        return found;
    }
    /// The codes of the events, in order.
    std::vector<int32_t> events() const {
        std::vector<int32_t> codes;
        for (const Received& call : calls) {
            if (call.kind == "notify") codes.push_back(call.flag);
        }
        return codes;
    }

    std::vector<Received> calls;
    int32_t drawsText = 0;
    int32_t drawsInfiniteLines = 0;

private:
    void note(const char* kind, const KxGePoint3d* points, int32_t count, int32_t colour,
              int32_t flag) {
        // Copies the points, because the record's pointer need not outlive the call. A count of 0
        // gives an empty list, and value stays 0.
        calls.push_back({kind, std::vector<KxGePoint3d>(points, points + count), colour, flag});
    }
};

/// A new drawing, and a context with one viewport.
class DrawingTest : public testing::Test {
protected:
    // The database made with true already holds *MODEL_SPACE and layer 0, which the tests look up
    // without adding them.
    DrawingTest() : db(true) {
        // Fills in viewportId, which is -1 until then; the set on the next line needs the id, so
        // the order matters.
        context->viewportManager()->addViewport(&viewport, &taker, viewportId);
        set = KxGixViewportSet(context->viewportManager(), {viewportId});
    }

    KxDbObjectId modelSpace() const { return blockNamed("*MODEL_SPACE"); }

    KxDbObjectId blockNamed(const char* name) const {
        KxDbObjectId id;
        // The table is held by a temporary and released at the end of this statement, so a later
        // statement can open it for writing.
        KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)->getAt(name, id);
        return id;
    }

    /// Adds the entity to a block, model space unless another is given, and closes it.
    KxDbObjectId append(KxDbEntity* entity, KxDbObjectId block = {}) {
        // Takes charge of closing the entity when the function returns. The id in the return
        // statement is read before that happens, while the entity is still open.
        const KxDbOpened added(entity);
        // A null id, the default, stands for model space.
        const KxDbOpened<KxDbBlockTableRecord> record(block ? block : modelSpace(),
                                                      KxDb::kForWrite);
        EXPECT_EQ(record->appendKxDbEntity(entity), Ozra::eOk);
        return entity->objectId();
    }

    KxDbObjectId addLayer(const char* name, uint16_t colour) {
        const KxDbOpened<KxDbLayerTableRecord> layer(new KxDbLayerTableRecord);
        layer->setName(name);
        layer->setColor(KxCmColor(colour));
        EXPECT_EQ(KxDbOpened<KxDbLayerTable>(db.layerTableId(), KxDb::kForWrite)->add(layer.get()),
                  Ozra::eOk);
        return layer->objectId();
    }

    // Gives an empty block; entities get into it by passing its id as the second argument of
    // append.
    KxDbObjectId addBlock(const char* name, const KxGePoint3d& basePoint) {
        const KxDbOpened<KxDbBlockTableRecord> block(new KxDbBlockTableRecord);
        block->setName(name);
        block->setOrigin(basePoint);
        EXPECT_EQ(KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForWrite)->add(block.get()),
                  Ozra::eOk);
        return block->objectId();
    }

    /// A linetype of the dash lengths; its pattern length is their sum of magnitudes.
    KxDbObjectId addLinetype(const char* name, const std::vector<double>& dashes,
                             bool scaledToFit = false) {
        const KxDbOpened<KxDbLinetypeTableRecord> linetype(new KxDbLinetypeTableRecord);
        linetype->setName(name);
        linetype->setNumDashes(static_cast<int>(dashes.size()));
        double length = 0;
        for (size_t i = 0; i < dashes.size(); ++i) {
            linetype->setDashLengthAt(static_cast<int>(i), dashes[i]);
            length += std::fabs(dashes[i]);
        }
        // The dashes {0.5, -0.5} give 1 and {0, -5} give 5: gaps are negative, so a plain sum
        // would be 0 for the first.
        linetype->setPatternLength(length);
        linetype->setIsScaledToFit(scaledToFit);
        EXPECT_EQ(KxDbOpened<KxDbLinetypeTable>(db.linetypeTableId(), KxDb::kForWrite)
                      ->add(linetype.get()),
                  Ozra::eOk);
        return linetype->objectId();
    }

    void drawModelSpace() {
        // Opens model space for reading, which works because append has closed it again by the
        // time it returns.
        const KxDbOpened<KxDbBlockTableRecord> space(modelSpace(), KxDb::kForRead);
        context->drawBlockTableRecord(space.get(), &set, nullptr, nullptr);
    }

    // Declared first, so the database is built before the context and destroyed after it.
    KxDbDatabase db;
    std::unique_ptr<KxGixContext> context{newKxGixContext()};
    TestViewport viewport;
    RecordingTaker taker;
    int16_t viewportId = -1;
    KxGixViewportSet set;
};

}  // namespace test
