// Relayout: the shown page window resized, with containers nested 1 to 12 deep
// around the same 500 controls. Every container stretches with its parent
// (margins rule), so each resize changes the size of every level.
#include "benchutil.h"

#include "api/pagebuilder.h"
#include "api/window.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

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
// Only the depths the figures compare are run, so that each gets many repetitions:
// one resize costs a few hundred microseconds and its fastest repetition is what
// counts, which needs enough samples to be steady from run to run on a shared machine.
constexpr int kDepths[] = {1, 2, 6, 12};
constexpr int kRepetitions = 15;
constexpr int kIterations = 100;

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
    for (int d : kDepths)
        windowOf(d, true);
    windowOf(1, false);
    windowOf(kMaxDepth, false);
}

void relayoutLoop(benchmark::State &state, bool moving)
{
    buildAllWindows();
    const int depth = int(state.range(0));
    MrvQtLib::MrvQWindow *window = windowOf(depth, moving);
    if (window->findChildren<QWidget *>().size() != kControls + depth) {
        state.SkipWithError("the page was not built");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        window->resize(kWindowW + (step & 1) * 7, kWindowH + (step & 1) * 5);
        state.PauseTiming();
        // The platform's answer to the resize and the repaint it asks for: not
        // part of the figure, and not left to pile up either.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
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
    b->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RelayoutPinned", BM_RelayoutPinned)
        ->Arg(1)
        ->Arg(kMaxDepth)
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMicrosecond);

    for (int d : kDepths) {
        if (d == 1)
            continue;
        Figure f;
        f.label = "4 relayout on resize, containers " + std::to_string(d) + " deep vs 1 deep";
        f.ours = "BM_Relayout/" + std::to_string(d);
        f.reference = "BM_Relayout/1";
        f.goalValue = 1.3;
        addFigure(f);
    }
    Figure pinned;
    pinned.label = "4' the same, no control moving, 12 deep vs 1 deep";
    pinned.ours = "BM_RelayoutPinned/12";
    pinned.reference = "BM_RelayoutPinned/1";
    pinned.goal = Goal::Info;
    addFigure(pinned);
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
