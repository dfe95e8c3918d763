#pragma once
// The check box and the radio button: checkable Qt buttons painted from the skin,
// with a background per visual state for each checked state, a font for the
// unchecked and one for the checked text, and an icon per checked state with a
// hover variant. Checking stays Qt's.
#include "core/control.h"

#include <QCheckBox>
#include <QRadioButton>

namespace MrvQtLib {

// What the check box and the radio button share: the looks and one load for both,
// told apart by `isRadio` where they differ (as qcommonstyle.cpp draws both).
class MrvQCheckableImpl : public MrvQControlBaseImpl {
    Q_OBJECT
public:
    explicit MrvQCheckableImpl(QWidget *owner);

    QString iconPath;
    QString hotIconPath;
    QString siconPath;
    QString sHotIconPath;
    IconPlacement iconPlacement;
    FontRecord uncheckedFont;
    FontRecord checkedFont;
    bool showIcon = true;
    bool showText = true;
    StyleRecord uncheckedBackgrounds[StateMetrics::Count];
    StyleRecord checkedBackgrounds[StateMetrics::Count];
    bool pushlike = false; // radio button: true keeps the text where it is, not right of the icon

protected:
    // "style" slots 0..3 unchecked backgrounds (0 = all states), 4..7 checked
    // backgrounds (4 = all states), 8 unchecked font (the radio button's fills both),
    // 9 checked font; then "attr". The radio button also reads "pushlike" and ignores
    // an "iconHor"/"iconVer" of -1; the check box's empty hover icons fall back to the
    // normal ones.
    bool loadCheckable(const Json::Value &element, bool isRadio);
};

class MrvQCheckBoxImpl : public MrvQCheckableImpl {
    Q_OBJECT
public:
    explicit MrvQCheckBoxImpl(QWidget *owner);

    bool load(const Json::Value &element) { return loadCheckable(element, false); }
    void draw(QPainter *painter, const QRect &rect) override;

    QString sDisabledIconPath; // no key sets the disabled icons: a disabled box shows none
    QString disabledIconPath;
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

class MrvQRadioButtonImpl : public MrvQCheckableImpl {
    Q_OBJECT
public:
    explicit MrvQRadioButtonImpl(QWidget *owner);

    bool load(const Json::Value &element) { return loadCheckable(element, true); }
    void draw(QPainter *painter, const QRect &rect) override;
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
