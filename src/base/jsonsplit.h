#pragma once
// Parsing a large page file on several threads, with exactly the answer and the tree
// parseJson gives on one.
//
// A page file is one object whose "elements" array holds most of the text. The text
// is scanned once with JsonCpp's own token rules; when the array's items can be told
// apart for certain, each item is parsed by its own JsonCpp reader on a worker thread
// while this thread parses the rest of the document (the text with the array emptied),
// and the items are then put into the array in order. Anything unusual (a root that is
// not an object, the key written twice or with escapes, an item that is not an object,
// deep nesting, a piece that fails) parses the whole text on this thread instead, so
// that errors and every corner of what JsonCpp accepts stay exactly as they were.
#include <json/json.h>

#include <cstddef>

namespace MrvQtLib {

struct JsonSplitOptions {
    // Texts shorter than this are parsed in one piece: waking workers would cost more
    // than they save.
    std::ptrdiff_t minBytes = 32 * 1024;
    // Items are handed out in runs of at least this many bytes: fewer hand-overs,
    // while a page of a few large items still spreads over every worker.
    std::ptrdiff_t minRunBytes = 4 * 1024;
    // Worker threads besides the calling one (never more than the machine's cores
    // less one).
    int maxWorkers = 3;
};

// parseJson for a document whose root member `arrayKey` is a large array of objects.
// `split`, when given, tells whether the items were parsed in pieces.
bool parseJsonSplit(const char *begin, const char *end, Json::Value &root, const char *arrayKey,
                    const JsonSplitOptions &options = JsonSplitOptions(), bool *split = nullptr);

// Frees a tree that parseJsonSplit made in pieces on a worker thread: most of it was
// allocated there, and freeing it would cost the calling thread as much again.
void releaseOnWorker(Json::Value &&tree);

} // namespace MrvQtLib
