// Times the viewer itself, each opening in a process of its own with fresh settings:
//
// - opening a text DXF and showing it as another program asks through the viewer's DDE, from
//   sending FILEOPEN to the acknowledgement of the REDRAWON that follows, against a bare read of
//   the same file (processor time of the whole viewer process, and of the bare read); for a
//   million LINE entities, 100,000 of them, and mixed drawings of blocks, text, polylines and
//   hatches of a million and of 100,000 entities;
// - the resident high-water mark of the viewer that opened a million LINE entities, for each one;
// - from the start of the program to the finished picture of a small drawing, against an empty
//   Qt window from its start to its first paint (wall time of whole processes).
//
// It prints each figure, its yardstick, the ratio and the target, and fails on nothing.
//
//     open_timing             measures everything
//     open_timing -serve      (a child) runs the viewer until it is killed
//     open_timing -start FILE (a child) starts the viewer on FILE, ends at the picture
//     open_timing -empty      (a child) shows an empty window, ends at its first paint

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/mixed_drawing.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "database/include/library.h"
#include "platform/desktop/boxes.h"
#include "platform/desktop/dde/client.h"
#include "platform/system/tests/timing/bench_line.h"
#include "viewer/docview/main_view.h"
#include "viewer/shell/application.h"

namespace {

constexpr int kMillion = 1'000'000;
constexpr int kTenth = 100'000;
constexpr int kSmall = 2'000;
constexpr int kOpenRounds = 2;
constexpr int kStartRounds = 5;
constexpr int kBareRounds = 3;
constexpr double kKibibyte = 1024;

constexpr double kOpenMillionTarget = 5;
constexpr double kOpenTenthTarget = 11;
constexpr double kBytesPerLineTarget = 250;
constexpr double kStartTarget = 5;

constexpr std::chrono::seconds kChildTimeLimit{300};
constexpr std::chrono::milliseconds kServicePoll{10};
constexpr int kServicePolls = 3'000;

constexpr const char* kServeSwitch = "-serve";
constexpr const char* kStartSwitch = "-start";
constexpr const char* kEmptySwitch = "-empty";

// Clocks and the process

/// The resident high-water mark of this process in bytes, or 0 where the system does not say.
double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) * kKibibyte;
    }
    return 0;
}

/// The program's path and then the arguments, ended by null, as a spawn takes them; valid while
/// both live.
std::vector<char*> argumentVector(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}
/// Runs this program again with `arguments`, and answers what it printed, or "" if it failed.
std::string runChild(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<char*> argv = argumentVector(self, arguments);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    constexpr std::size_t kReadSize = 256;
    char buffer[kReadSize];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child) return {};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string{};
}

/// Starts this program again with `arguments`, its output thrown away; 0 if it did not start.
pid_t spawnChild(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<char*> argv = argumentVector(self, arguments);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : 0;
}

/// The processor time of every thread of another process, in seconds; negative if unknown.
double processSecondsOf(pid_t process) {
    clockid_t clock{};
    if (clock_getcpuclockid(process, &clock) != 0) return -1;
    return timing::secondsOn(clock);
}

/// The resident high-water mark of another process in bytes, or 0 where the system does not say.
double peakResidentBytesOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) * kKibibyte;
    }
    return 0;
}

/// The wall time of the whole child, in seconds; negative if it failed.
double childSeconds(const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    const bool succeeded = !runChild(arguments).empty();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return succeeded ? taken.count() : -1;
}

// The drawings

struct Drawing {
    std::string path;
    int entities = 0;
};

Drawing writeDrawing(const std::filesystem::path& folder, const char* name, int entities) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << timing::drawingOfEntities(entities, false, 0);
    return {path, entities};
}

/// The mixed drawing, or one with no path if the database refused it.
Drawing writeMixed(const std::filesystem::path& folder, const char* name, int entities) {
    const std::string path = (folder / name).string();
    if (!bench::writeMixedDrawing(path, entities)) return {};
    return {path, entities};
}

// The children

/// Answers, after each paint, whether the active view shows its finished picture.
class PictureWatch : public QObject {
public:
    explicit PictureWatch(std::function<void()> onFinished) : m_onFinished(std::move(onFinished)) {
        qApp->installEventFilter(this);
    }

    /// Calls the action once, when a drawing's picture is there. Every view is asked: which
    /// one is active depends on a window manager.
    void check() {
        if (m_isDone) return;
        const QWidgetList widgets = QApplication::allWidgets();
        const bool isFinished = std::ranges::any_of(widgets, [](const QWidget* widget) {
            const auto* view = dynamic_cast<const CQvView*>(widget);
            return view && view->isPictureFinished();
        });
        if (!isFinished) return;
        m_isDone = true;
        m_onFinished();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The paint is over only once the event has been handled.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { check(); });
        return false;
    }

