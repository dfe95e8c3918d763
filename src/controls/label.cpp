#include "controls/label.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>
#include <utility>

namespace MrvQtLib {

namespace {
constexpr int kFontSlot = 0;                       // the only "style" slot of both labels
constexpr int kNoElide = 3;                        // elideMode that keeps the full text
constexpr QRgb kSelectionColor = qRgb(155, 202, 239);
constexpr int kSelectionOffset = 5;                // highlight offset right and down from the line

QString defaultText() { return QStringLiteral("label"); }

// The application palette with `color` as the text colour of all colour groups.
// The last few are kept while the application palette stays the one they were
// made from, so labels of one colour share one palette instead of each copying it.
constexpr int kKeptPalettes = 8;

QPalette textPalette(const QColor &color)
{
    struct Kept {
        QColor color;
        QPalette palette;
    };
    static QPalette base;
    static QVector<Kept> kept;
    static int next = 0;
    const QPalette app;
    if (!app.isCopyOf(base)) {
        kept.clear();
        base = app;
    }
    for (const Kept &k : qAsConst(kept)) {
        if (k.color == color)
            return k.palette;
    }
    QPalette palette = app;
    palette.setBrush(QPalette::WindowText, QBrush(color)); // all colour groups
    if (kept.size() < kKeptPalettes) {
        kept.append({color, palette});
    } else {
        kept[next] = {color, palette};
        next = (next + 1) % kKeptPalettes;
    }
    return palette;
}

Qt::Alignment alignmentOf(const FontRecord &f)
{
    Qt::Alignment a;
    switch (f.hor) {
    case 0: a |= Qt::AlignLeft; break;
    case 1: a |= Qt::AlignHCenter; break;
    case 2: a |= Qt::AlignRight; break;
    default: break;
    }
    switch (f.ver) {
    case 0: a |= Qt::AlignTop; break;
    case 1: a |= Qt::AlignVCenter; break;
    case 2: a |= Qt::AlignBottom; break;
    default: break;
    }
    return a;
}

// Qt shortens only for left, right and middle; any other mode value shows the
// text unchanged, as ElideNone does.
Qt::TextElideMode elideModeOf(int mode)
{
    switch (mode) {
    case 0: return Qt::ElideLeft;
    case 1: return Qt::ElideRight;
    case 2: return Qt::ElideMiddle;
    default: return Qt::ElideNone;
    }
}

// Slot-0 entries name font records; a later entry wins, unknown names change nothing.
void readFontSlot(const Json::Value &element, FontRecord &font)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (slot == kFontSlot)
            store.findFont(name, font);
    });
}

bool readText(const Json::Value &element, QString &text)
{
    const Json::Value *attr = jsonMember(element, "attr");
    return jsonIsObject(attr) && readGbk(*attr, "text", text);
}

// The document must be laid out before its lines are read.
QTextLayout *laidOut(QTextDocument *doc, const QTextBlock &block)
{
    if (!block.isValid())
        return nullptr;
    doc->documentLayout()->blockBoundingRect(block);
    return block.layout();
}

QTextLine lineOf(QTextLayout *layout, int index)
{
    if (!layout || index < 0 || index >= layout->lineCount())
        return QTextLine();
    return layout->lineAt(index);
}

void fillLine(QPainter *painter, const QTextLine &line, qreal x, qreal width)
{
    painter->fillRect(QRect(int(x) + kSelectionOffset, int(line.y()) + kSelectionOffset, int(width),
                            int(line.height())),
                      QColor(kSelectionColor));
}
} // namespace

// ---------------------------------------------------------------------------
// MrvQLabel

MrvQLabelImpl::MrvQLabelImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQLabelImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    auto *label = qobject_cast<MrvQLabel *>(owner());
    readFontSlot(element, font);
    QString text;
    if (readText(element, text) && label) {
        label->setText(text);
        fullText = label->text();
    }
    if (label)
        label->applyFont();
    return true;
}

void MrvQLabelImpl::draw(QPainter *painter, const QRect &rect)
{
    const auto *label = qobject_cast<const QLabel *>(owner());
    if (!painter || !label)
        return;
    drawText(painter, label->text(), font, rect);
}

MrvQLabel::MrvQLabel(QWidget *parent) : MrvQControl<QLabel, MrvQLabelImpl, ControlEvents::QtOnly>(parent)
{
    setText(defaultText());
}

void MrvQLabel::setText(const QString &text)
{
    d()->fullText = text;
    setShownText(text);
}

void MrvQLabel::setShownText(const QString &text)
{
    m_shown = text;
    QLabel::setText(text);
}

QString MrvQLabel::wholeText() const
{
    const QString current = QLabel::text();
    return current == m_shown ? d()->fullText : current;
}

void MrvQLabel::applyFont()
{
    const FontRecord &f = d()->font;
    setFont(StylePainter::makeFont(f));
    setPalette(textPalette(f.color));
    setAlignment(alignmentOf(f));
}

void MrvQLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // QLabel::setText is not virtual: a text set through it bypassed ours and
    // becomes the new full text here.
    const QString current = QLabel::text();
    if (current != m_shown)
        d()->fullText = current;
    const FontRecord &f = d()->font;
    if (f.elideMode == kNoElide)
        return;
    setShownText(StylePainter::elidedText(d()->fullText, StylePainter::makeFont(f), elideModeOf(f.elideMode), width()));
}

// ---------------------------------------------------------------------------
// MrvQLabelEx

MrvQLabelExImpl::MrvQLabelExImpl(QWidget *ownerWidget)
    : MrvQControlBaseImpl(ownerWidget), m_document(new QTextDocument)
{
    m_document->setPlainText(defaultText());
}

