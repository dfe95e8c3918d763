/*
 * Reads JSON text by recursive descent into a tree whose nodes remember where they stood in the
 * text. scanJson resets the tree and runs one Scanner over the bytes: value() picks a reader from
 * the first character, and object() and array() call value() again one level deeper. A syntax
 * error is recorded once and unwinds the descent through false returns, while oddities such as a
 * non-standard number become warnings and scanning goes on. matchLibraryValues is a separate later
 * pass that ties the nodes to a parsed Json::Value. positionOf counts lines and columns by the
 * scanner's own rules.
 */
#include "jsonscan.h"

#include <json/json.h>

#include <cstring>
#include <map>

namespace MrvLint {

namespace {

// A cursor over bytes it does not own, so the QByteArray given to the constructor must outlive it.
// Every step forward goes through advance(), which keeps m_line and m_lineStart true to m_p. When
// a parsing step returns false its error is already recorded and the caller passes the false on;
// literal() and strictNumber() are plain tests and record nothing.
class Scanner {
public:
    explicit Scanner(const QByteArray &text) : m_p(text.constData()), m_end(text.constData() + text.size()) {}

    bool document(JNode &root, ScanResult &result)
    {
        // Has to be set before anything else runs, since fail() and number() write through this
        // pointer.
        m_result = &result;
        if (!skipSpace())
            return false;
        // Tested after the space is skipped, so a file of blanks or comments alone gets this
        // message and not the one value() has for the end of the file.
        if (m_p == m_end) {
            fail(pos(), QStringLiteral("the file holds no JSON value"));
            return false;
        }
        if (!value(root, 0))
            return false;
        if (!skipSpace())
            return false;
        // Left-over text does not fail the scan: "{} x" still returns true, with one warning at
        // column 4.
        if (m_p != m_end)
            m_result->warnings.push_back({pos(), QStringLiteral("text after the end of the JSON document is ignored")});
        return true;
    }

private:
    // The column is the byte distance from the start of the line plus one, so a three-byte UTF-8
    // character moves it by three.
    Pos pos() const { return {m_line, int(m_p - m_lineStart) + 1}; }

    void fail(const Pos &at, const QString &message) { m_result->errors.push_back({at, message}); }

    // Bytes outside printable ASCII are shown in hex, padded to two digits: a byte of value 1
    // reads as "byte 0x01". One byte of a multi-byte character could not be shown as a character
    // by itself.
    QString describeHere() const
    {
        if (m_p == m_end)
            return QStringLiteral("the end of the file");
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c >= 0x20 && c < 0x7f)
            return QStringLiteral("'%1'").arg(QChar(QLatin1Char(char(c))));
        return QStringLiteral("byte 0x%1").arg(c, 2, 16, QLatin1Char('0'));
    }

    void advance()
    {
        const char c = *m_p++;
        // A line ends at '\n', or at a '\r' that no '\n' follows. In "\r\n" the '\r' is passed
        // over and the '\n' raises m_line, so the pair counts once. Callers must have checked that
        // m_p is not at the end.
        if (c == '\n' || (c == '\r' && (m_p == m_end || *m_p != '\n'))) {
            ++m_line;
            m_lineStart = m_p;
        }
    }

