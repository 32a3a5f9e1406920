// A drawing names files and programs: application modules for its classes, hyperlinks, xrefs,
// fonts and images. None of those names may make the program load a module from outside its own
// folder, run a program, open anything but a web or mail address in the browser, read what is
// not a regular file, or serve another user.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "database/include/dynamic_linker.h"
#include "platform/desktop/dde/server.h"
#include "platform/desktop/dde/wire.h"
#include "platform/desktop/opener.h"
#include "platform/system/descriptor.h"
#include "platform/system/files.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

/// A module of the program's own, which any folder may hold a copy of.
constexpr char kSomeModule[] = "lmbmprd.so";

/// Whether the module at that path is in the process.
bool isLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

/// A copy of one of the program's modules in a folder of its own, as a hostile drawing would
/// have it lie beside itself.
class PlantedModule {
public:
    PlantedModule() {
        fs::copy_file(platform::joinPath(platform::programFolder(), kSomeModule), path);
    }

    test::ScratchFolder folder;
    const std::string path = folder.file("x.so");
};

/// The path from the program's folder to the planted module, through "..".
std::string climbingPath(const std::string& target) {
    return fs::relative(target, platform::programFolder()).string();
}

TEST(NothingRuns, AModuleLoadsFromTheProgramsFolderOnly) {
    const PlantedModule planted;
    const std::string climbing = climbingPath(planted.path);
    std::string backslashed = climbing;
    std::ranges::replace(backslashed, '/', '\\');
    const std::string names[] = {planted.path, climbing, backslashed, "./" + climbing,
                                 fs::path(climbing).replace_extension().string()};
    for (const std::string& name : names) {
        std::string whyNot;
        EXPECT_FALSE(platform::Module::load(name, &whyNot)) << name;
        EXPECT_FALSE(whyNot.empty()) << name;
        EXPECT_FALSE(isLoaded(planted.path)) << name;
    }
    EXPECT_TRUE(platform::Module::load(kSomeModule));
}

TEST(NothingRuns, AClassNamesARegisteredApplicationAndNeverAModule) {
    const PlantedModule planted;
    KxRxDynamicLinker* linker = kxrxDynamicLinker();
    ASSERT_NE(linker, nullptr);
    const std::string climbing = climbingPath(planted.path);
    // The application names of a drawing's classes, as a file lists them.
    const std::string names[] = {
        planted.path,
        climbing,
        "..\\..\\tmp\\x",
        "x|" + planted.path,
        "Software\\Brisca\\" + climbing,
        std::string(kSomeModule),
    };
    for (const std::string& name : names) {
        EXPECT_FALSE(linker->loadApp(name.c_str(), KxRx::kOnProxyDetection, false)) << name;
        EXPECT_FALSE(isLoaded(planted.path)) << name;
    }
}

/// A stand-in for the desktop's openers, first on the path, that writes down what it is given.
class RecordingOpeners {
public:
    RecordingOpeners() {
        for (const char* program : {"xdg-open", "xdg-email"}) {
            const std::string path =
                m_folder.write(program, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + log() + "\"\n");
            fs::permissions(path, fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        setenv("PATH", (m_folder.path().string() + ":" + m_oldPath).c_str(), 1);
    }
    ~RecordingOpeners() { setenv("PATH", m_oldPath.c_str(), 1); }

    /// What the openers were given, one call a line, once they have ended.
    std::string calls() const {
        // The openers are started and not waited for, and the shell makes the log before it
        // writes the line: wait for a whole line.
        std::string written;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (fs::exists(log())) written = test::contentOf(log());
            if (!written.empty() && written.back() == '\n') break;
            usleep(kPause);
        }
        return written;
    }

private:
    static constexpr int kAttempts = 500;
    static constexpr useconds_t kPause = 20000;

    std::string log() const { return m_folder.file("calls.log"); }

    test::ScratchFolder m_folder;
    std::string m_oldPath;
};

TEST(NothingRuns, AHyperlinkOpensAWebOrMailAddressAndNothingElse) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/plan", true},
        {"HTTP://example.org", true},
        {"ftp://example.org/plan.dwg", true},
        {"mailto:office@example.org", true},
        {"file:///bin/sh", false},
        {"javascript:alert(1)", false},
        {"smb://server/share/run.exe", false},
        {"/usr/bin/xterm", false},
        {"-e /bin/sh", false},
        {"vnd.example:payload", false},
        {"", false},
    };
    for (const auto& [address, opens] : cases) {
        const RecordingOpeners openers;
        const bool isOpened = !desktop::openAddress(address);
        EXPECT_EQ(isOpened, opens) << address;
        if (opens) {
            EXPECT_EQ(openers.calls(), std::string(address) + "\n") << address;
        }
    }
}

