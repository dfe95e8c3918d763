#pragma once
// The labels: MrvQLabel, a one-line caption in a skin font that elides its text to
// its width on every resize, and MrvQLabelEx, a text document drawn by its state
// object with a mouse selection highlighted behind the text.
#include "core/control.h"

#include <QLabel>
#include <memory>

class QTextDocument;

namespace MrvQtLib {

class MrvQLabelImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQLabelImpl(QWidget *owner);

    // "style" slot 0 names a font record; "attr" "text". The font, colour and
    // alignment are applied to the widget whatever keys are present.
    bool load(const Json::Value &element);
    // Draws the shown text; used by item views for labels in item templates.
    void draw(QPainter *painter, const QRect &rect) override;

    FontRecord font;
    QString fullText; // as loaded or set, before elision
};

class MrvQLabel : public MrvQControl<QLabel, MrvQLabelImpl, ControlEvents::QtOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQLabel(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtlabel"); }

    // Hides QLabel::setText: keeps the full text for later elision and shows it
    // unshortened until the next resize. A text set through QLabel::setText
    // directly (script hosts do) is picked up as the new full text at the next
    // resize.
    void setText(const QString &text);

    // Applies the state object's font record: font, text colour, alignment.
    void applyFont();
    // The whole text, not the elided one (what screen readers read); a text a host
    // set through QLabel::setText counts at once.
    QString wholeText() const;

protected:
    // QLabel paints itself; the label's visual state never changes.
    void resizeEvent(QResizeEvent *event) override;
private:
    void setShownText(const QString &text);
    QString m_shown; // what this class last gave QLabel::setText
};

// A place in the label-ex document; -1 in any member means no position.
struct TextPosition {
    qint32 paragraph = -1;
    qint32 line = -1;
    qint32 position = -1;

    bool isSet() const { return paragraph != -1 && line != -1 && position != -1; }
    bool operator==(const TextPosition &o) const
    {
        return paragraph == o.paragraph && line == o.line && position == o.position;
    }
    bool operator!=(const TextPosition &o) const { return !(*this == o); }
};

class MrvQLabelExImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQLabelExImpl(QWidget *owner);
    ~MrvQLabelExImpl() override;

    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;

    // Mouse selection; the visual state is never changed by these.
    void onPress(QMouseEvent *event) override;
    void onRelease(QMouseEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;
    void onDoubleClick(QMouseEvent *event) override;

    // The line under a point of the document's layout, or (-1, -1, -1).
    TextPosition hitTest(const QPoint &point) const;
    // The end of the whole text, as select-all uses it.
    TextPosition wholeTextEnd() const;

    void setPlainText(const QString &text);
    QTextDocument *document() const { return m_document.get(); }

    FontRecord font;
    TextPosition start;
    TextPosition end;

private:
    std::unique_ptr<QTextDocument> m_document;
};

class MrvQLabelEx : public MrvQControl<QLabel, MrvQLabelExImpl, ControlEvents::PaintOnly> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQLabelEx(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtlabelex"); }

    void setPlainText(const QString &text);

protected:
    // Mouse events reach the selection only while text interaction is on; QLabel's
    // own handling never runs.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override { QWidget::resizeEvent(event); }
};

} // namespace MrvQtLib
