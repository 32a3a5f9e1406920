// A drawing file whose solids were written with the modeler reads whole without it, and a solid's
// display cache is read past exactly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/peek.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/include/block_reference.h"
#include "database/include/block_table.h"
#include "database/include/body.h"
#include "database/include/line.h"
#include "database/include/region.h"
#include "database/include/rx_class.h"
#include "database/include/solid_3d.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/cache_skip.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler/modeler_data.h"
#include "modeler/kernel/kxil.h"
#include "modeler/testing/recording_draw.h"
#include "modeler/testing/solid_builder.h"

namespace {

using namespace Ozra;

constexpr char kXrefName[] = "PLAN";

/// A region, a 3D solid and a body whose text no kernel reads, as a file from elsewhere may hold.
std::string refusedSolids() {
    std::string groups;
    int handle = 0x30;
    for (const char* type : {"REGION", "3DSOLID", "BODY"}) {
        groups += dxfEntity(type, std::to_string(handle++), "0", "ModelerGeometry",
                            "70=0 1=shape_text_1 1=no_kernel_reads_this");
    }
    return groups;
}

class SolidFiling : public FileTest {
protected:
    void SetUp() override { ASSERT_TRUE(kxdbIsModelerAvailable()); }

    // A read without the module runs in a process of its own, so that the other tests keep it.
    static void withoutTheModule(const std::function<void()>& run) {
        kxdbModelerShutdown(true);
        kxdbSetModelerFileName("absent.so");
        run();
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    }

    /// A line, the refused solids, an external reference, a line, a drawn sphere and a line: the
    /// sphere's record holds its isolines and the edges that they keep.
    std::string writeDrawing() {
        const std::string lines =
            dxfEntity("LINE", "2A", "0", "Line", "10=0 20=0 11=1 21=0") + refusedSolids();
        EXPECT_EQ(readDxf(dxfText(release14Groups(lines))), eOk) << messages;
        addXref();
        append(new KxDbLine({0, 1, 0}, {1, 1, 0}));
        auto sphere = solids::sphere({5, 5, 5}, 2);
        EXPECT_TRUE(sphere);
        solids::RecordingDraw draw;
        sphere->worldDraw(&draw);
        EXPECT_FALSE(draw.recorded.polylines.empty() && draw.recorded.circles == 0);
        append(sphere.release());
        append(new KxDbLine({0, 2, 0}, {1, 2, 0}));
        const std::string path = pathOf("solids.dwg");
        EXPECT_EQ(db->saveAs(path.c_str()), eOk);
        db.reset();
        return path;
    }

    void addXref() {
        auto* block = new KxDbBlockTableRecord;
        block->setName(kXrefName);
        block->setIsFromExternalReference(true);
        ASSERT_EQ(block->setPathName(pathOf("plan.dwg").c_str()), eOk);
        KxDbObjectId blockId;
        {
            const KxDbOpened<KxDbBlockTable> table(db->blockTableId(), KxDb::kForWrite);
            ASSERT_EQ(table->add(blockId, block), eOk);
        }
        EXPECT_EQ(block->close(), eOk);
        append(new KxDbBlockReference({5, 0, 0}, blockId));
    }

