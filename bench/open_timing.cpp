// Times the viewer itself, each figure in a process of its own with fresh settings:
//
// - opening a text DXF as FILEOPEN does, from the call to the finished picture in the window,
//   against a bare pass over the same file (processor time of the whole process);
// - how that time grows from 100,000 lines to a million, for lines and for a mixed drawing of
//   blocks, text, polylines and hatches;
// - the resident high-water mark of the process that opened a million lines, for each line;
// - from the start of the program to the finished picture of a small drawing, against an empty
//   Qt window from its start to its first paint (wall time of whole processes).
//
// It prints each figure, its yardstick, the ratio and the target, and fails on nothing.
//
//     open_timing             measures everything
//     open_timing -open FILE  (a child) opens FILE, prints its time and high-water mark
//     open_timing -start FILE (a child) starts the viewer on FILE, ends at the picture
//     open_timing -empty      (a child) shows an empty window, ends at its first paint

#include <spawn.h>
#include <sys/wait.h>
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
#include <vector>

#include "bench/mixed_drawing.h"
#include "database/fileio/tests/timing/million_lines.h"
#include "database/include/library.h"
#include "platform/desktop/boxes.h"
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

constexpr double kOpenTarget = 15;
constexpr double kGrowthTarget = 13;
constexpr double kBytesPerLineTarget = 700;
constexpr double kStartTarget = 5;

/// How a LINE entity starts in a text DXF.
constexpr std::string_view kLineEntity = "\n0\nLINE\n";

constexpr std::chrono::seconds kChildTimeLimit{300};

constexpr const char* kOpenSwitch = "-open";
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

/// Runs this program again with `arguments`, and answers what it printed, or "" if it failed.
std::string runChild(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<char*> argv{const_cast<char*>(self.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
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

/// The wall time of the whole child, in seconds; negative if it failed.
double childSeconds(const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    const bool succeeded = !runChild(arguments).empty();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return succeeded ? taken.count() : -1;
}

// The drawings

int countOf(const std::string& text, std::string_view word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

struct Drawing {
    std::string path;
    int lines = 0;
};

Drawing writeDrawing(const std::filesystem::path& folder, const char* name,
                     const std::string& text) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return {path, static_cast<int>(std::ranges::count(text, '\n'))};
}

/// The mixed drawing, or one with no path if the database refused it.
Drawing writeMixed(const std::filesystem::path& folder, const char* name, int lineCount) {
    const std::string path = (folder / name).string();
    if (!bench::writeMixedDrawing(path, lineCount)) return {};
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    return {path, static_cast<int>(std::ranges::count(text, '\n'))};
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

int openChild(int argc, char** argv, const std::string& path) {
    QApplication toolkit(argc, argv);
    limitChild();
    platform::setMessageHandler(desktop::showMessageBox);
    // The tips that a fresh profile shows at start are closed, as the user would close them.
    desktop::setDialogDriver([](QDialog&) {});
    CQvApp viewer;
    if (!viewer.InitInstance({})) return 1;
    QCoreApplication::processEvents();
    double start = 0;
    PictureWatch watch([&start] {
        std::printf("%.6f %.0f\n", timing::processSeconds() - start, peakResidentBytes());
        endChild();
    });
    start = timing::processSeconds();
    if (!viewer.OpenDocumentFile(path)) return 1;
    watch.check();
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
    double seconds = -1;
    double peakBytes = 0;
};

/// The best of a few openings, each in a fresh process.
Opened openTime(const Drawing& drawing) {
    Opened best;
    for (int round = 0; round < kOpenRounds; ++round) {
        const std::string output = runChild({kOpenSwitch, drawing.path});
        Opened opened;
        if (std::sscanf(output.c_str(), "%lf %lf", &opened.seconds, &opened.peakBytes) != 2) {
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
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        const std::filesystem::path settings = folder / variable;
        std::filesystem::create_directory(settings);
        setenv(variable, settings.c_str(), 1);
    }
    return folder;
}

int measureAll() {
    const std::filesystem::path folder = scratchFolder();
    if (folder.empty()) return 1;
    const std::string lineText = timing::drawingOfLines(kMillion, false, 0);
    const Drawing lines = writeDrawing(folder, "lines.dxf", lineText);
    const int lineEntities = countOf(lineText, kLineEntity);
    const Drawing tenth =
        writeDrawing(folder, "tenth.dxf", timing::drawingOfLines(kTenth, false, 0));
    kxdbStartUp();
    const Drawing mixed = writeMixed(folder, "mixed.dxf", kMillion);
    const Drawing mixedTenth = writeMixed(folder, "mixed_tenth.dxf", kTenth);
    const Drawing small = writeMixed(folder, "small.dxf", kSmall);
    kxdbCleanUp();
    if (mixed.path.empty() || mixedTenth.path.empty() || small.path.empty()) {
        std::fprintf(stderr, "open_timing: the database did not make the mixed drawing\n");
        return 1;
    }

    const double bare = bareTime(lines);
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

    const double bytesPerLine = openLines.peakBytes / lines.lines;
    std::printf("text DXF of %d and %d lines; mixed of %d and %d; a small one of %d\n", lines.lines,
                tenth.lines, mixed.lines, mixedTenth.lines, small.lines);
    std::printf("%-40s %10s %10s %8s %8s\n", "figure", "value", "yardstick", "ratio", "target");
    report("open to picture, s (bare pass)", openLines.seconds, bare, kOpenTarget);
    report("1M lines against 100k, s", openLines.seconds, openTenth.seconds, kGrowthTarget);
    report("mixed 1M against 100k, s", openMixed.seconds, openMixedTenth.seconds, kGrowthTarget);
    std::printf("%-40s %10.0f %10s %8s %8g\n", "peak bytes per line", bytesPerLine, "", "",
                kBytesPerLineTarget);
    std::printf("%-40s %10.0f %10s %8s %8s\n", "peak bytes per LINE entity",
                openLines.peakBytes / lineEntities, "", "", "");
    std::printf("%-40s %10.0f %10.0f\n", "peak MiB, lines and mixed",
                openLines.peakBytes / (kKibibyte * kKibibyte),
                openMixed.peakBytes / (kKibibyte * kKibibyte));
    report("start to picture, s (empty window)", viewerStart, emptyStart, kStartTarget);

    timing::benchLine("viewer: open 1M lines to picture (bare pass)", openLines.seconds, bare,
                      kOpenTarget, "s");
    timing::benchLine("viewer: open 1M lines (100k lines)", openLines.seconds, openTenth.seconds,
                      kGrowthTarget, "s");
    timing::benchLine("viewer: open mixed 1M (mixed 100k)", openMixed.seconds,
                      openMixedTenth.seconds, kGrowthTarget, "s");
    timing::benchLine("viewer: peak memory per line", bytesPerLine, 0, kBytesPerLineTarget,
                      "bytes");
    timing::benchLine("viewer: start to picture (empty Qt window)", viewerStart, emptyStart,
                      kStartTarget, "s");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == kOpenSwitch && argc > 2) return openChild(argc, argv, argv[2]);
    if (mode == kStartSwitch && argc > 2) return startChild(argc, argv, argv[2]);
    if (mode == kEmptySwitch) return emptyChild(argc, argv);
    return measureAll();
}
