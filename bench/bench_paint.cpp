// Painting: a page of 200 buttons with a nine-slice image look rendered to a
// QImage, against 200 QPushButtons skinned with a Qt style sheet border-image of
// the same image and margins. The same page on a high-density image (device pixel
// ratio 2 and 1.5) against ratio 1, and at ratio 2 with the image's @2x variant
// against a copy of the page whose image has none (the 1x image scaled). Then the item views: a table and a template list of
// 10,000 rows, the visible rows painted at the top and at the end.
#include "benchutil.h"

#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "api/window.h"
#include "skin/skinstore.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <memory>

#if __has_include("views/tableview.h")
#include "views/tableview.h"
// The macro stands for "the header was found". The fixture, the benchmark and its registration in
// setup all test it, so the program still builds where the view is absent.
#define MRV_BENCH_TABLE 1
#endif
#if __has_include("views/listview.h")
#include "views/listview.h"
#define MRV_BENCH_LISTVIEW 1
#endif

using namespace MrvBench;

namespace {

// The button count must stay a multiple of kColumns, because kWindowH divides one by the other in
// integers and a partly filled last row would fall outside the window.
constexpr int kButtons = 200;
constexpr int kColumns = 10;
constexpr int kButtonW = 100, kButtonH = 32, kGap = 6;
constexpr int kImageW = 40, kImageH = 32, kMargin = 8;
// One gap before each column and one after the last: 10 * (100 + 6) + 6 = 1066 wide. The height
// follows the same way from 20 rows: 20 * (32 + 6) + 6 = 766.
constexpr int kWindowW = kColumns * (kButtonW + kGap) + kGap;
constexpr int kWindowH = (kButtons / kColumns) * (kButtonH + kGap) + kGap;
constexpr int kRows = 10000;
constexpr int kViewW = 600, kViewH = 400;
constexpr int kRepetitions = 9;

// Holds the three windows of the button comparison and the image file that the style sheet reads.
// Members are destroyed in reverse order, so the windows go first and the temporary directory,
// which removes its files, goes last.
struct Fixture {
    QTemporaryDir dir;
    QString imagePath;
    std::unique_ptr<MrvQtLib::MrvQWindow> skinned;
    std::unique_ptr<MrvQtLib::MrvQWindow> withoutVariant; // its image has no @2x
    std::unique_ptr<QWidget> styled;

    // The order matters: the image is on disk before the style sheet names it, and the archive is
    // in the store before buildPage asks for its pages by name.
    Fixture()
    {
        const QByteArray png = makeButtonPng(kImageW, kImageH);
        imagePath = dir.filePath(QStringLiteral("btn.png"));
        QFile f(imagePath);
        if (f.open(QIODevice::WriteOnly))
            f.write(png);
        // Closing flushes the bytes, so that the style sheet engine finds a complete PNG when it
        // opens the path by itself.
        f.close();

        char style[2048];
        // The eight margins fill two lists of four, one for each image style. Both styles must
        // keep equal margins, or the comparison with and without the @2x image would also measure
        // a different slicing.
        std::snprintf(style, sizeof style,
                      "{\"style\": [\n"
                      " {\"type\": 1, \"name\": \"nine\", \"drawImg\": true, \"img\": \"images/btn.png\", "
                      "\"margin\": [%d, %d, %d, %d]},\n"
                      " {\"type\": 1, \"name\": \"nine1x\", \"drawImg\": true, \"img\": \"images/btn1x.png\", "
                      "\"margin\": [%d, %d, %d, %d]},\n"
                      " {\"type\": 1, \"name\": \"row\", \"drawImg\": false, \"clr\": \"fff0f4f8\"},\n"
                      " {\"type\": 1, \"name\": \"rowSel\", \"drawImg\": false, \"clr\": \"ff3a78c8\"},\n"
                      " {\"type\": 1, \"name\": \"bg\", \"drawImg\": false, \"clr\": \"ffffffff\"},\n"
                      " {\"type\": 2, \"name\": \"btnfont\", \"clr\": \"ffffffff\", \"hor\": 1, \"ver\": 1, "
                      "\"size\": 12},\n"
                      " {\"type\": 2, \"name\": \"cellfont\", \"clr\": \"ff202020\", \"hor\": 0, \"ver\": 1, "
                      "\"x\": 4, \"size\": 12}\n"
                      "]}\n",
                      kMargin, kMargin, kMargin, kMargin, kMargin, kMargin, kMargin, kMargin);

        QByteArray page = "{\"w\": " + QByteArray::number(kWindowW) + ", \"h\": " + QByteArray::number(kWindowH) +
                          ", \"elements\": [\n";
        // Buttons run left to right, then down. Button 57 is in column 7 and row 5, so x = 6 + 7 *
        // 106 = 748 and y = 6 + 5 * 38 = 196. The last one gets no comma, since JSON allows none
        // before the closing bracket.
        for (int i = 0; i < kButtons; ++i) {
            char buf[512];
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"qtbutton\", \"name\": \"b%d\", \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d, "
                          "\"style\": [[\"nine\", 0, 0], [\"btnfont\", 0, 4]], \"attr\": {\"text\": \"Button %d\"}}%s\n",
                          i, kGap + (i % kColumns) * (kButtonW + kGap), kGap + (i / kColumns) * (kButtonH + kGap),
                          kButtonW, kButtonH, i, i + 1 < kButtons ? "," : "");
            page += buf;
        }
        page += "]}\n";