    void append(KxDbEntity* entity) {
        const KxDbOpened<KxDbBlockTableRecord> space(db->imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        ASSERT_EQ(space->appendKxDbEntity(entity), eOk);
        EXPECT_EQ(entity->close(), eOk);
    }

    void read(const std::string& path) {
        db = std::make_unique<KxDbDatabase>(false);
        ASSERT_EQ(db->readDwgFile(path.c_str(), KxDbDatabase::kShareAll), eOk);
    }

    /// The classes of model space in order; a proxy would show as one.
    std::vector<std::string> modelSpaceKinds() const {
        std::vector<std::string> kinds;
        for (const KxDbObjectId id : modelSpace()) {
            const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
            kinds.push_back(entity ? entity->isA()->name() : "unreadable");
        }
        return kinds;
    }

    bool hasXref() const {
        const KxDbOpened<KxDbBlockTable> table(db->blockTableId(), KxDb::kForRead);
        KxDbObjectId blockId;
        if (table->getAt(kXrefName, blockId) != eOk) return false;
        return KxDbOpened<KxDbBlockTableRecord>(blockId, KxDb::kForRead)->isFromExternalReference();
    }

    /// Whether the last solid of model space has its body.
    bool sphereHasBody() const {
        const std::vector<KxDbObjectId> ids = modelSpace();
        const KxDbOpened<KxDb3dSolid> sphere(ids.at(ids.size() - 2), KxDb::kForRead);
        return sphere && !sphere->isNull();
    }
};

const std::vector<std::string> kWritten{"KxDbLine",    "KxDbRegion", "KxDb3dSolid",
                                        "KxDbBody",    "KxDbLine",   "KxDbBlockReference",
                                        "KxDb3dSolid", "KxDbLine"};

TEST_F(SolidFiling, ADrawingWrittenWithTheModelerReadsWholeWithoutItAndWithIt) {
    const std::string path = writeDrawing();
    // The reference was added before the second line.
    std::vector<std::string> expected = kWritten;
    std::swap(expected[4], expected[5]);

    read(path);
    EXPECT_EQ(modelSpaceKinds(), expected);
    EXPECT_TRUE(hasXref());
    EXPECT_TRUE(sphereHasBody());
    db.reset();

    // Saved without the modeler, the sphere keeps its text for the next reader that has one.
    const std::string again = pathOf("again.dwg");
    EXPECT_EXIT(withoutTheModule([&] {
                    read(path);
                    EXPECT_EQ(modelSpaceKinds(), expected);
                    EXPECT_TRUE(hasXref());
                    EXPECT_FALSE(sphereHasBody());
                    EXPECT_EQ(db->saveAs(again.c_str()), eOk);
                }),
                testing::ExitedWithCode(0), "");

    read(again);
    EXPECT_EQ(modelSpaceKinds(), expected);
    EXPECT_TRUE(hasXref());
    EXPECT_TRUE(sphereHasBody());
}

/// A cache as the module writes it for a drawn sphere, whose isolines keep their edges.
class CacheSkip : public SolidFiling {
protected:
    void SetUp() override {
        SolidFiling::SetUp();
        db = std::make_unique<KxDbDatabase>();
        ASSERT_TRUE(kxil::api_make_sphere({5, 5, 5}, 2, m_body).ok());
        m_cache = KxModeler::newCache(nullptr);
        m_map = KxModeler::newMap(nullptr);
        solids::RecordingDraw draw;
        KxModeler::draw(m_body, &draw, 1, m_cache, m_map);
    }
    void TearDown() override {
        KxModeler::deleteCache(m_cache);
        KxModeler::deleteMap(m_map);
        KxModeler::deleteEntity(m_body);
    }

    kxil::BODY* m_body = nullptr;
    KxModeler::Handle m_cache = nullptr;
    KxModeler::Handle m_map = nullptr;
};

TEST_F(CacheSkip, EndsExactlyWhereTheModulesCacheEnds) {
    for (const bool isWanted : {true, false}) {
        SCOPED_TRACE(isWanted);
        KxDbBitStreamFiler filer(db.get());
        ASSERT_EQ(KxModeler::writeCache(m_cache, &filer, isWanted), eOk);
        const int64_t end = filer.stream().bitPosition();
        constexpr uint32_t kAfter = 0x5A5A;
        filer.writeUInt32(kAfter);
        filer.stream().seekBit(0);
        EXPECT_EQ(kxdbModelerSkipCache(&filer), eOk);
        EXPECT_EQ(filer.stream().bitPosition(), end);
        EXPECT_EQ(filer.next<uint32_t>(), kAfter);
    }
}

// The cache of a drawn sphere has isolines that keep edges; cut anywhere, it must be refused and
// never read beyond its bytes.
TEST_F(CacheSkip, RefusesEveryCutOfTheCache) {
    KxDbBitStreamFiler whole(db.get());
    ASSERT_EQ(KxModeler::writeCache(m_cache, &whole, true), eOk);
    const int64_t bits = whole.stream().bitPosition();
    ASSERT_GT(bits, 1000);
    constexpr int64_t kStep = 97;
    for (int64_t cut = 1; cut < bits; cut += kStep) {
        KxDbBitStreamFiler filer(db.get());
        ASSERT_EQ(whole.stream().copyBitsTo(filer.stream(), 0, cut), eOk);
        filer.stream().seekBit(0);
        EXPECT_EQ(kxdbModelerSkipCache(&filer), eUnreadableObject) << cut;
    }
}

TEST_F(CacheSkip, RefusesAWireOfNoKindAndEdgesInTheKernelsBinaryForm) {
    constexpr uint8_t kNoKind = 9;
    KxDbBitStreamFiler noKind(db.get());
    noKind.write(true, false, int32_t{0}, true, int32_t{1});
    noKind.write(kNoKind, int32_t{1}, uint16_t{7}, int32_t{-1}, uint16_t{0}, false);
    noKind.stream().seekBit(0);
    EXPECT_EQ(kxdbModelerSkipCache(&noKind), eUnreadableObject);

    // Only the kernel knows where its binary form ends.
    KxDbBitStreamFiler binary(db.get());
    binary.write(true, false, int32_t{0}, false, int32_t{0});
    KxModeler::List edges;
    edges.append(m_body);
    ASSERT_EQ(kxdbModelerSaveBodies(0, nullptr, &binary, edges), eOk);
    binary.stream().seekBit(0);
    EXPECT_EQ(kxdbModelerSkipCache(&binary), eUnreadableObject);
}

}  // namespace
