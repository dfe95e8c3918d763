/*
 * Loads and paints two checkable buttons from skin data. loadCheckable fills the shared
 * backgrounds, fonts, icon names and icon placement from a JSON element, and each draw picks from
 * them by visual state and by the Qt button's own checked flag. Pictures are kept as names and
 * looked up in the skin store when painting. The check box paints background, text, then icon; the
 * radio button paints background, icon, then text, and toggles itself on mouse release.
 */
#include "controls/checkbox.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

namespace MrvQtLib {

namespace {
constexpr int kUncheckedStyleSlot = 0; // 0..3 unchecked backgrounds, 0 = all states
constexpr int kCheckedStyleSlot = 4;   // 4..7 checked backgrounds, 4 = all states
constexpr int kUncheckedFontSlot = 8;
constexpr int kCheckedFontSlot = 9;
constexpr int kIgnoredPlacement = -1;  // radio "iconHor"/"iconVer" value that changes nothing
constexpr int kRadioTextGap = 2;       // pixels between a radio icon and its text
constexpr qint64 kMaxTextOffset = 1 << 24; // keeps skin offsets far from int overflow

// Backgrounds start invalid: nothing is painted behind text and icon until a skin
// names a style.
void invalidate(StyleRecord (&set)[StateMetrics::Count])
{
    for (StyleRecord &r : set)
        r.valid = false;
}

// Starting placement for both controls; a skin's placement keys later replace single fields of it.
void leftCentred(IconPlacement &p)
{
    p.x = 0;
    p.y = 0;
    p.hor = Alignment::Near;
    p.ver = Alignment::Centre;
}

void setBackground(StyleRecord (&set)[StateMetrics::Count], int state, const StyleRecord &style)
{
    if (state >= 0 && state < StateMetrics::Count) {
        set[state] = style;
    } else if (state == StateMetrics::AllStates) {
        for (StyleRecord &r : set)
            r = style;
    }
}

// An icon name the skin store cannot draw counts as absent.
const QImage *iconImage(const QString &name)
{
    // Null stands for an empty name, an unknown name and a null picture alike; callers then leave
    // the text unshifted.
    if (name.isEmpty())
        return nullptr;
    const QImage *image = SkinStore::instance().findImage(name);
    return (image && !image->isNull()) ? image : nullptr;
}

// The button's text; an "attr" without "text" empties it.
void readButtonText(const Json::Value &attr, QWidget *owner)
{
    QString text;
    readGbk(attr, "text", text);
    if (auto *button = qobject_cast<QAbstractButton *>(owner))
        button->setText(text);
}
} // namespace

// ---------------------------------------------------------------------------
// MrvQCheckableImpl

MrvQCheckableImpl::MrvQCheckableImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    leftCentred(iconPlacement);
    invalidate(uncheckedBackgrounds);
    invalidate(checkedBackgrounds);
}

// Returns false only for a null element: an unknown style or font name does not fail the load.
bool MrvQCheckableImpl::loadCheckable(const Json::Value &element, bool isRadio)
{
    if (element.isNull())
        return false;
    SkinStore &store = SkinStore::instance();
    forEachStyleEntry(element, [&](const QString &name, int slot) {
        if (loadLook(uncheckedBackgrounds, kUncheckedStyleSlot, StateMetrics::Count, slot, name)
            || loadLook(checkedBackgrounds, kCheckedStyleSlot, StateMetrics::Count, slot, name))
            return;
        if (slot == kUncheckedFontSlot) {
            // Looked up into a copy, so a name the store does not know leaves both fonts alone.
            // For a radio button slot 8 also overwrites the checked font, so a slot 9 entry counts
            // only if it is handled after slot 8.
            FontRecord rec = uncheckedFont;
            if (store.findFont(name, rec)) {
                uncheckedFont = rec;
                if (isRadio)
                    checkedFont = rec;
            }
        } else if (slot == kCheckedFontSlot) {
            store.findFont(name, checkedFont);
        }
    });

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        readButtonText(*attr, owner());
        readBool(*attr, "showIcon", showIcon);
        readBool(*attr, "showText", showText);
        if (isRadio)
            readBool(*attr, "pushlike", pushlike);
        readUtf8(*attr, "iconPath", iconPath);
        readUtf8(*attr, "hotIconPath", hotIconPath);
        readUtf8(*attr, "siconPath", siconPath);
        readUtf8(*attr, "sHotIconPath", sHotIconPath);
        // The radio button keeps its placement for a -1.
        const auto readPlacement = [&](const char *key, int &field) {
            // Stored only when readInt reports success: a -1 reaches a check box's placement but
            // not a radio button's.
            int v = field;
            if (readInt(*attr, key, v) && !(isRadio && v == kIgnoredPlacement))
                field = v;
        };
        readPlacement("iconHor", iconPlacement.hor);
        readPlacement("iconVer", iconPlacement.ver);
        // Offsets are read directly, since -1 is an ordinary offset for both controls.
        readInt(*attr, "iconX", iconPlacement.x);
        readInt(*attr, "iconY", iconPlacement.y);
    }
    // A check box's hover icon given as empty falls back to the normal one.
    if (!isRadio) {
        // Runs after the "attr" block so that it sees the final names, and also when there is no
        // "attr". The radio button makes the same fallback in its draw instead.
        if (hotIconPath.isEmpty())
            hotIconPath = iconPath;
        if (sHotIconPath.isEmpty())
            sHotIconPath = siconPath;
    }
    return true;
}

// ---------------------------------------------------------------------------
// MrvQCheckBox