        QVector<PackedFile> files;
        files.append(packFile("style.json", style, true));
        files.append(packFile("images/btn.png", png));
        // The variant is drawn at 80 x 64, twice the base size in both directions. The btn1x.png
        // entry below holds the same bytes as btn.png but has no such companion.
        files.append(packFile("images/btn@2x.png", makeButtonPng(2 * kImageW, 2 * kImageH)));
        files.append(packFile("images/btn1x.png", png));
        files.append(packFile("pages/buttons.json", page));
        // The second page is the first with only the style name changed, made on a copy so that
        // page stays as it is. The search text must match the entry written in the loop above to
        // the last space; otherwise nothing is replaced and both pages use the image with the
        // variant.
        files.append(packFile("pages/buttons1x.json", QByteArray(page).replace("[\"nine\", 0, 0]", "[\"nine1x\", 0, 0]")));
        // Being static, the archive bytes stay in place until the process ends, longer than the
        // fixture itself.
        static const QByteArray archive = writeArchive(files, QByteArray());
        MrvQtLib::SkinStore::instance().loadSkinArchiveFromMemory(archive.constData(), archive.size());

        skinned.reset(new MrvQtLib::MrvQWindow());
        MrvQtLib::buildPage(skinned.get(), QStringLiteral("pages/buttons"));
        // Showing a window makes Qt polish the widgets and settle their layout now, before a
        // benchmark starts to render them.
        skinned->show();
        withoutVariant.reset(new MrvQtLib::MrvQWindow());
        MrvQtLib::buildPage(withoutVariant.get(), QStringLiteral("pages/buttons1x"));
        withoutVariant->show();

        // The reference: plain QPushButtons under one style sheet with the same
        // image, the same nine-slice margins, the same text and font size.
        styled.reset(new QWidget());
        // No page file gives this window its size, so it is set by hand to the same 1066 x 766 as
        // the page, which makes both sides fill an equal number of pixels.
        styled->resize(kWindowW, kWindowH);
        // One arg call replaces every %2, so kMargin lands in the four slices and in the border
        // width alike: "8 8 8 8 stretch stretch" and "8px".
        styled->setStyleSheet(QStringLiteral("QPushButton { border-image: url(%1) %2 %2 %2 %2 stretch stretch; "
                                             "border-width: %2px; color: #ffffff; font-size: 12px; }")
                                  .arg(imagePath)
                                  .arg(kMargin));
        // Repeats the grid formula of the page text; a change to one has to be made in the other,
        // or the two windows no longer show the same picture.
        for (int i = 0; i < kButtons; ++i) {
            auto *b = new QPushButton(QStringLiteral("Button %1").arg(i), styled.get());
            b->setGeometry(kGap + (i % kColumns) * (kButtonW + kGap), kGap + (i / kColumns) * (kButtonH + kGap),
                           kButtonW, kButtonH);
        }
        styled->show();
    }
};

