#include "base/jsonsplit.h"

#include "base/jsonutil.h"

#include <QThread>
#include <QThreadPool>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace MrvQtLib {

namespace {

// Nesting deeper than this (counted from the root) parses in one piece: JsonCpp's
// reader gives up past 1,000 levels, and an item parsed alone sits two levels
// higher than in the whole document, so a split must never come near that.
constexpr int kMaxSplitDepth = 256;
// Idle workers end after this long, so a host that has built its pages keeps no
// threads about.
constexpr int kWorkerIdleMs = 5000;

// Where the items of the root member `arrayKey` lie in the text: [itemBegin, itemEnd)
// for each, and the array's inside [insideBegin, insideEnd), between its brackets.
struct JsonArrayLayout {
    const char *insideBegin = nullptr;
    const char *insideEnd = nullptr;
    std::vector<const char *> itemBegin;
    std::vector<const char *> itemEnd;
};

// The token rules below are JsonCpp's (Reader::readToken and the functions it calls),
// kept step for step: a different reading of one comment or string would cut the
// text in the wrong place.
inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline void skipSpaces(const char *&p, const char *end)
{
    while (p != end && isSpace(*p))
        ++p;
}

inline char nextChar(const char *&p, const char *end)
{
    return p == end ? '\0' : *p++;
}

// After the opening '/'.
bool skipComment(const char *&p, const char *end)
{
    const char c = nextChar(p, end);
    if (c == '*') {
        while (p + 1 < end) {
            const char d = *p++;
            if (d == '*' && *p == '/')
                break;
        }
        return nextChar(p, end) == '/';
    }
    if (c == '/') {
        while (p != end) {
            const char d = *p++;
            if (d == '\n')
                break;
            if (d == '\r') {
                if (p != end && *p == '\n')
                    ++p;
                break;
            }
        }
        return true;
    }
    return false;
}

// Passes over bytes until one of `Stops` (16 at a time where the processor can: the
// scan's time goes into string contents and plain tokens).
template <char... Stops>
inline void skipUntilAny(const char *&p, const char *end)
{
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, _mm_set1_epi8(Stops)))), ...);
        if (const int mask = _mm_movemask_epi8(hit)) {
            p += __builtin_ctz(unsigned(mask));
            return;
        }
        p += 16;
    }
#endif
    while (p != end && ((*p != Stops) && ...))
        ++p;
}

// After the opening quote; `escaped` is set when the string holds a backslash.
bool skipString(const char *&p, const char *end, bool &escaped)
{
    char c = '\0';
    while (p != end) {
        skipUntilAny<'"', '\\'>(p, end);
        if (p == end)
            break;
        c = *p++;
        if (c == '\\') {
            escaped = true;
            nextChar(p, end);
        } else if (c == '"') {
            break;
        }
    }
    return c == '"';
}

// Spaces and comments, as JsonCpp skips them before a value.
bool skipSpacesAndComments(const char *&p, const char *end)
{
    for (;;) {
        skipSpaces(p, end);
        if (p == end || *p != '/')
            return true;
        ++p;
        if (!skipComment(p, end))
            return false;
    }
}

enum class Token { Open, Close, String, Comment, Bad };

// The next bracket, string or comment, passing over everything else: plain tokens
// (numbers, true, ',' ...) and spaces, which the scan need not tell apart, since the
// reader that parses each piece judges them. `start` is where the token begins.
Token nextToken(const char *&p, const char *end, const char *&start, bool &escaped)
{
    skipUntilAny<'{', '}', '[', ']', '"', '/'>(p, end);
    if (p == end)
        return Token::Bad;
    start = p;
    switch (*p++) {
    case '{':
    case '[':
        return Token::Open;
    case '}':
    case ']':
        return Token::Close;
    case '"':
        return skipString(p, end, escaped) ? Token::String : Token::Bad;
    default: // '/'
        return skipComment(p, end) ? Token::Comment : Token::Bad;
    }
}