private:
    std::function<void()> m_onFinished;
    bool m_isDone = false;
};

/// A child that shows no picture, for instance for a box that waits for its answer, fails.
void limitChild() {
    QTimer::singleShot(kChildTimeLimit, [] { std::_Exit(EXIT_FAILURE); });
}

/// Ends the child at once: what it measured is printed, and tearing down is not timed.
[[noreturn]] void endChild() {
    std::fflush(stdout);
    std::_Exit(0);
}

/// The viewer, driven through its DDE by the parent, which kills it when it has measured.
int serveChild(int argc, char** argv) {
    QApplication toolkit(argc, argv);
    limitChild();
    platform::setMessageHandler(desktop::showMessageBox);
    // The tips that a fresh profile shows at start are closed, as the user would close them.
    desktop::setDialogDriver([](QDialog&) {});
    CQvApp viewer;
    if (!viewer.InitInstance({})) return 1;
    QApplication::exec();
    return 1;
}

int startChild(int argc, char** argv, const std::string& path) {
    QApplication toolkit(argc, argv);
    limitChild();
    platform::setMessageHandler(desktop::showMessageBox);
    CQvApp viewer;
    const PictureWatch watch([] {
        std::printf("%.0f\n", peakResidentBytes());
        endChild();
    });
    if (!viewer.InitInstance({path})) return 1;
    QApplication::exec();
    return 1;
}

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QTimer::singleShot(0, this, [] {
            std::printf("painted\n");
            endChild();
        });
    }
};

int emptyChild(int argc, char** argv) {
    QApplication toolkit(argc, argv);
    limitChild();
    EmptyWindow window;
    window.show();
    QApplication::exec();
    return 1;
}

// The figures

struct Opened {
    double seconds = -1;      ///< processor time of the viewer
    double wallSeconds = -1;  ///< what the program that asked waited
    double peakBytes = 0;
};

bool isAcknowledged(const std::string& command) {
    const desktop::dde::Transaction execute{
        .verb = desktop::dde::Verb::Execute, .topic = "System", .data = command};
    return desktop::dde::transact(desktop::dde::kViewerService, execute).reply.has_value();
}

bool waitForService() {
    for (int poll = 0; poll < kServicePolls; ++poll) {
        if (desktop::dde::isServed(desktop::dde::kViewerService)) return true;
        std::this_thread::sleep_for(kServicePoll);
    }
    return false;
}

/// Has a fresh viewer open the drawing and show it, as another program would through its DDE.
Opened openOnce(const Drawing& drawing, pid_t viewer) {
    if (!waitForService()) return {};
    const double processorStart = processSecondsOf(viewer);
    const double wallStart = timing::wallSeconds();
    const bool isShown =
        isAcknowledged("[FILEOPEN \"" + drawing.path + "\"]") && isAcknowledged("[REDRAWON]");
    Opened opened;
    opened.wallSeconds = timing::wallSeconds() - wallStart;
    opened.seconds = processSecondsOf(viewer) - processorStart;
    opened.peakBytes = peakResidentBytesOf(viewer);
    if (!isShown || processorStart < 0 || opened.seconds < 0) return {};
    return opened;
}

/// The best of a few openings, each in a fresh viewer.
Opened openTime(const Drawing& drawing) {
    Opened best;
    for (int round = 0; round < kOpenRounds; ++round) {
        const pid_t viewer = spawnChild({kServeSwitch});
        if (viewer == 0) return {};
        const Opened opened = openOnce(drawing, viewer);
        kill(viewer, SIGKILL);
        waitpid(viewer, nullptr, 0);
        if (opened.seconds < 0) {
            std::fprintf(stderr, "open_timing: %s did not open\n", drawing.path.c_str());
            return {};
        }
        if (best.seconds < 0 || opened.seconds < best.seconds) best = opened;
    }
    return best;
}

double bareTime(const Drawing& drawing) {
    volatile double sink = 0;
    const auto pass = [&] { sink = sink + timing::barePass(drawing.path); };
    return timing::bestSecondsOf(kBareRounds, pass, timing::processSeconds);
}

double bestStart(const std::vector<std::string>& arguments) {
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < kStartRounds; ++round) {
        const double seconds = childSeconds(arguments);
        if (seconds < 0) return -1;
        best = std::min(best, seconds);
    }
    return best;
}

void report(const char* what, double figure, double yardstick, double target) {
    std::printf("%-40s %10.3f %10.3f %8.2f %8g\n", what, figure, yardstick, figure / yardstick,
                target);
}

