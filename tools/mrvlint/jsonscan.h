#pragma once
// A JSON scanner that keeps the line and column of every key and value, so that
// diagnostics can point into the file. It reads what the library's reader reads
// (comments, raw bytes such as GBK text inside strings, text after the document
// ignored) and reports syntax errors with their position. Values are also matched
// to the library's own parse of the same text, so that every check asks the
// library's converters rather than guessing how a number or a string is read.
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace Json { class Value; }

namespace MrvLint {

struct Pos {
    int line = 1;
    int column = 1; // in bytes, from 1
};

struct JMember;

struct JNode {
    enum Type { Null, Bool, Number, String, Array, Object };
    Type type = Null;
    Pos pos;
    std::string text;              // String: the decoded bytes; Number: the token
    std::vector<JMember> members;  // Object, in file order (duplicates kept)
    std::vector<JNode> items;      // Array
    // The library's value for this node once matched; null for a member whose key
    // is given again later in the same object (the library keeps the later one).
    const Json::Value *lib = nullptr;

    const JMember *member(const std::string &key) const; // the last with that key
    QString typeName() const; // "a string", "an object", ...
};

struct JMember {
    std::string key;
    Pos keyPos;
    JNode value;
};

struct ScanMessage {
    Pos pos;
    QString message;
};

struct ScanResult {
    bool ok = false;              // the text is a JSON document (errors empty)
    std::vector<ScanMessage> errors;
    std::vector<ScanMessage> warnings; // accepted by the library, but worth a look
};

// Nesting deeper than the library's reader accepts.
constexpr int kMaxNesting = 1000;

// Scans `text` (which ends at its first NUL byte, as the library reads it).
ScanResult scanJson(const QByteArray &text, JNode &root);

// Sets `lib` of every node of `root` from the library's parse `value` of the same text.
void matchLibraryValues(JNode &root, const Json::Value &value);

// Line and column of a byte offset of `text`.
Pos positionOf(const QByteArray &text, int offset);

} // namespace MrvLint
