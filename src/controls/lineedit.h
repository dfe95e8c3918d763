#pragma once
// Text inputs and the LCD number, made transparent and painted from the skin: the
// line edit (hint text, state fonts, shortcut capture, password mode), the text edit
// (the same looks, skinned scroll bars), the spin box (paints nothing of its own)
// and the LCD number (background and digit colour).
#include "core/control.h"
#include "core/scrollbarskin.h"

#include <QLCDNumber>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace MrvQtLib {

// How this control's "scrollbar" children size its bars.
inline constexpr ScrollBarRules kTextEditScrollBarRules{ArrowSizeRule::Ignore, ThicknessRule::Sheet2};

class MrvQScrollBar;

// The looks the line edit and the text edit share. Their visual states mean:
// Normal; Hover, the pointer is over the control and it has no focus; Pressed, the
// control has the keyboard focus; Disabled.
class MrvQEditLooks : public MrvQControlBaseImpl {
public:
    explicit MrvQEditLooks(QWidget *owner);

    // Background, then the hint while the control holds no text.
    void draw(QPainter *painter, const QRect &rect) override;
    void finish() override;
    // The owner's palette becomes a default palette whose Text role is the state
    // font's colour, and its font the state font's pixel size and family.
    void applyStateFont(int s);
    // The state changes of both edits, each followed by a repaint: the pointer over
    // the edit (Hover) or not (Normal), unless it has the focus; the focus (Pressed)
    // gained or lost.
    void pointerOver(bool over);
    void focusChanged(bool focused);

    bool shortcut = false; // line edit only
    QString tip;
    FontRecord tipFont;
    StyleRecord backgrounds[StateMetrics::Count];
    FontRecord fonts[StateMetrics::Count];

protected:
    // "style" slots 0 backgrounds (all), 1..3 Hover, Pressed, Disabled; 4 fonts (all)
    // and the hint font, 5..7; 8 the hint font alone.
    void loadStyles(const Json::Value &element);
    virtual QString currentText() const = 0;
};

class MrvQLineEditImpl : public MrvQEditLooks {
public:
    explicit MrvQLineEditImpl(QWidget *owner);
    bool load(const Json::Value &element);

protected:
    QString currentText() const override;
};

class MrvQLineEdit : public MrvQControl<QLineEdit, MrvQLineEditImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQLineEdit(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtdedit"); }

    // The text a shortcut-capture field shows after a key press (CTRL+ALT+K, F5, an
    // empty text for Backspace and Delete); false for keys it ignores.
    static bool shortcutText(int key, Qt::KeyboardModifiers modifiers, QString *text);

protected:
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // Presses and releases are Qt's and leave the visual state alone.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

class MrvQTextEditImpl : public MrvQEditLooks {
public:
    explicit MrvQTextEditImpl(QWidget *owner);
    // "style" as the line edit; "attr" "text", "tip" and the four margins; then the
    // "scrollbar" children.
    bool load(const Json::Value &element);

protected:
    QString currentText() const override;
};

class MrvQTextEdit : public MrvQControl<QTextEdit, MrvQTextEditImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQTextEdit(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qttext"); }

    MrvQScrollBar *horizontalBar() const { return m_hbar; }
    MrvQScrollBar *verticalBar() const { return m_vbar; }
    // The element's margins around the text. They are viewport margins: the scroll
    // area sets its contents margins back to its frame widths at every resize.
    void setTextMargins(int left, int top, int right, int bottom);
    QMargins textMargins() const { return viewportMargins(); }

protected:
    // The skin background is painted on the text edit itself, behind the transparent
    // viewport, so that it also covers the contents margins.
    bool event(QEvent *e) override;
    // Paint events of the viewport: state font, then QTextEdit's text and cursor.
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(EnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back, so
    // that a keyboard user is not caught in the text.
    void keyPressEvent(QKeyEvent *e) override;

private:
    MrvQScrollBar *m_hbar = nullptr;
    MrvQScrollBar *m_vbar = nullptr;
};

class MrvQSpinBoxImpl : public MrvQControlBaseImpl {
public:
    explicit MrvQSpinBoxImpl(QWidget *owner);
    // The spin box has no keys of its own.
    bool load(const Json::Value &element);
};

class MrvQSpinBox : public MrvQControl<QSpinBox, MrvQSpinBoxImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQSpinBox(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtspinbox"); }
};

class MrvQLCDNumberImpl : public MrvQControlBaseImpl {
public:
    explicit MrvQLCDNumberImpl(QWidget *owner);
    // "style" slot 0 background; "attr" "digitCount", "color" (0xRRGGBB), "text".
    bool load(const Json::Value &element);
    // Background, and the digit colour put into the owner's palette.
    void draw(QPainter *painter, const QRect &rect) override;

    QColor digitColor; // invalid: Qt paints it black
    StyleRecord background;
};

class MrvQLCDNumber : public MrvQControl<QLCDNumber, MrvQLCDNumberImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQLCDNumber(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtlcdnumber"); }

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace MrvQtLib
