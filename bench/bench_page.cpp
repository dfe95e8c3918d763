// Page building: pages of 100, 1,000 and 5,000 controls (buttons and labels in
// containers, fixed and anchored layout) built by buildPage into a hidden page
// window, against QUiLoader building the equivalent .ui (the same Qt classes and
// count, absolute geometry) into a hidden window; and what a user waits for: the
// same pages built, shown and painted once, against QUiLoader's form built, shown
// and painted the same way.
//
// A large page file is parsed on worker threads as well as the calling one, so these
// figures are wall time, what the caller waits; one information row gives the CPU
// time of all threads of a build.
#include "benchutil.h"

#include "api/pagebuilder.h"
#include "api/window.h"
#include "base/jsonsplit.h"
#include "skin/skinstore.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QUiLoader>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <map>

using namespace MrvBench;

namespace {

constexpr int kSizes[] = {100, 1000, 5000};
constexpr int kShownSizes[] = {100, 1000};
constexpr int kGroup = 20;            // one container and 19 buttons and labels
constexpr int kColumnsPerGroup = 4;   // child grid inside a container
constexpr int kGroupsPerRow = 6;
constexpr int kCellW = 100, kCellH = 30;
constexpr int kPanelW = kColumnsPerGroup * (kCellW + 5) + 10;
constexpr int kPanelH = 5 * (kCellH + 5) + 10;
constexpr int kRepetitions = 7;

struct Child {
    bool button;
    bool anchored;
    int x, y;
    QByteArray text;
};

// The page as a list of panels, each with its children; both documents are
// written from it, so they hold the same widgets at the same places.
struct Panel {
    int x, y;
    bool anchored;
    QVector<Child> children;
};

QVector<Panel> pageModel(int controls)
{
    QVector<Panel> panels;
    const int groups = controls / kGroup;
    for (int g = 0; g < groups; ++g) {
        Panel p;
        p.x = 10 + (g % kGroupsPerRow) * (kPanelW + 5);
        p.y = 10 + (g / kGroupsPerRow) % 4 * (kPanelH + 5); // pages overlap past four rows
        p.anchored = g % 2 == 1;
        for (int c = 0; c < kGroup - 1; ++c) {
            Child ch;
            ch.button = c % 2 == 0;
            ch.anchored = (c / 2) % 2 == 1;
            ch.x = 5 + (c % kColumnsPerGroup) * (kCellW + 5);
            ch.y = 5 + (c / kColumnsPerGroup) * (kCellH + 5);
            ch.text = (ch.button ? "Button " : "Label ") + QByteArray::number(g * kGroup + c);
            p.children.append(ch);
        }
        panels.append(p);
    }
    return panels;
}

QByteArray pageJson(int controls)
{
    QByteArray out = "{\"w\": 2700, \"h\": 1000, \"elements\": [\n";
    char buf[512];
    const QVector<Panel> panels = pageModel(controls);
    for (int g = 0; g < panels.size(); ++g) {
        const Panel &p = panels[g];
        if (p.anchored)
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"qtcontainer\", \"name\": \"panel%d\", \"layout\": {\"type\": 0, \"x\": %d, "
                          "\"y\": %d}, \"w\": %d, \"h\": %d, \"style\": [[\"style1\", 0, 0]], \"child\": [\n",
                          g, p.x, p.y, kPanelW, kPanelH);
        else
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"qtcontainer\", \"name\": \"panel%d\", \"x\": %d, \"y\": %d, \"w\": %d, "
                          "\"h\": %d, \"style\": [[\"style1\", 0, 0]], \"child\": [\n",
                          g, p.x, p.y, kPanelW, kPanelH);
        out += buf;
        for (int c = 0; c < p.children.size(); ++c) {
            const Child &ch = p.children[c];
            const char *type = ch.button ? "qtbutton" : "qtlabel";
            const char *styles = ch.button ? "[[\"style1\", 0, 0], [\"style2\", 0, 1], [\"font7\", 0, 4]]"
                                           : "[[\"font8\", 0, 0]]";
            if (ch.anchored)
                std::snprintf(buf, sizeof buf,
                              " {\"type\": \"%s\", \"name\": \"c%d_%d\", \"layout\": {\"type\": 0, \"x\": %d, \"y\": "
                              "%d}, \"w\": %d, \"h\": %d, \"style\": %s, \"attr\": {\"text\": \"%s\"}}",
                              type, g, c, ch.x, ch.y, kCellW, kCellH, styles, ch.text.constData());
            else
                std::snprintf(buf, sizeof buf,
                              " {\"type\": \"%s\", \"name\": \"c%d_%d\", \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d, "
                              "\"style\": %s, \"attr\": {\"text\": \"%s\"}}",
                              type, g, c, ch.x, ch.y, kCellW, kCellH, styles, ch.text.constData());
            out += buf;
            out += c + 1 < p.children.size() ? ",\n" : "\n";
        }
        out += g + 1 < panels.size() ? "]},\n" : "]}\n";
    }
    out += "]}\n";
    return out;
}

