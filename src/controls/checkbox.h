#pragma once
// The check box and the radio button: checkable Qt buttons painted from the skin,
// with a background per visual state for each checked state, a font for the
// unchecked and one for the checked text, and an icon per checked state with a
// hover variant. Checking stays Qt's.
#include "core/control.h"

#include <QCheckBox>
#include <QRadioButton>

namespace MrvQtLib {

class MrvQCheckBoxImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQCheckBoxImpl(QWidget *owner);

    // "style" slots 0..3 unchecked backgrounds (0 = all states), 4..7 checked
    // backgrounds (4 = all states), 8 unchecked font, 9 checked font; "attr".
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;

    QString iconPath = QStringLiteral("IDB_UNCHECK");
    QString hotIconPath = QStringLiteral("IDB_UNCHECK");
    QString siconPath = QStringLiteral("IDB_CHECKED");
    QString sHotIconPath = QStringLiteral("IDB_CHECKED");
    QString sDisabledIconPath; // no key sets the disabled icons: a disabled box shows none
    QString disabledIconPath;
    IconPlacement iconPlacement;
    FontRecord uncheckedFont;
    FontRecord checkedFont;
    bool showIcon = true;
    bool showText = true;
    StyleRecord uncheckedBackgrounds[StateMetrics::Count];
    StyleRecord checkedBackgrounds[StateMetrics::Count];
};

class MrvQCheckBox : public MrvQControl<QCheckBox, MrvQCheckBoxImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQCheckBox(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtcheckbox"); }

    // For item views that paint check marks through a check box. Nothing is
    // repainted. A state of 0..3 sets that state's record, 4 sets all four; other
    // values are ignored.
    void setUncheckedBackground(int state, const StyleRecord &style);
    void setCheckedBackground(int state, const StyleRecord &style);
    bool setUncheckedIcon(const QString &name);
    bool setCheckedIcon(const QString &name);
    void setShowText(bool show);
};

class MrvQRadioButtonImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQRadioButtonImpl(QWidget *owner);

    // As the check box, except that slot 8 fills both fonts.
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;

    QString iconPath;
    QString hotIconPath;
    QString siconPath;
    QString sHotIconPath;
    IconPlacement iconPlacement;
    bool showIcon = true;
    bool showText = true;
    bool pushlike = false; // true: the text is not moved right of the icon
    FontRecord uncheckedFont;
    FontRecord checkedFont;
    StyleRecord uncheckedBackgrounds[StateMetrics::Count];
    StyleRecord checkedBackgrounds[StateMetrics::Count];
};

class MrvQRadioButton : public MrvQControl<QRadioButton, MrvQRadioButtonImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit MrvQRadioButton(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("qtradiobox"); }

protected:
    // Every release toggles, wherever it happens; mouse clicks emit no pressed,
    // released or clicked (the keyboard keeps QAbstractButton's handling). Qt's
    // auto-exclusive rule still applies inside setChecked.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace MrvQtLib
