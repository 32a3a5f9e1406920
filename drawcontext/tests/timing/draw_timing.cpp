// Times drawing a mixed drawing of 100,000 entities through the drawing context, into a
// receiver that only counts what it gets, against the database's own world draw of the same
// entities into a graphics context that only counts primitives and expands blocks. Both draw the
// entities that are already read; reading the file is not timed. It prints the figure and fails on
// nothing; an optimised build gives the figure that counts.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/mixed_drawing.h"
#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/entity.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "database/include/viewport_draw.h"
#include "drawcontext/include/context.h"
#include "drawcontext/include/vector_taker.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"

namespace {

// The label given to benchLine spells this number out, so the two have to change together.
constexpr int kEntities = 100'000;
// Also the divisor that turns the taker's totals into figures for one round.
constexpr int kRounds = 3;
constexpr double kTarget = 1.5;

// The library's side ------------------------------------------------------------------------------

class CountingTaker : public KxGixVectorTaker {
public:
    int32_t notify(const KxGixTakerEvent* event) override { return event->code; }
    // Text adds nothing here, while CountingGeometry counts it as a primitive, so the two printed
    // counts need not agree.
    int32_t text(int32_t, const KxGixTextRecord&) override { return 0; }
    void polyline(int32_t, const KxGixPointListRecord& record) override { count(record.count); }
    void viewPolyline(int32_t, const KxGixViewPolylineRecord& record) override {
        count(record.count);
    }
    int32_t infiniteLine(int32_t, const KxGePoint3d&, const KxGePoint3d&, int32_t) override {
        // Counted by the two points that define the line.
        count(2);
        return 1;
    }
    int32_t clipInfiniteLine(const KxGePoint3d&, const KxGePoint3d&, int32_t, KxGePoint3d&,
                             KxGePoint3d&) override {
        // The two output points are left as the caller had them.
        return 0;
    }
    void polygon(int32_t, const KxGixPolygonRecord& record) override { count(record.count); }
    void face(int32_t, const KxGixFaceRecord& record) override { count(record.count); }
    // Owner-drawn records and raster images have no point list to count, so they add a record and
    // no points.
    void ownerDraw(int32_t, const KxGixOwnerDrawRecord&) override { count(0); }
    void rasterImage(int32_t, const KxGixRasterImageRecord&) override { count(0); }

    long records = 0;
    long points = 0;

private:
    // Two additions for each record, so that the time measured is spent almost wholly in the
    // context and not in its receiver.
    void count(int32_t pointCount) {
        ++records;
        points += pointCount;
    }
};

// A plan view in which eye, model and world coordinates coincide and one unit is one pixel, so the
// drawing is timed without scaling or perspective of the view's own.
class PlanViewport : public KxGiViewport {
public:
    void modelToEyeTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void eyeToModelTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void worldToEyeTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    void eyeToWorldTransform(KxGeMatrix3d& xform) const override { xform.setToIdentity(); }
    bool isPerspective() const override { return false; }
    bool applyPerspective(KxGePoint3d&) const override { return false; }
    bool removePerspective(KxGePoint3d&) const override { return false; }
    void pixelsPerUnit(const KxGePoint3d&, KxGePoint2d& pixels) const override { pixels.set(1, 1); }
    void cameraLocation(KxGePoint3d& location) const override { location.set(0, 0, 1); }
    void cameraTarget(KxGePoint3d& target) const override { target = KxGePoint3d::kOrigin; }
    void cameraUpVector(KxGeVector3d& up) const override { up = KxGeVector3d::kYAxis; }
    int32_t viewportId() const override { return 2; }
    int16_t windowId() const override { return 1; }
    void deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const override {
        lowerLeft.set(0, 0);
        upperRight.set(0, 0);
    }
    bool clipPlanes(bool&, bool&, double&, double&) const override { return false; }
    const KxGeVector3d& viewDirection() const override { return KxGeVector3d::kZAxis; }
    double scaleX() const override { return 1; }
    double scaleY() const override { return 1; }
    double lensValue() const override { return 0; }
    int32_t reservedFlag() const override { return 1; }
    bool acceptsId(int32_t) const override { return true; }
};

// The yardstick: a world draw that counts --------------------------------------------------------

/// Keeps the model transforms and block references that entities push, and nothing else.
class CountingContext : public KxGiContext {
public:
    // The identity at the bottom of the stack stays there for the life of the context, which is
    // why back() is used elsewhere without a check for empty.
    explicit CountingContext(KxDbDatabase* database) : m_database(database) {
        m_transforms.push_back(KxGeMatrix3d::kIdentity);
        m_inverse = KxGeMatrix3d::kIdentity;
    }