QByteArray pageUi(int controls)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Page</class>\n"
                     " <widget class=\"QWidget\" name=\"Page\">\n"
                     "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>2700</width>"
                     "<height>1000</height></rect></property>\n";
    char buf[512];
    const QVector<Panel> panels = pageModel(controls);
    for (int g = 0; g < panels.size(); ++g) {
        const Panel &p = panels[g];
        std::snprintf(buf, sizeof buf,
                      "  <widget class=\"QWidget\" name=\"panel%d\">\n"
                      "   <property name=\"geometry\"><rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height>"
                      "</rect></property>\n",
                      g, p.x, p.y, kPanelW, kPanelH);
        out += buf;
        for (int c = 0; c < p.children.size(); ++c) {
            const Child &ch = p.children[c];
            std::snprintf(buf, sizeof buf,
                          "   <widget class=\"%s\" name=\"c%d_%d\">\n"
                          "    <property name=\"geometry\"><rect><x>%d</x><y>%d</y><width>%d</width><height>%d"
                          "</height></rect></property>\n"
                          "    <property name=\"text\"><string>%s</string></property>\n"
                          "   </widget>\n",
                          ch.button ? "QPushButton" : "QLabel", g, c, ch.x, ch.y, kCellW, kCellH,
                          ch.text.constData());
            out += buf;
        }
        out += "  </widget>\n";
    }
    out += " </widget>\n <resources/>\n <connections/>\n</ui>\n";
    return out;
}

std::map<int, QByteArray> &jsonTexts()
{
    static std::map<int, QByteArray> texts;
    return texts;
}

std::map<int, QByteArray> &uiTexts()
{
    static std::map<int, QByteArray> texts;
    return texts;
}

// The page files live in a skin archive loaded once, as a host's pages do; so
// buildPage reads them from memory like the .ui text the loader gets.
void loadPageSkin()
{
    QVector<PackedFile> files;
    files.append(packFile("style.json", makeStyleJson(20, QByteArray()), true));
    for (int n : kSizes) {
        jsonTexts()[n] = pageJson(n);
        files.append(packFile("pages/p" + QByteArray::number(n) + ".json", jsonTexts()[n]));
        uiTexts()[n] = pageUi(n);
    }
    static const QByteArray archive = writeArchive(files, QByteArray());
    MrvQtLib::SkinStore::instance().loadSkinArchiveFromMemory(archive.constData(), archive.size());
}

int countWidgets(QWidget *root)
{
    return root->findChildren<QWidget *>().size();
}

