/*
 * Checks a skin, a ZIP archive or a directory, and turns what it finds into diagnostics. lint()
 * first builds key and slot tables, then openSkin() loads the skin into the shared SkinStore and
 * checks style.json; pages come last, because the names in them are compared with the styles,
 * fonts and images in the store. Documents pass through lintKeys(), which looks keys up in a table
 * and hands values to checks for text, images, names and colours. Findings gather in m_diagnostics
 * under the file that m_file names at that moment, and the format functions print them.
 */
#include "linter.h"
#include "limitcheck.h"

#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "base/jsonrecorder.h"
#include "base/jsonutil.h"
#include "base/limits.h"
#include "base/platform.h"
#include "core/scrollbarstyle.h"
#include "skin/skinstore.h"
#include "skin/zipreader.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace MrvLint {

using MrvQtLib::JsonKind;
using MrvQtLib::SkinStore;

namespace {

const char kStyleFile[] = "style.json";
const char kPageSuffix[] = ".json";
// Searched for anywhere in a type name, while kScrollBarType has to match in full.
const char kScrollBarMark[] = "scrollbar";
const char kScrollBarType[] = "qtscrollbar";
// Style names the skin store answers itself.
const char *const kEmptyStyles[] = {"empty", "emptyRect"};
constexpr int kStyleRecordType = 1;
constexpr int kFontRecordType = 2;
// A colour of at most this many digits leaves the top byte, the alpha, at zero.
constexpr int kHexDigitsWithoutAlpha = 6;

QString q(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The length is passed along, so a NUL character decoded from an escape does not cut the shown
// name short.
QString q(const std::string &s)
{
    return q(QString::fromUtf8(s.data(), int(s.size())));
}

QString utf8(const std::string &s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

// These names count as defined styles even though no record in style.json defines them.
bool isEmptyStyleName(const QString &name)
{
    for (const char *n : kEmptyStyles) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

// Tables name nested keys by a path with '/': for "a/b/c" this gives "a/b" and lastPart() gives
// "c". A path without a slash has an empty parent, which marks a top-level key.
std::string parentOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string lastPart(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinKey(const std::string &prefix, const std::string &key)
{
    return prefix.empty() ? key : prefix + '/' + key;
}

// Keys the table knows directly under `prefix`.
QStringList siblingKeys(const KeyTable &keys, const std::string &prefix)
{
    QStringList out;
    for (const auto &entry : keys) {
        // An exact comparison, so keys nested more deeply are left out and a suggestion comes from
        // the level where the unknown key stands.
        if (parentOf(entry.first) == prefix)
            out << utf8(lastPart(entry.first));
    }
    return out;
}

// "0-7", "0-3, 8, 12-19", "0 and above"
QString slotList(const SlotTable &slotTable, unsigned kind)
{
    // Builds the text from one pending range, first to last, which grows while slots follow each
    // other. Fixed slots 0, 1, 2, 3 and 8 with an open range from 12 give "0-3, 8, 12 and above".
    QStringList parts;
    bool any = false;
    long long first = 0;
    long long last = 0;
    const auto flush = [&] {
        if (!any)
            return;
        // INT_MAX as the end stands for a range without an upper bound.
        if (last == INT_MAX)
            parts << QStringLiteral("%1 and above").arg(first);
        else
            parts << (first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    };
    // A slot right after the pending range extends it; any other one writes that range out and
    // starts anew. The bounds are long long, so last + 1 does not overflow when last is INT_MAX.
    const auto add = [&](long long from, long long to) {
        if (any && from == last + 1) {
            last = to;
            return;
        }
        flush();
        any = true;
        first = from;
        last = to;
    };
    for (const auto &entry : slotTable.fixed) {
        if (entry.second & kind)
            add(entry.first, entry.first);
    }
    // The open range comes after the fixed slots so that it can join them: fixed slots 0 to 3 and
    // an open range from 4 become "0 and above".
    if (slotTable.open && (slotTable.openKinds & kind))
        add(slotTable.openFrom, INT_MAX);
    // The last range is still pending when the loop ends; without this call it would be lost.
    flush();
    return parts.join(QStringLiteral(", "));
}

// Asks the library's converters and throws the converted values away. A value therefore passes
// when the library can read it as that kind, whatever its JSON type, and this must not be replaced
// by a test of the node's type.
bool accepts(JsonKind kind, const Json::Value &v)
{
    int i = 0;
    unsigned u = 0;
    bool b = false;
    double d = 0;
    std::string s;
    switch (kind) {
    case JsonKind::Any: return true;
    case JsonKind::Int: return MrvQtLib::jsonToInt(v, i);
    case JsonKind::UInt: return MrvQtLib::jsonToUInt(v, u);
    case JsonKind::Bool: return MrvQtLib::jsonToBool(v, b);
    case JsonKind::Double: return MrvQtLib::jsonToDouble(v, d);
    case JsonKind::String:
    case JsonKind::Text: return MrvQtLib::jsonToStd(v, s);
    case JsonKind::Color: return MrvQtLib::jsonToArgb(v, u);
    case JsonKind::Object: return v.isObject();
    case JsonKind::Array: return v.isArray();
    }
    return false;
}

// Any is left out because checkValue() takes that bit away before it loops over these.
constexpr JsonKind kAllKinds[] = {JsonKind::Int,    JsonKind::UInt,  JsonKind::Bool,  JsonKind::Double, JsonKind::String,
                                  JsonKind::Color,  JsonKind::Object, JsonKind::Array, JsonKind::Text};

bool hasKind(KindMask mask, JsonKind k)
{
    return (mask & kindBit(int(k))) != 0;
}


// The result starts with a space or is empty, so callers append it directly to a name.
QString didYouMean(const QString &word, const QStringList &candidates)
{
    const QString best = closestMatch(word, candidates);
    return best.isEmpty() ? QString() : QStringLiteral(" (did you mean %1?)").arg(q(best));
}

QJsonObject toJson(const Diagnostic &d)
{
    // Indexed by the value of Severity, so the order here has to follow the order of that enum;
    // the same goes for the table in toLine().
    static const char *const kSeverity[] = {"note", "warning", "error"};
    QJsonObject o;
    o.insert(QStringLiteral("file"), d.file);
    o.insert(QStringLiteral("path"), d.path);
    // Positions count from 1, so 0 tells a reader of the JSON that there is none.
    o.insert(QStringLiteral("line"), d.hasPos ? d.pos.line : 0);
    o.insert(QStringLiteral("column"), d.hasPos ? d.pos.column : 0);
    o.insert(QStringLiteral("severity"), QLatin1String(kSeverity[int(d.severity)]));
    o.insert(QStringLiteral("message"), d.message);
    if (!d.notes.isEmpty()) {
        // Notes go through the same function and come out as nested objects of the same shape.
        QJsonArray notes;
        for (const Diagnostic &n : d.notes)
            notes.append(toJson(n));
        o.insert(QStringLiteral("notes"), notes);
    }
    return o;
}

QString toLine(const Diagnostic &d)
{
    static const char *const kSeverity[] = {"note", "warning", "error"};
    QString where = d.path;
    if (d.hasPos)
        where += QStringLiteral(":%1:%2").arg(d.pos.line).arg(d.pos.column);
    // Gives lines such as "skin/page.json:3:5: warning: ...". The three strings are filled in with
    // one arg() call, so a "%2" inside a path or message stays as it is.
    return QStringLiteral("%1: %2: %3\n").arg(where, QLatin1String(kSeverity[int(d.severity)]), d.message);
}

} // namespace

// Optimal string alignment distance: edits, with a swap of neighbours as one edit.
int osaDistance(const QString &a, const QString &b)
{
    const int n = a.size();
    const int m = b.size();
    // d[i][j] is the distance between the first i characters of a and the first j of b. Row 0 and
    // column 0 are pure insertions or deletions, so they hold the prefix lengths.
    QVector<QVector<int>> d(n + 1, QVector<int>(m + 1, 0));
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The last two characters of both prefixes are the same pair in reverse. For "ab" and
            // "ba" the line above gives 2, and this one gives d[0][0] + 1 = 1.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

void startLibrary()
{
    // Runs once per process, and later calls return at once. The control types are registered
    // here, so it has to come before any use of registeredControlTypes() or controlTable().
    static bool started = false;
    if (started)
        return;
    started = true;
    QApplication::setStyle(MrvQtLib::CScrollBarStyle::instance());
    MrvQtLib::registerBuiltinTypes();
    SkinStore::instance().createBuiltinImages();
}

QString closestMatch(const QString &word, const QStringList &candidates)
{
    const QString w = word.toLower();
    // The tolerance grows with the word: one edit up to three letters, two up to seven, three
    // beyond that. With a fixed limit of three, short words would match almost anything.
    const int limit = w.size() <= 3 ? 1 : w.size() <= 7 ? 2 : 3;
    QString best;
    // Starts one past the limit, so a candidate must be within the limit to be taken at all.
    int bestDistance = limit + 1;
    QStringList sorted = candidates;
    // Candidates may come from a hash, whose order can vary. Sorting them together with the strict
    // '<' below makes the choice among equally close names repeatable: the first in order wins.
    sorted.sort();
    for (const QString &c : qAsConst(sorted)) {
        // Skips the word itself but not a form with other letter case, which has distance 0 and so
        // is the best suggestion. Probe names come from probing the library and mean nothing to
        // the skin's author.
        if (c == word || isProbeName(c))
            continue;
        const int dist = osaDistance(w, c.toLower());
        if (dist < bestDistance) {
            bestDistance = dist;
            best = c;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Reporting

Diagnostic &Linter::add(Severity s, const Pos *pos, const QString &message)
{
    // File and path are taken from m_file now, so m_file must be right before a check runs.
    Diagnostic d;
    d.file = m_file;
    d.path = displayPath(m_file);
    d.hasPos = pos != nullptr;
    if (pos)
        d.pos = *pos;
    d.severity = s;
    d.message = message;
    m_diagnostics.append(d);
    // The reference points into m_diagnostics and may dangle after the next finding is added.
    // Attach notes right away, as reportDuplicateKeys() does.
    return m_diagnostics.last();
}

void Linter::note(Diagnostic &d, const Pos &at, const QString &message)
{
    Diagnostic n;
    // A note takes its file from its diagnostic, so it can only point within the same file.
    n.file = d.file;
    n.path = d.path;
    n.hasPos = true;
    n.pos = at;
    n.severity = Severity::Note;
    n.message = message;
    d.notes.append(n);
}

QString Linter::displayPath(const QString &file) const
{
    // Findings about the skin as a whole carry the argument itself as their file, or an empty
    // name, and are shown under the path the user typed.
    if (file.isEmpty() || file == m_skinArg)
        return m_skinArg;
    // Entry names are shown bare because an entry has no path on disk.
    if (m_archive)
        return file;
    return QDir::cleanPath(m_skinArg + QLatin1Char('/') + file);
}

QVector<Diagnostic> Linter::diagnostics() const
{
    // Files in the order they were checked; positions in order within a file.
    QStringList order;
    // The order comes from the first finding of each file, before sorting, so the style.json
    // findings of a normal run come ahead of those of the pages.
    for (const Diagnostic &d : m_diagnostics) {
        if (!order.contains(d.file))
            order << d.file;
    }
    QVector<Diagnostic> out = m_diagnostics;
    // Stable, so findings at the same position, or without one, keep the order in which the checks
    // reported them.
    std::stable_sort(out.begin(), out.end(), [&order](const Diagnostic &a, const Diagnostic &b) {
        const int fa = order.indexOf(a.file);
        const int fb = order.indexOf(b.file);
        if (fa != fb)
            return fa < fb;
        // Findings without a position concern the whole file and come first within it.
        if (a.hasPos != b.hasPos)
            return !a.hasPos;
        if (a.pos.line != b.pos.line)
            return a.pos.line < b.pos.line;
        return a.pos.column < b.pos.column;
    });
    return out;
}

// Notes sit inside their diagnostic and are not in m_diagnostics, so they add nothing to the
// numbers.
int Linter::count(Severity s) const
{
    int n = 0;
    for (const Diagnostic &d : m_diagnostics)
        n += d.severity == s ? 1 : 0;
    return n;
}

QString formatText(const QVector<Diagnostic> &diagnostics)
{
    QString out;
    for (const Diagnostic &d : diagnostics) {
        out += toLine(d);
        // Notes follow their diagnostic directly, whatever their own line number, so the two can
        // be read together.
        for (const Diagnostic &n : d.notes)
            out += toLine(n);
    }
    return out;
}

QByteArray formatJson(const QString &skin, const QVector<Diagnostic> &diagnostics)
{
    QJsonArray list;
    int errors = 0;
    int warnings = 0;
    for (const Diagnostic &d : diagnostics) {
        list.append(toJson(d));
        // Counted from the list passed in, without the nested notes, so the totals match
        // Linter::count() when that list is diagnostics().
        errors += d.severity == Severity::Error ? 1 : 0;
        warnings += d.severity == Severity::Warning ? 1 : 0;
    }
    QJsonObject root;
    root.insert(QStringLiteral("skin"), skin);
    root.insert(QStringLiteral("errors"), errors);
    root.insert(QStringLiteral("warnings"), warnings);
    root.insert(QStringLiteral("diagnostics"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

QString describeKeys(const KeyTable &keys, const QString &indent)
{
    QString out;
    for (const auto &entry : keys) {
        const KeyUse &use = entry.second;
        QStringList notes;
        if (use.image)
            notes << QStringLiteral("image");
        if (use.styleName)
            notes << QStringLiteral("style name");
        if (use.fontName)
            notes << QStringLiteral("font name");
        // The notes are passed as one ready string that is empty when there are none, so plain
        // keys show no empty brackets.
        out += QStringLiteral("%1%2: %3%4\n")
                   .arg(indent, utf8(entry.first), describeKinds(use.kinds),
                        notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notes.join(QStringLiteral(", "))));
    }
    return out;
}

QString describeSlots(const SlotTable &table, const QString &indent)
{
    QString out;
    // A slot that takes both a style and a font appears in both lists.
    const QString styles = slotList(table, SlotStyle);
    const QString fonts = slotList(table, SlotFont);
    if (!styles.isEmpty())
        out += QStringLiteral("%1style slots: %2\n").arg(indent, styles);
    if (!fonts.isEmpty())
        out += QStringLiteral("%1font slots: %2\n").arg(indent, fonts);
    return out;
}

} // namespace

QString formatTables(const QStringList &types)
{
    startLibrary();
    // An empty list asks for the tables of all registered types.
    const QStringList names = types.isEmpty() ? MrvQtLib::registeredControlTypes() : types;
    QString out;
    out += QStringLiteral("page\n") + describeKeys(pageKeyTable(), QStringLiteral("  "));
    out += QStringLiteral("style.json record type 1 (style)\n")
        + describeKeys(styleRecordTable(kStyleRecordType), QStringLiteral("  "));
    out += QStringLiteral("style.json record type 2 (font)\n")
        + describeKeys(styleRecordTable(kFontRecordType), QStringLiteral("  "));
    for (const QString &type : names) {
        const ControlTable &t = controlTable(type);
        out += QStringLiteral("%1\n").arg(type);
        // A name that the caller gave and the library does not know is printed as such, and the
        // rest still follow.
        if (!t.known) {
            out += QStringLiteral("  unknown type\n");
            continue;
        }
        out += describeSlots(t.slotTable, QStringLiteral("  "));
        out += describeKeys(t.keys, QStringLiteral("  "));
        if (t.readsScrollBars) {
            out += QStringLiteral("  scrollbar children:\n");
            out += describeSlots(t.scrollBarSlots, QStringLiteral("    "));
            out += describeKeys(t.scrollBarKeys, QStringLiteral("    "));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// The skin

bool Linter::lint(const QString &skin, const QStringList &pages)
{
    startLibrary();
    // The tables come from probing the library before the skin is loaded, so that
    // nothing of the skin can take part in them.
    pageKeyTable();
    // Called for their effect: the lookup makes the table exist before openSkin() loads anything.
    // Moving these calls below openSkin() would let probing meet the skin's own records.
    styleRecordTable(kStyleRecordType);
    for (const QString &type : MrvQtLib::registeredControlTypes())
        controlTable(type);

    // Has to be set before openSkin(), which copies it into m_file for findings about the skin as
    // a whole.
    m_skinArg = skin;
    m_diagnostics.clear();
    // A false return means that the skin could not be opened at all. Findings inside its files
    // still give true, so callers have to look at the diagnostics as well.
    if (!openSkin(skin))
        return false;
    lintDensityVariants();

    QStringList files;
    if (pages.isEmpty()) {
        files = pageFiles();
    } else {
        for (const QString &page : pages) {
            const QString name = MrvQtLib::pageFileName(page);
            QByteArray bytes;
            // Read here to learn whether the page exists; the bytes are dropped and read again in
            // the loop below.
            if (!readSkinFile(name, bytes)) {
                // lintStyleFile() and other steps leave their own file in m_file, so it is set
                // back to the skin.
                m_file = m_skinArg;
                error(nullptr, QStringLiteral("the skin has no page file %1").arg(q(name)));
                continue;
            }
            files << name;
        }
    }
    for (const QString &file : qAsConst(files)) {
        // A fresh array for each file: if the read fails it stays empty, and lintPage() takes the
        // empty case instead of the bytes of the page before.
        QByteArray bytes;
        readSkinFile(file, bytes);
        lintPage(file, bytes);
    }
    return true;
}

// Loads the skin into the store, checks style.json and collects the names that pages may use.
// Returns false when there is nothing to go on with; a skin without a style.json is reported and
// still returns true, so its pages are checked too.
bool Linter::openSkin(const QString &skin)
{
    const QFileInfo info(skin);
    m_file = m_skinArg;
    if (!info.exists()) {
        error(nullptr, QStringLiteral("no such skin archive or directory"));
        return false;
    }
    SkinStore &store = SkinStore::instance();
    QByteArray styleBytes;
    bool hasStyleFile = false;
    if (info.isDir()) {
        m_archive = false;
        // Ends with a slash, and the code below appends relative names to it directly.
        m_skinDir = QDir(info.absoluteFilePath()).absolutePath() + QLatin1Char('/');
        const QString stylePath = m_skinDir + QLatin1String(kStyleFile);
        hasStyleFile = QFileInfo(stylePath).isFile();
        if (hasStyleFile) {
            QFile f(stylePath);
            if (f.open(QIODevice::ReadOnly))
                styleBytes = f.readAll();
        }
        // False means the store has no usable styles and fonts, and checkRecordName() then stays
        // silent.
        m_recordsKnown = store.loadSkinDirectory(m_skinDir);
    } else {
        m_archive = true;
        MrvQtLib::ZipReader *zip = MrvQtLib::openZipFile(QFile::encodeName(info.absoluteFilePath()).constData());
        if (!zip) {
            error(nullptr, QStringLiteral("not a ZIP archive, or one the library refuses: it cannot be read, is not "
                                          "a regular file or holds more than %1 entries")
                               .arg(MrvQtLib::Limits::kMaxArchiveEntries));
            return false;
        }
        MrvQtLib::ZipEntryInfo entry;
        // Index -1 asks for the archive itself, and the number of entries comes back in
        // entry.index.
        MrvQtLib::getZipEntry(zip, -1, &entry);
        const int n = entry.index;
        QSet<QString> folded;
        for (int i = 0; i < n; ++i) {
            MrvQtLib::ZipEntryInfo e;
            // Entries without data, such as those that stand for folders, are passed over without
            // a warning.
            if (MrvQtLib::getZipEntry(zip, i, &e) != MrvQtLib::kZipOk || e.uncompressedSize == 0)
                continue;
            const QString name = QString::fromUtf8(e.name);
            // Keys of the store fold ASCII letters only, as the archive's own names.
            const QString key = QString::fromLatin1(QByteArray(e.name).toLower());
            // The first entry with a name wins. For "Page.json" followed by "page.json" both keys
            // are "page.json", so the second is warned about and stays out of m_entries.
            if (folded.contains(key)) {
                add(Severity::Warning, nullptr,
                    QStringLiteral("the entry %1 is ignored: an earlier entry has the same name when letter case is "
                                   "ignored")
                        .arg(q(name)));
                continue;
            }
            folded.insert(key);
            m_entries << name;
        }
        MrvQtLib::closeZip(zip);
        m_recordsKnown = store.loadSkinArchive(info.absoluteFilePath());
        // Needs both m_entries from the loop above and the loaded store, so it has to stay after
        // loadSkinArchive() and before m_entries is used for pages or suggestions.
        reportUnreadEntries();
        const char *data = nullptr;
        int size = 0;
        hasStyleFile = store.findFile(QLatin1String(kStyleFile), &data, &size);
        // Copies the bytes, so the check of style.json does not depend on how long the store's
        // buffer lives.
        if (hasStyleFile)
            styleBytes = QByteArray(data, size);
    }

    // A style.json in a subfolder is a common packing slip, so the skin is searched for one at any
    // depth and in any letter case, and the message names what was found.
    if (!hasStyleFile) {
        QStringList elsewhere;
        if (m_archive) {
            for (const QString &e : qAsConst(m_entries)) {
                if (QFileInfo(e).fileName().compare(QLatin1String(kStyleFile), Qt::CaseInsensitive) == 0)
                    elsewhere << e;
            }
        } else {
            QDirIterator it(m_skinDir, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (QFileInfo(path).fileName().compare(QLatin1String(kStyleFile), Qt::CaseInsensitive) == 0)
                    elsewhere << QDir(m_skinDir).relativeFilePath(path);
            }
        }
        QString message = m_archive ? QStringLiteral("the archive has no style.json at its top; the skin does not load")
                                    : QStringLiteral("the skin directory has no style.json; the skin does not load");
        if (!elsewhere.isEmpty())
            message += QStringLiteral(" (found %1; it must lie %2)")
                           .arg(elsewhere.join(QStringLiteral(", ")),
                                m_archive ? QStringLiteral("at the top of the archive, in any letter case")
                                          : QStringLiteral("directly in the skin directory, named style.json"));
        error(nullptr, message);
    } else {
        lintStyleFile(styleBytes);
    }

    // Taken from the store and not from the parsed style.json, so m_styles and m_fonts hold what
    // the library really kept. Names left by probing are filtered out, or they would pass as
    // defined and turn up as suggestions.
    for (auto it = store.styleTable().constBegin(); it != store.styleTable().constEnd(); ++it) {
        if (!isProbeName(it.key()))
            m_styles.insert(it.key());
    }
    for (auto it = store.fontTable().constBegin(); it != store.fontTable().constEnd(); ++it) {
        if (!isProbeName(it.key()))
            m_fonts.insert(it.key());
    }
    return true;
}

// Entries the store did not keep although they have data: damaged (the CRC-32 or
// the deflate stream), sharing bytes with another entry, or past a size limit.
void Linter::reportUnreadEntries()
{
    // Names are kept when the store can find them. The shorter list replaces m_entries, so an
    // entry that could not be extracted is neither linted as a page nor suggested as an image.
    QStringList kept;
    for (const QString &name : qAsConst(m_entries)) {
        // Null for both outputs makes this a plain test of existence.
        if (SkinStore::instance().findFile(name, nullptr, nullptr)) {
            kept << name;
            continue;
        }
        add(Severity::Warning, nullptr,
            QStringLiteral("the entry %1 is ignored: it cannot be extracted whole (damaged data or CRC-32, data "
                           "shared with another entry, or past the deflate ratio or the load budget of %2 MiB)")
                .arg(q(name))
                .arg(MrvQtLib::Limits::budgetFromEnvironment(MrvQtLib::Limits::kLoadBudgetVariable,
                                                             MrvQtLib::Limits::kDefaultLoadBudget) >> 20));
    }
    m_entries = kept;
}

QStringList Linter::pageFiles() const
{
    QStringList files;
    if (m_archive) {
        for (const QString &e : m_entries) {
            // Archive names are compared without regard to letter case, while the directory branch
            // below compares exactly. In both, the whole relative name is tested, so
            // "sub/style.json" counts as a page.
            if (e.endsWith(QLatin1String(kPageSuffix), Qt::CaseInsensitive)
                && e.compare(QLatin1String(kStyleFile), Qt::CaseInsensitive) != 0)
                files << e;
        }
    } else {
        QDirIterator it(m_skinDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = QDir(m_skinDir).relativeFilePath(it.next());
            // Leaves out hidden files and whatever lies in hidden folders: ".git/a.json" fails the
            // first test and "sub/.cache/a.json" the second.
            if (rel.startsWith(QLatin1Char('.')) || rel.contains(QStringLiteral("/.")))
                continue;
            if (rel.endsWith(QLatin1String(kPageSuffix)) && rel != QLatin1String(kStyleFile))
                files << rel;
        }
    }
    // A directory iterator promises no order; sorting makes two runs over the same skin report
    // alike.
    files.sort();
    return files;
}

// Returns false if the file is not found or cannot be opened, and bytes is then left as it was.
bool Linter::readSkinFile(const QString &file, QByteArray &bytes) const
{
    if (m_archive) {
        const char *data = nullptr;
        int size = 0;
        if (!SkinStore::instance().findFile(file, &data, &size))
            return false;
        bytes = QByteArray(data, size);
        return true;
    }
    QFile f(m_skinDir + MrvQtLib::localPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // One byte past the limit tells lintPage that the library would not read it.
    bytes = f.read(MrvQtLib::Limits::kMaxJsonFileBytes + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Documents

bool Linter::parseDocument(const QByteArray &raw, JNode &root, Json::Value &lib)
{
    // The library reads the text up to its first NUL byte.
    QByteArray text = raw;
    // Cut here so that the scanner, the library and the positions all work on the same text. The
    // cut drops only the end, so offsets stay valid for the raw file.
    const int nul = raw.indexOf('\0');
    if (nul >= 0) {
        text = raw.left(nul);
        // NUL bytes are removed from the rest before it is trimmed, so a file merely padded with
        // zeros or blanks draws no warning.
        if (!raw.mid(nul).replace('\0', QByteArray()).trimmed().isEmpty())
            warn(positionOf(raw, nul), QStringLiteral("text after a NUL byte is ignored"));
    }
    // Editors on Windows like to start files with one; the library's reader refuses it.
    if (text.startsWith("\xef\xbb\xbf")) {
        const Pos start;
        error(&start, QStringLiteral("the file starts with a UTF-8 byte-order mark, which the library's JSON reader "
                                     "does not accept; save it without one"));
        return false;
    }
    // The text is read twice: the scanner supplies positions and the library supplies the values
    // the later checks rely on. Both have to accept it before the two trees are joined.
    const ScanResult scan = scanJson(text, root);
    const bool libOk = MrvQtLib::parseJson(text.constData(), text.constData() + text.size(), lib);
    for (const ScanMessage &w : scan.warnings) {
        // Held back when either reader failed, so that an unreadable file shows its one error
        // without lesser remarks around it.
        if (scan.ok && libOk)
            warn(w.pos, w.message);
    }
    if (!scan.ok) {
        const ScanMessage &e = scan.errors.front();
        error(&e.pos, QStringLiteral("%1; the file cannot be read").arg(e.message));
        return false;
    }
    if (!libOk) {
        // Our scanner accepted what the library's reader refuses; ask the reader where.
        Pos at;
        QString why = QStringLiteral("the library's JSON reader refuses the file");
        // jsoncpp can throw as well as return false. The extra parse serves just to improve the
        // message, so an exception leaves the general wording and position 1:1 in place.
        try {
            Json::Reader reader;
            Json::Value ignored;
            if (!reader.parse(text.constData(), text.constData() + text.size(), ignored, true)) {
                const std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
                if (!errors.empty()) {
                    at = positionOf(text, int(errors.front().offset_start));
                    why += QStringLiteral(" here: %1").arg(QString::fromStdString(errors.front().message));
                }
            }
        } catch (...) {
        }
        error(&at, why);
        return false;
    }
    // From here on root points into lib, so the caller has to keep lib alive and unmodified as
    // long as it uses root. lintPage() and lintStyleFile() hold both as locals.
    matchLibraryValues(root, lib);
    return true;
}

void Linter::reportDuplicateKeys(const JNode &object)
{
    for (size_t i = 0; i < object.members.size(); ++i) {
        const JMember &m = object.members[i];
        // Looks ahead from each member and stops at the next one with the same key, so a key given
        // three times yields two warnings, one for each value that is passed over.
        for (size_t j = i + 1; j < object.members.size(); ++j) {
            if (object.members[j].key == m.key) {
                Diagnostic &d = warn(m.keyPos, QStringLiteral("the key %1 is given again in this object; "
                                                              "this value is ignored (the later one is used)")
                                                   .arg(q(m.key)));
                note(d, object.members[j].keyPos, QStringLiteral("the value used"));
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// style.json

void Linter::lintStyleFile(const QByteArray &bytes)
{
    // Findings below are filed under this name, also for an archive entry written in another
    // letter case.
    m_file = QLatin1String(kStyleFile);
    JNode root;
    Json::Value lib;
    if (!parseDocument(bytes, root, lib)) {
        // Without readable records, each name used in a page would look unknown. Clearing the flag
        // keeps one broken file from causing a warning per reference.
        m_recordsKnown = false;
        return;
    }
    if (root.type != JNode::Object) {
        error(&root.pos, QStringLiteral("the root of style.json is %1, not an object; the skin does not load")
                             .arg(root.typeName()));
        m_recordsKnown = false;
        return;
    }
    reportDuplicateKeys(root);
    readDeclaredEncoding(root);
    for (const LimitFinding &f : checkStyleLimits(root))
        warn(f.pos, f.message);
    const JMember *style = root.member("style");
    for (const JMember &m : root.members) {
        if (m.key != "style" && m.key != "encoding")
            warn(m.keyPos, QStringLiteral("the key %1 of style.json is not read (only \"style\" and \"encoding\" are)")
                               .arg(q(m.key)));
    }
    if (!style || style->value.type == JNode::Null) {
        error(&root.pos, QStringLiteral("style.json has no \"style\" array; the skin does not load"));
        m_recordsKnown = false;
        return;
    }
    // m_recordsKnown is left alone in this case: the skin simply defines nothing, so names used in
    // its pages are still reported as unknown.
    if (style->value.type != JNode::Array) {
        warn(style->value, QStringLiteral("\"style\" is %1, not an array: the skin defines no styles or fonts")
                               .arg(style->value.typeName()));
        return;
    }

    const KeyTable &styleKeys = styleRecordTable(kStyleRecordType);
    const KeyTable &fontKeys = styleRecordTable(kFontRecordType);
    QMap<QString, Pos> firstStyle;
    QMap<QString, Pos> firstFont;
    SkinStore &store = SkinStore::instance();
    for (const JNode &item : style->value.items) {
        // No library value was matched to this item, and the reads below need one.
        if (!item.lib)
            continue;
        if (item.type != JNode::Object) {
            warn(item, QStringLiteral("a style.json record must be an object, not %1; it is skipped").arg(item.typeName()));
            continue;
        }
        const JMember *typeMember = item.member("type");
        int type = 0;
        // Read through the library's converter, so a type that is written in another form but
        // converts to an integer is accepted as the library accepts it.
        const bool hasType = MrvQtLib::readInt(*item.lib, "type", type);
        if (!typeMember || typeMember->value.type == JNode::Null) {
            // Items without "type" are skipped; skins use them as comments. One that
            // looks like a record probably lost its type.
            bool looksLikeRecord = false;
            for (const JMember &m : item.members) {
                // A key from either table is enough. "type" itself does not count, because it may
                // be there with the value null.
                if (m.key != "type" && (styleKeys.count(m.key) || fontKeys.count(m.key)))
                    looksLikeRecord = true;
            }
            if (looksLikeRecord)
                warn(item, QStringLiteral("this record has no \"type\", so it defines nothing "
                                          "(1 = style, 2 = font)"));
            continue;
        }
        if (!hasType) {
            warn(typeMember->value, QStringLiteral("\"type\" should be an integer, not %1; the record is skipped")
                                        .arg(typeMember->value.typeName()));
            continue;
        }
        // Tested before the tables are chosen, since everything below treats a record that is not
        // a style as a font.
        if (type != kStyleRecordType && type != kFontRecordType) {
            warn(typeMember->value, QStringLiteral("record type %1 is unknown; the record is skipped "
                                                   "(1 = style, 2 = font)")
                                        .arg(type));
            continue;
        }
        const bool isStyle = type == kStyleRecordType;
        const QString kind = isStyle ? QStringLiteral("style") : QStringLiteral("font");

        QString name;
        const JMember *nameMember = item.member("name");
        MrvQtLib::readUtf8(*item.lib, "name", name);
        // Styles and fonts have separate name spaces, so a style and a font may share a name
        // without a warning.
        QMap<QString, Pos> &first = isStyle ? firstStyle : firstFont;
        bool duplicate = false;
        // name stays empty when the record has none, so two unnamed styles also meet here as
        // duplicates of each other.
        if (first.contains(name)) {
            duplicate = true;
            Diagnostic &d = warn(nameMember ? nameMember->value.pos : item.pos,
                                 QStringLiteral("the %1 %2 is defined again; this definition is ignored "
                                                "(the first one wins)")
                                     .arg(kind, q(name)));
            note(d, first.value(name), QStringLiteral("the %1 %2 is first defined here").arg(kind, q(name)));
        } else {
            first.insert(name, nameMember ? nameMember->value.pos : item.pos);
        }
        if (!nameMember)
            warn(item, QStringLiteral("this %1 has no \"name\"; it is filed under the empty name").arg(kind));

        KeyContext ctx;
        ctx.keys = isStyle ? &styleKeys : &fontKeys;
        ctx.owner = QStringLiteral("a %1 record").arg(kind);
        ctx.styleRecord = isStyle;
        // Stays false for duplicates and when the store has no such record, and checkValue() then
        // leaves the image of a style alone.
        ctx.drawsImage = false;
        // The store holds the first definition of a name, so comparing a later duplicate with it
        // would judge the wrong record.
        if (isStyle && !duplicate && m_recordsKnown) {
            const auto it = store.styleTable().constFind(name);
            if (it != store.styleTable().constEnd()) {
                ctx.drawsImage = it->valid && !it->colorOnly;
                if (ctx.drawsImage && !it->image.isEmpty())
                    checkSliceMargins(item, *it);
                // Decided from the loaded record and not from the keys in the file, so the store's
                // own defaults are taken into account.
                if (ctx.drawsImage && it->image.isEmpty())
                    warn(item, QStringLiteral("the style %1 draws an image but names none (\"img\"), so it paints "
                                              "nothing; give it \"drawImg\": false to paint its colour")
                                   .arg(q(name)));
            }
        }
        lintKeys(item, std::string(), ctx);
    }
}

// ---------------------------------------------------------------------------
// Pages

void Linter::lintPage(const QString &file, const QByteArray &bytes)
{
    m_file = file;
    // Counted before the checks that return early, so pages that cannot be read are included.
    ++m_pageCount;
    JNode root;
    Json::Value lib;
    if (bytes.isEmpty()) {
        error(nullptr, QStringLiteral("the page file is empty; it cannot be built"));
        return;
    }
    // For directories alone, where readSkinFile() stops one byte past the limit: such a page
    // arrives as limit + 1 bytes and is caught here before its cut text could give a misleading
    // syntax error.
    if (!m_archive && jsonFileTooLarge(bytes.size())) {
        error(nullptr, QStringLiteral("the page file is larger than %1 MiB, which the library does not read")
                           .arg(MrvQtLib::Limits::kMaxJsonFileBytes >> 20));
        return;
    }
    if (!parseDocument(bytes, root, lib))
        return;
    if (root.type != JNode::Object) {
        error(&root.pos, QStringLiteral("the root of a page is %1, not an object; the page cannot be built")
                             .arg(root.typeName()));
        return;
    }
    for (const LimitFinding &f : checkPageLimits(root))
        warn(f.pos, f.message);
    KeyContext ctx;
    ctx.keys = &pageKeyTable();
    ctx.owner = QStringLiteral("a page");
    // Covers the keys of the page itself. The context has no control and no slot table, so
    // elements are not entered from here; the loop below does that.
    lintKeys(root, std::string(), ctx);
    checkFocusLook(root);

    const JMember *elements = root.member("elements");
    if (!elements || elements->value.type == JNode::Null) {
        error(&root.pos, QStringLiteral("the page has no \"elements\" array; it cannot be built"));
        return;
    }
    const JNode &list = elements->value;
    if (list.type != JNode::Array)
        return; // reported as a wrong type
    // lintElement() would have nothing to look at, and back() below needs at least one item.
    if (list.items.empty()) {
        error(&list.pos, QStringLiteral("\"elements\" is empty; the page cannot be built"));
        return;
    }
    for (const JNode &item : list.items)
        lintElement(item, nullptr);

    // The library judges a page by its last top-level element alone.
    const JNode &last = list.items.back();
    // The tests run from left to right, so lib is checked before it is used and type is filled
    // before it is looked up. A scroll bar element in last place creates no control and therefore
    // fails the page too.
    std::string type;
    const bool builds = last.lib && MrvQtLib::readStd(*last.lib, "type", type) && type != kScrollBarType
        && controlTable(utf8(type)).known;
    if (!builds)
        error(&last.pos, QStringLiteral("the last top-level element creates no control, so the page fails to build "
                                        "although its other elements would be created"));
}

// parent is the table of the enclosing control, or null at the top level. Recursion runs through
// lintKeys(), which calls back here for the items of "child".
void Linter::lintElement(const JNode &node, const ControlTable *parent)
{
    // An element without a library value lies in something the library does not keep, so it is not
    // judged.
    if (!node.lib)
        return;
    if (node.type != JNode::Object) {
        warn(node, QStringLiteral("an element must be an object, not %1; it is skipped").arg(node.typeName()));
        return;
    }
    const JMember *typeMember = node.member("type");
    std::string type;
    if (!MrvQtLib::readStd(*node.lib, "type", type)) {
        if (typeMember && typeMember->value.type != JNode::Null)
            warn(typeMember->value, QStringLiteral("\"type\" should be a string, not %1; the element and its "
                                                   "children are skipped")
                                        .arg(typeMember->value.typeName()));
        else
            warn(node, QStringLiteral("the element has no \"type\"; it and its children are skipped"));
        return;
    }
    const QString typeName = utf8(type);
    // Comes before the table lookup because such an element is no control of its own: its keys and
    // slots are those its parent reads for scroll bars. The mark may stand anywhere in the type,
    // so other names that contain it are treated alike.
    if (parent && parent->readsScrollBars && type.find(kScrollBarMark) != std::string::npos) {
        KeyContext ctx;
        ctx.keys = &parent->scrollBarKeys;
        ctx.slotTable = &parent->scrollBarSlots;
        // ctx.control stays null here, so a "child" array under a scroll bar is not descended
        // into.
        ctx.owner = QStringLiteral("the scroll bars of %1").arg(parent->type);
        lintKeys(node, std::string(), ctx);
        return;
    }
    // Reached when no parent reads scroll bars. Without this case the type would go on to the
    // lookup of control types below.
    if (type == kScrollBarType) {
        warn(typeMember->value, parent ? QStringLiteral("%1 has no scroll bars to skin: this element does nothing")
                                             .arg(parent->type)
                                       : QStringLiteral("a qtscrollbar element skins the scroll bars of its parent; "
                                                        "at the top level it does nothing"));
        return;
    }
    const ControlTable &table = controlTable(typeName);
    // Children are not visited either: their parent is not built, so remarks about them would only
    // distract from the unknown type.
    if (!table.known) {
        warn(typeMember->value, QStringLiteral("unknown element type %1%2; the element and its children are skipped")
                                    .arg(q(typeName), didYouMean(typeName, MrvQtLib::registeredControlTypes())));
        return;
    }
    KeyContext ctx;
    ctx.keys = &table.keys;
    ctx.slotTable = &table.slotTable;
    ctx.control = &table;
    ctx.owner = typeName;
    lintKeys(node, std::string(), ctx);
    checkScreenReaderName(node, typeMember->value, type);
}

// Checks one object against the table, with prefix as the path of that object inside its element
// or record. It calls itself for nested objects, so inside "layout" the key "x" is looked up as
// "layout/x".
void Linter::lintKeys(const JNode &object, const std::string &prefix, const KeyContext &ctx)
{
    reportDuplicateKeys(object);
    for (const JMember &m : object.members) {
        // An earlier duplicate, already reported above. Its value is not used, so it is not
        // checked.
        if (!m.value.lib)
            continue;
        const std::string path = joinKey(prefix, m.key);
        const auto it = ctx.keys->find(path);
        if (it == ctx.keys->end()) {
            const QString key = utf8(m.key);
            const QStringList siblings = siblingKeys(*ctx.keys, prefix);
            // Gets the first say on an unknown key; when it returns true the general warning below
            // is skipped, so one key does not draw two remarks.
            if (reportCriticalTypo(m, siblings, prefix.empty() ? ctx.owner : QStringLiteral("%1 of %2").arg(q(prefix), ctx.owner)))
                continue;
            const QString hint = didYouMean(key, siblings);
            if (prefix.empty() && m.key == "style")
                warn(m.keyPos, QStringLiteral("%1 reads no \"style\" block; it is ignored").arg(ctx.owner));
            else if (prefix.empty())
                warn(m.keyPos, QStringLiteral("%1 does not read the key %2%3").arg(ctx.owner, q(key), hint));
            else
                warn(m.keyPos, QStringLiteral("%1 of %2 has no key %3%4").arg(q(prefix), ctx.owner, q(key), hint));
            continue;
        }
        // A value of the wrong kind is not entered, as the library reads nothing from it and
        // further remarks would only repeat the cause.
        if (!checkValue(m, it->second, ctx))
            continue;
        // These two keys have a meaning of their own at the top of an element, hence the empty
        // prefix. The same names deeper down are ordinary keys of the table.
        if (prefix.empty() && m.key == "style" && ctx.slotTable) {
            lintStyleBlock(m.value, ctx);
        } else if (prefix.empty() && m.key == "child" && ctx.control && m.value.type == JNode::Array) {
            for (const JNode &child : m.value.items)
                lintElement(child, ctx.control);
        } else if (m.value.type == JNode::Object && hasKind(it->second.kinds, JsonKind::Object)) {
            // The path becomes the new prefix while the context stays the same, so messages still
            // name the element or record as the owner.
            lintKeys(m.value, path, ctx);
        } else if (m.value.type == JNode::Object && it->second.kinds == kindBit(int(JsonKind::Any))) {
            lintKeys(m.value, path, ctx);
        }
    }
}

// Returns false when the library cannot read the value as any kind it asks for, which tells
// lintKeys() to go no deeper. A remark on the content, such as an unknown style name, still
// returns true.
bool Linter::checkValue(const JMember &m, const KeyUse &use, const KeyContext &ctx)
{
    // With the Any bit gone, 0 means that no particular kind is known, and such a value is
    // accepted as it is.
    const KindMask kinds = use.kinds & ~kindBit(int(JsonKind::Any));
    const Json::Value &v = *m.value.lib;
    bool ok = kinds == 0;
    // One matching kind is enough, since a key may be read in several ways.
    for (JsonKind k : kAllKinds) {
        if (hasKind(kinds, k) && accepts(k, v))
            ok = true;
    }
    if (!ok) {
        QString what = m.value.typeName();
        // A number refused as an integer has the right type but not the right value, so its text
        // is shown instead of "a number".
        if (m.value.type == JNode::Number && (hasKind(kinds, JsonKind::Int) || hasKind(kinds, JsonKind::UInt)))
            what = QStringLiteral("%1, which does not fit").arg(utf8(m.value.text));
        // An object of the wrong type may still count as present ("layout"), but
        // nothing is read from it.
        const QString effect = kinds == kindBit(int(JsonKind::Object)) ? QStringLiteral("the library reads no keys from it")
                                                                        : QStringLiteral("the library treats it as absent");
        warn(m.value, QStringLiteral("%1 should be %2, not %3; %4").arg(q(m.key), describeKinds(kinds), what, effect));
        return false;
    }
    checkListLength(m, ctx);
    std::string text;
    // The checks below all work on text. A value that does not convert, such as an object, is
    // finished here and counts as correct.
    if (!MrvQtLib::jsonToStd(v, text))
        return true;
    if (hasKind(kinds, JsonKind::Text))
        checkText(m.value, text);
    const QString value = utf8(text);
    // Outside style records an image is looked up whenever the key names one. Within a style
    // record it is looked up just when the loaded style really draws it.
    if (use.image && (!ctx.styleRecord || ctx.drawsImage))
        checkImage(m.value, value);
    if (use.styleName || use.fontName)
        checkRecordName(m.value, value, use.styleName, use.fontName, QStringLiteral("%1 of %2").arg(q(m.key), ctx.owner),
                        ctx);
    if (hasKind(kinds, JsonKind::Color))
        checkColour(m.value, text, ctx.styleRecord);
    return true;
}

void Linter::lintStyleBlock(const JNode &style, const KeyContext &ctx)
{
    if (style.type != JNode::Array)
        return;
    const SlotTable &slotTable = *ctx.slotTable;
    for (const JNode &entry : style.items) {
        if (!entry.lib)
            continue;
        // Each entry is judged alone, so one that is skipped does not hide those after it.
        checkStyleEntryLength(entry);
        // The library's own walk decides what an entry means.
        Json::Value one(Json::objectValue);
        one["style"] = Json::Value(Json::arrayValue);
        // Wrapping the entry in an object of its own lets the library's walk answer for exactly
        // this one; with the whole block it would not be known which entry a callback belongs to.
        one["style"].append(*entry.lib);
        bool used = false;
        QString name;
        int slot = 0;
        MrvQtLib::forEachStyleEntry(static_cast<const Json::Value &>(one), [&](const QString &n, int s) {
            used = true;
            name = n;
            slot = s;
        });
        // The callback did not run, so the library passes the entry over, and neither name nor
        // slot has been set.
        if (!used) {
            warn(entry, QStringLiteral("a style entry is [name, number, slot]; this one is skipped"));
            continue;
        }
        // Points at the slot number if the entry has one, and otherwise at the entry as a whole.
        const JNode &at = entry.items.size() > 2 ? entry.items[2] : entry;
        const unsigned kinds = slotTable.kinds(slot);
        // No bit set means that the control takes neither a style nor a font there. The name is
        // then not looked up, since it would have no effect in any case.
        if (kinds == 0) {
            const QString used = slotList(slotTable, SlotStyle | SlotFont);
            warn(at, QStringLiteral("%1 does not use slot %2 (%3)")
                         .arg(ctx.owner)
                         .arg(slot)
                         .arg(used.isEmpty() ? QStringLiteral("it uses none") : QStringLiteral("its slots: ") + used));
            continue;
        }
        // The kind bits of the slot decide what the name may be; a slot with both bits accepts a
        // style or a font.
        checkRecordName(entry.items.front(), name, kinds & SlotStyle, kinds & SlotFont,
                        QStringLiteral("slot %1 of %2").arg(slot).arg(ctx.owner), ctx);
    }
}

void Linter::checkRecordName(const JNode &at, const QString &name, bool wantStyle, bool wantFont, const QString &where,
                             const KeyContext &ctx)
{
    // With no reliable list of records there is nothing to compare the name with.
    if (!m_recordsKnown)
        return;
    // One name may be both a style and a font, so the two are tested apart and either match is
    // enough when both are wanted.
    const bool isStyle = isEmptyStyleName(name) || m_styles.contains(name);
    const bool isFont = m_fonts.contains(name);
    if ((wantStyle && isStyle) || (wantFont && isFont))
        return;
    // Empty when there is no slot table or no slot of that kind, so the hint can be appended
    // without a test.
    const auto otherSlots = [&](unsigned kind) {
        const QString list = ctx.slotTable ? slotList(*ctx.slotTable, kind) : QString();
        return list.isEmpty() ? QString()
                              : QStringLiteral(" (%1 go in slots %2)")
                                    .arg(kind == SlotFont ? QStringLiteral("fonts") : QStringLiteral("styles"), list);
    };
    // The name exists but as the other kind, which mostly means a wrong slot. Saying so helps more
    // than "unknown", which would be untrue here.
    if (wantStyle && !wantFont && isFont) {
        warn(at, QStringLiteral("%1 takes a style, but %2 is a font%3").arg(where, q(name), otherSlots(SlotFont)));
        return;
    }
    if (wantFont && !wantStyle && isStyle) {
        warn(at, QStringLiteral("%1 takes a font, but %2 is a style%3").arg(where, q(name), otherSlots(SlotStyle)));
        return;
    }
    // The name is neither wanted kind nor the other one. Suggestions come from the wanted kinds
    // alone, so a font is not proposed where a style is needed.
    QStringList candidates;
    if (wantStyle) {
        candidates += m_styles.values();
        for (const char *n : kEmptyStyles)
            candidates << QLatin1String(n);
    }
    if (wantFont)
        candidates += m_fonts.values();
    const QString kind = wantStyle && wantFont ? QStringLiteral("style or font")
                                               : wantStyle ? QStringLiteral("style") : QStringLiteral("font");
    warn(at, QStringLiteral("unknown %1 %2%3; the skin does not define it").arg(kind, q(name), didYouMean(name, candidates)));
}

void Linter::checkImage(const JNode &at, const QString &name)
{
    // An empty name asks for no image, so there is nothing to find.
    if (name.isEmpty())
        return;
    SkinStore &store = SkinStore::instance();
    // The store is asked first, as it also knows the built-in images and the ones that loaded.
    // What follows merely finds out why it has none, and each way on ends in a warning.
    if (store.findImage(name))
        return;
    bool exists = false;
    if (m_archive) {
        exists = store.findFile(name, nullptr, nullptr);
    } else {
        const QString local = MrvQtLib::localPath(name);
        // Two places are tried, the skin directory itself and then its "images" folder; the read
        // below uses the same order, so the file judged is the file found.
        exists = QFileInfo(m_skinDir + local).isFile() || QFileInfo(m_skinDir + QStringLiteral("images/") + local).isFile();
    }
    if (exists) {
        QByteArray bytes;
        if (m_archive) {
            const char *data = nullptr;
            int size = 0;
            if (store.findFile(name, &data, &size))
                bytes = QByteArray(data, size);
        } else {
            QString path = m_skinDir + MrvQtLib::localPath(name);
            if (!QFileInfo(path).isFile())
                path = m_skinDir + QStringLiteral("images/") + MrvQtLib::localPath(name);
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                bytes = f.read(MrvQtLib::Limits::kMaxImageBytes);
        }
        const QString reason = imageLimitReason(bytes, store.decodedImageBytes());
        // The file is there but did not become an image: either a limit is the reason, or its data
        // cannot be decoded.
        warn(at, reason.isEmpty() ? QStringLiteral("the image %1 cannot be decoded").arg(q(name))
                                  : QStringLiteral("the image %1 is not decoded: %2").arg(q(name), reason));
        return;
    }
    QStringList known;
    // The candidates are file names relative to the skin, so the suggestion can be copied into the
    // document as it stands.
    if (m_archive) {
        known = m_entries;
    } else {
        QDirIterator it(m_skinDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            known << QDir(m_skinDir).relativeFilePath(it.next());
    }
    const QString where = m_archive ? QStringLiteral("in the archive")
                                    : QStringLiteral("as %1 or %2 in the skin directory")
                                          .arg(q(MrvQtLib::localPath(name)), q(QStringLiteral("images/") + MrvQtLib::localPath(name)));
    warn(at, QStringLiteral("image %1 not found %2%3").arg(q(name), where, didYouMean(name, known)));
}

void Linter::checkColour(const JNode &at, const std::string &text, bool styleRecord)
{
    // Counts the leading hex digits. The cast to unsigned char matters because isxdigit is
    // undefined for negative values, which bytes above 0x7f would be where char is signed.
    size_t digits = 0;
    while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    const unsigned value = MrvQtLib::parseHexColor(text.c_str());
    // Padded to eight digits so that the alpha byte is visible in the message even when it is
    // zero.
    const QString shown = QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
    // Covers both a stray character, as in "#ff3366" with no digits before it, and the empty text,
    // which has none either.
    if (digits < text.size() || digits == 0) {
        warn(at, QStringLiteral("the colour %1 reads as %2: reading stops at the first character that is not a hex "
                                "digit (write AARRGGBB, such as \"ff336699\")")
                     .arg(q(text), shown));
        return;
    }
    // Six digits fill red, green and blue and leave the top byte zero. "336699" is shown as
    // 00336699, and its last six digits behind "ff" give the suggestion "ff336699". Outside style
    // records this is not remarked on.
    if (styleRecord && digits <= size_t(kHexDigitsWithoutAlpha))
        warn(at, QStringLiteral("the colour %1 has no alpha byte, so a style paints it fully transparent "
                                "(write AARRGGBB, such as \"ff%2\")")
                     .arg(q(text), shown.right(kHexDigitsWithoutAlpha)));
}

} // namespace MrvLint
