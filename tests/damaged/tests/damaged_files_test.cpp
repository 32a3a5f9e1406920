// Every kind of file that the viewer reads, cut short and altered from a fixed seed, then opened
// and drawn as the viewer does. Each case must end in a picture or an error: never in a crash, a
// hang, a fatal exit or a huge allocation.
//
// The normal run is a short round. These variables change it:
//   BRISCA_DAMAGED_CASES     cases of each kind (a long round runs 20000 or more)
//   BRISCA_DAMAGED_FIRST     the number of the first case; with CASES=1 it repeats one case
//   BRISCA_DAMAGED_KEEP      the folder that keeps the files of the first failing cases of each
//                            cause, named by kind and number (a temporary folder unless given)
//   BRISCA_DAMAGED_SECONDS   the time limit of a case
//   BRISCA_DAMAGED_MEGABYTES the memory limit of a case
// and --gtest_filter='*Kinds/DamagedFiles.*/plot' picks one kind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/system/paths.h"
#include "tests/damaged/tests/damage.h"
#include "tests/damaged/tests/guarded_case.h"
#include "tests/damaged/tests/opening.h"
#include "tests/damaged/tests/sample_files.h"
#include "tests/damaged/tests/sealed_records.h"
#include "tests/support/scratch_folder.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/sheets/thumbnail_picture.h"

namespace test {
namespace {

constexpr int64_t kShortRound = 40;
/// A dense hatch or a long plot may take a second, and forty times as long under the sanitizers.
constexpr int kSecondsPerCase = 10;
constexpr int kSanitizedSecondsPerCase = 90;
constexpr long kMegabytesPerCase = 1024;
constexpr int64_t kProgressEvery = 1000;

int64_t numberFromEnvironment(const char* name, int64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoll(value, nullptr, 10) : fallback;
}

std::filesystem::path keptFolder() {
    const char* named = std::getenv("BRISCA_DAMAGED_KEEP");
    if (named && *named) return named;
    return std::filesystem::temp_directory_path() / "brisca-damaged";
}

struct Round {
    int64_t first = numberFromEnvironment("BRISCA_DAMAGED_FIRST", 0);
    int64_t cases = numberFromEnvironment("BRISCA_DAMAGED_CASES", kShortRound);
    Limits limits{
        static_cast<int>(numberFromEnvironment(
            "BRISCA_DAMAGED_SECONDS", isSanitized() ? kSanitizedSecondsPerCase : kSecondsPerCase)),
        numberFromEnvironment("BRISCA_DAMAGED_MEGABYTES", kMegabytesPerCase)};
};

/// The endings of a round, and each cause of a bad one with its count and its first cases, whose
/// files are kept.
class Tally {
public:
    explicit Tally(FileKind kind) : m_kind(kind) {}

    void add(int64_t number, const CaseResult& result, const std::string& file) {
        ++m_endings[result.ending];
        if (isGood(result.ending)) return;
        const std::string cause = std::string(nameOf(result.ending)) + ": " + result.cause;
        Cause& seen = m_causes[cause];
        ++seen.count;
        if (seen.cases.size() == kCasesNamed) return;
        seen.cases.push_back(number);
        keep(number, file);
    }

    int64_t failures() const {
        int64_t count = 0;
        for (const auto& [cause, seen] : m_causes) count += seen.count;
        return count;
    }

    std::string report(const Round& round) const {
        std::string text = std::string(nameOf(m_kind)) + ": " + std::to_string(round.cases) +
                           " cases from " + std::to_string(round.first);
        for (const auto& [ending, count] : m_endings) {
            text += ", " + std::to_string(count) + " " + nameOf(ending);
        }
        for (const auto& [cause, seen] : m_causes) {
            text += "\n  " + std::to_string(seen.count) + " x " + cause + " (cases";
            for (const int64_t number : seen.cases) text += " " + std::to_string(number);
            text += ")";
        }
        if (!m_causes.empty())
            text += "\n  the files of those cases are in " + keptFolder().string();
        return text;
    }

private:
    static constexpr size_t kCasesNamed = 10;

