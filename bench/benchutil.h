#pragma once
// Shared pieces of the benchmark programs: the figure table (every figure is a
// ratio of two measurements of the same run), an in-memory skin generator with a
// small ZIP writer, and the common main.
//
// Each program registers its figures from a setup function handed to benchMain;
// after the benchmarks ran, the figures are computed from the fastest repetition of
// each benchmark (CPU time) and written as tab-separated rows for bench/run.sh.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <string>

namespace MrvBench {

enum class Goal {
    AtMost, // ratio <= goalValue
    Near,   // |ratio - goalValue| <= tolerance
    Info,   // shown for explanation, judged by nothing
};

struct Figure {
    std::string label;
    std::string ours;      // benchmark name as Google Benchmark prints it, e.g. "BM_Build/100"
    std::string reference; // the same for the reference
    double oursDivisor = 1.0; // time or counter divided by this (per control, per row)
    double refDivisor = 1.0;
    std::string oursCounter; // a user counter instead of the CPU time
    std::string refCounter;
    bool bytes = false;      // counters are byte counts
    bool seconds = false;    // counters are times in seconds
    Goal goal = Goal::AtMost;
    double goalValue = 1.0;
    double tolerance = 0.0;
};

void addFigure(const Figure &figure);
// An information row: ours against the reference by time, without a goal.
void addInfo(const std::string &label, const std::string &ours, const std::string &reference);
// A row that cannot be measured in this build, with the reason in the ours column.
void addUnavailable(const std::string &label, const std::string &goal, const std::string &reason);

// Runs after the benchmarks, while the QApplication still exists: fixtures that
// hold widgets delete them here (widgets must not outlive the application).
void atTeardown(std::function<void()> fn);

// Runs the program: creates the QApplication on the offscreen platform, starts
// the library, calls setup (register benchmarks and figures), runs the benchmarks
// and writes the figure rows to the file given by --rows=PATH (else stdout).
int benchMain(int argc, char **argv, void (*setup)());

// ---------------------------------------------------------------------------
// Skin fixture

// One archive member, deflated once; archives are written from these again and
// again with fresh names without compressing anything twice.
struct PackedFile {
    QByteArray name;
    QByteArray data;     // uncompressed
    QByteArray deflated; // raw deflate of data
    quint32 crc = 0;
    bool keepName = false; // never prefixed (style.json must stay at the top)
};

PackedFile packFile(const QByteArray &name, const QByteArray &data, bool keepName = false);

// A ZIP archive of the files; every name except keepName ones gets `prefix`.
QByteArray writeArchive(const QVector<PackedFile> &files, const QByteArray &prefix);

// The skin used by the loading and memory figures: 500 PNG images of varied
// sizes and content (about 2 MB compressed), 50 page files and a small style.json.
QVector<PackedFile> makeImageSkin();

// Deterministic PNG bytes of a w x h image with some structure and some noise.
QByteArray makePng(int w, int h, quint32 seed);

// A nine-slice friendly button image (rounded frame, gradient inside).
QByteArray makeButtonPng(int w, int h);

// A style.json text with `records` records (about 70% style, 30% font records)
// whose names start with `namePrefix`.
QByteArray makeStyleJson(int records, const QByteArray &namePrefix);

// Kept out of the optimiser's reach.
void keep(const void *p);

} // namespace MrvBench
