// A load that gives no drawing tells why, in its reader's words, and where in the file.

#include <regex>

#include "database/include/host_services.h"
#include "viewengine/bridge/tests/bridge_fixture.h"

using namespace test;

namespace {

using LoadFailure = BridgeTest;

/// What the last load said of its failure.
struct Failure {
    std::string reason;
    int place = DWG_FAILED_NOWHERE;
    int64_t position = 0;
};

Failure lastFailure() {
    Failure failure;
    failure.reason = dwgGetLoadFailure(&failure.place, &failure.position);
    return failure;
}

const std::string kLineWithBadNumber =
    "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 0=ENDSEC 0=SECTION 2=ENTITIES "
    "0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=abc 20=0 11=1 21=1 0=ENDSEC 0=EOF";

/// The bytes of the file with the second half cut off.
std::string firstHalfOf(const std::string& path) {
    const std::string bytes = contentOf(path);
    return bytes.substr(0, bytes.size() / 2);
}

/// The bytes of the file with those after its file header turned over.
std::string scrambled(const std::string& path) {
    constexpr size_t kFirstScrambled = 0x60;
    constexpr size_t kLastScrambled = 0x200;
    std::string bytes = contentOf(path);
    for (size_t at = kFirstScrambled; at < std::min(kLastScrambled, bytes.size()); ++at)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
}

TEST_F(LoadFailure, TheReaderSaysWhyAndWhere) {
    // Drawings that load, saved as binary DXF and as DWG, to be damaged.
    const Drawing good = loadDxf("0=LINE 8=0 10=0 20=0 11=1 21=1");
    ASSERT_TRUE(good);
    const std::string binary = folder.file("good-binary.dxf");
    ASSERT_EQ(dwg13DxfSave(good.get(), binary.c_str(), DWG13_BINARY_PRECISION), DWG_OK);
    const std::string dwg = folder.file("good.dwg");
    ASSERT_EQ(dwgSave(good.get(), dwg.c_str()), DWG_OK);
    const std::string release12 = folder.file("good12.dwg");
    ASSERT_EQ(dwgSave(newDrawing().get(), release12.c_str()), DWG_OK);

    const struct {
        const char* name;
        std::string bytes;
        int place;
        int64_t position;    ///< Checked where it is not 0.
        const char* reason;  ///< A pattern of the whole reason.
    } cases[] = {
        {"number.dxf", dxfText(kLineWithBadNumber), DWG_FAILED_AT_LINE, 26,
         "A group cannot be read\\."},
        {"cut.dxf", firstHalfOf(binary), DWG_FAILED_AT_BYTE, 0, ".+"},
        {"cut.dwg", firstHalfOf(dwg), DWG_FAILED_NOWHERE, 0,
         "The .+ of the drawing cannot be (read|made): [a-z][a-z ]+\\."},
        {"scrambled.dwg", scrambled(dwg), DWG_FAILED_NOWHERE, 0,
         "The .+ of the drawing cannot be (read|made): [a-z][a-z ]+\\."},
        {"cut12.dwg", firstHalfOf(release12), DWG_FAILED_NOWHERE, 0,
         "The drawing file is incomplete\\."},
        {"tag.dwg", "KX1014", DWG_FAILED_NOWHERE, 0, "The drawing file is incomplete\\."},
        {"unknown.dwg", "KX1014" + std::string(200, 'x'), DWG_FAILED_NOWHERE, 0,
         "The drawing file cannot be read: [a-z][a-z ]+\\."},
        // The engine's own reader answers with its error.
        {"cut.eng", firstHalfOf(dataFile("didedi32.eng")), DWG_FAILED_NOWHERE, 0, "[A-Z][^.]+\\."},
    };
    for (const auto& [name, bytes, place, position, reason] : cases) {
        const std::string path = folder.write(name, bytes);
        const bool isDxf = std::string_view(name).ends_with(".dxf");
        const Drawing loaded(isDxf ? dxfLoad(path.c_str(), nullptr, 0)
                                   : dwgLoad(path.c_str(), DWG_LOAD_IN_MEMORY));
        ASSERT_FALSE(loaded) << name;
        const Failure failure = lastFailure();
        EXPECT_TRUE(std::regex_match(failure.reason, std::regex(reason)))
            << name << ": " << failure.reason;
        EXPECT_EQ(failure.place, place) << name;
        if (position != 0) {
            EXPECT_EQ(failure.position, position) << name;
        }
        if (place == DWG_FAILED_AT_BYTE) {
            EXPECT_GT(failure.position, 0) << name;
        }

        // A load that succeeds has nothing to tell.
        EXPECT_TRUE(Drawing(dwgLoad(dwg.c_str(), DWG_LOAD_IN_MEMORY)));
        EXPECT_EQ(lastFailure().reason, "") << name;
    }

    // The database's reader of release 12 tells what damage it found first, where the engine's
    // own reader would go on.
    const std::string damaged = folder.write("scrambled12.dwg", scrambled(release12));
    EXPECT_FALSE(Drawing(dwg13Load(damaged.c_str(), DWG_LOAD_IN_MEMORY)));
    EXPECT_TRUE(std::regex_match(lastFailure().reason, std::regex("The drawing is damaged: .+\\.")))
        << lastFailure().reason;
}

/// A host of the program's own hears the reader as before, and stays installed.
class ListeningHost : public KxDbHostApplicationServices {
public:
    void dxfinMessage(const char*, va_list) override { ++messages; }
    int messages = 0;
};

TEST_F(LoadFailure, TheHostThatIsInstalledHearsTheReaderToo) {
    ListeningHost host;
    kxdbSetHostApplicationServices(&host);
    const std::string path = folder.write("number.dxf", dxfText(kLineWithBadNumber));
    EXPECT_FALSE(Drawing(dxfLoad(path.c_str(), nullptr, 0)));
    EXPECT_EQ(kxdbHostApplicationServices(), &host);
    kxdbSetHostApplicationServices(nullptr);
    EXPECT_GE(host.messages, 2) << "the reason and where it is";
    EXPECT_EQ(lastFailure().place, DWG_FAILED_AT_LINE);
}

}  // namespace
