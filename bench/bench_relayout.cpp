// Relayout: the shown page window resized, with containers nested 1 to 12 deep
// around the same 500 controls. Every container stretches with its parent
// (margins rule), so each resize changes the size of every level.
#include "benchutil.h"

#include "api/pagebuilder.h"
#include "api/window.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace MrvBench;

namespace {

constexpr int kControls = 500;
constexpr int kMaxDepth = 12;
constexpr int kWindowW = 1000, kWindowH = 800;
constexpr int kPerRow = 20;
constexpr int kCellW = 45, kCellH = 24;
// Each deeper page is measured against the 1-deep one within the same iteration, a few
// resizes of each in turn, so that both see the same machine. On a virtual machine
// whose vCPUs differ in speed (up to twice here) the two sides measured apart, each at
// its own moment, gave depth 12 against depth 1 anywhere from 1.08 to 1.6 from run to
// run; measured together, 1.22 to 1.33.
constexpr int kDepths[] = {2, 6, 12};
constexpr int kRepetitions = 15;
constexpr int kIterations = 12;
// Resizes of each side per iteration; the median of each side counts, so a resize that
// the machine interrupted now and then does not decide a figure.
constexpr int kResizesPerSide = 9;

// Containers nested `depth` deep (margins 2 on every side), the 500 controls in
// the innermost one: buttons and labels, fixed, anchored from the left/top and
// anchored from the right/bottom, so some move and some stay on a resize.
QByteArray nestedPage(int depth, bool moving)
{
    QByteArray controls;
    char buf[512];
    for (int i = 0; i < kControls; ++i) {
        const int x = (i % kPerRow) * (kCellW + 2);
        const int y = (i / kPerRow) * (kCellH + 2);
        const char *type = i % 2 == 0 ? "qtbutton" : "qtlabel";
        switch (i % 3) {
        case 0:
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"%s\", \"name\": \"c%d\", \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d, "
                          "\"attr\": {\"text\": \"C%d\"}}",
                          type, i, x, y, kCellW, kCellH, i);
            break;
        case 1:
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"%s\", \"name\": \"c%d\", \"layout\": {\"type\": 0, \"x\": %d, \"y\": %d}, "
                          "\"w\": %d, \"h\": %d, \"attr\": {\"text\": \"C%d\"}}",
                          type, i, x, y, kCellW, kCellH, i);
            break;
        default:
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"%s\", \"name\": \"c%d\", \"layout\": {\"type\": 0, \"hor\": %d, \"ver\": %d, "
                          "\"x\": %d, \"y\": %d}, \"w\": %d, \"h\": %d, \"attr\": {\"text\": \"C%d\"}}",
                          type, i, moving ? 2 : 0, moving ? 2 : 0, x, y, kCellW, kCellH, i);
            break;
        }
        controls += buf;
        if (i + 1 < kControls)
            controls += ",\n";
    }
    QByteArray inner = controls;
    for (int level = depth; level >= 1; --level) {
        std::snprintf(buf, sizeof buf,
                      "{\"type\": \"qtcontainer\", \"name\": \"level%d\", \"layout\": {\"type\": 1, \"x\": 2, "
                      "\"y\": 2, \"r\": 2, \"b\": 2}, \"child\": [\n",
                      level);
        inner = QByteArray(buf) + inner + "]}";
    }
    return "{\"w\": " + QByteArray::number(kWindowW) + ", \"h\": " + QByteArray::number(kWindowH) +
           ", \"elements\": [" + inner + "]}";
}

std::map<int, std::unique_ptr<MrvQtLib::MrvQWindow>> &windows()
{
    static std::map<int, std::unique_ptr<MrvQtLib::MrvQWindow>> w;
    return w;
}

MrvQtLib::MrvQWindow *windowOf(int depth, bool moving)
{
    auto &slot = windows()[depth * 2 + (moving ? 1 : 0)];
    if (!slot) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            atTeardown([] { windows().clear(); });
        }
        const QByteArray page = nestedPage(depth, moving);
        slot.reset(new MrvQtLib::MrvQWindow());
        MrvQtLib::buildPageFromText(slot.get(), page.constData(), page.constData() + page.size());
        slot->show();
        QCoreApplication::processEvents();
    }
    return slot.get();
}