MrvQCheckBoxImpl::MrvQCheckBoxImpl(QWidget *ownerWidget) : MrvQCheckableImpl(ownerWidget)
{
    // Hover starts with the same picture as normal, so a box without icon keys shows one icon with
    // or without the mouse over it.
    iconPath = hotIconPath = QStringLiteral("IDB_UNCHECK");
    siconPath = sHotIconPath = QStringLiteral("IDB_CHECKED");
}

void MrvQCheckBoxImpl::draw(QPainter *painter, const QRect &rect)
{
    const auto *button = qobject_cast<const QAbstractButton *>(owner());
    if (!painter || !button)
        return;
    const int s = state();
    const bool checked = button->isChecked();
    const int W = button->width();
    const int H = button->height();
    // Guards the indexing of the background arrays; with an unknown state only the text is
    // painted.
    const bool known = s >= 0 && s < StateMetrics::Count;

    if (known)
        drawStyle(painter, (checked ? checkedBackgrounds : uncheckedBackgrounds)[s], rect);

    // The text follows the unchecked icon's width in every state.
    int tx = 0;
    // Only horizontal placement 0 pushes the text aside. With a 16 pixel wide icon and x = 3, tx
    // is 19, and a 100 pixel wide button leaves 81 for the text. The sum is taken in 64 bits and
    // then clamped, so a huge skin offset cannot overflow it.
    if (showIcon && iconPlacement.hor == 0) {
        if (const QImage *image = iconImage(iconPath))
            tx = int(qBound(-kMaxTextOffset, qint64(image->width()) + iconPlacement.x, kMaxTextOffset));
    }
    if (showText)
        drawText(painter, button->text(), checked ? checkedFont : uncheckedFont, rect.left() + tx, rect.top(), W - tx,
                 H, true);

    if (showIcon && known) {
        QString icon;
        // States other than hover and disabled share the normal icon of the current checked state.
        switch (s) {
        case Hover: icon = checked ? sHotIconPath : hotIconPath; break;
        case Disabled: icon = checked ? sDisabledIconPath : disabledIconPath; break;
        default: icon = checked ? siconPath : iconPath; break;
        }
        if (!icon.isEmpty())
            drawIcon(painter, icon, iconPlacement, rect);
    }
}

MrvQCheckBox::MrvQCheckBox(QWidget *parent) : MrvQControl<QCheckBox, MrvQCheckBoxImpl>(parent) {}

void MrvQCheckBox::setUncheckedBackground(int state, const StyleRecord &style)
{
    setBackground(d()->uncheckedBackgrounds, state, style);
}

void MrvQCheckBox::setCheckedBackground(int state, const StyleRecord &style)
{
    setBackground(d()->checkedBackgrounds, state, style);
}

// Changes the normal icon only; the hover name stays as it was. draw also measures this picture
// for the text offset, even while the box is checked. The result is true whether or not the store
// knows the name.
bool MrvQCheckBox::setUncheckedIcon(const QString &name)
{
    d()->iconPath = name;
    return true;
}

// Does not move the text, whose start follows the unchecked icon.
bool MrvQCheckBox::setCheckedIcon(const QString &name)
{
    d()->siconPath = name;
    return true;
}

void MrvQCheckBox::setShowText(bool show)
{
    d()->showText = show;
}

// ---------------------------------------------------------------------------
// MrvQRadioButton

MrvQRadioButtonImpl::MrvQRadioButtonImpl(QWidget *ownerWidget) : MrvQCheckableImpl(ownerWidget) {}

// Unlike the check box, an unknown state still shows the icon but no text, and a disabled button
// keeps its normal icon.
void MrvQRadioButtonImpl::draw(QPainter *painter, const QRect &rect)
{
    const auto *button = qobject_cast<const QAbstractButton *>(owner());
    if (!painter || !button)
        return;
    const int s = state();
    const bool checked = button->isChecked();
    const bool known = s >= 0 && s < StateMetrics::Count;

    if (known)
        drawStyle(painter, (checked ? checkedBackgrounds : uncheckedBackgrounds)[s], rect);

    const QString &normalIcon = checked ? siconPath : iconPath;
    const QString &hotIcon = checked ? sHotIconPath : hotIconPath;
    const QString &icon = (s == Hover && !hotIcon.isEmpty()) ? hotIcon : normalIcon;

    // The text starts right of the icon: with rect.left() at 0 and a 16 pixel wide icon it begins
    // at 18. setLeft keeps the right edge, so the text area narrows by those 18 pixels. The icon's
    // placement does not enter into this, and without a drawable image the text keeps the full
    // rectangle.
    QRect textRect = rect;
    if (showIcon && !pushlike) {
        if (const QImage *image = iconImage(icon))
            textRect.setLeft(rect.left() + image->width() + kRadioTextGap);
    }
    if (showIcon && !icon.isEmpty())
        drawIcon(painter, icon, iconPlacement, rect);
    if (known && showText)
        drawText(painter, button->text(), checked ? checkedFont : uncheckedFont, textRect);
}

MrvQRadioButton::MrvQRadioButton(QWidget *parent) : MrvQControl<QRadioButton, MrvQRadioButtonImpl>(parent) {}

// QRadioButton's handlers are left out here and on release, because Qt's own click handling would
// toggle the button a second time.
void MrvQRadioButton::mousePressEvent(QMouseEvent *event)
{
    d()->onPress(event);
}

// The flag changes before onRelease, so whatever that runs already sees the new value. A lone
// button can be switched off again; the checked one among auto-exclusive siblings stays on,
// because Qt refuses to uncheck it.
void MrvQRadioButton::mouseReleaseEvent(QMouseEvent *event)
{
    setChecked(!isChecked());
    d()->onRelease(event);
}

} // namespace MrvQtLib