/// A folder of its own for the drawings and for the settings of the children.
std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "open_timing.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path folder = pattern;
    // The runtime folder holds the viewer's DDE service, apart from any other viewer's.
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const std::filesystem::path settings = folder / variable;
        std::filesystem::create_directory(settings);
        std::filesystem::permissions(settings, std::filesystem::perms::owner_all);
        setenv(variable, settings.c_str(), 1);
    }
    return folder;
}

void reportOpening(const char* what, const Opened& opened, double bare) {
    std::printf("%-44s %10.3f %10.3f %8.2f   (waited %.3f s)\n", what, opened.seconds, bare,
                opened.seconds / bare, opened.wallSeconds);
}

int measureAll() {
    const std::filesystem::path folder = scratchFolder();
    if (folder.empty()) return 1;
    const Drawing lines = writeDrawing(folder, "lines.dxf", kMillion);
    const Drawing tenth = writeDrawing(folder, "tenth.dxf", kTenth);
    kxdbStartUp();
    const Drawing mixed = writeMixed(folder, "mixed.dxf", kMillion);
    const Drawing mixedTenth = writeMixed(folder, "mixed_tenth.dxf", kTenth);
    const Drawing small = writeMixed(folder, "small.dxf", kSmall);
    kxdbCleanUp();
    if (mixed.path.empty() || mixedTenth.path.empty() || small.path.empty()) {
        std::fprintf(stderr, "open_timing: the database did not make the mixed drawing\n");
        return 1;
    }

    const double bareLines = bareTime(lines);
    const double bareTenth = bareTime(tenth);
    const double bareMixed = bareTime(mixed);
    const double bareMixedTenth = bareTime(mixedTenth);
    const Opened openLines = openTime(lines);
    const Opened openTenth = openTime(tenth);
    const Opened openMixed = openTime(mixed);
    const Opened openMixedTenth = openTime(mixedTenth);
    const double viewerStart = bestStart({kStartSwitch, small.path});
    const double emptyStart = bestStart({kEmptySwitch});
    std::filesystem::remove_all(folder);
    const bool measured = openLines.seconds >= 0 && openTenth.seconds >= 0 &&
                          openMixed.seconds >= 0 && openMixedTenth.seconds >= 0 &&
                          viewerStart >= 0 && emptyStart >= 0;
    if (!measured) return 1;

    const double bytesPerLine = openLines.peakBytes / lines.entities;
    std::printf(
        "text DXF of %d and %d LINE entities; mixed of %d and %d entities; a small one of %d\n",
        lines.entities, tenth.entities, mixed.entities, mixedTenth.entities, small.entities);
    std::printf("%-44s %10s %10s %8s\n", "open and show, viewer's processor s", "value",
                "bare read", "ratio");
    reportOpening("1M LINEs", openLines, bareLines);
    reportOpening("100k LINEs", openTenth, bareTenth);
    reportOpening("mixed 1M entities", openMixed, bareMixed);
    reportOpening("mixed 100k entities", openMixedTenth, bareMixedTenth);
    std::printf("%-44s %10.2f\n", "1M LINEs against 100k LINEs",
                openLines.seconds / openTenth.seconds);
    std::printf("%-44s %10.0f\n", "peak bytes per LINE entity", bytesPerLine);
    std::printf("%-44s %10.0f %10.0f\n", "peak MiB, 1M LINEs and mixed 1M",
                openLines.peakBytes / (kKibibyte * kKibibyte),
                openMixed.peakBytes / (kKibibyte * kKibibyte));
    report("start to picture, s (empty window)", viewerStart, emptyStart, kStartTarget);

    timing::benchLine("viewer: open and show 1M LINEs via DDE (bare read)", openLines.seconds,
                      bareLines, kOpenMillionTarget, "s");
    timing::benchLine("viewer: open and show 100k LINEs via DDE (bare read)", openTenth.seconds,
                      bareTenth, kOpenTenthTarget, "s");
    timing::benchLine("viewer: open and show mixed 1M entities via DDE (bare read)",
                      openMixed.seconds, bareMixed, kOpenMillionTarget, "s");
    timing::benchLine("viewer: open and show mixed 100k entities via DDE (bare read)",
                      openMixedTenth.seconds, bareMixedTenth, kOpenTenthTarget, "s");
    timing::benchLine("viewer: peak memory per LINE, 1M LINEs", bytesPerLine, 0,
                      kBytesPerLineTarget, "bytes");
    timing::benchLine("viewer: start to picture (empty Qt window)", viewerStart, emptyStart,
                      kStartTarget, "s");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == kServeSwitch) return serveChild(argc, argv);
    if (mode == kStartSwitch && argc > 2) return startChild(argc, argv, argv[2]);
    if (mode == kEmptySwitch) return emptyChild(argc, argv);
    return measureAll();
}
