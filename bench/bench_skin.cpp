// Skin loading: a 2 MB archive of 500 PNG images and 50 page files loaded through
// the skin store, against raw zlib inflate of the same entries; a directory skin's
// style.json of 2,000 records, against a bare JsonCpp parse of the same text.
#include "benchutil.h"

#include "skin/skinstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <zlib.h>

#include <memory>
#include <vector>

using namespace MrvBench;
using MrvQtLib::SkinStore;

namespace {

constexpr int kStyleRecords = 2000;
constexpr int kArchiveIterations = 8; // each load adds 2 MB to the store for good
constexpr int kRepetitions = 9;

const QVector<PackedFile> &skin()
{
    static const QVector<PackedFile> files = makeImageSkin();
    return files;
}

// The store only adds, and skips entries whose names it already holds without
// reading them: every iteration loads an archive whose names carry a prefix never
// used before, so each load does the full work of a first load. (style.json stays
// at the top; the store parses the one it holds, as after any second load.)
void BM_SkinArchiveLoad(benchmark::State &state)
{
    static int generation = 0;
    const QVector<PackedFile> &files = skin();
    SkinStore &store = SkinStore::instance();
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray prefix = "g" + QByteArray::number(++generation) + "/";
        QByteArray archive = writeArchive(files, prefix);
        state.ResumeTiming();

        const bool ok = store.loadSkinArchiveFromMemory(archive.constData(), archive.size());

        state.PauseTiming();
        const char *data = nullptr;
        int size = 0;
        const bool found = store.findFile(QString::fromLatin1(prefix + files.last().name), &data, &size);
        archive.clear();
        if (!ok || !found || size != files.last().data.size()) {
            state.SkipWithError(!ok ? "the archive did not load" : "an entry is missing");
            break;
        }
        state.ResumeTiming();
    }
}

// The same entries inflated one after the other into buffers allocated and touched
// beforehand, with one reused stream: the floor under any archive load.
void BM_InflateEntries(benchmark::State &state)
{
    const QVector<PackedFile> &files = skin();
    std::vector<std::vector<char>> buffers;
    for (const PackedFile &f : files)
        buffers.emplace_back(size_t(f.data.size()), '\0');
    z_stream s{};
    inflateInit2(&s, -MAX_WBITS);
    for (auto _ : state) {
        for (int i = 0; i < files.size(); ++i) {
            const PackedFile &f = files[i];
            inflateReset(&s);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(f.deflated.constData()));
            s.avail_in = uInt(f.deflated.size());
            s.next_out = reinterpret_cast<Bytef *>(buffers[size_t(i)].data());
            s.avail_out = uInt(f.data.size());
            if (inflate(&s, Z_FINISH) != Z_STREAM_END) {
                state.SkipWithError("inflate failed");
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    inflateEnd(&s);
}

// The same with a buffer newly allocated for each entry and kept, as the store
// keeps its entries: what a load costs at least in a process that has to take
// fresh pages from the system for the bytes. Not a goal; it tells how much of the
// load is the store's own work.
void BM_InflateFreshBuffers(benchmark::State &state)
{
    const QVector<PackedFile> &files = skin();
    std::vector<std::unique_ptr<char[]>> kept;
    kept.reserve(size_t(files.size()) * kArchiveIterations);
    z_stream s{};
    inflateInit2(&s, -MAX_WBITS);
    for (auto _ : state) {
        for (int i = 0; i < files.size(); ++i) {
            const PackedFile &f = files[i];
            kept.emplace_back(new char[size_t(f.data.size())]);
            inflateReset(&s);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(f.deflated.constData()));
            s.avail_in = uInt(f.deflated.size());
            s.next_out = reinterpret_cast<Bytef *>(kept.back().get());
            s.avail_out = uInt(f.data.size());
            if (inflate(&s, Z_FINISH) != Z_STREAM_END) {
                state.SkipWithError("inflate failed");
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    inflateEnd(&s);
}

struct StyleFixture {
    QTemporaryDir dir;
    QByteArray text;
    StyleFixture()
    {
        text = makeStyleJson(kStyleRecords, "d");
        QFile f(dir.filePath(QStringLiteral("style.json")));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
};

StyleFixture &styleFixture()
{
    static StyleFixture fixture;
    return fixture;
}

// A first definition wins and later ones are dropped: the tables are emptied
// (untimed) after every load, so each load inserts all 2,000 records as the
// first load of a process does.
void BM_StyleDirectoryLoad(benchmark::State &state)
{
    StyleFixture &fx = styleFixture();
    SkinStore &store = SkinStore::instance();
    const QString dir = fx.dir.path() + QLatin1Char('/');
    for (auto _ : state) {
        const bool ok = store.loadSkinDirectory(dir);
        state.PauseTiming();
        const int records = store.styleTable().size() + store.fontTable().size();
        store.styleTable().clear();
        store.fontTable().clear();
        if (!ok || records != kStyleRecords) {
            state.SkipWithError("style.json did not load");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_StyleJsonParse(benchmark::State &state)
{
    const QByteArray &text = styleFixture().text;
    for (auto _ : state) {
        Json::Reader reader;
        Json::Value root;
        if (!reader.parse(text.constData(), text.constData() + text.size(), root, true))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
}

void setup()
{
    benchmark::RegisterBenchmark("BM_SkinArchiveLoad", BM_SkinArchiveLoad)
        ->Iterations(kArchiveIterations)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InflateEntries", BM_InflateEntries)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InflateFreshBuffers", BM_InflateFreshBuffers)
        ->Iterations(kArchiveIterations)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StyleDirectoryLoad", BM_StyleDirectoryLoad)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StyleJsonParse", BM_StyleJsonParse)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);

    Figure load;
    load.label = "1a skin archive load (500 PNG + 50 pages) vs raw inflate";
    load.ours = "BM_SkinArchiveLoad";
    load.reference = "BM_InflateEntries";
    load.goalValue = 1.15;
    addFigure(load);

    Figure fresh;
    fresh.label = "1a' the same load vs inflate into fresh buffers (store's own share)";
    fresh.ours = "BM_SkinArchiveLoad";
    fresh.reference = "BM_InflateFreshBuffers";
    fresh.goal = Goal::Info;
    addFigure(fresh);

    Figure style;
    style.label = "1b style.json 2,000 records (directory) vs JsonCpp parse";
    style.ours = "BM_StyleDirectoryLoad";
    style.reference = "BM_StyleJsonParse";
    style.goalValue = 1.3;
    addFigure(style);
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