// From just after an object's or array's opening bracket to just after its closing
// one, at `depth` levels; false on anything the token rules do not allow here or past
// the depth limit.
bool skipNested(const char *&p, const char *end, int depth)
{
    for (int open = 1; open > 0;) {
        const char *start = nullptr;
        bool escaped = false;
        switch (nextToken(p, end, start, escaped)) {
        case Token::Bad:
            return false;
        case Token::Open:
            if (depth + open++ > kMaxSplitDepth)
                return false;
            break;
        case Token::Close:
            --open;
            break;
        default:
            break;
        }
    }
    return true;
}

// The array's items, from just after its '[' (JsonCpp's Reader::readArray): each an
// object, one ',' between two, spaces and comments anywhere between tokens; the array
// must not be empty (an empty one, or one holding only a comment, is left to the
// whole-text parse).
bool readItems(const char *&p, const char *end, JsonArrayLayout &layout)
{
    layout.insideBegin = p;
    for (;;) {
        if (!skipSpacesAndComments(p, end) || p == end || *p != '{')
            return false;
        layout.itemBegin.push_back(p);
        ++p;
        if (!skipNested(p, end, 3))
            return false;
        layout.itemEnd.push_back(p);
        if (!skipSpacesAndComments(p, end) || p == end)
            return false;
        const char c = *p++;
        if (c == ']') {
            layout.insideEnd = p - 1;
            return true;
        }
        if (c != ',')
            return false;
    }
}

// False when the items cannot be told apart for certain (see the header).
bool findArrayItems(const char *begin, const char *end, const char *arrayKey, JsonArrayLayout &layout)
{
    layout = JsonArrayLayout();
    if (!begin || !end || end <= begin || !arrayKey)
        return false;
    const std::size_t keyLength = std::strlen(arrayKey);
    const char *p = begin;
    if (!skipSpacesAndComments(p, end) || p == end || *p != '{')
        return false;
    ++p;
    bool found = false;
    // The root object's members, up to its closing bracket. A string at this level
    // followed by ':' is a key: the rest of the document is judged by the reader, so
    // only the keys need be right.
    for (;;) {
        const char *start = nullptr;
        bool escaped = false;
        switch (nextToken(p, end, start, escaped)) {
        case Token::Bad:
            return false;
        case Token::Open:
            if (!skipNested(p, end, 2))
                return false;
            break;
        case Token::Close:
            return found;
        case Token::Comment:
            break;
        case Token::String: {
            const char *name = start + 1;
            const char *nameEnd = p - 1;
            const char *q = p;
            skipSpaces(q, end);
            if (q == end || *q != ':')
                break;
            // A key with escapes might spell the array's key another way.
            if (escaped)
                return false;
            if (std::size_t(nameEnd - name) != keyLength || std::memcmp(name, arrayKey, keyLength) != 0)
                break;
            if (found) // written twice: the reader keeps the last, leave it to the reader
                return false;
            found = true;
            p = q + 1;
            if (!skipSpacesAndComments(p, end) || p == end || *p != '[')
                return false;
            ++p;
            if (!readItems(p, end, layout))
                return false;
            break;
        }
        }
    }
}

QThreadPool &parsePool()
{
    struct Pool : QThreadPool {
        Pool() { setExpiryTimeout(kWorkerIdleMs); }
    };
    static Pool pool;
    return pool;
}

