/*
 * Runs a benchmark program and turns its timings into a table of ratios against goals, and
 * generates the skins, images and archives that the benchmarks load. A program's setup function
 * registers benchmarks and queues figures that refer to them by name; during the run a reporter
 * boils the repetitions of each benchmark down to one entry in a shared map, and afterwards the
 * rows are computed from that map. The lists and the map are function-local statics, so figures
 * may be queued before or after the benchmarks they name. Generated content comes from fixed
 * random seeds and is compressed once, then written into archives under different name prefixes
 * without compressing again.
 */
#include "benchutil.h"

#include "MrvPageKit.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace MrvBench {

namespace {

// What is kept per benchmark over all its repetitions. The time starts at infinity so that the
// first good repetition replaces it without a special case.
struct Measured {
    double seconds = std::numeric_limits<double>::infinity(); // fastest repetition
    std::map<std::string, double> counters;                   // of the fastest repetition
    // Tells a real measurement from an entry that exists merely because an error was recorded
    // under its name.
    bool seen = false;
    // A repetition that stopped with an error: the others may have run too few
    // iterations to count, so the figure is reported as failed, not computed.
    bool failed = false;
};

// Queue order is row order in the table.
std::vector<Figure> &figures()
{
    static std::vector<Figure> list;
    return list;
}

std::vector<std::function<void()>> &teardowns()
{
    static std::vector<std::function<void()>> list;
    return list;
}

// A row for something that cannot be measured: the goal is ready-made text, and there is no
// benchmark name to look up.
struct Unavailable {
    std::string label, goal, reason;
};

std::vector<Unavailable> &unavailable()
{
    static std::vector<Unavailable> list;
    return list;
}

// Indexing this map creates an entry, so the reporter indexes it while the code that computes rows
// uses find() and can still see that a benchmark did not run.
std::map<std::string, Measured> &measured()
{
    static std::map<std::string, Measured> m;
    return m;
}

// Builds the name that figures use, such as "BM_Relayout/12" from function name and argument.
// Suffixes for iterations, repetitions and time type are left out, so all repetitions meet under
// one key; two registrations that differ in nothing but those settings would share it too.
std::string keyOf(const benchmark::BenchmarkReporter::Run &run)
{
    std::string key = run.run_name.function_name;
    if (!run.run_name.args.empty())
        key += "/" + run.run_name.args;
    return key;
}

// Prints as the console reporter does and keeps the fastest repetition of each
// benchmark: on a shared machine the minimum is the figure least disturbed by
// other work.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Repetitions also yield aggregate runs (mean, median and so on), which are not
            // measurements of their own.
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred) {
                // The mark is never taken back: one failed repetition fails the benchmark even if
                // later ones succeed.
                measured()[keyOf(run)].failed = true;
                continue;
            }
            // Benchmarks that time their work themselves (in a child process)
            // report it as manual time; those whose work spreads over threads
            // count the time the caller waits (real time).
            const bool wall = run.run_name.time_type == "manual_time" || run.run_name.time_type == "real_time";
            // The adjusted times are per iteration and in the run's own unit; dividing by the
            // multiplier gives seconds, e.g. 2.5 ms / 1000 = 0.0025.
            const double seconds = (wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
            Measured &m = measured()[keyOf(run)];
            m.seen = true;
            // Time and counters are replaced together, so two counters compared with each other,
            // like "deep" and "flat", stem from the same repetition.
            if (seconds < m.seconds) {
                m.seconds = seconds;
                m.counters.clear();
                for (const auto &c : run.counters)
                    m.counters[c.first] = c.second.value;
            }
        }
        // The console gets the full list, with the aggregates and errors skipped above.
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
};

std::string formatTime(double seconds)
{
    char buf[64];
    if (seconds >= 1.0)
        std::snprintf(buf, sizeof buf, "%.3g s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(buf, sizeof buf, "%.3g ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(buf, sizeof buf, "%.3g us", seconds * 1e6);
    else
        std::snprintf(buf, sizeof buf, "%.3g ns", seconds * 1e9);
    return buf;
}

std::string formatBytes(double bytes)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f MiB", bytes / (1024.0 * 1024.0));
    return buf;
}