    int32_t extentsMode() const override { return 0; }
    void addToExtents(const KxGePoint3d&) override {}
    int32_t reservedQuery() const override { return 0; }
    int32_t stateValue() const override { return 0; }
    int32_t pushModelTransform(const KxGeMatrix3d& xform) override {
        // The new transform goes on the right, so it acts on a point first and the enclosing ones
        // after it. With a shift by 10 outside and a scale of 2 pushed inside, x = 1 becomes 2 and
        // then 12.
        m_transforms.push_back(m_transforms.back() * xform);
        // Kept beside the stack because worldToModelTransform returns a reference and needs a
        // matrix that lasts. It must be renewed whenever the top changes.
        m_inverse = m_transforms.back().inverse();
        return 0;
    }
    int32_t pushModelTransform(const KxGeVector3d& normal) override {
        // Goes through the matrix overload, so both kinds of push are undone by the same
        // popModelTransform.
        return pushModelTransform(KxGeMatrix3d::planeToWorld(normal));
    }
    int32_t popModelTransform() override {
        // A pop too many leaves the bottom identity in place.
        if (m_transforms.size() > 1) m_transforms.pop_back();
        m_inverse = m_transforms.back().inverse();
        return 0;
    }
    const KxGeMatrix3d& modelToWorldTransform() const override { return m_transforms.back(); }
    const KxGeMatrix3d& worldToModelTransform() const override { return m_inverse; }
    void pushBlockReference(const KxDbBlockReference* reference) override {
        // The pointer is stored as it comes, so the reference has to stay open until it is popped.
        // popBlockReference takes one transform off the stack, so exactly one has to be pushed
        // along with each reference.
        m_references.push_back(reference);
        pushBlockTransform(*reference);
    }
    void popBlockReference() override {
        // Needs a matching pushBlockReference before it: unlike the transforms, this stack has no
        // bottom entry and no check.
        m_references.pop_back();
        popModelTransform();
    }
    const KxDbBlockReference* currentBlockReference() const override {
        // Null means that drawing is outside any block reference.
        return m_references.empty() ? nullptr : m_references.back();
    }
    KxDbDatabase* database() const override { return m_database; }

private:
    KxDbDatabase* m_database;
    std::vector<KxGeMatrix3d> m_transforms;
    KxGeMatrix3d m_inverse;
    std::vector<const KxDbBlockReference*> m_references;
};

// Plain storage for the current traits. The world draw sets colour, layer and linetype before each
// entity; fill type and thickness keep their last value until an entity changes them. The counting
// geometry reads none of them.
class CountingTraits : public KxGiSubEntityTraits {
public:
    void setColor(int16_t color) override { m_color = color; }
    void setLayer(KxDbObjectId layer) override { m_layer = layer; }
    void setLineType(KxDbObjectId linetype) override { m_linetype = linetype; }
    void setMarker(int32_t) override {}
    void setFillType(KxGiFillType fillType) override { m_fill = fillType; }
    int16_t color() const override { return m_color; }
    KxDbObjectId layerId() const override { return m_layer; }
    KxDbObjectId lineTypeId() const override { return m_linetype; }
    KxGiFillType fillType() const override { return m_fill; }
    void setThickness(double thickness) override { m_thickness = thickness; }
    double thickness() const override { return m_thickness; }

private:
    int16_t m_color = 256;
    KxDbObjectId m_layer;
    KxDbObjectId m_linetype;
    KxGiFillType m_fill = kFillOutline;
    double m_thickness = 0;
};

/// Counts each primitive and its points, which it carries into world coordinates.
class CountingGeometry : public KxGiWorldGeometry {
public:
    // Shares the world draw's context, so a transform pushed by an entity applies at once to the
    // points counted next.
    explicit CountingGeometry(CountingContext& context) : m_context(context) {}

