/*
 * Skins the text inputs and the LCD number: load() reads style names and attributes from a JSON
 * element into the state object, and the widget forwards its events there. Pointer and focus
 * events of the two edits only choose a visual state and ask for a repaint. The next paint uses
 * that state as the index into the backgrounds and fonts, so a state change needs no further
 * bookkeeping. In each paint the skin background comes first, then Qt draws its text or digits
 * over it, which is why the widgets' own backgrounds are made transparent.
 */
#include "controls/lineedit.h"

#include "controls/slider.h"
#include "base/jsonutil.h"
#include "core/scrollarea.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace MrvQtLib {

namespace {
// The text edit's sheet names its class: a sheet without a selector would cascade to
// the scroll bars and change how they lay out their arrow buttons.
QString textEditSheet()
{
    return QStringLiteral("QTextEdit { %1 }").arg(QLatin1String(StyleSheets::Transparent));
}

constexpr int kFirstStyleSlot = 0;
constexpr int kFirstFontSlot = 4;
constexpr int kTipFontSlot = 8;
constexpr int kLcdBackgroundSlot = 0;

// Has no selector, which suits the line edit, spin box and LCD number: they have no scroll bars
// for it to cascade to.
QString transparentSheet()
{
    return QString::fromLatin1(StyleSheets::Transparent);
}
} // namespace

// ---------------------------------------------------------------------------
// Shared looks of the two edits

MrvQEditLooks::MrvQEditLooks(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

// Entries take effect in the order in which forEachStyleEntry hands them over, so a later one
// overwrites an earlier one for the same state.
void MrvQEditLooks::loadStyles(const Json::Value &element)
{
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        // A slot that loadLook accepts as a background is finished here; only the others are tried
        // as fonts.
        if (loadLook(backgrounds, kFirstStyleSlot, StateMetrics::Count, slot, name))
            return;
        if (slot >= kFirstFontSlot && slot <= kTipFontSlot) {
            FontRecord rec;
            // The lookup fills a local record, so an unknown name leaves the fonts set so far
            // untouched.
            if (!store.findFont(name, rec))
                return;
            if (slot == kTipFontSlot) {
                tipFont = rec;
            } else if (slot == kFirstFontSlot) {
                // The general font overwrites the fonts of all states and the hint. Slot 4
                // followed by slot 6 leaves Pressed with its own font; slot 6 followed by slot 4
                // loses it.
                for (FontRecord &f : fonts)
                    f = rec;
                tipFont = rec;
            } else {
                // Only slots 5 to 7 get here; slot 6, for example, gives index 2, the Pressed
                // font.
                fonts[slot - kFirstFontSlot] = rec;
            }
        }
    });
}

void MrvQEditLooks::pointerOver(bool over)
{
    // Pressed stands for the keyboard focus, so a pointer passing over a focused edit must not
    // replace that look.
    if (state() != Pressed)
        setState(over ? Hover : Normal);
    repaintOwner();
}

void MrvQEditLooks::focusChanged(bool focused)
{
    // Losing the focus leads to Normal wherever the pointer is; Hover is set again by the next
    // enter event.
    setState(focused ? Pressed : Normal);
    repaintOwner();
}

void MrvQEditLooks::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    const int s = state();
    // A state outside the array draws no background, but the hint below is still considered.
    if (s >= 0 && s < StateMetrics::Count)
        drawStyle(painter, backgrounds[s], rect);
    // The hint is tested first, so an edit without one is spared fetching its text, which for a
    // text edit means building the whole plain text at each paint.
    if (!tip.isEmpty() && currentText().isEmpty())
        drawText(painter, tip, tipFont, rect);
}

void MrvQEditLooks::finish()
{
    // Gives the widget its Normal font and colours without waiting for a first paint.
    applyStateFont(Normal);
}