// One split parse: runs of items handed out to whoever asks next, this thread among
// them, so that it never waits for a worker that has not started.
struct SplitJob {
    const JsonArrayLayout *layout = nullptr;
    std::vector<std::size_t> runStart; // first item of each run, and the item count last
    std::vector<Json::Value> items;
    std::atomic<int> nextRun{0};
    std::atomic<int> doneRuns{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable allDone;

    int runCount() const { return int(runStart.size()) - 1; }

    void parseRun(int run)
    {
        try {
            Json::Reader reader;
            for (std::size_t i = runStart[std::size_t(run)]; i < runStart[std::size_t(run) + 1]; ++i) {
                if (failed.load(std::memory_order_relaxed))
                    return;
                const char *b = layout->itemBegin[i];
                const char *e = layout->itemEnd[i];
                Json::Value &item = items[i];
                // The reader must have read exactly the piece the scan found.
                if (!reader.parse(b, e, item, false) || !item.isObject()
                    || item.getOffsetLimit() != std::ptrdiff_t(e - b)) {
                    failed.store(true, std::memory_order_relaxed);
                    return;
                }
            }
        } catch (...) {
            failed.store(true, std::memory_order_relaxed);
        }
    }

    // Takes runs until none is left; the last run finished wakes the waiting thread.
    void work()
    {
        for (;;) {
            const int run = nextRun.fetch_add(1);
            if (run >= runCount())
                return;
            parseRun(run);
            if (doneRuns.fetch_add(1) + 1 == runCount()) {
                std::lock_guard<std::mutex> lock(mutex);
                allDone.notify_all();
            }
        }
    }

    void waitAll()
    {
        std::unique_lock<std::mutex> lock(mutex);
        allDone.wait(lock, [this] { return doneRuns.load() >= runCount(); });
    }
};

int workerCount(const JsonSplitOptions &options, int runs)
{
    const int cores = QThread::idealThreadCount();
    return std::max(0, std::min({options.maxWorkers, cores - 1, runs - 1}));
}

} // namespace

void releaseOnWorker(Json::Value &&tree)
{
    // A plain pointer, deleted only by the task: a shared pointer whose last copy
    // happened to die on this thread would free the tree here after all.
    Json::Value *owned = nullptr;
    try {
        owned = new Json::Value(std::move(tree));
        parsePool().start([owned] { delete owned; });
    } catch (...) {
        delete owned; // not handed over: freed here
    }
}

bool parseJsonSplit(const char *begin, const char *end, Json::Value &root, const char *arrayKey,
                    const JsonSplitOptions &options, bool *split)
{
    if (split)
        *split = false;
    if (!begin || !end || end < begin)
        return false;
    JsonArrayLayout layout;
    if (end - begin < options.minBytes || !findArrayItems(begin, end, arrayKey, layout))
        return parseJson(begin, end, root);

    auto job = std::make_shared<SplitJob>();
    job->layout = &layout;
    const std::size_t count = layout.itemBegin.size();
    job->items.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (job->runStart.empty() || layout.itemEnd[i - 1] - layout.itemBegin[job->runStart.back()] >= options.minRunBytes)
            job->runStart.push_back(i);
    }
    job->runStart.push_back(count);
    const int workers = workerCount(options, job->runCount());
    if (workers == 0)
        return parseJson(begin, end, root);
    // The rest of the document, with the array emptied. Copied before any worker starts:
    // from then on nothing may throw before waitAll, since workers read the text and
    // the layout, which die with this call.
    std::string outside(begin, layout.insideBegin);
    outside.append(layout.insideEnd, end);
    QThreadPool &pool = parsePool();
    for (int i = 0; i < workers; ++i) {
        try {
            pool.start([job] { job->work(); });
        } catch (...) {
            break; // this thread takes the runs of a worker that could not start
        }
    }

    // Parsed while the workers start.
    Json::Value rest;
    const bool restOk = parseJson(outside.data(), outside.data() + outside.size(), rest);
    if (!restOk)
        job->failed.store(true);
    job->work();
    job->waitAll(); // every run taken is finished: the text is no longer read
    const Json::Value *array = restOk ? rest.find(arrayKey, arrayKey + std::strlen(arrayKey)) : nullptr;
    if (job->failed.load() || !array || !array->isArray() || array->size() != 0)
        return parseJson(begin, end, root);
    try {
        Json::Value &items = rest[arrayKey];
        for (Json::Value &item : job->items)
            items.append(std::move(item));
    } catch (...) {
        return parseJson(begin, end, root);
    }
    root.swap(rest);
    if (split)
        *split = true;
    return true;
}

} // namespace MrvQtLib