    void getModelToWorldTransform(KxGeMatrix3d& xform) const override {
        xform = m_context.modelToWorldTransform();
    }
    void getWorldToModelTransform(KxGeMatrix3d& xform) const override {
        xform = m_context.worldToModelTransform();
    }
    void setExtents(const KxGePoint3d*) override {}
    bool circle(const KxGePoint3d& first, const KxGePoint3d&, const KxGePoint3d&) override {
        // Circles and arcs are not broken into segments: whatever their size, they cost one
        // transformed point.
        return count(&first, 1);
    }
    bool circle(const KxGePoint3d& center, double, const KxGeVector3d&) override {
        return count(&center, 1);
    }
    bool arc(const KxGePoint3d& start, const KxGePoint3d&, const KxGePoint3d&,
             KxGiArcType) override {
        return count(&start, 1);
    }
    bool arc(const KxGePoint3d& center, double, const KxGeVector3d&, const KxGeVector3d&, double,
             KxGiArcType) override {
        return count(&center, 1);
    }
    bool polyline(uint32_t n, const KxGePoint3d* points, const KxGeVector3d*) override {
        return count(points, n);
    }
    bool polygon(uint32_t n, const KxGePoint3d* points) override { return count(points, n); }
    bool mesh(uint32_t rows, uint32_t columns, const KxGePoint3d* points, const KxGiEdgeData*,
              const KxGiFaceData*, const KxGiVertexData*) override {
        // The points form a full grid: 3 rows of 4 columns make 12.
        return count(points, rows * columns);
    }
    bool shell(uint32_t n, const KxGePoint3d* points, uint32_t, const int32_t*, const KxGiEdgeData*,
               const KxGiFaceData*, const KxGiVertexData*, const resbuf*) override {
        return count(points, n);
    }
    bool text(const KxGePoint3d& position, const KxGeVector3d&, const KxGeVector3d&, const char*,
              int32_t, bool, const KxGiTextStyle&) override {
        return count(&position, 1);
    }
    bool text(const KxGePoint3d& position, const KxGeVector3d&, const KxGeVector3d&, double, double,
              double, const char*) override {
        return count(&position, 1);
    }
    bool xline(const KxGePoint3d& first, const KxGePoint3d&) override { return count(&first, 1); }
    bool ray(const KxGePoint3d& start, const KxGePoint3d&) override { return count(&start, 1); }
    // Counts the primitive but no points; with a count of 0 the null pointer is not read.
    bool pline(const KxDbPolyline&, uint32_t, uint32_t) override { return count(nullptr, 0); }

    long primitives = 0;
    double sum = 0;

private:
    // Every primitive ends here. Each point is multiplied by the full current transform, though
    // just its x enters the sum, so that the yardstick does work in proportion to the points.
    // Adding a primitive without going through this method would leave it out of the printed
    // count.
    bool count(const KxGePoint3d* points, uint32_t n) {
        ++primitives;
        for (uint32_t i = 0; i < n; ++i) sum += (m_context.modelToWorldTransform() * points[i]).x;
        return false;
    }

    CountingContext& m_context;
};

// Ties the counting context, traits and geometry together and walks a block's entities. An entity
// draws itself into geometry(); when it asks for a block through drawBlockRecord, drawRecord runs
// again one level down, so nested blocks are expanded by recursion.
class CountingWorldDraw : public KxGiWorldDraw {
public:
    explicit CountingWorldDraw(KxDbDatabase* database)
        : m_context(database), m_geometry(m_context) {}

    // The regen type, deviation and isoline count are fixed, so each round asks the entities for
    // the same work.
    KxGiRegenType regenType() const override { return kRegenDisplay; }
    bool regenAbort() const override { return false; }
    KxGiSubEntityTraits& subEntityTraits() override { return m_traits; }
    KxGiWorldGeometry& geometry() override { return m_geometry; }
    bool isQuickDraw() const override { return false; }
    double deviation(KxGiDeviationType, const KxGePoint3d&) const override { return 0.1; }
    int32_t numberOfIsolines() const override { return 4; }
    KxGiContext* context() override { return &m_context; }
    void drawBlockRecord(KxDbBlockTableRecord* record) override { drawRecord(*record); }
    void drawEntity(KxDbEntity* entity) override { draw(*entity); }