// The paint handlers call this on each paint. That does not end in a loop of repaints, because the
// same state yields the same palette and font again.
void MrvQEditLooks::applyStateFont(int s)
{
    QWidget *w = owner();
    if (!w || s < 0 || s >= StateMetrics::Count)
        return;
    const FontRecord &rec = fonts[s];
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(rec.color));
    // The hint is Qt's placeholder text too (screen readers read it there), but
    // only draw() paints it: Qt's own placeholder is drawn in no colour.
    palette.setBrush(QPalette::All, QPalette::PlaceholderText, QBrush(Qt::transparent));
    w->setPalette(palette); // Qt ignores a palette or font equal to the current one
    QFont font;
    // QFont accepts only pixel sizes above 0; a record without one keeps the default font's size.
    if (rec.size > 0)
        font.setPixelSize(rec.size);
    font.setFamily(rec.family);
    w->setFont(font);
}

// ---------------------------------------------------------------------------
// Line edit

MrvQLineEditImpl::MrvQLineEditImpl(QWidget *ownerWidget) : MrvQEditLooks(ownerWidget) {}

// Asks the widget each time instead of keeping a copy, so typed, pasted and host-set text all
// count at once for the hint.
QString MrvQLineEditImpl::currentText() const
{
    auto *edit = qobject_cast<const QLineEdit *>(owner());
    return edit ? edit->text() : QString();
}

// Only a null element fails. Without an "attr" object the styles are still loaded and the result
// is true.
bool MrvQLineEditImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    loadStyles(element);

    auto *edit = qobject_cast<QLineEdit *>(owner());
    const Json::Value *attr = jsonMember(element, "attr");
    if (!jsonIsObject(attr) || !edit)
        return true;

    QString text;
    if (readUtf8(*attr, "text", text))
        edit->setText(text);
    bool password = false;
    readBool(*attr, "ispassord", password);
    // A false or absent key leaves the echo mode as it is. Removing the context menu takes away
    // its clipboard entries; keyPressEvent deals with the keys.
    if (password) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setEchoMode(QLineEdit::Password);
    }
    if (readGbk(*attr, "tip", tip))
        edit->setPlaceholderText(tip);
    readBool(*attr, "shortcut", shortcut);

    // Right and bottom default to the left and top margins.
    int left = 0;
    int top = 0;
    readInt(*attr, "leftMargin", left);
    readInt(*attr, "topMargin", top);
    // Must follow the two reads above, as it copies their results: leftMargin 6, topMargin 2 and
    // rightMargin 0 give the margins 6, 2, 0, 2.
    int right = left;
    int bottom = top;
    readInt(*attr, "rightMargin", right);
    readInt(*attr, "bottomMargin", bottom);
    edit->setTextMargins(left, top, right, bottom);
    return true;
}

MrvQLineEdit::MrvQLineEdit(QWidget *parent) : MrvQControl<QLineEdit, MrvQLineEditImpl>(parent)
{
    setStyleSheet(transparentSheet());
    setFrame(false);
}

// Modifiers are written in a fixed order whatever order they were pressed in: Shift, then Ctrl,
// then K gives CTRL+SHIFT+K, and K alone gives K. The result true with an empty text means that
// the field is to be cleared.
bool MrvQLineEdit::shortcutText(int key, Qt::KeyboardModifiers modifiers, QString *text)
{
    QString out;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar plus = QLatin1Char('+');
        if (modifiers & Qt::ControlModifier)
            out = QStringLiteral("CTRL");
        if (modifiers & Qt::AltModifier) {
            if (!out.isEmpty())
                out += plus;
            out += QStringLiteral("ALT");
        }
        if (modifiers & Qt::ShiftModifier) {
            if (!out.isEmpty())
                out += plus;
            out += QStringLiteral("SHIFT");
        }
        if (!out.isEmpty())
            out += plus;
        // Qt's codes for the letter keys are those of the capital letters, so the letter is upper
        // case with or without Shift.
        out += QChar(key);
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // empty
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        // Modifiers are not written for function keys.
        out = QStringLiteral("F%0").arg(key - Qt::Key_F1 + 1);
    } else {
        // Leaves the caller's text unwritten, so the field keeps its previous shortcut.
        return false;
    }
    // A null pointer is allowed, for callers that only ask whether the key counts.
    if (text)
        *text = out;
    return true;
}