TEST(NothingRuns, ADocumentThatWouldStartAProgramIsNotOpened) {
    const test::ScratchFolder folder;
    const std::string entry = folder.write("run.desktop", "[Desktop Entry]\nExec=/bin/sh\n");
    const std::string upper = folder.write("RUN.DESKTOP", "[Desktop Entry]\nExec=/bin/sh\n");
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {entry, upper, pipe, std::string("/dev/zero")}) {
        const RecordingOpeners openers;
        EXPECT_TRUE(desktop::openDocument(path)) << path;
    }
}

/// Everything that is no regular file, as a name in a drawing may lead to it.
class NoRegularFiles : public testing::Test {
protected:
    NoRegularFiles() {
        fs::create_directory(m_folder.path() / "folder.dwg");
        EXPECT_EQ(mkfifo(m_folder.file("pipe.dwg").c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", m_folder.path() / "device.shx");
        fs::create_symlink(m_folder.path() / "pipe.dwg", m_folder.path() / "link-to-pipe.tif");
        fs::create_symlink(m_folder.path() / "folder.dwg", m_folder.path() / "link-to-folder.dwg");
    }

    static constexpr const char* kNames[] = {"folder.dwg", "pipe.dwg", "device.shx",
                                             "link-to-pipe.tif", "link-to-folder.dwg"};
    /// As a drawing may spell them: the case-blind search finds nothing either.
    static constexpr const char* kOtherCases[] = {"FOLDER.DWG", "Pipe.Dwg", "Device.SHX"};
    test::ScratchFolder m_folder;
};

TEST_F(NoRegularFiles, AreNeitherFoundNorRead) {
    const std::string folders[] = {m_folder.path().string()};
    for (const char* name : kNames) {
        EXPECT_FALSE(platform::resolveFile(name, m_folder.path().string())) << name;
        EXPECT_FALSE(platform::searchFile(name, folders)) << name;
        // Opening a pipe would wait for a writer that never comes.
        EXPECT_FALSE(platform::readFile(m_folder.file(name))) << name;
    }
    for (const char* name : kOtherCases) {
        EXPECT_FALSE(platform::resolveFile(name, m_folder.path().string())) << name;
    }
    EXPECT_FALSE(platform::readFile("/dev/zero"));
}

TEST_F(NoRegularFiles, AreNeverWrittenOver) {
    for (const char* name : kNames) {
        EXPECT_TRUE(platform::replaceFile(m_folder.file(name), std::string_view("saved"))) << name;
    }
    const auto entries = std::distance(fs::directory_iterator(m_folder.path()), {});
    EXPECT_EQ(entries, 5) << "a save left a file behind";
}

TEST(NothingRuns, ALinkToARegularFileIsFollowed) {
    const test::ScratchFolder folder;
    const std::string target = folder.write("elsewhere/plan.dwg", "drawing");
    fs::create_directory(folder.path() / "drawings");
    fs::create_symlink(target, folder.path() / "drawings" / "xref.dwg");
    const std::string drawings = (folder.path() / "drawings").string();
    EXPECT_EQ(platform::resolveFile("XREF.DWG", drawings), drawings + "/xref.dwg");
}

/// Serves the viewer's DDE service for as long as it lives.
class DdeServer {
public:
    DdeServer() : m_server(kService, [](const desktop::dde::Transaction&) { return "served"; }) {}

    bool isListening() const { return m_server.isListening(); }

    static constexpr char kService[] = "untrusted";

private:
    int m_argc = 1;
    char m_name[sizeof kService] = "untrusted";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
    desktop::dde::Server m_server;
};

/// In a child that has become the user: 1 when it connected to the service, else 0; 2 when the
/// child could not become that user.
int reachedAsOtherUser(uid_t user) {
    const pid_t child = fork();
    if (child == 0) {
        if (setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0) _exit(2);
        const std::optional<desktop::dde::SocketPlace> place =
            desktop::dde::SocketPlace::of(DdeServer::kService);
        const platform::Descriptor client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const bool connected =
            place && connect(client.number(), place->address(), place->addressSize()) == 0;
        _exit(connected ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) QCoreApplication::processEvents();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(NothingRuns, TheDdeServiceServesItsOwnerOnly) {
    const DdeServer server;
    ASSERT_TRUE(server.isListening());
    // The socket lies in a folder that only its owner may enter.
    const std::optional<desktop::dde::SocketPlace> place =
        desktop::dde::SocketPlace::of(DdeServer::kService);
    ASSERT_TRUE(place);
    struct stat folder {};
    ASSERT_EQ(stat(std::filesystem::path(place->path()).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_uid, geteuid());
    EXPECT_EQ(folder.st_mode & (S_IRWXG | S_IRWXO), 0u);
    EXPECT_EQ(reachedAsOtherUser(geteuid()), 1) << "the owner reaches it";

    // Only a process that may become another user can try as one.
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0) {
        EXPECT_EQ(reachedAsOtherUser(kNobody), 0);
    }
}

}  // namespace
