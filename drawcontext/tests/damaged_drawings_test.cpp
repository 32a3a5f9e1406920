// The samples, cut short and altered from fixed seeds as the damaged files of the whole viewer
// are, read through the database and drawn through the drawing context. Each case runs in a child
// with a time and memory limit, and must end with output or an error: never a crash, a hang, a
// fatal exit or a huge allocation. BRISCA_DAMAGED_CASES sets the cases of each sample.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "drawcontext/include/context.h"
#include "drawcontext/tests/drawing_fixture.h"
#include "tests/damaged/tests/damage.h"
#include "tests/damaged/tests/guarded_case.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

constexpr int64_t kShortRound = 25;
constexpr int kSecondsPerCase = 20;
constexpr int kSanitizedSecondsPerCase = 120;
constexpr long kMegabytesPerCase = 1024;

struct Sample {
    const char* name;
    FileStyle style;
    int kind;
};

constexpr Sample kSamples[] = {
    {"plan.dxf", FileStyle::kGroups, 101},
    {"gallery.dxf", FileStyle::kGroups, 102},
    {"plan.dwg", FileStyle::kBinary, 103},
    {"gallery.dwg", FileStyle::kBinary, 104},
};

int64_t casesOfRound() {
    const char* value = std::getenv("BRISCA_DAMAGED_CASES");
    return value && *value ? std::strtoll(value, nullptr, 10) : kShortRound;
}

/// Draws every block of the drawing, model space first, into two viewports; and takes the
/// extents of model space.
void drawAllBlocks(KxDbDatabase& db) {
    const std::unique_ptr<KxGixContext> context(newKxGixContext());
    TestViewport plan;
    TestViewport oblique;
    oblique.direction = KxGeVector3d(1, 1, 1).normal();
    RecordingTaker planTaker;
    RecordingTaker obliqueTaker;
    int16_t first = -1;
    int16_t second = -1;
    context->viewportManager()->addViewport(&plan, &planTaker, first);
    context->viewportManager()->addViewport(&oblique, &obliqueTaker, second);
    KxGixViewportSet set(context->viewportManager(), {first, second});

    KxDbBlockTable* table = nullptr;
    if (db.getBlockTable(table, KxDb::kForRead) != Ozra::eOk) return;
    std::unique_ptr<KxDbBlockTableIterator> blocks;
    {
        KxDbBlockTableIterator* iterator = nullptr;
        if (table->newIterator(iterator) == Ozra::eOk) blocks.reset(iterator);
    }
    table->close();
    KxDbObjectId modelSpace;
    KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)
        ->getAt("*MODEL_SPACE", modelSpace);
    if (const KxDbOpened<KxDbBlockTableRecord> space(modelSpace, KxDb::kForRead); space) {
        KxGePoint3d low;
        KxGePoint3d high;
        context->getExtents(space.get(), low, high);
        context->drawBlockTableRecord(space.get(), &set, nullptr, nullptr);
    }
    for (; blocks && !blocks->done(); blocks->step()) {
        KxDbObjectId id;
        if (blocks->getRecordId(id) != Ozra::eOk) continue;
        const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
        if (block) context->drawBlockTableRecord(block.get(), &set, nullptr, nullptr);
        planTaker.calls.clear();
        obliqueTaker.calls.clear();
    }
}

bool readAndDraw(const std::string& path, bool isDxf) {
    KxDbDatabase db(false);
    const Ozra::ErrorStatus read =
        isDxf ? db.dxfIn(path.c_str()) : db.readDwgFile(path.c_str(), KxDbDatabase::kShareAll);
    if (read != Ozra::eOk) return false;
    drawAllBlocks(db);
    return true;
}

class DamagedDrawings : public testing::TestWithParam<Sample> {};

TEST_P(DamagedDrawings, GiveOutputOrNothingButNeverFail) {
    const Sample& sample = GetParam();
    const std::string original = contentOf(std::string(BRISCA_SAMPLES_FOLDER) + "/" + sample.name);
    ASSERT_FALSE(original.empty());
    const bool isDxf = std::string_view(sample.name).ends_with(".dxf");
    const ScratchFolder folder;
    const Limits limits{isSanitized() ? kSanitizedSecondsPerCase : kSecondsPerCase,
                        kMegabytesPerCase};
    const int64_t cases = casesOfRound();
    for (int64_t number = 0; number < cases; ++number) {
        Damage damage(caseSeed(sample.kind, number), sample.style);
        const std::string path = folder.write(sample.name, damage.of(original));
        const CaseResult result =
            runGuarded([&] { return readAndDraw(path, isDxf); }, limits, folder.file("case.log"));
        EXPECT_TRUE(isGood(result.ending)) << sample.name << " case " << number << ": "
                                           << nameOf(result.ending) << " " << result.cause;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, DamagedDrawings, testing::ValuesIn(kSamples),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
}  // namespace test