void MrvQLineEdit::keyPressEvent(QKeyEvent *e)
{
    if (!e)
        return;
    // A password field gives nothing away and takes nothing in through the clipboard.
    if (echoMode() != QLineEdit::Normal
        && (e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Paste)
            || e->matches(QKeySequence::Copy))) {
        e->accept();
        return;
    }
    if (!d()->shortcut) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Shortcut capture: the event never reaches QLineEdit, and keys that make no
    // shortcut are dropped here rather than handed on to the parent.
    QString text;
    // Replaces the whole content, so the field holds one shortcut at a time.
    if (shortcutText(e->key(), e->modifiers(), &text))
        setText(text);
    e->accept();
}

void MrvQLineEdit::enterEvent(EnterEvent *e)
{
    QWidget::enterEvent(e);
    d()->pointerOver(true);
}

void MrvQLineEdit::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    d()->pointerOver(false);
}

void MrvQLineEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    d()->focusChanged(true);
}

void MrvQLineEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    d()->focusChanged(false);
}

void MrvQLineEdit::paintEvent(QPaintEvent *e)
{
    // The background and hint go down first. The font and colour follow before QLineEdit paints,
    // so that the text of this same paint already matches the state.
    d()->paint(this, e);
    d()->applyStateFont(d()->state());
    QLineEdit::paintEvent(e);
}

void MrvQLineEdit::mousePressEvent(QMouseEvent *e)
{
    // Pressed means focus in this control, so a click changes the look only through focusInEvent.
    QLineEdit::mousePressEvent(e);
}

void MrvQLineEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------
// Text edit

MrvQTextEditImpl::MrvQTextEditImpl(QWidget *ownerWidget) : MrvQEditLooks(ownerWidget) {}

QString MrvQTextEditImpl::currentText() const
{
    auto *edit = qobject_cast<const QTextEdit *>(owner());
    return edit ? edit->toPlainText() : QString();
}

bool MrvQTextEditImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    loadStyles(element);

    auto *edit = qobject_cast<MrvQTextEdit *>(owner());
    if (!edit)
        return true;
    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        QString text;
        // QTextEdit::setText guesses the format: a text that looks like HTML is shown as rich
        // text.
        if (readUtf8(*attr, "text", text))
            edit->setText(text);
        if (readGbk(*attr, "tip", tip))
            edit->setPlaceholderText(tip);
        // Unlike in the line edit, no margin is derived from another: leftMargin 6 alone gives 6,
        // 0, 0, 0.
        int left = 0, top = 0, right = 0, bottom = 0;
        readInt(*attr, "leftMargin", left);
        readInt(*attr, "rightMargin", right);
        readInt(*attr, "topMargin", top);
        readInt(*attr, "bottomMargin", bottom);
        edit->setTextMargins(left, top, right, bottom);
    }
    // The bars are described by children of the element, not by "attr", so they are read even when
    // "attr" is absent.
    readScrollBarChildren(element, edit->horizontalBar(), edit->verticalBar(), kTextEditScrollBarRules);
    return true;
}

MrvQTextEdit::MrvQTextEdit(QWidget *parent) : MrvQControl<QTextEdit, MrvQTextEditImpl>(parent)
{
    setStyleSheet(textEditSheet());
    // Both bars must exist before load() runs, which reads the skin into them; the edit is their
    // parent and deletes them.
    m_hbar = new MrvQScrollBar(Qt::Horizontal, this);
    m_vbar = new MrvQScrollBar(Qt::Vertical, this);
    // No background filter: the skin background is painted in event(), below.
    polishScrollArea(this, ScrollAreaSetup::withBars(m_hbar, m_vbar, nullptr));
}

void MrvQTextEdit::setTextMargins(int left, int top, int right, int bottom)
{
    setViewportMargins(left, top, right, bottom);
}

bool MrvQTextEdit::event(QEvent *e)
{
    // QAbstractScrollArea paints its own area without calling paintEvent, and a painter
    // on the scroll area works only here, not during the viewport's paint.
    if (e && e->type() == QEvent::Paint && d())
        d()->paint(this, static_cast<QPaintEvent *>(e));
    // The skin paint comes on top of Qt's handling and does not replace it, so the event is passed
    // on in any case.
    return QTextEdit::event(e);
}

void MrvQTextEdit::paintEvent(QPaintEvent *e)
{
    d()->applyStateFont(d()->state());
    QTextEdit::paintEvent(e);
}