// Built at the first call and then shared by the benchmarks, so setup can register them without
// making a widget. It is a pointer freed at teardown because a static object would be destroyed
// only after main returns, when widgets may no longer have an application.
Fixture &fixture()
{
    static Fixture *fx = nullptr;
    if (!fx) {
        fx = new Fixture();
        // The lambda needs no capture, since fx is static. Setting it back to null lets a later
        // call build a new fixture instead of returning a dangling reference.
        atTeardown([] { delete fx; fx = nullptr; });
    }
    return *fx;
}

// Renders the widget into one reused image and times only the repeated paints. The image has size
// times ratio pixels and carries the ratio, so the widget keeps its logical size: at ratio 2 the
// 1066 x 766 page covers 2132 x 1532 pixels.
void renderLoop(benchmark::State &state, QWidget *w, qreal ratio = 1.0)
{
    QImage image(w->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels; clearing them gives the first paint a defined
    // background to blend with.
    image.fill(0);
    w->render(&image); // first paint: image decode, style sheet and font caches
    for (auto _ : state) {
        w->render(&image);
        benchmark::ClobberMemory();
    }
}

void BM_PaintSkinButtons(benchmark::State &state)
{
    renderLoop(state, fixture().skinned.get());
}

// Argument: the device pixel ratio in tenths.
void BM_PaintSkinButtonsDense(benchmark::State &state)
{
    // The division is by 10.0 and not 10, so that 15 gives 1.5; in integers it would give 1.
    renderLoop(state, fixture().skinned.get(), state.range(0) / 10.0);
}

// Takes tenths like the benchmark above, and differs from it only in the window it renders, so the
// two can be compared at the same argument.
void BM_PaintSkinButtonsNoVariant(benchmark::State &state)
{
    renderLoop(state, fixture().withoutVariant.get(), state.range(0) / 10.0);
}

void BM_PaintStyleSheetButtons(benchmark::State &state)
{
    renderLoop(state, fixture().styled.get());
}

#ifdef MRV_BENCH_TABLE
// Holds a table control over a model of 40,000 items. The model is a member because setModel does
// not take ownership of it, while the model does own the items put into it.
struct TableFixture {
    std::unique_ptr<QWidget> window;
    MrvQtLib::MrvQTableView *table = nullptr;
    QStandardItemModel model{kRows, 4};

    TableFixture()
    {
        // Called for its side effect: it loads the archive whose style.json defines the bg, row,
        // rowSel and cellfont styles named below.
        fixture(); // the skin
        window.reset(new QWidget());
        window->resize(kViewW, kViewH);
        Json::Value element(Json::objectValue);
        Json::Value style(Json::arrayValue);
        const char *entries[][2] = {{"bg", "0"}, {"row", "2"}, {"rowSel", "4"}, {"cellfont", "6"}};
        // Turns each pair into the triple form that page files use, for example {"rowSel", "4"}
        // into ["rowSel", 0, 4]. The number is kept as text so that both parts fit one array of
        // strings.
        for (auto &e : entries) {
            Json::Value entry(Json::arrayValue);
            entry.append(e[0]);
            entry.append(0);
            entry.append(std::atoi(e[1]));
            style.append(entry);
        }
        element["style"] = style;
        element["x"] = 0;
        element["y"] = 0;
        element["w"] = kViewW;
        element["h"] = kViewH;
        QWidget *w = MrvQtLib::createControl("qtdatagrid", element, window.get());
        // The cast gives null when the control is of another class; the benchmark tests for that
        // and reports an error instead of painting.
        table = qobject_cast<MrvQtLib::MrvQTableView *>(w);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 4; ++c)
                // Texts of one length at the top and the end: shaping cost grows with it.
                model.setItem(r, c, new QStandardItem(QStringLiteral("row %1 cell %2").arg(r, 5, 10, QLatin1Char('0')).arg(c)));
        if (table) {
            // The model is attached after it is filled, so the view does not have to react to each
            // of the 40,000 insertions.
            table->setModel(&model);
            table->setGeometry(0, 0, kViewW, kViewH);
        }
        window->show();
    }
};

TableFixture &tableFixture()
{
    static TableFixture *fx = nullptr;
    if (!fx) {
        fx = new TableFixture();
        atTeardown([] { delete fx; fx = nullptr; });
    }
    return *fx;
}

