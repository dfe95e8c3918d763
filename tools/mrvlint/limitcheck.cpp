#include "limitcheck.h"

#include "base/limits.h"
#include "skin/skinstore.h"

#include <QBuffer>
#include <QImageReader>
#include <climits>
#include <cstdlib>

namespace MrvLint {

namespace Limits = MrvQtLib::Limits;

namespace {

// Scroll bar elements are left out of the control counts, as isBuildable() shows.
const char kScrollBarType[] = "qtscrollbar";
// Keys whose integers are colour bit patterns, read without clamping.
const char kColourKey[] = "color";
const char kStyleKey[] = "style";

QString number(qint64 v)
{
    return QString::number(v);
}

// An element the builder would try to create: an object with a string "type".
bool isBuildable(const JNode &item)
{
    if (item.type != JNode::Object)
        return false;
    const JMember *type = item.member("type");
    return type && type->value.type == JNode::String && type->value.text != kScrollBarType;
}

// m_controls runs on through the recursion of elements(), so one Walker serves one document.
class Walker {
public:
    explicit Walker(bool page) : m_page(page) {}
    std::vector<LimitFinding> findings;

    void values(const JNode &node, const std::string &key)
    {
        // key is the name the node stands under. Array items are passed an empty name, so the
        // exemption covers a number directly under "color" and not numbers in a list there.
        if (node.type == JNode::Number && key != kColourKey) {
            char *end = nullptr;
            // strtoll stops at the '.' of "12.5" or the 'e' of "1e3", so such tokens do not count
            // as integers. A value too large for long long is pinned to its range end, which lies
            // outside the int range tested below.
            const long long v = std::strtoll(node.text.c_str(), &end, 10);
            // Only integers the library reads as ints are clamped (others are not ints).
            const bool integer = end && *end == '\0';
            if (integer && v >= INT_MIN && v <= INT_MAX && (v > Limits::kMaxSkinNumber || v < -Limits::kMaxSkinNumber))
                add(node.pos, QStringLiteral("the number %1 is clamped to %2%3 (the library's bound of skin numbers)")
                                  .arg(number(v), v < 0 ? QStringLiteral("-") : QString(),
                                       number(Limits::kMaxSkinNumber)));
        } else if (node.type == JNode::String) {
            // Measured in UTF-16 units after decoding, not in bytes: a three-byte UTF-8 character
            // counts as one.
            const int length = QString::fromUtf8(node.text.data(), int(node.text.size())).size();
            if (length > Limits::kMaxSkinTextLength)
                add(node.pos, QStringLiteral("the text of %1 characters is cut to %2 (the library's text length limit)")
                                  .arg(number(length), number(Limits::kMaxSkinTextLength)));
        }
        for (const JMember &m : node.members) {
            // Tied to pages because style.json keeps its records in an array that is also called
            // "style"; this shortcut would skip their contents there.
            if (m_page && m.key == kStyleKey && m.value.type == JNode::Array) {
                // An element's style entries: [name, ignored, slot]; the slot is not clamped.
                for (const JNode &entry : m.value.items) {
                    if (entry.type == JNode::Array && !entry.items.empty())
                        values(entry.items.front(), std::string());
                }
                continue;
            }
            values(m.value, m.key);
        }
        for (const JNode &item : node.items)
            values(item, std::string());
    }

    // The builder's walk: elements in order, each one's "child" array after it.
    void elements(const JNode &list)
    {
        if (list.type != JNode::Array)
            return;
        int siblings = 0;
        for (const JNode &item : list.items) {
            if (!isBuildable(item))
                continue;
            // Compared with ==, so the message appears once per parent, at the first sibling past
            // the limit, and not again for those after it.
            if (++siblings == Limits::kMaxChildrenPerParent + 1)
                add(item.pos, QStringLiteral("more than %1 controls in one parent: this and later siblings are "
                                             "skipped")
                                  .arg(number(Limits::kMaxChildrenPerParent)));
            if (++m_controls == Limits::kMaxControlsPerPage + 1)
                add(item.pos, QStringLiteral("more than %1 controls in the page: this and later elements are skipped")
                                  .arg(number(Limits::kMaxControlsPerPage)));
            // Children are counted before the next sibling, which decides the element that the
            // page-wide message points at.
            if (const JMember *child = item.member("child"))
                elements(child->value);
        }
    }

    void add(const Pos &pos, const QString &message) { findings.push_back({pos, message}); }

private:
    bool m_page;
    int m_controls = 0;
};

} // namespace

std::vector<LimitFinding> checkPageLimits(const JNode &root)
{
    Walker w(true);
    if (root.type != JNode::Object)
        return w.findings;
    for (const char *key : {"w", "h", "minW", "minH"}) {
        const JMember *m = root.member(key);
        if (!m || m->value.type != JNode::Number)
            continue;
        // Parsed as a double, so a fractional size is compared too; values beyond INT_MAX are left
        // out of this message.
        const double v = std::strtod(m->value.text.c_str(), nullptr);
        if (v > Limits::kMaxPageSize && v <= INT_MAX)
            w.add(m->value.pos, QStringLiteral("the page size %1 is clamped to %2 (the library's page size limit)")
                                    .arg(QString::fromStdString(m->value.text), number(Limits::kMaxPageSize)));
    }
    if (const JMember *elements = root.member("elements"))
        w.elements(elements->value);
    // Findings of this walk follow those of elements(), so the returned list is not in file order.
    w.values(root, std::string());
    return w.findings;
}

std::vector<LimitFinding> checkStyleLimits(const JNode &root)
{
    Walker w(false);
    w.values(root, std::string());
    return w.findings;
}

// The limits are tried in turn and the first one passed gives the reason. decodedBytes is what
// earlier images already hold.
QString imageLimitReason(const QByteArray &bytes, qint64 decodedBytes)
{
    if (MrvQtLib::jpegScanCount(bytes) > Limits::kMaxJpegScans)
        return QStringLiteral("it has more than %1 progressive JPEG scans").arg(number(Limits::kMaxJpegScans));
    // QBuffer wants a pointer to a non-const array, and bytes is const.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    // With no readable size the limits explain nothing, and the empty string says so.
    if (!size.isValid())
        return QString();
    // Four bytes per pixel. The cast comes first so that the product is computed in 64 bits: 40000
    // x 40000 x 4 is 6.4 billion, more than an int holds.
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    if (pixelBytes > Limits::kMaxImageBytes)
        return QStringLiteral("its %1 x %2 pixels exceed the %3 MiB limit of one image")
            .arg(number(size.width()), number(size.height()), number(Limits::kMaxImageBytes >> 20));
    const qint64 budget = Limits::budgetFromEnvironment(Limits::kImageBudgetVariable, Limits::kDefaultImageBudget);
    if (decodedBytes + pixelBytes > budget)
        return QStringLiteral("the images decoded before it already hold %1 MiB of the %2 MiB budget (%3)")
            .arg(number(decodedBytes >> 20), number(budget >> 20), QLatin1String(Limits::kImageBudgetVariable));
    return QString();
}

bool jsonFileTooLarge(qint64 size)
{
    // A file of exactly the limit still passes.
    return size > Limits::kMaxJsonFileBytes;
}

} // namespace MrvLint