MrvQLabelExImpl::~MrvQLabelExImpl() = default;

bool MrvQLabelExImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    readFontSlot(element, font);
    QString text;
    if (readText(element, text))
        setPlainText(text);
    // The colour is used when drawing; alignment does not apply to the document.
    m_document->setDefaultFont(makeFont(font));
    return true;
}

void MrvQLabelExImpl::setPlainText(const QString &text)
{
    m_document->setPlainText(text);
    // Positions into the old text mean nothing in the new one.
    start = TextPosition();
    end = TextPosition();
}

void MrvQLabelExImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setTransform(QTransform::fromTranslate(rect.x(), rect.y()), false);
    m_document->setPageSize(QSizeF(rect.width(), rect.height()));

    // The highlight covers the first block only.
    const QTextBlock first = m_document->begin();
    if (start.isSet() && end.isSet() && first != m_document->end()) {
        QTextLayout *layout = laidOut(m_document.get(), first);
        // A drag may run backwards; the highlight is the same either way.
        TextPosition a = start;
        TextPosition b = end;
        if (b.line < a.line || (b.line == a.line && b.position < a.position))
            std::swap(a, b);
        if (a.line == b.line) {
            const QTextLine line = lineOf(layout, b.line);
            if (line.isValid()) {
                const qreal x1 = line.cursorToX(a.position);
                const qreal x2 = line.cursorToX(b.position);
                fillLine(painter, line, x1, int(x2) - int(x1));
            }
        } else {
            const QTextLine top = lineOf(layout, a.line);
            if (top.isValid()) {
                const qreal x1 = top.cursorToX(a.position);
                fillLine(painter, top, x1, int(top.horizontalAdvance()) - int(x1));
            }
            const QTextLine bottom = lineOf(layout, b.line);
            if (bottom.isValid())
                fillLine(painter, bottom, 0, bottom.cursorToX(b.position));
            for (int i = a.line + 1; i < b.line; ++i) {
                const QTextLine mid = lineOf(layout, i);
                if (mid.isValid())
                    fillLine(painter, mid, 0, mid.horizontalAdvance());
            }
        }
    }

    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    QPalette palette;
    palette.setBrush(QPalette::Text, QBrush(font.color));
    context.palette = palette;
    m_document->documentLayout()->draw(painter, context);
    painter->restore();
}

TextPosition MrvQLabelExImpl::hitTest(const QPoint &point) const
{
    int paragraph = 0;
    for (QTextBlock block = m_document->begin(); block != m_document->end(); block = block.next(), ++paragraph) {
        QTextLayout *layout = laidOut(m_document.get(), block);
        if (!layout)
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.rect().contains(point)) {
                TextPosition p;
                p.paragraph = paragraph;
                p.line = i;
                p.position = line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
                return p;
            }
        }
    }
    return TextPosition();
}

TextPosition MrvQLabelExImpl::wholeTextEnd() const
{
    TextPosition p;
    p.paragraph = m_document->blockCount();
    // Lay the text out at the size it is drawn with, so that the last line found
    // here is the last line painted.
    if (QWidget *w = owner())
        m_document->setPageSize(QSizeF(w->width(), w->height()));
    QTextLayout *layout = laidOut(m_document.get(), m_document->begin());
    if (layout && layout->lineCount() > 0) {
        p.line = layout->lineCount() - 1;
        QTextCursor cursor(m_document.get());
        cursor.movePosition(QTextCursor::End);
        p.position = cursor.position();
    }
    return p;
}

void MrvQLabelExImpl::onPress(QMouseEvent *event)
{
    if (!event)
        return;
    // A press starts a selection at the character under the pointer; a drag extends it.
    start = hitTest(event->pos());
    end = start;
    repaintOwner();
}

void MrvQLabelExImpl::onRelease(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (QWidget *w = owner())
        w->setAttribute(Qt::WA_MouseTracking, false);
    repaintOwner();
}

void MrvQLabelExImpl::onMouseMove(QMouseEvent *event)
{
    // Without mouse tracking Qt delivers moves only during a drag; a host that turns
    // tracking on gets every move until the next release turns it off again.
    if (!event)
        return;
    const TextPosition p = hitTest(event->pos());
    if (p != end) {
        end = p;
        repaintOwner();
    }
}

void MrvQLabelExImpl::onDoubleClick(QMouseEvent *event)
{
    Q_UNUSED(event)
    start.paragraph = 0;
    start.line = 0;
    start.position = 0;
    end = wholeTextEnd();
    repaintOwner();
}

MrvQLabelEx::MrvQLabelEx(QWidget *parent) : MrvQControl<QLabel, MrvQLabelExImpl, ControlEvents::PaintOnly>(parent) {}

void MrvQLabelEx::setPlainText(const QString &text)
{
    d()->setPlainText(text);
    update();
}

void MrvQLabelEx::mousePressEvent(QMouseEvent *event)
{
    if (textInteractionFlags() != Qt::NoTextInteraction)
        d()->onPress(event);
}

void MrvQLabelEx::mouseReleaseEvent(QMouseEvent *event)
{
    if (textInteractionFlags() != Qt::NoTextInteraction)
        d()->onRelease(event);
}

void MrvQLabelEx::mouseMoveEvent(QMouseEvent *event)
{
    if (textInteractionFlags() != Qt::NoTextInteraction)
        d()->onMouseMove(event);
}

void MrvQLabelEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (textInteractionFlags() != Qt::NoTextInteraction)
        d()->onDoubleClick(event);
}

} // namespace MrvQtLib