void BM_PaintTable(benchmark::State &state)
{
    TableFixture &fx = tableFixture();
    if (!fx.table) {
        state.SkipWithError("no table view");
        return;
    }
    // Argument 0 paints the first rows and any other value the last ones. The scroll is done once,
    // ahead of the timed loop, and the position then stays put.
    if (state.range(0) == 0)
        fx.table->scrollToTop();
    else
        fx.table->scrollToBottom();
    renderLoop(state, fx.table);
    // Shows in the results that the scroll took effect: 0 at the top, and at the end the number of
    // the first visible row. It is -1 if no row lies there.
    state.counters["first_row"] = fx.table->rowAt(0);
}
#endif

#ifdef MRV_BENCH_LISTVIEW
// A template list as a skin has it: a row template of a container with an icon
// image style, a label and a button, over the host's model of 10,000 rows.
struct ListFixture {
    std::unique_ptr<MrvQtLib::MrvQWindow> window;
    MrvQtLib::MrvQListView *list = nullptr;
    QStandardItemModel model{kRows, 1};

    ListFixture()
    {
        fixture(); // the skin
        char page[2048];
        // The list's single child is the row template, which takes the full list width through the
        // last argument. The styles it names come from the archive loaded by fixture() above.
        std::snprintf(page, sizeof page,
                      "{\"w\": %d, \"h\": %d, \"elements\": [\n"
                      "{\"type\": \"qtlistview\", \"name\": \"list\", \"x\": 0, \"y\": 0, \"w\": %d, \"h\": %d,"
                      " \"style\": [[\"bg\", 0, 0], [\"row\", 0, 2], [\"rowSel\", 0, 4]],"
                      " \"attr\": {\"itemHeight\": 36, \"spacing\": 1},"
                      " \"child\": [{\"type\": \"qtcontainer\", \"name\": \"row\", \"x\": 0, \"y\": 0, \"w\": %d,"
                      "  \"h\": 36, \"child\": ["
                      "  {\"type\": \"qtlabel\", \"name\": \"title\", \"layout\": {\"type\": 0, \"x\": 8, \"y\": 0,"
                      "   \"r\": 120}, \"h\": 36, \"style\": [[\"cellfont\", 0, 0]], \"attr\": {\"text\": \"Row title\"}},"
                      "  {\"type\": \"qtbutton\", \"name\": \"open\", \"layout\": {\"type\": 0, \"hor\": 2, \"x\": 8,"
                      "   \"y\": 4}, \"w\": 100, \"h\": 28, \"style\": [[\"nine\", 0, 0], [\"btnfont\", 0, 4]],"
                      "   \"attr\": {\"text\": \"Open\"}}]}]}]}\n",
                      kViewW, kViewH, kViewW, kViewH, kViewW);
        window.reset(new MrvQtLib::MrvQWindow());
        // This call takes the text as a begin and an end pointer; strlen puts the end on the
        // terminating zero, which is therefore not parsed.
        MrvQtLib::buildPageFromText(window.get(), page, page + std::strlen(page));
        // The page builder made the list, so it is looked up by class. The result is null if no
        // such view was built, and both setModel and the benchmark check for it.
        list = window->findChild<MrvQtLib::MrvQListView *>();
        for (int r = 0; r < kRows; ++r)
            model.setItem(r, 0, new QStandardItem(QStringLiteral("row %1").arg(r)));
        if (list)
            list->setModel(&model);
        window->show();
    }
};

ListFixture &listFixture()
{
    static ListFixture *fx = nullptr;
    if (!fx) {
        fx = new ListFixture();
        atTeardown([] { delete fx; fx = nullptr; });
    }
    return *fx;
}

void BM_PaintTemplateList(benchmark::State &state)
{
    ListFixture &fx = listFixture();
    if (!fx.list) {
        state.SkipWithError("no list view");
        return;
    }
    if (state.range(0) == 0)
        fx.list->scrollToTop();
    else
        fx.list->scrollToBottom();
    renderLoop(state, fx.list);
    // An index that hits no item is invalid and its row is -1, so a list that painted no rows can
    // be told from one that starts at row 0.
    state.counters["first_row"] = fx.list->indexAt(QPoint(2, 2)).row();
}
#endif