// Every window is built before the first measurement, always in the same order:
// with the repetitions interleaved at random, building each on first use placed
// the widgets of each depth differently in memory from run to run, and that alone
// moved a depth's figure by a third.
void buildAllWindows()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    windowOf(1, true);
    for (int d : kDepths)
        windowOf(d, true);
    windowOf(1, false);
    windowOf(kMaxDepth, false);
}

double median(std::array<double, kResizesPerSide> &v)
{
    std::nth_element(v.begin(), v.begin() + kResizesPerSide / 2, v.end());
    return v[kResizesPerSide / 2];
}

// One resize of `window` to the other of its two sizes (taken from the size it has, so
// that no resize is ever to the size it already has), timed; the platform's answer to
// it and the repaint it asks for follow untimed (not part of the figure, and not left
// to pile up).
double timedResize(MrvQtLib::MrvQWindow *window)
{
    const bool grow = window->width() == kWindowW;
    const auto start = std::chrono::steady_clock::now();
    window->resize(kWindowW + (grow ? 7 : 0), kWindowH + (grow ? 5 : 0));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QCoreApplication::processEvents();
    return seconds;
}

// The time is the deep page's; the counters "deep" and "flat" are both sides' medians
// of the same iterations, which the figures compare.
void relayoutLoop(benchmark::State &state, bool moving)
{
    buildAllWindows();
    const int depth = int(state.range(0));
    MrvQtLib::MrvQWindow *deep = windowOf(depth, moving);
    MrvQtLib::MrvQWindow *flat = windowOf(1, moving);
    if (deep->findChildren<QWidget *>().size() != kControls + depth ||
        flat->findChildren<QWidget *>().size() != kControls + 1) {
        state.SkipWithError("the page was not built");
        return;
    }
    int order = 0;
    double deepSum = 0, flatSum = 0;
    for (auto _ : state) {
        std::array<double, kResizesPerSide> deepTimes{}, flatTimes{};
        // Each side resizes several times in a row, as a window does when the user
        // drags its edge; which side goes first alternates.
        const auto run = [](MrvQtLib::MrvQWindow *w, std::array<double, kResizesPerSide> &times) {
            for (double &t : times)
                t = timedResize(w);
        };
        if (++order % 2 == 0) {
            run(deep, deepTimes);
            run(flat, flatTimes);
        } else {
            run(flat, flatTimes);
            run(deep, deepTimes);
        }
        const double d = median(deepTimes);
        deepSum += d;
        flatSum += median(flatTimes);
        state.SetIterationTime(d);
    }
    state.counters["deep"] = benchmark::Counter(deepSum, benchmark::Counter::kAvgIterations);
    state.counters["flat"] = benchmark::Counter(flatSum, benchmark::Counter::kAvgIterations);
}

// A third of the controls are anchored to the right and bottom edges and move on
// every resize, as on real pages.
void BM_Relayout(benchmark::State &state)
{
    relayoutLoop(state, true);
}

// The same page with every control anchored to the left and top: nothing but the
// containers changes, which shows the library's own share of the cost apart from
// Qt's work for moved widgets (that grows with their depth).
void BM_RelayoutPinned(benchmark::State &state)
{
    relayoutLoop(state, false);
}

void setup()
{
    // A fixed count: the untimed repaint after each resize costs more than the
    // resize, and adaptive counts would spend minutes on it.
    auto *b = benchmark::RegisterBenchmark("BM_Relayout", BM_Relayout);
    for (int d : kDepths)
        b->Arg(d);
    b->Iterations(kIterations)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RelayoutPinned", BM_RelayoutPinned)
        ->Arg(kMaxDepth)
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    auto paired = [](const std::string &label, const std::string &name, Goal goal) {
        Figure f;
        f.label = label;
        f.ours = f.reference = name;
        f.oursCounter = "deep";
        f.refCounter = "flat";
        f.seconds = true;
        f.goal = goal;
        f.goalValue = 1.3;
        addFigure(f);
    };
    for (int d : kDepths)
        paired("4 relayout on resize, containers " + std::to_string(d) + " deep vs 1 deep",
               "BM_Relayout/" + std::to_string(d), Goal::AtMost);
    paired("4' the same, no control moving, 12 deep vs 1 deep", "BM_RelayoutPinned/12", Goal::Info);
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
