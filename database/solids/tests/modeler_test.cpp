#include <functional>

#include "database/core/filers/bit_stream_filer.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/include/dictionary.h"
#include "database/include/ellipse.h"
#include "database/include/proxy.h"
#include "database/include/region.h"
#include "database/include/resource_strings.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"
#include "database/solids/messages.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler/modeler_data.h"
#include "database/solids/statuses.h"

namespace {

using namespace Ozra;

class Modeler : public EntityTest {
protected:
    /// Version 1 of a line of 600 characters, and of enough lines to need several chunks.
    static DxfGroups solidGroups() {
        DxfGroups groups{{100, "KxDbModelerGeometry"}, {70, 1}};
        groups.push_back({3, std::string(255, 'a')});
        groups.push_back({3, std::string(255, 'b')});
        groups.insert(groups.end(), 60, {1, std::string(90, 'c')});
        return groups;
    }

    void expectTextSurvives(bool hasBody) {
        auto* solid = new KxDb3dSolid;
        ASSERT_EQ(readEntity(*solid, solidGroups()), eOk);
        const std::unique_ptr<KxDbObject> copy(KxDbObject::cast(solid->clone()));
        EXPECT_EQ(KxDb3dSolid::cast(copy.get())->isNull(), !hasBody);
        roundTrip(solid, [&](const KxDb3dSolid& read) {
            EXPECT_EQ(read.isNull(), !hasBody);
            const DxfGroups expected = solidGroups();
            const DxfGroups written = groupsOf(read);
            EXPECT_FALSE(std::ranges::search(written, expected).empty());
        });
    }

    static void useModule(const char* name) {
        kxdbModelerShutdown(true);
        kxdbSetModelerFileName(name);
    }