// Registers the benchmarks and the figures that compare them. A figure finds its two sides by
// name, and the library appends the argument to that name, so Arg(20) is referred to as "/20";
// renaming a benchmark or changing an argument means changing those strings too.
void setup()
{
    benchmark::RegisterBenchmark("BM_PaintSkinButtons", BM_PaintSkinButtons)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PaintStyleSheetButtons", BM_PaintStyleSheetButtons)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    Figure paint;
    paint.label = "3 paint 200 nine-slice buttons vs style-sheet border-image";
    paint.ours = "BM_PaintSkinButtons";
    paint.reference = "BM_PaintStyleSheetButtons";
    paint.goalValue = 0.7;
    addFigure(paint);

    benchmark::RegisterBenchmark("BM_PaintSkinButtonsDense", BM_PaintSkinButtonsDense)
        ->Arg(10)
        ->Arg(15)
        ->Arg(20)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PaintSkinButtonsNoVariant", BM_PaintSkinButtonsNoVariant)
        ->Arg(20)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    // Four times the pixels at ratio 2, 2.25 times at 1.5: the cost may grow by that, plus a tenth.
    Figure dense;
    dense.label = "3 paint 200 nine-slice buttons at ratio 2 (@2x image) vs ratio 1";
    dense.ours = "BM_PaintSkinButtonsDense/20";
    // The base is the same function at argument 10 and not BM_PaintSkinButtons, so that only the
    // ratio differs between the two sides.
    dense.reference = "BM_PaintSkinButtonsDense/10";
    dense.goalValue = 4.4;
    addFigure(dense);
    Figure fractional;
    fractional.label = "3 paint 200 nine-slice buttons at ratio 1.5 vs ratio 1";
    fractional.ours = "BM_PaintSkinButtonsDense/15";
    fractional.reference = "BM_PaintSkinButtonsDense/10";
    // 1.5 * 1.5 = 2.25, and a tenth more is 2.475, rounded up to 2.5.
    fractional.goalValue = 2.5;
    addFigure(fractional);
    Figure variant;
    variant.label = "3 ratio 2: buttons with an @2x image vs the 1x image scaled";
    variant.ours = "BM_PaintSkinButtonsDense/20";
    variant.reference = "BM_PaintSkinButtonsNoVariant/20";
    // Both compose each button once and then blit it: about the same, the variant's decode aside.
    variant.goalValue = 1.2;
    addFigure(variant);

    // The goal as text for the rows of views that are not built; keep it in step with goalValue
    // and tolerance below.
    const std::string viewGoal = "1.00 +- 0.10";
#ifdef MRV_BENCH_TABLE
    benchmark::RegisterBenchmark("BM_PaintTable", BM_PaintTable)
        ->Arg(0)
        ->Arg(1)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    Figure table;
    table.label = "3 table 10,000 rows: paint at the end vs at the top";
    table.ours = "BM_PaintTable/1";
    table.reference = "BM_PaintTable/0";
    // A goal in both directions: with a tolerance of 0.1 around 1.0 the ratio should lie between
    // 0.9 and 1.1, so an end that paints much faster than the top misses it as well.
    table.goal = Goal::Near;
    table.goalValue = 1.0;
    table.tolerance = 0.1;
    addFigure(table);
#else
    addUnavailable("3 table 10,000 rows: paint at the end vs at the top", viewGoal,
                   "n/a: no table view in this build");
#endif
#ifdef MRV_BENCH_LISTVIEW
    benchmark::RegisterBenchmark("BM_PaintTemplateList", BM_PaintTemplateList)
        ->Arg(0)
        ->Arg(1)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    Figure list;
    list.label = "3 template list 10,000 rows: paint at the end vs at the top";
    list.ours = "BM_PaintTemplateList/1";
    list.reference = "BM_PaintTemplateList/0";
    list.goal = Goal::Near;
    list.goalValue = 1.0;
    list.tolerance = 0.1;
    addFigure(list);
#else
    // Keeps the row in the report under the same label, with a reason, when the list view is not
    // compiled in.
    addUnavailable("3 template list 10,000 rows: paint at the end vs at the top", viewGoal,
                   "n/a: no list view in this build");
#endif
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