    // Whitespace and comments ("//" to the end of the line, "/* ... */").
    bool skipSpace()
    {
        // A true return leaves m_p at a character that starts neither space nor a comment, or at
        // m_end, so callers have to test for the end before they read *m_p. False comes from a
        // malformed comment alone.
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
                continue;
            }
            if (c != '/')
                return true;
            const Pos start = pos();
            if (m_p + 1 == m_end || (m_p[1] != '/' && m_p[1] != '*')) {
                fail(start, QStringLiteral("unexpected '/' (comments start with // or /*)"));
                return false;
            }
            const bool line = m_p[1] == '/';
            advance();
            advance();
            if (line) {
                // The line break itself is left to the outer loop, which counts it as ordinary
                // space.
                while (m_p != m_end && *m_p != '\n' && *m_p != '\r')
                    advance();
                continue;
            }
            // Both characters of the opening mark were consumed above, so its star cannot also
            // begin the closing mark: slash, star, slash is still an open comment.
            bool closed = false;
            while (m_p != m_end) {
                if (*m_p == '*' && m_p + 1 != m_end && m_p[1] == '/') {
                    advance();
                    advance();
                    closed = true;
                    break;
                }
                advance();
            }
            if (!closed) {
                fail(start, QStringLiteral("unterminated comment"));
                return false;
            }
        }
        return true;
    }

    bool value(JNode &node, int depth)
    {
        // The root has depth 0 and each object or array adds one, so depths 0 to 999 pass and 1000
        // fails. The test also bounds the recursion of this scanner, which would otherwise follow
        // the input as deep as it goes.
        if (depth >= kMaxNesting) {
            fail(pos(), QStringLiteral("nested more than %1 levels deep: the library's reader gives up").arg(kMaxNesting));
            return false;
        }
        node.pos = pos();
        if (m_p == m_end) {
            fail(pos(), QStringLiteral("expected a value, found the end of the file"));
            return false;
        }
        const char c = *m_p;
        if (c == '{')
            return object(node, depth);
        if (c == '[')
            return array(node, depth);
        if (c == '"') {
            node.type = JNode::String;
            return string(node.text);
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return number(node);
        if (literal("true")) {
            node.type = JNode::Bool;
            node.text = "true";
            return true;
        }
        if (literal("false")) {
            node.type = JNode::Bool;
            node.text = "false";
            return true;
        }
        if (literal("null")) {
            node.type = JNode::Null;
            return true;
        }
        if (c == '\'') {
            fail(pos(), QStringLiteral("strings must be in double quotes"));
            return false;
        }
        fail(pos(), QStringLiteral("expected a value, found %1").arg(describeHere()));
        return false;
    }

    // Moves on after a full match and otherwise leaves m_p alone, so the words can be tried in
    // turn. What follows the word is not looked at: after "truex" the caller finds the 'x' where
    // it wants a ',' or a closing bracket.
    bool literal(const char *word)
    {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        for (size_t i = 0; i < n; ++i)
            advance();
        return true;
    }

    bool object(JNode &node, int depth)
    {
        node.type = JNode::Object;
        const Pos open = pos();
        advance(); // {
        if (!skipSpace())
            return false;
        // The empty object is settled here, before the loop. A '}' met at the top of the loop can
        // therefore follow nothing but a comma, which is why it has its own message there.
        if (m_p != m_end && *m_p == '}') {
            advance();
            return true;
        }
        for (;;) {
            if (m_p == m_end) {
                fail(open, QStringLiteral("the object that starts here is not closed with '}'"));
                return false;
            }
            if (*m_p != '"') {
                fail(pos(), *m_p == '}' ? QStringLiteral("a ',' before '}' is not allowed")
                                        : QStringLiteral("expected a key in double quotes, found %1").arg(describeHere()));
                return false;
            }
            JMember member;
            member.keyPos = pos();
            if (!string(member.key) || !skipSpace())
                return false;
            if (m_p == m_end || *m_p != ':') {
                // The two-argument arg() fills both places in one pass, so a key that itself
                // contains "%2" is not substituted into.
                fail(pos(), QStringLiteral("expected ':' after the key \"%1\", found %2")
                                .arg(QString::fromUtf8(member.key.c_str()), describeHere()));
                return false;
            }
            advance();
            if (!skipSpace())
                return false;
            if (!value(member.value, depth + 1))
                return false;
            // Members are stored in file order with duplicates kept; member() and
            // matchLibraryValues() pick the last one later.
            node.members.push_back(std::move(member));
            if (!skipSpace())
                return false;
            if (m_p != m_end && *m_p == ',') {
                advance();
                if (!skipSpace())
                    return false;
                continue;
            }
            if (m_p != m_end && *m_p == '}') {
                advance();
                return true;
            }
            // An unclosed object is reported at its opening brace, as the end of the file would
            // not tell which one is open. The other message reads the key back from node.members
            // because the local member has been moved from.
            if (m_p == m_end)
                fail(open, QStringLiteral("the object that starts here is not closed with '}'"));
            else
                fail(pos(), QStringLiteral("expected ',' or '}' after the value of \"%1\", found %2")
                                .arg(QString::fromUtf8(node.members.back().key.c_str()), describeHere()));
            return false;
        }
    }

    bool array(JNode &node, int depth)
    {
        node.type = JNode::Array;
        const Pos open = pos();
        advance(); // [
        if (!skipSpace())
            return false;
        if (m_p != m_end && *m_p == ']') {
            advance();
            return true;
        }
        for (;;) {
            if (m_p == m_end) {
                fail(open, QStringLiteral("the array that starts here is not closed with ']'"));
                return false;
            }
            // As in object(), the empty case returned earlier, so a ']' here comes right after a
            // comma.
            if (*m_p == ']') {
                fail(pos(), QStringLiteral("a ',' before ']' is not allowed"));
                return false;
            }
            JNode item;
            if (!value(item, depth + 1))
                return false;
            node.items.push_back(std::move(item));
            if (!skipSpace())
                return false;
            if (m_p != m_end && *m_p == ',') {
                advance();
                if (!skipSpace())
                    return false;
                continue;
            }
            if (m_p != m_end && *m_p == ']') {
                advance();
                return true;
            }
            if (m_p == m_end)
                fail(open, QStringLiteral("the array that starts here is not closed with ']'"));
            else
                fail(pos(), QStringLiteral("expected ',' or ']' after an array item, found %1").arg(describeHere()));
            return false;
        }
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned &out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            // The end of the text counts as a non-digit, so *m_p is not read there.
            const int d = m_p == m_end ? -1 : hexDigit(*m_p);
            if (d < 0) {
                fail(pos(), QStringLiteral("\\u needs four hexadecimal digits"));
                return false;
            }
            // For the digits 00e9 the value grows 0, 0, 14, then 14 * 16 + 9 = 233, which is 0xe9.
            out = out * 16 + unsigned(d);
            advance();
        }
        return true;
    }

    static void appendUtf8(std::string &out, unsigned cp)
    {
        // The size of the code point picks one to four bytes. 0xe9 is below 0x800, so it becomes
        // 0xc0 | 3 = 0xc3 and 0x80 | 0x29 = 0xa9.
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xc0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += char(0xe0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        } else {
            out += char(0xf0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3f));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        }
    }

    // Raw bytes (GBK text, even line breaks) are kept as the library keeps them.
    bool string(std::string &out)
    {
        // Kept for the error after the loop: raw line breaks do not end a string, so a lost quote
        // may be noticed many lines further down.
        const Pos open = pos();
        advance(); // "
        out.clear();
        while (m_p != m_end) {
            const char c = *m_p;
            if (c == '"') {
                advance();
                return true;
            }
            if (c != '\\') {
                out += c;
                advance();
                continue;
            }
            // Errors in an escape point at its backslash, though m_p has moved on by the time they
            // are found.
            const Pos escape = pos();
            advance();
            // A backslash as the last byte leaves the while loop and is reported as a string
            // without a closing quote.
            if (m_p == m_end)
                break;
            const char e = *m_p;
            advance();
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp))
                    return false;
                // Code points above 0xffff arrive as two escapes, a high and a low surrogate, and
                // are joined before they are encoded. Encoding the halves one by one would give
                // two three-byte sequences that are not valid UTF-8.
                if (cp >= 0xd800 && cp <= 0xdbff) {
                    unsigned low = 0;
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') {
                        fail(escape, QStringLiteral("a \\u escape of a high surrogate must be followed by a second \\u escape"));
                        return false;
                    }
                    advance();
                    advance();
                    if (!hex4(low))
                        return false;
                    if (low < 0xdc00 || low > 0xdfff) {
                        fail(escape, QStringLiteral("the second \\u escape of a surrogate pair is not a low surrogate"));
                        return false;
                    }
                    // Each half carries ten bits. For d83d and de00 this is 0x10000 + (0x3d << 10)
                    // + 0x200 = 0x1f600.
                    cp = 0x10000 + ((cp & 0x3ff) << 10) + (low & 0x3ff);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                fail(escape, QStringLiteral("invalid escape '\\%1' in a string").arg(QChar(QLatin1Char(e))));
                return false;
            }
        }
        fail(open, QStringLiteral("the string that starts here has no closing quote"));
        return false;
    }

    // The library's reader takes any run of digits, '.', exponent and signs after a
    // leading '-' or digit; what strict JSON refuses of it is only worth a warning.
    bool number(JNode &node)
    {
        node.type = JNode::Number;
        const Pos start = pos();
        const char *b = m_p;
        advance();
        while (m_p != m_end) {
            const char c = *m_p;
            if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')
                advance();
            else
                break;
        }
        // The token is kept as written, not converted, so later checks can parse it in their own
        // way and quote it in messages.
        node.text.assign(b, m_p);
        if (!strictNumber(node.text))
            m_result->warnings.push_back(
                {start, QStringLiteral("%1 is not a standard JSON number").arg(QString::fromUtf8(node.text.c_str()))});
        return true;
    }

    // Walks the JSON number grammar with i and accepts if it ends exactly at n. "-0.5e+3" passes;
    // "01" stops after the zero with i = 1 and n = 2, and "1." fails because a digit has to follow
    // the dot.
    static bool strictNumber(const std::string &s)
    {
        size_t i = 0;
        const size_t n = s.size();
        auto digits = [&] {
            const size_t from = i;
            while (i < n && s[i] >= '0' && s[i] <= '9')
                ++i;
            return i > from;
        };
        if (i < n && s[i] == '-')
            ++i;
        if (i < n && s[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < n && s[i] == '.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < n && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < n && (s[i] == '+' || s[i] == '-'))
                ++i;
            if (!digits())
                return false;
        }
        return i == n;
    }

    const char *m_p;
    const char *m_end;
    // Initialised from m_p, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const char *m_lineStart = m_p;
    int m_line = 1;
    ScanResult *m_result = nullptr;
};

} // namespace