    void drawRecord(const KxDbBlockTableRecord& record) {
        KxDbBlockTableRecordIterator* iterator = nullptr;
        // On failure there is no iterator to own, so the record is left out without a message.
        if (record.newIterator(iterator) != Ozra::eOk) return;
        // newIterator hands over a raw pointer; owning it here frees it on the way out.
        const std::unique_ptr<KxDbBlockTableRecordIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            KxDbEntity* entity = nullptr;
            // An entity that can't be opened is skipped, and the loop still steps on to the next.
            if (iterator->getEntity(entity, KxDb::kForRead) != Ozra::eOk) continue;
            draw(*entity);
            // getEntity leaves the entity open, so each one is closed before the next step; the
            // two calls must stay paired if the loop changes.
            entity->close();
        }
    }

    long primitives() const { return m_geometry.primitives; }

private:
    void draw(KxDbEntity& entity) {
        // Set before worldDraw, so that an entity starts from its own properties and not from
        // those of the one drawn before it. It may still change them while it draws.
        m_traits.setColor(static_cast<int16_t>(entity.colorIndex()));
        m_traits.setLayer(entity.layerId());
        m_traits.setLineType(entity.linetypeId());
        entity.worldDraw(this);
    }

    // Declared before the geometry, which takes a reference to it when it is built: members are
    // initialised in the order of declaration.
    CountingContext m_context;
    CountingTraits m_traits;
    CountingGeometry m_geometry;
};

// The figure --------------------------------------------------------------------------------------

KxDbObjectId modelSpaceOf(KxDbDatabase& db) {
    KxDbObjectId id;
    KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)->getAt("*MODEL_SPACE", id);
    return id;
}

}  // namespace

int main() {
    // Comes before the first database is made; its counterpart at the end comes after the last one
    // is gone.
    kxdbStartUp();
    // The process id keeps runs that overlap from writing to the same folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brisca-draw-timing-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "mixed.dxf").string();
    {
        // The inner block ends the life of the database, the open record and the context before
        // the folder is removed and the library shut down.
        if (!bench::writeMixedDrawing(path, kEntities)) {
            std::fprintf(stderr, "the mixed drawing could not be written\n");
            return 0;
        }
        KxDbDatabase db(false);
        if (db.dxfIn(path.c_str()) != Ozra::eOk) {
            std::fprintf(stderr, "the mixed drawing could not be read\n");
            return 0;
        }
        // Opened once, ahead of both measurements, so that neither of them includes finding or
        // opening model space.
        const KxDbOpened<KxDbBlockTableRecord> space(modelSpaceOf(db), KxDb::kForRead);

        const std::unique_ptr<KxGixContext> context(newKxGixContext());
        PlanViewport viewport;
        CountingTaker taker;
        int16_t id = -1;
        context->viewportManager()->addViewport(&viewport, &taker, id);
        // Built after addViewport, which fills in the id.
        KxGixViewportSet set(context->viewportManager(), {id});
        // Both sides are measured with the same number of rounds and the same clock; changing one
        // alone would make the ratio meaningless.
        const double library = timing::bestSecondsOf(
            kRounds, [&] { context->drawBlockTableRecord(space.get(), &set, nullptr, nullptr); },
            timing::threadSeconds);

        long primitives = 0;
        const double database = timing::bestSecondsOf(
            kRounds,
            [&] {
                // A new world draw in each round starts its count at zero, so primitives ends up
                // as the count of one round.
                CountingWorldDraw draw(&db);
                draw.drawRecord(*space);
                primitives = draw.primitives();
            },
            timing::threadSeconds);
        // The one taker lives through all the rounds and its totals are divided here: 300,000
        // records over 3 rounds print as 100,000. The primitives are already for one round.
        std::printf("library: %ld records of %ld points; database: %ld primitives\n",
                    taker.records / kRounds, taker.points / kRounds, primitives);
        timing::benchLine(
            "drawing a mixed drawing of 100,000 entities through the drawing context, against "
            "the database's world draw of its entities",
            library, database, kTarget, "s");
    }
    std::filesystem::remove_all(folder);
    kxdbShutDown();
    return 0;
}