void BM_BuildPage(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString name = QStringLiteral("pages/p%1").arg(n);
    for (auto _ : state) {
        auto *window = new MrvQtLib::MrvQWindow();
        QWidget *last = MrvQtLib::buildPage(window, name);
        state.PauseTiming();
        const bool complete = last && countWidgets(window) == n;
        delete window;
        if (!complete) {
            state.SkipWithError("the page was not built completely");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["controls"] = n;
}

void BM_UiLoader(benchmark::State &state)
{
    const int n = int(state.range(0));
    QUiLoader loader; // made once, as an application keeps its loader
    QByteArray text = uiTexts()[n];
    for (auto _ : state) {
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        QWidget *window = loader.load(&buffer, nullptr);
        state.PauseTiming();
        const bool complete = window && countWidgets(window) == n;
        delete window;
        if (!complete) {
            state.SkipWithError("QUiLoader did not build the form");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["controls"] = n;
}

// Shows the window and lets Qt deliver what showing posts (the expose of the
// offscreen platform and the update request), so that every widget is painted
// once into the window's backing store, as on a screen.
void showAndPaint(QWidget *window)
{
    window->show();
    QApplication::processEvents();
}

// Counts the paint events a widget receives (checks, once, that showAndPaint
// really paints; not timed).
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool paintsEverything(QWidget *window)
{
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    QVector<PaintCounter *> counters;
    for (QWidget *w : widgets) {
        counters.append(new PaintCounter);
        w->installEventFilter(counters.last());
    }
    showAndPaint(window);
    bool all = !widgets.isEmpty();
    for (PaintCounter *c : counters) {
        all = all && c->paints > 0;
        delete c;
    }
    return all;
}

void BM_BuildShowPaint(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString name = QStringLiteral("pages/p%1").arg(n);
    {
        auto *window = new MrvQtLib::MrvQWindow();
        MrvQtLib::buildPage(window, name);
        const bool painted = paintsEverything(window);
        delete window;
        if (!painted) {
            state.SkipWithError("showing the page did not paint every control");
            return;
        }
    }
    for (auto _ : state) {
        auto *window = new MrvQtLib::MrvQWindow();
        QWidget *last = MrvQtLib::buildPage(window, name);
        showAndPaint(window);
        state.PauseTiming();
        const bool complete = last && countWidgets(window) == n;
        delete window;
        QApplication::processEvents();
        if (!complete) {
            state.SkipWithError("the page was not built completely");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["controls"] = n;
}

void BM_UiLoaderShowPaint(benchmark::State &state)
{
    const int n = int(state.range(0));
    QUiLoader loader;
    QByteArray text = uiTexts()[n];
    {
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        QWidget *window = loader.load(&buffer, nullptr);
        const bool painted = window && paintsEverything(window);
        delete window;
        if (!painted) {
            state.SkipWithError("showing the form did not paint every widget");
            return;
        }
    }
    for (auto _ : state) {
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        QWidget *window = loader.load(&buffer, nullptr);
        if (window)
            showAndPaint(window);
        state.PauseTiming();
        const bool complete = window && countWidgets(window) == n;
        delete window;
        QApplication::processEvents();
        if (!complete) {
            state.SkipWithError("QUiLoader did not build the form");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["controls"] = n;
}

// Only the JsonCpp parse of the page text and the release of the parsed tree,
// which buildPage does as well: the part of a build that no control code can
// make faster.
void BM_PageJsonParse(benchmark::State &state)
{
    const QByteArray &text = jsonTexts()[int(state.range(0))];
    for (auto _ : state) {
        Json::Reader reader;
        Json::Value root;
        if (!reader.parse(text.constData(), text.constData() + text.size(), root, true)) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
}

// The same parse spread over worker threads as a page build does it (wall time).
void BM_PageJsonParseSplit(benchmark::State &state)
{
    const QByteArray &text = jsonTexts()[int(state.range(0))];
    for (auto _ : state) {
        Json::Value root;
        bool split = false;
        if (!MrvQtLib::parseJsonSplit(text.constData(), text.constData() + text.size(), root, "elements",
                                      MrvQtLib::JsonSplitOptions(), &split)) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
        if (split)
            MrvQtLib::releaseOnWorker(std::move(root)); // as a page build does
    }
}

// The same widgets made directly in C++ (class, parent, geometry, text) into a
// hidden window: what building them costs with no document at all.
void BM_PlainQtConstruction(benchmark::State &state)
{
    const QVector<Panel> panels = pageModel(int(state.range(0)));
    for (auto _ : state) {
        auto *window = new QWidget();
        window->resize(2700, 1000);
        for (const Panel &p : panels) {
            auto *panel = new QWidget(window);
            panel->setGeometry(p.x, p.y, kPanelW, kPanelH);
            for (const Child &ch : p.children) {
                QWidget *w = ch.button ? static_cast<QWidget *>(new QPushButton(QString::fromLatin1(ch.text), panel))
                                       : static_cast<QWidget *>(new QLabel(QString::fromLatin1(ch.text), panel));
                w->setGeometry(ch.x, ch.y, kCellW, kCellH);
            }
        }
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// Wall: the time the caller waits (the page parse spreads over threads); AllThreads:
// the CPU time of every thread of the process.
enum class Clock { Wall, AllThreads };

void timed(const char *name, void (*fn)(benchmark::State &), int arg, Clock clock)
{
    benchmark::internal::Benchmark *b =
        benchmark::RegisterBenchmark(name, fn)->Arg(arg)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
    if (clock == Clock::Wall)
        b->UseRealTime();
    else
        b->MeasureProcessCPUTime();
}

void setup()
{
    loadPageSkin();
    for (int n : kSizes) {
        timed("BM_BuildPage", BM_BuildPage, n, Clock::Wall);
        timed("BM_UiLoader", BM_UiLoader, n, Clock::Wall);
    }
    for (int n : kShownSizes) {
        timed("BM_BuildShowPaint", BM_BuildShowPaint, n, Clock::Wall);
        timed("BM_UiLoaderShowPaint", BM_UiLoaderShowPaint, n, Clock::Wall);
    }
    timed("BM_BuildPageAllThreads", BM_BuildPage, 1000, Clock::AllThreads);
    timed("BM_UiLoaderAllThreads", BM_UiLoader, 1000, Clock::AllThreads);
    timed("BM_PageJsonParse", BM_PageJsonParse, 1000, Clock::Wall);
    timed("BM_PageJsonParseSplit", BM_PageJsonParseSplit, 1000, Clock::Wall);
    timed("BM_PlainQtConstruction", BM_PlainQtConstruction, 1000, Clock::Wall);
    for (int n : kSizes) {
        Figure f;
        f.label = "2 build page of " + std::to_string(n) + " controls vs QUiLoader";
        f.ours = "BM_BuildPage/" + std::to_string(n);
        f.reference = "BM_UiLoader/" + std::to_string(n);
        f.goalValue = 1.0;
        addFigure(f);
    }
    for (int n : kShownSizes) {
        Figure f;
        f.label = "2 build + show + first paint of " + std::to_string(n) + " controls vs QUiLoader";
        f.ours = "BM_BuildShowPaint/" + std::to_string(n);
        f.reference = "BM_UiLoaderShowPaint/" + std::to_string(n);
        f.goalValue = 1.0;
        addFigure(f);
    }
    addInfo("2' build of 1,000 controls, CPU time of all threads, vs QUiLoader", "BM_BuildPageAllThreads/1000",
            "BM_UiLoaderAllThreads/1000");
    addInfo("2' JSON parse alone of the 1,000-control page vs QUiLoader", "BM_PageJsonParse/1000", "BM_UiLoader/1000");
    addInfo("2' JSON parse of the 1,000-control page on workers vs on one thread", "BM_PageJsonParseSplit/1000",
            "BM_PageJsonParse/1000");
    addInfo("2' the same widgets made in plain C++ (1,000) vs QUiLoader", "BM_PlainQtConstruction/1000",
            "BM_UiLoader/1000");

    Figure flat;
    flat.label = "2 build cost per control, 5,000 vs 100 controls";
    flat.ours = "BM_BuildPage/5000";
    flat.oursDivisor = 5000;
    flat.reference = "BM_BuildPage/100";
    flat.refDivisor = 100;
    flat.goalValue = 1.2; // "flat": within 20%
    addFigure(flat);
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