// The goal column. An information row ignores the goal value; a goal that is neither information
// nor an upper bound is a target with a tolerance on both sides.
std::string formatGoal(const Figure &f)
{
    char buf[64];
    if (f.goal == Goal::Info)
        return "(info)";
    if (f.goal == Goal::AtMost)
        std::snprintf(buf, sizeof buf, "<= %.2f", f.goalValue);
    else
        std::snprintf(buf, sizeof buf, "%.2f +- %.2f", f.goalValue, f.tolerance);
    return buf;
}

// Looks up one side of a figure, as a number for the ratio and as text for the table. Returns
// false, with both outputs untouched, when the benchmark did not run, failed, or lacks the named
// counter.
bool valueOf(const Figure &f, bool ours, double *out, std::string *text)
{
    const std::string &name = ours ? f.ours : f.reference;
    const std::string &counter = ours ? f.oursCounter : f.refCounter;
    const double divisor = ours ? f.oursDivisor : f.refDivisor;
    auto it = measured().find(name);
    if (it == measured().end() || it->second.failed || !it->second.seen)
        return false;
    double v = 0;
    if (counter.empty()) {
        // The divisor turns a whole iteration into one unit of work: 2 ms with a divisor of 1000
        // is shown as "2 us".
        v = it->second.seconds / divisor;
        *text = formatTime(v);
    } else {
        auto c = it->second.counters.find(counter);
        if (c == it->second.counters.end())
            return false;
        // If a figure sets both bytes and seconds, bytes win; with neither, the counter is printed
        // as a plain number.
        v = c->second / divisor;
        *text = f.bytes ? formatBytes(v) : f.seconds ? formatTime(v) : std::to_string(v);
    }
    *out = v;
    return true;
}

// Separates "failed" from "not run", which valueOf() both reports as false.
bool failed(const std::string &name)
{
    const auto it = measured().find(name);
    return it != measured().end() && it->second.failed;
}

// Writes one line of six tab-separated columns per figure: label, ours, reference, ratio, goal,
// verdict. The branches below must keep to the same six.
void writeRows(std::ostream &out)
{
    for (const Figure &f : figures()) {
        double ours = 0, ref = 0;
        std::string oursText, refText;
        const bool haveOurs = valueOf(f, true, &ours, &oursText);
        const bool haveRef = valueOf(f, false, &ref, &refText);
        // A reference of zero or less cannot be divided by, so it gets no ratio even though both
        // sides were measured.
        if (!haveOurs || !haveRef || ref <= 0) {
            // A side that was measured still shows its value. An error on either side makes the
            // verdict FAILED, while a benchmark that was merely filtered out gives n/a.
            const bool oursFailed = failed(f.ours), refFailed = failed(f.reference);
            out << f.label << '\t' << (oursFailed ? "failed" : haveOurs ? oursText : "not run") << '\t'
                << (refFailed ? "failed" : haveRef ? refText : "not run") << "\t-\t" << formatGoal(f) << '\t'
                << (oursFailed || refFailed ? "FAILED" : "n/a") << '\n';
            continue;
        }
        const double ratio = ours / ref;
        // The unrounded ratio is judged: 1.3004 against a goal of at most 1.30 prints as 1.300 and
        // is still MISSED.
        const bool met = f.goal == Goal::Info     ? true
                         : f.goal == Goal::AtMost ? ratio <= f.goalValue
                                                  : std::fabs(ratio - f.goalValue) <= f.tolerance;
        char ratioText[32];
        std::snprintf(ratioText, sizeof ratioText, "%.3f", ratio);
        out << f.label << '\t' << oursText << '\t' << refText << '\t' << ratioText << '\t' << formatGoal(f)
            << '\t' << (f.goal == Goal::Info ? "-" : met ? "ok" : "MISSED") << '\n';
    }
    // These rows follow all figures, with the reason standing in the column for our own value.
    for (const Unavailable &u : unavailable())
        out << u.label << '\t' << u.reason << "\t-\t-\t" << u.goal << "\tn/a\n";
}

} // namespace

void addFigure(const Figure &figure)
{
    figures().push_back(figure);
}

void addInfo(const std::string &label, const std::string &ours, const std::string &reference)
{
    Figure f;
    f.label = label;
    f.ours = ours;
    f.reference = reference;
    f.goal = Goal::Info;
    addFigure(f);
}

