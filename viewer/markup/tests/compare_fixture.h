/*
 * Builds two drawings in memory and runs the comparison engine on them directly, without documents
 * or dialogs. A test fills a and b through the static helpers, calls prepare() to get a job and an
 * empty result drawing, passes the job to run(), and reads the outcome with resultEntities(). The
 * fixture owns the three drawings, and a job only borrows them.
 */
#pragma once

#include <string>
#include <vector>

#include "viewengine/model/tests/test_drawing.h"
#include "viewer/markup/compare/compare_engine.h"
#include "viewer/markup/compare/compare_result.h"
#include "viewer/markup/compare/drawing_index.h"

namespace test {

/// Two drawings made entity by entity, with the handles that a test gives them.
class CompareTest : public testing::Test {
protected:
    CompareTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    ~CompareTest() override {
        // Members are destroyed after this body has run, which would be after dwgTerm(). The
        // drawings are released by hand so that the library is still up when they go.
        result.reset();
        a.reset();
        b.reset();
        dwgTerm();
    }

    // Handles are switched on but not generated, so an entity keeps the number that handled()
    // gives it.
    static Drawing handledDrawing() {
        Drawing dwg = newDrawing();
        const std::int16_t on = 1;
        dwgSetHeaderVar(dwg.get(), "HANDLING", &on);
        dwgSetHandleGen(dwg.get(), 0);
        return dwg;
    }

    // The pattern length 1.5 is the sum of a dash of 1.0 and a gap of 0.5. The index stays -1 if
    // the linetype cannot be added.
    static int addLinetype(const Drawing& dwg, const char* name) {
        DwgLtype linetype{};
        dwgLtypeReset(&linetype);
        const double dashes[] = {1.0, -0.5};
        dwgLtypeSetup(&linetype, name, name, 'A', 2, 1.5, dashes);
        int index = -1;
        dwgLtypeAdd(dwg.get(), &linetype, &index);
        return index;
    }

    static int addLayer(const Drawing& dwg, const char* name, int linetype, int flags = 0) {
        DwgLayer layer{};
        dwgLayerReset(&layer);
        dwgLayerSetup(&layer, name, 7, linetype, flags);
        int index = -1;
        dwgLayerAdd(dwg.get(), &layer, &index);
        return index;
    }

    // Stores the handle with its low byte last: 0x1234 puts 0x34 in the last byte and 0x12 in the
    // one before. Just these two bytes are written, so handles have to stay within 0xFFFF.
    static DwgEntRecord handled(DwgEntRecord record, int handle, int layer = 0) {
        record.header.handle[DWG_HANDLE_SIZE - 1] = static_cast<std::uint8_t>(handle);
        record.header.handle[DWG_HANDLE_SIZE - 2] = static_cast<std::uint8_t>(handle >> 8);
        record.header.layer = static_cast<std::uint16_t>(layer);
        return record;
    }

    /// The job for `a` and `b` with the five default layers, ready to run.
    QvCompareJob prepare(bool geometryOnly = true) {
        // Replaces the former result, so a job from an earlier call must not be used any more.
        // Both drawings have to be filled by now, because their tables and extents are taken over
        // below.
        result = newDrawing();
        QvCompareJob job;
        job.drawingA = a.get();
        job.drawingB = b.get();
        job.result = result.get();
        // Names and colours go by position, so their order has to follow the numbering of the
        // categories.
        const char* names[] = {"UNCHANGED", "ONLY_IN_A", "ONLY_IN_B", "CHANGED_A", "CHANGED_B"};
        const int colours[] = {2, 1, 5, 4, 6};
        for (int i = 0; i < kCategoryCount; ++i) {
            QvSetCategoryName(job.categories[i], names[i]);
            job.categories[i].colour = colours[i];
        }
        job.geometryOnly = geometryOnly;
        job.differenceLimit = 1000;
        job.limitEnabled = 1;
        QvCompareCopyTables(job);
        QvCompareSetExtents(job);
        QvCompareAddLayers(job);
        return job;
    }

    int run(QvCompareJob& job) {
        EXPECT_EQ(QvCompareLoadIndexes(job), 0);
        return QvCompareDrawings(job);
    }

    /// "TYPE on LAYER" for each main entity of the result, and its linetype's name where it has
    /// one of its own.
    std::vector<std::string> resultEntities() const {
        std::vector<std::string> entities;
        dwgSetFilterOnOff(result.get(), 1);
        dwgSetSequenceFilter(result.get(), 1);
        for (DwgEntId id = dwgEntFirst(result.get(), DWG_ENTITY_SECTION); id;
             id = dwgEntNext(result.get())) {
            const tarvos::ScopedEntity entity(result.get(), id);
            char type[DWG_NAME_SIZE] = {};
            dwgEntName(&entity, type);
            DwgLayer layer{};
            dwgLayerGet(result.get(), entity.header.layer, &layer);
            std::string text = std::string(type) + " on " + layer.name;
            DwgLtype linetype{};
            // Values from DWG_LTYPE_BYBLOCK_OLD upwards are not positions in the linetype table,
            // so they are ruled out before the lookup.
            if (entity.header.linetype < DWG_LTYPE_BYBLOCK_OLD &&
                dwgLtypeGet(result.get(), entity.header.linetype, &linetype) == DWG_OK) {
                text += std::string(" ") + linetype.name;
            }
            entities.push_back(text);
        }
        return entities;
    }

    ScratchFolder folder;
    Drawing a;
    Drawing b;
    Drawing result;
};

}  // namespace test
