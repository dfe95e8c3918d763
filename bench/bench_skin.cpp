// Skin loading: a 2 MB archive of 500 PNG images and 50 page files loaded through
// the skin store (which checks every entry's CRC-32) in a fresh process, against raw
// zlib inflate of the same entries into fresh buffers in a fresh process (and, for
// information, into warm buffers, with and without that check), and against libzip
// reading the same archive into memory; a directory skin's
// style.json of 2,000 records, against a bare JsonCpp parse of the same text.
#include "benchutil.h"

#include "skin/skinstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <zip.h>
#include <zlib.h>

#include <functional>
#include <malloc.h>
#include <memory>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace MrvBench;
using MrvQtLib::SkinStore;

namespace {

constexpr int kStyleRecords = 2000;
constexpr int kChildIterations = 10; // one fresh child process per iteration
constexpr int kRepetitions = 9;

const QVector<PackedFile> &skin()
{
    static const QVector<PackedFile> files = makeImageSkin();
    return files;
}

// What one run in a fresh child process measured: its CPU time, and whether the
// work was complete.
struct ChildResult {
    double seconds = 0;
    bool ok = false;
};

// Runs `work` in a forked child, so that every measurement starts from the state
// of a process that has loaded nothing yet: the store only adds and never frees,
// and a store that has grown over earlier iterations would make each later load
// dearer than a real first one. The child's own CPU time (page faults included)
// is the figure; forking and waiting are not.
template <class Work>
ChildResult inFreshProcess(Work work)
{
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        const bool ok = work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        ChildResult r;
        r.seconds = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) * 1e-9;
        r.ok = ok;
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == ssize_t(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    if (pid > 0) {
        if (read(fds[0], &result, sizeof result) != ssize_t(sizeof result))
            result.ok = false;
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return result;
}

// Once in the parent: a tiny archive through the store, so that lazy symbol
// binding, first-use statics and the style.json at the top are done before any
// child starts. Every child then makes the load of a process's second skin with
// a store that holds next to nothing, as in the field.
void warmUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QVector<PackedFile> warm;
    warm.append(skin()[0]); // style.json
    warm.append(skin()[1]); // one image
    const QByteArray small = writeArchive(warm, "warm/");
    SkinStore::instance().loadSkinArchiveFromMemory(small.constData(), small.size());
}

void freshProcessLoop(benchmark::State &state, const std::function<bool()> &work)
{
    warmUp();
    // Free heap pages go back to the system first: a child that reused them would
    // pay copy-on-write faults that no real process pays.
    malloc_trim(0);
    for (auto _ : state) {
        const ChildResult r = inFreshProcess(work);
        if (!r.ok) {
            state.SkipWithError("the child did not complete the work");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
}

void BM_SkinArchiveLoad(benchmark::State &state)
{
    const QVector<PackedFile> &files = skin();
    static const QByteArray archive = writeArchive(files, QByteArray());
    freshProcessLoop(state, [&files] {
        SkinStore &store = SkinStore::instance();
        const bool ok = store.loadSkinArchiveFromMemory(archive.constData(), archive.size());
        const char *data = nullptr;
        int size = 0;
        return ok && store.findFile(QString::fromLatin1(files.last().name), &data, &size) &&
               size == files.last().data.size();
    });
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

// As BM_InflateEntries, with the CRC-32 of every entry's bytes computed as the
// store checks it: what the check adds to the floor.
void BM_InflateEntriesCrc(benchmark::State &state)
{
    const QVector<PackedFile> &files = skin();
    std::vector<std::vector<char>> buffers;
    for (const PackedFile &f : files)
        buffers.emplace_back(size_t(f.data.size()), '\0');
    z_stream s{};
    inflateInit2(&s, -MAX_WBITS);
    for (auto _ : state) {
        uLong sum = 0;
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
            sum ^= crc32(0L, reinterpret_cast<const Bytef *>(buffers[size_t(i)].data()), uInt(f.data.size()));
        }
        benchmark::DoNotOptimize(sum);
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
    freshProcessLoop(state, [&files] {
        std::vector<std::unique_ptr<char[]>> kept;
        kept.reserve(size_t(files.size()));
        z_stream s{};
        inflateInit2(&s, -MAX_WBITS);
        bool ok = true;
        for (const PackedFile &f : files) {
            kept.emplace_back(new char[size_t(f.data.size())]);
            inflateReset(&s);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(f.deflated.constData()));
            s.avail_in = uInt(f.deflated.size());
            s.next_out = reinterpret_cast<Bytef *>(kept.back().get());
            s.avail_out = uInt(f.data.size());
            ok = ok && inflate(&s, Z_FINISH) == Z_STREAM_END;
        }
        inflateEnd(&s);
        benchmark::DoNotOptimize(kept.data());
        return ok;
    });
}

// libzip reading every entry of the same archive from memory into a buffer of its
// own that is kept, as the store keeps its entries: what a general-purpose ZIP
// library costs for the same work.
void BM_LibzipLoad(benchmark::State &state)
{
    const QVector<PackedFile> &files = skin();
    static const QByteArray archive = writeArchive(files, QByteArray());
    freshProcessLoop(state, [&files] {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
        if (!source)
            return false;
        zip_t *za = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!za) {
            zip_source_free(source);
            return false;
        }
        const zip_int64_t count = zip_get_num_entries(za, 0);
        std::vector<std::unique_ptr<char[]>> kept;
        kept.reserve(size_t(count));
        bool ok = count == files.size();
        for (zip_int64_t i = 0; ok && i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
                ok = false;
                break;
            }
            kept.emplace_back(new char[size_t(st.size)]);
            zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
            ok = f && zip_fread(f, kept.back().get(), st.size) == zip_int64_t(st.size);
            if (f)
                zip_fclose(f);
        }
        zip_discard(za);
        benchmark::DoNotOptimize(kept.data());
        return ok;
    });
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
// (untimed) before the first load and after every load, so each load inserts all
// 2,000 records as the first load of a process does. Other benchmarks of this
// program, interleaved with this one, leave their own records behind.
void BM_StyleDirectoryLoad(benchmark::State &state)
{
    StyleFixture &fx = styleFixture();
    SkinStore &store = SkinStore::instance();
    const QString dir = fx.dir.path() + QLatin1Char('/');
    store.styleTable().clear();
    store.fontTable().clear();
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
        ->Iterations(kChildIterations)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InflateEntries", BM_InflateEntries)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InflateEntriesCrc", BM_InflateEntriesCrc)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InflateFreshBuffers", BM_InflateFreshBuffers)
        ->Iterations(kChildIterations)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LibzipLoad", BM_LibzipLoad)
        ->Iterations(kChildIterations)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Wall time on both sides: a large style.json is parsed on worker threads as well,
    // and the calling thread's CPU time would leave out what it waits for. The CPU
    // time of every thread is an information row.
    benchmark::RegisterBenchmark("BM_StyleDirectoryLoad", BM_StyleDirectoryLoad)
        ->Repetitions(kRepetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StyleDirectoryLoadAllThreads", BM_StyleDirectoryLoad)
        ->Repetitions(kRepetitions)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StyleJsonParse", BM_StyleJsonParse)
        ->Repetitions(kRepetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    // Both sides in a fresh process, so both pay for the fresh pages their bytes need.
    Figure load;
    load.label = "1a skin archive load (500 PNG + 50 pages) vs inflate into fresh buffers";
    load.ours = "BM_SkinArchiveLoad";
    load.reference = "BM_InflateFreshBuffers";
    load.goalValue = 1.15;
    addFigure(load);

    Figure libzip;
    libzip.label = "1a the same load vs libzip reading the archive into memory";
    libzip.ours = "BM_SkinArchiveLoad";
    libzip.reference = "BM_LibzipLoad";
    libzip.goalValue = 1.0;
    addFigure(libzip);

    addInfo("1a' the same load vs raw inflate into warm buffers", "BM_SkinArchiveLoad", "BM_InflateEntries");
    addInfo("1a'' raw inflate with the CRC-32 check vs without (the check's cost)", "BM_InflateEntriesCrc",
            "BM_InflateEntries");

    Figure style;
    style.label = "1b style.json 2,000 records (directory) vs JsonCpp parse";
    style.ours = "BM_StyleDirectoryLoad";
    style.reference = "BM_StyleJsonParse";
    style.goalValue = 1.3;
    addFigure(style);

    addInfo("1b' the same load, CPU time of all threads, vs JsonCpp parse", "BM_StyleDirectoryLoadAllThreads",
            "BM_StyleJsonParse");
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