// Registered functions run after the last benchmark, the newest first, while the QApplication
// still exists. Widgets held in statics have to be released here, as they would otherwise outlive
// it.
void atTeardown(std::function<void()> fn)
{
    teardowns().push_back(std::move(fn));
}

void addUnavailable(const std::string &label, const std::string &goal, const std::string &reason)
{
    unavailable().push_back({label, goal, reason});
}

// Runs the whole program in a fixed order: arguments, Qt, library, setup, benchmarks, teardown,
// table. Returns 1 for an unknown argument or a rows file that cannot be opened; a missed or
// failed figure does not change the exit status.
int benchMain(int argc, char **argv, void (*setup)())
{
    // Our own option is taken out first, since the benchmark library would reject it as
    // unrecognized. Without a path the rows go to standard output.
    std::string rowsPath;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rowsPath = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    // QApplication keeps referring to the argc and argv it is given, so both are static. It sees
    // just the program name, not the benchmark options.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};

    // Counted before the closing null pointer is added, as argc does not include it. Initialize()
    // removes the flags it knows and lowers the count, so what remains is unrecognized.
    int benchArgc = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 1;

    // Controls need a GUI application; no display is needed or wanted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the environment variable must be set
    // before it.
    QApplication app(qtArgc, qtArgv);
    initMorvane();

    setup();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (auto it = teardowns().rbegin(); it != teardowns().rend(); ++it)
        (*it)();
    teardowns().clear();

    if (rowsPath.empty()) {
        writeRows(std::cout);
    } else {
        std::ofstream out(rowsPath);
        writeRows(out);
        if (!out)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// ZIP writing

namespace {

// ZIP fields are little-endian whatever the machine's byte order; the shifts see to that.
void le16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

// Lowest byte first: 0x04034b50 is written as 50 4b 03 04.
void le32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;
constexpr quint16 kVersion = 20;
constexpr quint16 kDeflated = 8;
constexpr quint16 kDosTime = 0x6000; // 12:00:00
constexpr quint16 kDosDate = 0x5a21; // 2025-01-01

} // namespace

// Prepares one entry so that archives can be written from it repeatedly. The checksum covers the
// uncompressed bytes, as ZIP requires.
PackedFile packFile(const QByteArray &name, const QByteArray &data, bool keepName)
{
    PackedFile f;
    f.name = name;
    f.data = data;
    f.keepName = keepName;
    f.crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    z_stream s{};
    // Negative window bits give a raw deflate stream without zlib's header and trailer, the form a
    // ZIP entry holds.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // With a buffer of the bound's size a single deflate() call can finish the stream; the bound
    // depends on the settings, so it is asked for after the initialization. The excess is cut off
    // below.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    f.deflated = out;
    return f;
}

// Writes local headers and data to the output while collecting the central directory on the side,
// then appends the directory and the end record. The prefix renames entries without touching their
// compressed data, except those with keepName set. An empty list gives just the 22-byte end
// record.
QByteArray writeArchive(const QVector<PackedFile> &files, const QByteArray &prefix)
{
    // Capacity, not exact size: 22 bytes for the end record, and 46 per header for both copies
    // although a local header takes 30.
    int total = 22;
    for (const PackedFile &f : files)
        total += 2 * (46 + f.name.size() + prefix.size()) + f.deflated.size();
    QByteArray out;
    out.reserve(total);
    QByteArray central;
    central.reserve(files.size() * (46 + 32 + prefix.size()));
    for (const PackedFile &f : files) {
        const QByteArray name = f.keepName ? f.name : prefix + f.name;
        // Taken before the local header is written, because the directory entry must point at the
        // header's first byte.
        const quint32 offset = quint32(out.size());
        le32(out, kLocalSig);
        le16(out, kVersion);
        // No flags: sizes and checksum are known already and stand in the header itself, so no
        // data descriptor follows the entry.
        le16(out, 0);
        le16(out, kDeflated);
        le16(out, kDosTime);
        le16(out, kDosDate);
        le32(out, f.crc);
        le32(out, quint32(f.deflated.size()));
        le32(out, quint32(f.data.size()));
        le16(out, quint16(name.size()));
        le16(out, 0);
        out.append(name);
        out.append(f.deflated);

        le32(central, kCentralSig);
        le16(central, kVersion);
        le16(central, kVersion);
        le16(central, 0);
        le16(central, kDeflated);
        le16(central, kDosTime);
        le16(central, kDosDate);
        le32(central, f.crc);
        le32(central, quint32(f.deflated.size()));
        le32(central, quint32(f.data.size()));
        le16(central, quint16(name.size()));
        le16(central, 0); // extra
        le16(central, 0); // comment
        le16(central, 0); // disk
        le16(central, 0); // internal attributes
        le32(central, 0); // external attributes
        le32(central, offset);
        central.append(name);
    }
    // Must be read before the directory is appended; the end record stores it as the directory's
    // offset.
    const quint32 centralStart = quint32(out.size());
    out.append(central);
    le32(out, kEndSig);
    le16(out, 0);
    le16(out, 0);
    // The count appears twice, for this disk and for the whole archive, which are the same here.
    // Each field holds 16 bits.
    le16(out, quint16(files.size()));
    le16(out, quint16(files.size()));
    le32(out, quint32(central.size()));
    le32(out, centralStart);
    le16(out, 0);
    return out;
}

// ---------------------------------------------------------------------------
// Generated content

QByteArray makePng(int w, int h, quint32 seed)
{
    // The seed fixes the sequence of random numbers, so runs of a program work on the same images.
    std::mt19937 rng(seed);
    QImage img(w, h, QImage::Format_ARGB32);
    const QColor a = QColor::fromHsv(int(rng() % 360), 120 + int(rng() % 100), 150 + int(rng() % 100));
    const QColor b = QColor::fromHsv(int(rng() % 360), 60 + int(rng() % 100), 80 + int(rng() % 100));
    {
        // The inner block ends the painter before the pixels are changed directly below.
        QPainter p(&img);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.fillRect(img.rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 180), 2));
        p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
    }
    // Some noise so that the image does not shrink to nothing, as real artwork.
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // One shift from -4 to 4 for all three colours, so brightness varies rather than hue.
            // Clamping keeps 253 + 4 at 255 instead of wrapping round; alpha is kept.
            const int n = int(rng() % 9) - 4;
            const QRgb c = line[x];
            line[x] = qRgba(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                            qBound(0, qBlue(c) + n, 255), qAlpha(c));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

QByteArray makeButtonPng(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the rounded corners are never painted over.
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(0x5a, 0x9b, 0xe6));
        g.setColorAt(1, QColor(0x2a, 0x5f, 0xb0));
        QPainterPath path;
        // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
        // image: at width 90 the path runs from 0.5 to 89.5 and the line covers 0 to 90.
        path.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
        p.fillPath(path, g);
        p.setPen(QPen(QColor(0x1a, 0x3a, 0x70), 1));
        p.drawPath(path);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Makes a style.json with unique names, since each carries its record's index. Zero records still
// give valid JSON with an empty array.
QByteArray makeStyleJson(int records, const QByteArray &namePrefix)
{
    std::mt19937 rng(7);
    QByteArray out = "{\n  \"style\": [\n";
    // snprintf() cuts a record that does not fit, which would leave broken JSON, so the name
    // prefix must stay short.
    char buf[512];
    for (int i = 0; i < records; ++i) {
        // Three records in ten are fonts: indexes 7, 8, 9, 17 and so on. Of the rest, those
        // divisible by 3 draw an image and the others a colour with a border.
        const bool font = i % 10 >= 7;
        if (font) {
            std::snprintf(buf, sizeof buf,
                          "    {\"type\": 2, \"name\": \"%sfont%d\", \"clr\": \"ff%06x\", \"hor\": %d, \"ver\": 1, "
                          "\"x\": %d, \"y\": 0, \"bold\": %s, \"underline\": false, \"italic\": false, "
                          "\"isHor\": true, \"size\": %d%s}",
                          namePrefix.constData(), i, unsigned(rng() & 0xffffff), int(rng() % 3), int(rng() % 8),
                          (rng() & 1) ? "true" : "false", 10 + int(rng() % 10),
                          // Half of the fonts name their family in GBK, as skins do.
                          (i & 1) ? ", \"family\": \"\xce\xa2\xc8\xed\xd1\xc5\xba\xda\"" : "");
        } else if (i % 3 == 0) {
            std::snprintf(buf, sizeof buf,
                          "    {\"type\": 1, \"name\": \"%sstyle%d\", \"drawImg\": true, \"img\": \"images/img%03d.png\", "
                          "\"margin\": [%d, %d, %d, %d], \"repeatCenter\": %s}",
                          namePrefix.constData(), i, i % 500, int(rng() % 8), int(rng() % 8), int(rng() % 8),
                          int(rng() % 8), (rng() % 4 == 0) ? "true" : "false");
        } else {
            std::snprintf(buf, sizeof buf,
                          "    {\"type\": 1, \"name\": \"%sstyle%d\", \"drawImg\": false, \"clr\": \"ff%06x\", "
                          "\"border\": true, \"borderSize\": %d, \"borderclr\": \"ff%06x\", \"round\": %d, "
                          "\"leftBorder\": true, \"rightBorder\": true, \"topBorder\": %s, \"bottomBorder\": true}",
                          namePrefix.constData(), i, unsigned(rng() & 0xffffff), 1 + int(rng() % 2),
                          unsigned(rng() & 0xffffff), int(rng() % 6), (rng() & 1) ? "true" : "false");
        }
        out += buf;
        out += i + 1 < records ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}

namespace {

// A page file as skins have them: a handful of panels with buttons and labels.
QByteArray makePageFile(int index)
{
    std::mt19937 rng(1000 + index);
    QByteArray out = "{\"w\": 800, \"h\": 600, \"resize\": true, \"elements\": [\n";
    char buf[512];
    // Two to four panels by index: page 4 has 2 + 4 % 3 = 3.
    const int panels = 2 + index % 3;
    for (int p = 0; p < panels; ++p) {
        std::snprintf(buf, sizeof buf,
                      " {\"type\": \"qtcontainer\", \"name\": \"panel%d\", \"layout\": {\"type\": 0, \"x\": %d, "
                      "\"y\": %d, \"r\": 10}, \"h\": 180, \"style\": [[\"style%d\", 0, 0]], \"child\": [\n",
                      p, 10, 10 + p * 190, int(rng() % 50));
        out += buf;
        // Four to nine children, buttons and labels in turn. Columns are 95 apart; fonts are
        // picked from font7 to font9, which a 20-record style.json contains.
        const int children = 4 + int(rng() % 6);
        for (int c = 0; c < children; ++c) {
            if (c % 2 == 0)
                std::snprintf(buf, sizeof buf,
                              "  {\"type\": \"qtbutton\", \"name\": \"b%d_%d\", \"x\": %d, \"y\": %d, \"w\": 90, "
                              "\"h\": 28, \"style\": [[\"style%d\", 0, 0], [\"font%d\", 0, 4]], "
                              "\"attr\": {\"text\": \"Button %d\"}}",
                              p, c, 10 + c * 95, 10, int(rng() % 50), 7 + int(rng() % 3), c);
            else
                std::snprintf(buf, sizeof buf,
                              "  {\"type\": \"qtlabel\", \"name\": \"l%d_%d\", \"layout\": {\"type\": 0, \"x\": %d, "
                              "\"y\": 50}, \"w\": 120, \"h\": 20, \"style\": [[\"font%d\", 0, 0]], "
                              "\"attr\": {\"text\": \"Label text %d\"}}",
                              p, c, 10 + c * 95, 7 + int(rng() % 3), c);
            out += buf;
            out += c + 1 < children ? ",\n" : "\n";
        }
        out += p + 1 < panels ? " ]},\n" : " ]}\n";
    }
    out += "]}\n";
    return out;
}

} // namespace

QVector<PackedFile> makeImageSkin()
{
    QVector<PackedFile> files;
    files.append(packFile("style.json", makeStyleJson(20, QByteArray()), true));
    std::mt19937 rng(42);
    for (int i = 0; i < 500; ++i) {
        const int w = 24 + int(rng() % 48);
        const int h = 24 + int(rng() % 40);
        char name[64];
        // Three digits, as in the image paths that makeStyleJson() writes.
        std::snprintf(name, sizeof name, "images/img%03d.png", i);
        files.append(packFile(name, makePng(w, h, quint32(i))));
    }
    for (int i = 0; i < 50; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "pages/page%02d.json", i);
        files.append(packFile(name, makePageFile(i)));
    }
    return files;
}

// Makes the compiler treat the pointer as used, so that the work which produced it is not
// optimized away.
void keep(const void *p)
{
    benchmark::DoNotOptimize(p);
}

} // namespace MrvBench