    // Stopping the modeler while a drawing still holds its bodies would leave them unfreed, so
    // it stops only once every test's drawing has gone.
    static void TearDownTestSuite() { useModule(""); }
};

TEST_F(Modeler, WithoutTheModuleASolidKeepsItsData) {
    useModule("absent.so");
    expectTextSurvives(false);
    EXPECT_FALSE(kxdbIsModelerStarted());
}

int timesPrinted(const std::string& output, KxDbSolidsMessage message) {
    const std::string text = kxdbString(message);
    int count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

TEST_F(Modeler, AMissingModuleIsReportedOnceWhateverAsksForIt) {
    useModule("absent.so");
    testing::internal::CaptureStdout();
    for (int round = 0; round < 2; ++round) {
        KxDb3dSolid solid;
        ASSERT_EQ(readEntity(solid, solidGroups()), eOk);
        EXPECT_TRUE(solid.isNull());
        EXPECT_NE(solid.transformBy(KxGeMatrix3d::kIdentity), eOk);
        EXPECT_EQ(kxdbAcisGetDeleteBulletins(), 0);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(timesPrinted(output, kModelerMissing), 1);
    EXPECT_EQ(timesPrinted(output, kModelerEntryMissing), 0);
}

TEST_F(Modeler, SplinesAndEllipsesNeverLoadTheModule) {
    useModule("text_modeler.so");
    const KxDbSpline spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    const KxDbEllipse ellipse({0, 0, 0}, KxGeVector3d::kZAxis, {2, 0, 0}, 0.5);
    double length = 0;
    EXPECT_EQ(spline.getDistAtParam(1e10, length), eOk);
    EXPECT_GT(length, 0);
    EXPECT_FALSE(groupsOf(ellipse).empty());
    EXPECT_FALSE(kxdbIsModelerStarted());
}

TEST_F(Modeler, EachMissingEntryIsReportedAtEveryCall) {
    useModule("text_modeler.so");
    KxDb3dSolid solid;
    ASSERT_EQ(readEntity(solid, solidGroups()), eOk);
    // The save version goes to the module before the text is written, and back after.
    testing::internal::CaptureStdout();
    groupsOf(solid);
    EXPECT_EQ(timesPrinted(testing::internal::GetCapturedStdout(), kModelerEntryMissing), 2);
    EXPECT_FALSE(kxdbSetAcisDwgVer(17));
    EXPECT_EQ(kxdbModelerSaveVersion(), kDefaultModelerSaveVersion);
}

TEST_F(Modeler, DeletingACacheOrAMapClearsItsHandleWhateverTheModuleAnswers) {
    // This module deletes neither: both entries are missing.
    useModule("text_modeler.so");
    int cache = 0;
    int map = 0;
    KxModeler::Handle cacheHandle = &cache;
    KxModeler::Handle mapHandle = &map;
    testing::internal::CaptureStdout();
    EXPECT_EQ(KxModeler::deleteDisplayCache(cacheHandle), eOk);
    EXPECT_EQ(KxModeler::deleteSubentityMap(mapHandle), eOk);
    EXPECT_EQ(timesPrinted(testing::internal::GetCapturedStdout(), kModelerEntryMissing), 2);
    EXPECT_EQ(cacheHandle, nullptr);
    EXPECT_EQ(mapHandle, nullptr);
}

TEST_F(Modeler, AnEmptySolidAnswersWithoutItsBody) {
    useModule("absent.so");
    KxDbRegion region;
    KxGeVector3d normal;
    double area = 1;
    double perimeter = 1;
    EXPECT_EQ(region.getNormal(normal), eOk);
    EXPECT_EQ(normal, KxGeVector3d::kZAxis);
    EXPECT_EQ(region.getArea(area), eOk);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(region.getPerimeter(perimeter), eOk);
    EXPECT_EQ(perimeter, 0);

    KxDb3dSolid solid;
    EXPECT_EQ(solid.createBox(1, 2, 3), eOk);
    EXPECT_TRUE(solid.isNull());
    EXPECT_EQ(solid.setColorIndex(257), eInvalidIndex);
}

TEST_F(Modeler, MarkersNameFacesAndEdges) {
    useModule("absent.so");
    const KxDb3dSolid solid;
    const struct {
        KxDb::SubentType type;
        int marker;
        int paths;
        ErrorStatus status;
    } cases[] = {
        {KxDb::kFaceSubentType, -3, 1, eOk},
        {KxDb::kEdgeSubentType, -3, 0, eOk},
        {KxDb::kEdgeSubentType, 4, 1, eOk},
        {KxDb::kFaceSubentType, 0, 0, eGeneralModelingFailure},
        {KxDb::kVertexSubentType, 2, 0, eBadSubentType},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.marker);
        int count = -1;
        KxDbFullSubentPath* paths = nullptr;
        EXPECT_EQ(solid.getSubentPathsAtGsMarker(each.type, each.marker, {}, {}, count, paths),
                  each.status);
        EXPECT_EQ(count, each.paths);
        if (count == 1) {
            EXPECT_EQ(paths[0].subentId().type(), each.type);
            EXPECT_EQ(paths[0].subentId().index(), std::abs(each.marker));
        }
        delete[] paths;
    }
}

TEST_F(Modeler, ABodyPassesThroughTheModule) {
    useModule("text_modeler.so");
    expectTextSurvives(true);
    EXPECT_TRUE(kxdbIsModelerStarted());
    EXPECT_FALSE(kxdbSetAcisDwgVer(17));
}

std::string scrambled(std::string text) {
    for (char& c : text) {
        if (c >= '!' && c <= '~') c = static_cast<char>(159 - c);
    }
    return text;
}

class ModelerBlocks : public Modeler {
protected:
    void SetUp() override { useModule("absent.so"); }

    static Ozra::ErrorStatus restore(int16_t version, const std::vector<std::string>& chunks,
                                     KxDbModelerShape& shape) {
        KxDbBitStreamFiler filer;
        filer.write(false, true, version);
        for (const std::string& chunk : chunks) {
            filer.writeUInt32(static_cast<uint32_t>(chunk.size()));
            filer.writeBytes(chunk.data(), chunk.size());
        }
        filer.writeUInt32(0);
        filer.stream().seekBit(0);
        return kxdbAcisRestoreEntityFromDwgFiler(&filer, shape);
    }
};

TEST_F(ModelerBlocks, RepairDecimalCommasOnlyInScrambledTextOfVersion106) {
    const struct {
        int16_t version;
        std::vector<std::string> chunks;
        std::string text;
    } cases[] = {
        {1, {scrambled("106 1,5 a,5\n")}, "106 1.5 a,5\n"},
        {1, {scrambled("700 1,5\n")}, "700 1,5\n"},
        {0, {"106 1,5\n"}, "106 1,5\n"},
        {1, {scrambled("106 1"), scrambled(",5 2,5\n")}, "106 1,5 2.5\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        KxDbModelerShape shape;
        ASSERT_EQ(restore(each.version, each.chunks, shape), eOk);
        EXPECT_EQ(shape.text, each.text);
    }
}

TEST_F(ModelerBlocks, RefuseOtherVersionsAndChunksBeyondTheBuffer) {
    KxDbModelerShape shape;
    EXPECT_EQ(restore(2, {"x"}, shape), eGeneralModelingFailure);
    EXPECT_EQ(restore(1, {std::string(4097, 'x')}, shape), eGeneralModelingFailure);
    EXPECT_EQ(restore(1, {std::string(4096, 'x')}, shape), eOk);
    EXPECT_EQ(shape.text->size(), 4096u);
}

TEST_F(ModelerBlocks, ANullBodyIsOneBoolean) {
    KxDbBitStreamFiler filer;
    ASSERT_EQ(kxdbAcisSaveEntityToDwgFiler(&filer, {}), eOk);
    EXPECT_EQ(filer.stream().bitSize(), 1);
    filer.stream().seekBit(0);
    KxDbModelerShape shape{reinterpret_cast<void*>(1), "x"};
    ASSERT_EQ(kxdbAcisRestoreEntityFromDwgFiler(&filer, shape), eOk);
    EXPECT_EQ(shape.body, nullptr);
    EXPECT_FALSE(shape.text);
}

TEST_F(ModelerBlocks, DxfRepairsCommasInEachGroupByItself) {
    const struct {
        DxfGroups lines;
        std::string text;
    } cases[] = {
        {{{1, "1,5"}}, "1.5"},
        {{{3, "1"}, {1, ",5"}}, "1,5"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        DxfGroups groups{{100, "KxDbModelerGeometry"}, {70, 0}};
        groups.insert(groups.end(), each.lines.begin(), each.lines.end());
        KxDb3dSolid solid;
        ASSERT_EQ(readEntity(solid, groups), eOk);
        const DxfGroups expected{{70, 1}, {1, scrambled(each.text)}};
        const DxfGroups written = groupsOf(solid);
        EXPECT_FALSE(std::ranges::search(written, expected).empty());
    }
}

TEST_F(Modeler, ASolidKeepsTheTextThatTheKernelRefuses) {
    useModule("text_modeler.so");
    // "refused" scrambled.
    const DxfGroups refused{{100, "KxDbModelerGeometry"}, {70, 1}, {1, "-:9*,:;"}};
    KxDb3dSolid solid;
    ASSERT_EQ(readEntity(solid, refused), eOk);
    EXPECT_TRUE(solid.isNull());
    const DxfGroups written = groupsOf(solid);
    EXPECT_FALSE(std::ranges::search(written, refused).empty());

    // In a drawing too, read from DXF and from DWG: the entity stays, empty, and keeps the text.
    auto* appended = new KxDb3dSolid;
    ASSERT_EQ(readEntity(*appended, refused), eOk);
    roundTrip(appended, [&](const KxDb3dSolid& read) {
        EXPECT_TRUE(read.isNull());
        const DxfGroups written = groupsOf(read);
        EXPECT_FALSE(std::ranges::search(written, refused).empty());
    });
}

// A drawing file keeps as filed a solid whose display cache cannot be read past, or leads the
// read beyond the record's data: the record is then read as a proxy, which keeps its links.
TEST_F(Modeler, ASolidWhoseCacheCannotBeReadPastIsKeptAsFiled) {
    useModule("absent.so");
    auto* filed = new KxDb3dSolid;
    ASSERT_EQ(readEntity(*filed, solidGroups()), eOk);
    const KxDbObjectId id = append(filed);
    static constexpr uint8_t kNoWireKind = 9;
    const struct {
        const char* damage;
        std::function<void(KxDbBitStreamFiler&)> write;
    } cases[] = {
        {"a wire of no kind",
         [](KxDbBitStreamFiler& filer) {
             filer.write(true, false, int32_t{0}, true, int32_t{1});
             filer.write(kNoWireKind, int32_t{1}, uint16_t{7}, int32_t{-1}, uint16_t{0}, false);
         }},
        {"a cache that the data ends in", [](KxDbBitStreamFiler& filer) { filer.write(true); }},
        {"a negative isoline record count",
         [](KxDbBitStreamFiler& filer) {
             filer.write(true, false, int32_t{0}, true, int32_t{-1});
         }},
        {"more isoline records than the data holds",
         [](KxDbBitStreamFiler& filer) {
             filer.write(true, false, int32_t{0}, true, int32_t{1000000});
         }},
        {"a negative silhouette count",
         [](KxDbBitStreamFiler& filer) {
             filer.write(true, false, int32_t{0}, false, int32_t{-5});
         }},
        {"a record with more points than the data holds",
         [](KxDbBitStreamFiler& filer) {
             filer.write(true, false, int32_t{0}, true, int32_t{1});
             filer.write(uint8_t{4}, int32_t{1}, uint16_t{7}, int32_t{-1}, uint16_t{60000});
         }},
        {"kept edges whose chunk runs past the data",
         [](KxDbBitStreamFiler& filer) {
             filer.write(true, false, int32_t{0}, false, int32_t{0});
             filer.write(false, true, int16_t{1}, uint32_t{4000});
         }},
        {"a cache followed by more data",
         [](KxDbBitStreamFiler& filer) { filer.write(false, int32_t{12345}, int32_t{6789}); }},
    };
    for (const auto& [damage, write] : cases) {
        SCOPED_TRACE(damage);
        KxDbBitStreamFiler filer(&db);
        filer.collectReferences();
        filer.setSeparateReferences(true);
        ASSERT_EQ(KxDbOpened<KxDb3dSolid>(id, KxDb::kForRead)->dwgOutFields(&filer), eOk);
        // Without a modeler the data ends in the one bit that says no cache follows.
        filer.stream().seekBit(filer.stream().bitPosition() - 1);
        write(filer);
        const int64_t dataEnd = filer.stream().bitPosition();
        ASSERT_EQ(filer.writeReferences(), eOk);

        filer.seek(0, KxDb::kSeekStart);
        ASSERT_EQ(filer.setReferenceArea(dataEnd), eOk);
        KxDb3dSolid read;
        EXPECT_EQ(read.dwgInFields(&filer), eUnreadableObject);
    }
}

/// A solid as a later writer may file it, with a field after its display cache.
class SolidWithAFieldMore : public KxDb3dSolid {
public:
    static constexpr int32_t kField = 12345;

    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override {
        const Ozra::ErrorStatus status = KxDb3dSolid::dwgOutFields(filer);
        return status == eOk ? filer->writeInt32(kField) : status;
    }
};

TEST_F(Modeler, ASolidWhoseRecordHoldsMoreThanItsFieldsIsKeptAsFiled) {
    useModule("absent.so");
    auto* filed = new SolidWithAFieldMore;
    ASSERT_EQ(readEntity(*filed, solidGroups()), eOk);
    const KxDbObjectId id = append(filed);
    const auto fileBytes = [&] {
        const auto* file = static_cast<KxDbBitStreamFiler*>(db.imp()->inputFiler());
        const platform::ByteView bytes = file->stream().bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    const size_t firstStart = fileBytes().size();
    pageOut(id);
    const size_t secondStart = fileBytes().size();

    {
        const KxDbOpened<> read(id, KxDb::kForRead);
        ASSERT_TRUE(read) << "the record is lost, and the entities after it with it";
        ASSERT_TRUE(read->isAProxy());
    }
    pageOut(id);
    const std::string file = fileBytes();
    EXPECT_EQ(file.substr(secondStart), file.substr(firstStart, secondStart - firstStart));
}

// A drawing may keep a copy of the body beside the entity's own, with the checksum of the own
// text that the copy was made beside.
class RoundTripCopy : public Modeler {
protected:
    static constexpr uint32_t kGuarded = 1;
    // The own text is "^\n", which DXF version 1 holds as "A": 0x5E ^ 0x0A << 8.
    static constexpr uint32_t kOwnChecksum = 0x0A5E;

    void SetUp() override { useModule("absent.so"); }

    static DxfGroups textGroups(const char* line) {
        return {{100, "KxDbModelerGeometry"}, {70, 1}, {1, line}};
    }

    KxDbObjectId solidWithCopy(uint32_t checksum, bool keepsDictionary) {
        auto* solid = new KxDb3dSolid;
        EXPECT_EQ(readEntity(*solid, textGroups("A")), eOk);
        const KxDbObjectId id = append(solid);

        const KxDbOpened<KxDb3dSolid> opened(id, KxDb::kForWrite);
        EXPECT_EQ(opened->createExtensionDictionary(), eOk);
        const KxDbOpened<KxDbDictionary> dictionary(opened->extensionDictionary(), KxDb::kForWrite);
        const KxDbOpened proxy(new KxDbZombieObject);
        KxDbBitStreamFiler data;
        data.write(kGuarded, checksum, keepsDictionary);
        EXPECT_EQ(kxdbAcisSaveEntityToDwgFiler(&data, {nullptr, "copy\n"}), eOk);
        EXPECT_EQ(proxy->setRawData(data.stream(), KxDbBitStream{}), eOk);
        KxDbObjectId proxyId;
        EXPECT_EQ(dictionary->setAt("acis30", proxy.get(), proxyId), eOk);
        return id;
    }

    static void expectText(const KxDb3dSolid& solid, const DxfGroups& expected) {
        const DxfGroups written = groupsOf(solid);
        EXPECT_FALSE(std::ranges::search(written, expected).empty());
    }
};

TEST_F(RoundTripCopy, IsTakenOnlyBesideTheTextItWasMadeBeside) {
    // "copy" scrambled.
    const DxfGroups copied = textGroups("<0/&");
    const struct {
        uint32_t checksum;
        bool isCopyTaken;
    } cases[] = {{kOwnChecksum, true}, {kOwnChecksum + 1, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.checksum);
        const KxDbObjectId id = solidWithCopy(each.checksum, false);
        pageOut(id);
        const KxDbOpened<KxDb3dSolid> read(id, KxDb::kForRead);
        ASSERT_TRUE(read);
        expectText(*read, each.isCopyTaken ? copied : textGroups("A"));
        EXPECT_TRUE(read->extensionDictionary().isNull());
    }
}

TEST_F(RoundTripCopy, LeavesAKeptDictionaryEmpty) {
    const KxDbObjectId id = solidWithCopy(kOwnChecksum, true);
    pageOut(id);
    const KxDbOpened<KxDb3dSolid> read(id, KxDb::kForRead);
    ASSERT_TRUE(read);
    const KxDbOpened<KxDbDictionary> dictionary(read->extensionDictionary(), KxDb::kForRead);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->numEntries(), 0u);
}

}  // namespace