// Searches from the back so that the last of several equal keys wins. Returns null when the key is
// absent, also for nodes that are no objects, as their members are empty. The pointer is into
// members and is lost when that vector changes.
const JMember *JNode::member(const std::string &key) const
{
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->key == key)
            return &*it;
    }
    return nullptr;
}

// The article is part of the name so that it fits straight into messages such as "should be ...,
// not a string".
QString JNode::typeName() const
{
    switch (type) {
    case Null: return QStringLiteral("null");
    case Bool: return QStringLiteral("a boolean");
    case Number: return QStringLiteral("a number");
    case String: return QStringLiteral("a string");
    case Array: return QStringLiteral("an array");
    case Object: return QStringLiteral("an object");
    }
    return QString();
}

// The old content of root is dropped first. After a failed scan root may be partly filled, so
// callers should look at ok before they use it.
ScanResult scanJson(const QByteArray &text, JNode &root)
{
    ScanResult result;
    root = JNode();
    Scanner scanner(text);
    result.ok = scanner.document(root, result) && result.errors.empty();
    return result;
}

// Nodes get pointers into value, not copies, so value must stay alive and unchanged while lib is
// used. Where the two sides differ in type the descent stops, and nodes below keep a null lib.
void matchLibraryValues(JNode &node, const Json::Value &value)
{
    node.lib = &value;
    if (node.type == JNode::Object && value.isObject()) {
        // The library keeps the last value of a key given twice.
        std::map<std::string, size_t> last;
        // Later indexes overwrite earlier ones: for {"a":1,"a":2} the map ends with a = 1, so
        // member 0 is passed over and its whole subtree keeps a null lib.
        for (size_t i = 0; i < node.members.size(); ++i)
            last[node.members[i].key] = i;
        for (size_t i = 0; i < node.members.size(); ++i) {
            JMember &m = node.members[i];
            if (last[m.key] != i)
                continue;
            // The key is passed with its length, so one that contains a decoded NUL character is
            // compared whole.
            if (const Json::Value *v = value.find(m.key.data(), m.key.data() + m.key.size()))
                matchLibraryValues(m.value, *v);
        }
    } else if (node.type == JNode::Array && value.isArray()) {
        const Json::ArrayIndex n = value.size();
        for (size_t i = 0; i < node.items.size() && Json::ArrayIndex(i) < n; ++i)
            matchLibraryValues(node.items[i], value[Json::ArrayIndex(i)]);
    }
}

// For offset 3 in "a\nbc" the break at index 1 sets the line to 2 and lineStart to 2, which gives
// column 3 - 2 + 1 = 2. Offsets outside the text are clamped to its ends.
Pos positionOf(const QByteArray &text, int offset)
{
    Pos p;
    const int end = qBound(0, offset, text.size());
    int lineStart = 0;
    for (int i = 0; i < end; ++i) {
        const char c = text.at(i);
        // The same line break rule as Scanner::advance(); the two must change together or
        // positions from the two sources would disagree.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text.at(i + 1) != '\n'))) {
            ++p.line;
            lineStart = i + 1;
        }
    }
    p.column = end - lineStart + 1;
    return p;
}

} // namespace MrvLint