void MrvQTextEdit::enterEvent(EnterEvent *e)
{
    QWidget::enterEvent(e);
    d()->pointerOver(true);
}

void MrvQTextEdit::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    d()->pointerOver(false);
}

void MrvQTextEdit::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    d()->focusChanged(true);
}

void MrvQTextEdit::focusOutEvent(QFocusEvent *e)
{
    QTextEdit::focusOutEvent(e);
    d()->focusChanged(false);
}

void MrvQTextEdit::keyPressEvent(QKeyEvent *e)
{
    // Qt usually reports Shift+Tab as Key_Backtab, so both keys are tested. Focus moves forward
    // only for Tab without Shift; Backtab, or Tab with Shift, moves it back.
    if (e && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        // QTextEdit's own focusNextPrevChild refuses while Tab types text.
        QAbstractScrollArea::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void MrvQTextEdit::mousePressEvent(QMouseEvent *e)
{
    QTextEdit::mousePressEvent(e);
}

void MrvQTextEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QTextEdit::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------
// Spin box

MrvQSpinBoxImpl::MrvQSpinBoxImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQSpinBoxImpl::load(const Json::Value &element)
{
    return !element.isNull();
}

MrvQSpinBox::MrvQSpinBox(QWidget *parent) : MrvQControl<QSpinBox, MrvQSpinBoxImpl>(parent)
{
    setStyleSheet(transparentSheet());
    setFrame(false);
}

// ---------------------------------------------------------------------------
// LCD number

MrvQLCDNumberImpl::MrvQLCDNumberImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget) {}

bool MrvQLCDNumberImpl::load(const Json::Value &element)
{
    if (element.isNull())
        return false;
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        StyleRecord rec;
        // The local record keeps the present background when the name is unknown.
        if (slot == kLcdBackgroundSlot && SkinStore::instance().findStyle(name, rec))
            background = rec;
    });

    auto *lcd = qobject_cast<QLCDNumber *>(owner());
    const Json::Value *attr = jsonMember(element, "attr");
    if (!jsonIsObject(attr) || !lcd)
        return true;
    // The digit count has to be set before the text is displayed: "12:34:56" needs eight places
    // and would be cut to Qt's default of five.
    int digits = 0;
    if (readInt(*attr, "digitCount", digits))
        lcd->setDigitCount(digits);
    // An int; numbers above 0x7fffffff are read as unsigned. The alpha byte is
    // ignored: opaque.
    int signedColor = 0;
    unsigned color = 0;
    // The cast keeps the bit pattern of a negative number: -65536 is 0xFFFF0000 and gives red. If
    // neither read succeeds, the digit colour stays as it was.
    if (readIntBits(*attr, "color", signedColor))
        digitColor = QColor(QRgb(unsigned(signedColor)));
    else if (readUInt(*attr, "color", color))
        digitColor = QColor(QRgb(color));
    QString text;
    if (readUtf8(*attr, "text", text))
        lcd->display(text);
    return true;
}

void MrvQLCDNumberImpl::draw(QPainter *painter, const QRect &rect)
{
    QWidget *w = owner();
    if (!painter || !w)
        return;
    drawStyle(painter, background, rect);
    // Inactive too: otherwise the digits would turn black whenever the host's window
    // loses the focus.
    QPalette palette = w->palette();
    // Only these two groups are changed; a disabled display keeps the palette's own colour.
    palette.setBrush(QPalette::Active, QPalette::WindowText, QBrush(digitColor));
    palette.setBrush(QPalette::Inactive, QPalette::WindowText, QBrush(digitColor));
    // From the second paint on this palette equals the current one and Qt ignores it, so setting
    // it while painting does not keep causing repaints.
    w->setPalette(palette);
}

MrvQLCDNumber::MrvQLCDNumber(QWidget *parent) : MrvQControl<QLCDNumber, MrvQLCDNumberImpl>(parent)
{
    setStyleSheet(transparentSheet());
    setFrameStyle(QFrame::NoFrame);
}

void MrvQLCDNumber::paintEvent(QPaintEvent *e)
{
    // Must come before Qt's paint, which draws the digits over the background in the colour that
    // draw() has put into the palette.
    d()->paint(this, e);
    QLCDNumber::paintEvent(e);
}

} // namespace MrvQtLib
