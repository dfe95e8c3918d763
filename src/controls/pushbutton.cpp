/*
 * Gives a push button its look from a JSON element and paints it according to the visual state.
 * The constructor fills in fallback looks, load() replaces those the element names, and draw()
 * picks the background and font by state(). The caption is not kept in the state object: load()
 * hands it to the Qt button and draw() reads it back from there, so a text set by the host is
 * painted too.
 */
#include "controls/pushbutton.h"

#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QAbstractButton>

namespace MrvQtLib {

namespace {
// Constructed looks: a light-grey bordered button, pale blue under the mouse.
constexpr QRgb kNormalFill = 0xfff5f5f5;
constexpr QRgb kHoverFill = 0xffedfbff;
constexpr QRgb kBorderColor = 0xffcccccc;
constexpr int kBorderSize = 1;

constexpr int kFirstStyleSlot = 0;
constexpr int kFirstFontSlot = 4;

// The "attr" keys, read in one pass over the object's members.
enum AttrKey : int { kHasIcon, kIconPath, kText, kHotIconPath, kShowText, kIconHor, kIconVer, kIconX, kIconY, kTxtX, kTxtY };

// The names stand in the order of AttrKey, so a key's enum value is its place in the array: kText
// is 2 and "text" is the third name. A new key has to take the same position in both lists.
const JsonKeyTable &attrKeys()
{
    static const char *const names[] = {"hasIcon", "iconPath", "text",  "hotIconPath", "showText", "iconHor",
                                        "iconVer", "iconX",    "iconY", "txtX",        "txtY"};
    static const JsonKeyTable table(names);
    return table;
}

StyleRecord borderedLook(QRgb fill)
{
    StyleRecord s;
    s.colorOnly = true;
    // fromRgba() keeps the alpha byte of the constant, which QColor's constructor from a QRgb
    // would ignore.
    s.frame.fill = QColor::fromRgba(fill);
    s.frame.borderColor = QColor::fromRgba(kBorderColor);
    s.frame.borderSize = kBorderSize;
    s.frame.round = 0;
    s.frame.border = true;
    s.frame.leftBorder = s.frame.topBorder = s.frame.rightBorder = s.frame.bottomBorder = true;
    return s;
}
} // namespace

MrvQPushButtonImpl::MrvQPushButtonImpl(QWidget *ownerWidget) : MrvQControlBaseImpl(ownerWidget)
{
    iconPlacement = centredIcon();
    backgrounds[Normal] = borderedLook(kNormalFill);
    backgrounds[Hover] = borderedLook(kHoverFill);
    // Uses the normal fill, so without a skin a held button loses the hover tint.
    backgrounds[Pressed] = borderedLook(kNormalFill);
    backgrounds[Disabled] = StyleRecord(); // plain white, no border
    for (FontRecord &f : fonts)
        f.hor = Alignment::Centre;
}

bool MrvQPushButtonImpl::load(const Json::Value &element)
{
    // Returns before anything is changed, so the looks set up so far stay in place.
    if (element.isNull())
        return false;

    forEachStyleEntry(element, [&](const QString &name, int slot) {
        // The fonts are tried only when the call for the backgrounds returns false, so one entry
        // is not taken by both.
        loadLook(backgrounds, kFirstStyleSlot, StateMetrics::Count, slot, name)
            || loadLook(fonts, kFirstFontSlot, StateMetrics::Count, slot, name);
    });

    const Json::Value *attr = jsonMember(element, "attr");
    if (jsonIsObject(attr)) {
        const JsonMembers a(*attr, attrKeys());
        readBool(a, kHasIcon, hasIcon);
        readUtf8(a, kIconPath, iconPath);
        // An "attr" without "text" empties the text.
        QString text;
        // The caption is read with the GBK reader, while the icon paths use the UTF-8 one.
        readGbk(a, kText, text);
        if (auto *button = qobject_cast<QAbstractButton *>(owner()))
            button->setText(text);
        readUtf8(a, kHotIconPath, hotIconPath);
        readBool(a, kShowText, showText);
        readInt(a, kIconHor, iconPlacement.hor);
        readInt(a, kIconVer, iconPlacement.ver);
        readInt(a, kIconX, iconPlacement.x);
        readInt(a, kIconY, iconPlacement.y);
        readInt(a, kTxtX, txtX);
        readInt(a, kTxtY, txtY);
    }
    return true;
}

void MrvQPushButtonImpl::draw(QPainter *painter, const QRect &rect)
{
    QWidget *w = owner();
    if (!painter || !w)
        return;
    const int width = w->width();
    const int height = w->height();
    // A state outside the table draws neither background nor text, because it would index past the
    // arrays. The icon does not depend on that check.
    const int s = state();

    // Background, then text, then the icon over both.
    if (s >= 0 && s < StateMetrics::Count) {
        drawStyle(painter, backgrounds[s], rect);
        if (showText) {
            const auto *button = qobject_cast<const QAbstractButton *>(w);
            const QString text = button ? button->text() : QString();
            // The offsets move the left and top edges and shrink the box by as much, so its right
            // and bottom edges stay put. With a width of 100 and txtX 20 the box runs from 20 to
            // 100, and centred text moves by 10 pixels, not 20.
            drawText(painter, text, fonts[s], rect.left() + txtX, rect.top() + txtY, width - txtX, height - txtY, true);
        }
    }
    if (hasIcon) {
        // The hover icon is used in the Hover state alone; a pressed button goes back to iconPath.
        // A skin without a hover icon keeps iconPath there as well.
        const QString &icon = (s == Hover && !hotIconPath.isEmpty()) ? hotIconPath : iconPath;
        if (!icon.isEmpty())
            drawIcon(painter, icon, iconPlacement, rect.left(), rect.top(), width, height);
    }
}

MrvQPushButton::MrvQPushButton(QWidget *parent) : MrvQControl<QPushButton, MrvQPushButtonImpl>(parent)
{
    // Makes Qt deliver move events while no button is held.
    setAttribute(Qt::WA_MouseTracking, true);
}

} // namespace MrvQtLib
