// Memory: the peak resident memory that the skin store adds when it loads the
// 500-image archive and decodes every image, against the bytes it has to hold:
// the sum of the entry sizes plus the decoded image bytes. A process of its own,
// so that nothing else run before pollutes the figure.
#include "benchutil.h"

#include "skin/skinstore.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace MrvBench;
using MrvQtLib::SkinStore;

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
double statusBytes(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::stod(line.substr(n + 1)) * 1024.0; // kB
    }
    return -1;
}

// Sets the peak resident size back to the current one (Linux 4.0 and later).
bool resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

void BM_StoreMemory(benchmark::State &state)
{
    SkinStore &store = SkinStore::instance();
    const QVector<PackedFile> files = makeImageSkin();
    const QByteArray archive = writeArchive(files, "m/");
    double expected = 0;
    for (const PackedFile &f : files)
        expected += f.data.size();

    // Warm-up on another tiny archive: the code of the reader, inflate, the PNG
    // decoder and the image plugins is mapped and first-use statics exist before
    // the baseline is taken.
    {
        QVector<PackedFile> warm;
        warm.append(files[0]);
        warm.append(files[1]);
        const QByteArray small = writeArchive(warm, "warm/");
        store.loadSkinArchiveFromMemory(small.constData(), small.size());
        store.findImage(QString::fromLatin1("warm/" + files[1].name));
    }

    for (auto _ : state) {
        // Freed heap pages go back to the system, so that reusing them counts.
        malloc_trim(0);
        const bool peakReset = resetPeak();
        const double before = statusBytes("VmRSS");

        store.loadSkinArchiveFromMemory(archive.constData(), archive.size());
        double decoded = 0;
        int images = 0;
        for (const PackedFile &f : files) {
            if (!f.name.endsWith(".png"))
                continue;
            const QImage *image = store.findImage(QString::fromLatin1("m/" + f.name));
            if (!image)
                continue;
            decoded += double(image->sizeInBytes());
            ++images;
        }

        const double peak = peakReset ? statusBytes("VmHWM") : statusBytes("VmRSS");
        if (images != 500 || before < 0 || peak < 0)
            state.SkipWithError("the archive or its images did not load");
        state.counters["store_peak_bytes"] = peak - before;
        state.counters["expected_bytes"] = expected + decoded;
        state.counters["entry_bytes"] = expected;
        state.counters["image_bytes"] = decoded;
        state.counters["peak_is_hwm"] = peakReset ? 1 : 0;
    }
}

void setup()
{
    benchmark::RegisterBenchmark("BM_StoreMemory", BM_StoreMemory)->Iterations(1)->Repetitions(1);
    Figure f;
    f.label = "5 store peak RSS growth vs entry bytes + decoded image bytes";
    f.ours = "BM_StoreMemory";
    f.oursCounter = "store_peak_bytes";
    f.reference = "BM_StoreMemory";
    f.refCounter = "expected_bytes";
    f.bytes = true;
    f.goalValue = 1.05;
    addFigure(f);
}

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, setup);
}