    struct Cause {
        std::vector<int64_t> cases;
        int64_t count = 0;
    };

    void keep(int64_t number, const std::string& file) const {
        const std::filesystem::path folder = keptFolder();
        std::filesystem::create_directories(folder);
        const std::string name = std::string(nameOf(m_kind)) + "-" + std::to_string(number) +
                                 std::string(extensionOf(m_kind));
        std::ofstream(folder / name, std::ios::binary) << file;
    }

    FileKind m_kind;
    std::map<Ending, int64_t> m_endings;
    std::map<std::string, Cause> m_causes;
};

class DamagedFiles : public testing::TestWithParam<FileKind> {
protected:
    static void SetUpTestSuite() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    static void TearDownTestSuite() { dwgTerm(); }

    DamagedFiles() {
        m_files.folder = m_folder.path().string() + "/";
        m_files.templatePath = platform::joinPath(platform::programFolder(), "didedi32.eng");
        if (kind() == FileKind::kShapeFont) {
            m_files.file = m_folder.file(std::string(kFontName) + std::string(extensionOf(kind())));
            m_files.fontDrawing = m_folder.file("texts.dwg");
            drawingUsingFont(m_files.fontDrawing);
        } else {
            m_files.file = m_folder.file("case" + std::string(extensionOf(kind())));
        }
        m_sample = sampleFile(kind(), m_folder.path());
    }

    static FileKind kind() { return GetParam(); }

    CaseResult run(const std::string& file, const Limits& limits) const {
        std::ofstream(m_files.file, std::ios::binary | std::ios::trunc) << file;
        const FileKind opened = kind();
        return runGuarded([&] { return openAndDraw(opened, m_files); }, limits,
                          m_folder.file("case.log"));
    }

    ScratchFolder m_folder;
    CaseFiles m_files;
    std::string m_sample;
};

TEST_P(DamagedFiles, TheUndamagedSampleEndsInAPicture) {
    const CaseResult result = run(m_sample, Round().limits);
    EXPECT_EQ(result.ending, Ending::kPicture) << nameOf(result.ending) << " " << result.cause;
    if (kind() == FileKind::kRelease14Dwg) {
        EXPECT_TRUE(QvLoadThumbnail(m_files.file));
    }
}

/// The kinds whose records carry check sums.
class SealedDrawings : public DamagedFiles {};

TEST_P(SealedDrawings, FindsEveryRecordThatHasACheckSum) {
    constexpr size_t kFewestRecords = 20;
    const std::vector<SealedRecord> records = sealedRecordsOf(m_sample);
    EXPECT_GT(records.size(), kFewestRecords);
    for (const SealedRecord& record : records) {
        std::string sealedAgain = m_sample;
        reseal(sealedAgain, record);
        EXPECT_EQ(sealedAgain, m_sample) << record.start << " " << record.size;
    }
}

TEST_P(DamagedFiles, EachCaseEndsInAPictureOrAnError) {
    const Round round;
    Tally tally(kind());
    for (int64_t number = round.first; number < round.first + round.cases; ++number) {
        const std::string damaged =
            Damage(caseSeed(int(kind()), number), styleOf(kind())).of(m_sample);
        tally.add(number, run(damaged, round.limits), damaged);
        if ((number - round.first + 1) % kProgressEvery == 0) {
            std::fprintf(stderr, "%s: %lld cases\n", std::string(nameOf(kind())).c_str(),
                         static_cast<long long>(number - round.first + 1));
        }
    }
    const std::string report = tally.report(round);
    std::printf("%s\n", report.c_str());
    EXPECT_EQ(tally.failures(), 0) << report;
}

std::string testNameOf(const testing::TestParamInfo<FileKind>& info) {
    std::string name(nameOf(info.param));
    std::erase(name, '-');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFiles, testing::ValuesIn(kFileKinds), testNameOf);
INSTANTIATE_TEST_SUITE_P(Kinds, SealedDrawings,
                         testing::Values(FileKind::kRelease12Dwg, FileKind::kRedline), testNameOf);

}  // namespace
}  // namespace test
