// The page window: border zones and their precedence, resize cursors, border
// resizing with minimum sizes, caption dragging, double-click maximise, close
// hides, and relayout of its controls on resize.
#include "api/window.h"
#include "testutil.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace MrvQtLib;
using Zone = MrvQWindowImpl::ResizeZone;

namespace {
// Away from the origin and with unequal coordinates, so a mix-up of local and global positions or
// of x and y changes the results.
constexpr QPoint kWindowPos(100, 120);

// A shown page window at kWindowPos with the given page keys and size.
std::unique_ptr<MrvQWindow> shownWindow(const QByteArray &keys, QSize size = QSize(500, 500))
{
    // The keys are pasted straight in front of "elements", so a non-empty text must end with a
    // comma; an empty one gives a page with the defaults.
    MrvTest::Page page = MrvTest::windowFromJson("{" + keys + R"("elements": [{"type": "tstprobe"}]})");
    MrvQWindow *w = page.window.get();
    w->resize(size);
    w->move(kWindowPos);
    w->show();
    return std::move(page.window);
}

// Press at window position `local`, move by each step, release; global positions
// follow the window position at the time of the press.
void dragBy(MrvQWindow *w, QPoint local, const QVector<QPoint> &steps, Qt::MouseButton button = Qt::LeftButton)
{
    // The mouse path is fixed in global coordinates from the press on, and each local position is
    // worked out from where the window is by then. Pressing at (200, 39) gives (300, 159); if the
    // first step of (10, 5) moved the window to (110, 125), the second, (20, 15), is sent with
    // global (330, 179) and local (220, 54).
    const QPoint origin = w->pos() + local;
    MrvTest::sendMouse(w, QEvent::MouseButtonPress, local, origin, button, button);
    QPoint total;
    for (const QPoint &step : steps) {
        total += step;
        const QPoint g = origin + total;
        MrvTest::sendMouse(w, QEvent::MouseMove, g - w->pos(), g, Qt::NoButton, button);
    }
    const QPoint g = origin + total;
    MrvTest::sendMouse(w, QEvent::MouseButtonRelease, g - w->pos(), g, button, Qt::NoButton);
}

void hover(MrvQWindow *w, QPoint local)
{
    MrvTest::sendMouse(w, QEvent::MouseMove, local, w->pos() + local, Qt::NoButton, Qt::NoButton);
}
} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void zones_data();
    void zones();
    void hoverCursors();
    void resizeOffWhenNotEnabled();

    void resizeStep_data();
    void resizeStep();
    void minimumHoldsAndLastPositionStaysBehind();
    void maximisedIgnoresBorderButDrags();

    void captionDrag_data();
    void captionDrag();
    void pressOnAcceptingChildDoesNotDrag();
    void doubleClickMaximises();
    void maximiseAfterBorderResizeFillsScreen();

    void closeHides();
    void relayoutOnResize();
};

void TestWindow::initTestCase()
{
    // The probe type must be registered before a page names "tstprobe". The defaults read here
    // from a bare window are the base for numbers further down, such as the border of 4 and the
    // caption of 40.
    MrvTest::registerProbeType();
    MrvQWindow w;
    const MrvQWindowImpl *d = w.windowImpl();
    QVERIFY(d && d->owner() == &w);
    QCOMPARE(d->resizeZone, int(Zone::None));
    QVERIFY(d->dragEnabled && !d->resizeEnabled && !d->dragging && d->maximizeOnDoubleClick);
    QCOMPARE(d->borderWidth, 4);
    QCOMPARE(d->captionHeight, 40);
    QCOMPARE(d->minWidth, 400);
    QCOMPARE(d->minHeight, 400);
}

void TestWindow::zones_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<int>("pressZone");
    QTest::addColumn<int>("hoverZone");
    const QSize big(400, 300);
    // For 400 x 300 and a border of 4 the left zone is x < 4, the right x > 396, the top y < 4 and
    // the bottom y > 296. So (399, 3) is both right and top, and the corner goes before either
    // edge.
    QTest::newRow("top left") << big << QPoint(0, 0) << int(Zone::TopLeft) << int(Zone::TopLeft);
    QTest::newRow("top right") << big << QPoint(399, 3) << int(Zone::TopRight) << int(Zone::TopRight);
    QTest::newRow("bottom left") << big << QPoint(3, 299) << int(Zone::BottomLeft) << int(Zone::BottomLeft);
    QTest::newRow("bottom right") << big << QPoint(397, 297) << int(Zone::BottomRight) << int(Zone::BottomRight);
    QTest::newRow("left") << big << QPoint(3, 150) << int(Zone::Left) << int(Zone::Left);
    QTest::newRow("right") << big << QPoint(397, 150) << int(Zone::Right) << int(Zone::Right);
    QTest::newRow("top") << big << QPoint(200, 0) << int(Zone::Top) << int(Zone::Top);
    QTest::newRow("bottom") << big << QPoint(200, 299) << int(Zone::Bottom) << int(Zone::Bottom);
    // Strict comparisons: exactly B pixels in is outside the border.
    QTest::newRow("x = B") << big << QPoint(4, 150) << int(Zone::None) << int(Zone::None);
    QTest::newRow("x = W - B") << big << QPoint(396, 150) << int(Zone::None) << int(Zone::None);
    QTest::newRow("y = H - B") << big << QPoint(200, 296) << int(Zone::None) << int(Zone::None);
    QTest::newRow("inside") << big << QPoint(200, 150) << int(Zone::None) << int(Zone::None);
    // Windows narrower or lower than two borders: both precedence orders show.
    QTest::newRow("tiny: all four corners") << QSize(6, 6) << QPoint(3, 3) << int(Zone::BottomRight)
                                            << int(Zone::TopLeft);
    // At 6 x 6 the zones are x < 4 and x > 2, which overlap at 3 only. The centre above therefore
    // fits all four corners, and press and hover settle it differently, while (1, 1) fits just the
    // top left.
    QTest::newRow("tiny: top left only") << QSize(6, 6) << QPoint(1, 1) << int(Zone::TopLeft) << int(Zone::TopLeft);
    // Here y 3 is below 4 and above 2, so top and bottom both match: a press takes the top,
    // hovering the bottom. One function shared by both uses would fail this row.
    QTest::newRow("low: top and bottom") << QSize(400, 6) << QPoint(200, 3) << int(Zone::Top) << int(Zone::Bottom);
    QTest::newRow("narrow: left and right") << QSize(6, 300) << QPoint(3, 150) << int(Zone::Left)
                                            << int(Zone::Left);
    QTest::newRow("low: left corners") << QSize(400, 6) << QPoint(1, 3) << int(Zone::TopLeft) << int(Zone::TopLeft);
    QTest::newRow("low: right corners") << QSize(400, 6) << QPoint(398, 3) << int(Zone::BottomRight)
                                        << int(Zone::BottomRight);
    QTest::newRow("tiny: bottom left only") << QSize(6, 6) << QPoint(1, 5) << int(Zone::BottomLeft)
                                                     << int(Zone::BottomLeft);
    QTest::newRow("tiny: top right only") << QSize(6, 6) << QPoint(5, 1) << int(Zone::TopRight)
                                           << int(Zone::TopRight);
}

void TestWindow::zones()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, p);
    QFETCH(int, pressZone);
    QFETCH(int, hoverZone);
    QCOMPARE(MrvQWindowImpl::pressZoneAt(p, size.width(), size.height(), 4), pressZone);
    QCOMPARE(MrvQWindowImpl::hoverZoneAt(p, size.width(), size.height(), 4), hoverZone);
}

void TestWindow::hoverCursors()
{
    auto w = shownWindow(R"("resize": true,)", QSize(400, 300));
    // Without mouse tracking Qt sends move events only while a button is held, and the cursor
    // could not change on hovering.
    QVERIFY(w->testAttribute(Qt::WA_MouseTracking));
    const struct {
        QPoint p;
        Qt::CursorShape shape;
    } cases[] = {
        {{2, 150}, Qt::SizeHorCursor},   {{398, 150}, Qt::SizeHorCursor},  {{200, 1}, Qt::SizeVerCursor},
        {{200, 298}, Qt::SizeVerCursor}, {{1, 1}, Qt::SizeFDiagCursor},    {{398, 298}, Qt::SizeFDiagCursor},
        {{398, 1}, Qt::SizeBDiagCursor}, {{1, 298}, Qt::SizeBDiagCursor},
    };
    for (const auto &c : cases) {
        hover(w.get(), c.p);
        QCOMPARE(w->cursor().shape(), c.shape);
        QVERIFY(w->windowImpl()->resizeCursorShown);
        // Going back to the middle after each case makes the next one start from the arrow, so a
        // cursor left over from the previous case cannot pass for the new one.
        hover(w.get(), QPoint(200, 150));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!w->windowImpl()->resizeCursorShown);
    }
}

void TestWindow::resizeOffWhenNotEnabled()
{
    for (const QByteArray &keys : {QByteArray(), QByteArray(R"("resize": false,)")}) {
        auto w = shownWindow(keys);
        QVERIFY(!w->testAttribute(Qt::WA_MouseTracking));
        hover(w.get(), QPoint(2, 250));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        // x 498 is beyond 500 - 4, so with resizing on this drag would widen the window to 540. y
        // 250 is below the caption, so no window drag gets in the way.
        dragBy(w.get(), QPoint(498, 250), {QPoint(40, 0)});
        QCOMPARE(w->size(), QSize(500, 500));
    }
}

void TestWindow::resizeStep_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("geometry"); // relative to kWindowPos
    // The window is 500 x 500, minimum 400 x 400.
    QTest::newRow("right") << QPoint(498, 250) << QPoint(30, 10) << QRect(0, 0, 530, 500);
    QTest::newRow("bottom") << QPoint(250, 498) << QPoint(10, 30) << QRect(0, 0, 500, 530);
    // On the left and top the position changes together with the size: x goes to -30 and the width
    // to 530, so the right edge stays at 500. The movement along the border, here 10, is ignored.
    QTest::newRow("left") << QPoint(1, 250) << QPoint(-30, 10) << QRect(-30, 0, 530, 500);
    QTest::newRow("top") << QPoint(250, 1) << QPoint(10, -30) << QRect(0, -30, 500, 530);
    QTest::newRow("top left") << QPoint(1, 1) << QPoint(-20, -30) << QRect(-20, -30, 520, 530);
    QTest::newRow("top right") << QPoint(498, 1) << QPoint(20, -30) << QRect(0, -30, 520, 530);
    QTest::newRow("bottom left") << QPoint(1, 498) << QPoint(-20, 30) << QRect(-20, 0, 520, 530);
    QTest::newRow("bottom right") << QPoint(498, 498) << QPoint(20, 30) << QRect(0, 0, 520, 530);
    QTest::newRow("shrink right") << QPoint(498, 250) << QPoint(-60, 0) << QRect(0, 0, 440, 500);
    QTest::newRow("shrink top left") << QPoint(1, 1) << QPoint(60, 50) << QRect(60, 50, 440, 450);
    // Below the minimum: the size stops at the minimum and the far edge stays put.
    QTest::newRow("right past minimum") << QPoint(498, 250) << QPoint(-150, 0) << QRect(0, 0, 400, 500);
    QTest::newRow("left past minimum") << QPoint(1, 250) << QPoint(150, 0) << QRect(0, 0, 400, 500);
    QTest::newRow("top past minimum") << QPoint(250, 1) << QPoint(0, 150) << QRect(0, 0, 500, 400);
    // The axes are limited separately: 500 - 150 is under 400, so the width is held and x does not
    // move, while the vertical part is applied in full and the top goes up by 30.
    QTest::newRow("top left, x past minimum") << QPoint(1, 1) << QPoint(150, -30) << QRect(0, -30, 400, 530);
    QTest::newRow("bottom left, y past minimum") << QPoint(1, 498) << QPoint(-20, -150) << QRect(-20, 0, 520, 400);
}

void TestWindow::resizeStep()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, delta);
    QFETCH(QRect, geometry);
    auto w = shownWindow(R"("resize": true, "minW": 400, "minH": 400,)");
    dragBy(w.get(), press, {delta});
    QCOMPARE(QRect(w->pos() - kWindowPos, w->size()), geometry);
    QCOMPARE(w->windowImpl()->resizeZone, int(Zone::None));
    QVERIFY(!w->windowImpl()->dragging);
}

// While the width is held at its minimum the last position is not taken, so the
// edge follows again only once the mouse is back past that position.
void TestWindow::minimumHoldsAndLastPositionStaysBehind()
{
    auto w = shownWindow(R"("resize": true, "minW": 400, "minH": 400,)");
    const QPoint origin = w->pos() + QPoint(498, 250);
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonPress, QPoint(498, 250), origin, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(w->windowImpl()->resizeZone, int(Zone::Right));
    const struct {
        int dx;
        int width;
        int lastX;
    } steps[] = {
        {-50, 450, -50},  // applied
        {-150, 400, -50}, // held at the minimum; lastGlobalPos stays at -50
        {-60, 400, -50},  // back out, still before -50: 400 - 10 < 400, held
        {-40, 410, -40},  // past -50: the edge follows again
        {-20, 430, -20},
    };
    // A move changes the width by its distance from lastGlobalPos, not from the press, and that
    // field advances only when the change is applied. At -150 the result would be 450 - 100 = 350,
    // so the width stops at 400 and the field stays at -50. At -40 it is 400 + 10 = 410, where
    // counting from the press would give 460.
    for (const auto &s : steps) {
        const QPoint g = origin + QPoint(s.dx, 0);
        MrvTest::sendMouse(w.get(), QEvent::MouseMove, g - w->pos(), g, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->width(), s.width);
        QCOMPARE(w->windowImpl()->lastGlobalPos, origin + QPoint(s.lastX, 0));
        QCOMPARE(w->pos(), kWindowPos);
    }
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonRelease, QPoint(), origin, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w->windowImpl()->resizeZone, int(Zone::None));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
}

void TestWindow::maximisedIgnoresBorderButDrags()
{
    auto w = shownWindow(R"("resize": true,)");
    w->showMaximized();
    QVERIFY(w->isMaximized());
    const QSize maxSize = w->size();
    hover(w.get(), QPoint(1, 200));
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    // In a normal window this point, 2 pixels from both far edges, is in the bottom right zone;
    // maximised, the press must leave the zone at None.
    const QPoint bottomRight(w->width() - 2, w->height() - 2);
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonPress, bottomRight, w->pos() + bottomRight, Qt::LeftButton,
                       Qt::LeftButton);
    QCOMPARE(w->windowImpl()->resizeZone, int(Zone::None));
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonRelease, bottomRight, w->pos() + bottomRight, Qt::LeftButton,
                       Qt::NoButton);
    QCOMPARE(w->size(), maxSize);

    const QPoint before = w->pos();
    dragBy(w.get(), QPoint(200, 20), {QPoint(15, 25)});
    QCOMPARE(w->pos(), before + QPoint(15, 25));
}

void TestWindow::captionDrag_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("moved");
    // The mouse moves by (10, 5) and then (20, 15).
    const QPoint all(30, 20);
    QTest::newRow("y 39") << QByteArray() << QPoint(200, 39) << int(Qt::LeftButton) << all;
    // y 0 lies in the 4 pixel border, but resizing is off by default, so it counts as caption. The
    // caption covers y 0 to 39, and 40 is the first row outside.
    QTest::newRow("y 0") << QByteArray() << QPoint(200, 0) << int(Qt::LeftButton) << all;
    QTest::newRow("y 40") << QByteArray() << QPoint(200, 40) << int(Qt::LeftButton) << QPoint();
    QTest::newRow("right button") << QByteArray() << QPoint(200, 10) << int(Qt::RightButton) << QPoint();
    QTest::newRow("drag off") << QByteArray(R"("drag": false,)") << QPoint(200, 10) << int(Qt::LeftButton)
                              << QPoint();
    QTest::newRow("onlyDragCaption false changes nothing")
        << QByteArray(R"("onlyDragCaption": false,)") << QPoint(200, 60) << int(Qt::LeftButton) << QPoint();
    // With resizing on, a press in the top border resizes (the top edge follows
    // the mouse vertically) instead of dragging.
    QTest::newRow("top border resizes") << QByteArray(R"("resize": true,)") << QPoint(200, 1)
                                        << int(Qt::LeftButton) << QPoint(0, 20);
    QTest::newRow("below the border drags") << QByteArray(R"("resize": true,)") << QPoint(200, 10)
                                            << int(Qt::LeftButton) << all;
}

void TestWindow::captionDrag()
{
    QFETCH(QByteArray, keys);
    QFETCH(QPoint, press);
    QFETCH(int, button);
    QFETCH(QPoint, moved);
    auto w = shownWindow(keys);
    dragBy(w.get(), press, {QPoint(10, 5), QPoint(20, 15)}, Qt::MouseButton(button));
    QCOMPARE(w->pos(), kWindowPos + moved);
    QVERIFY(!w->windowImpl()->dragging);
    // Moving after the release does nothing.
    hover(w.get(), QPoint(300, 300));
    QCOMPARE(w->pos(), kWindowPos + moved);
}

// A press that a child accepts never reaches the window; one it ignores does.
void TestWindow::pressOnAcceptingChildDoesNotDrag()
{
    auto w = shownWindow(QByteArray());
    // Both children are locals declared after the window, so they are destroyed first and detach
    // from it; the other way round the window would delete stack objects.
    QPushButton button(w.get());
    button.setGeometry(0, 0, 100, 30);
    QWidget plain(w.get());
    plain.setGeometry(100, 0, 100, 30);
    button.show();
    plain.show();
    // Both children lie within the top 30 pixels, inside the caption, so a press that gets through
    // does drag. QPushButton accepts the press, whereas a plain QWidget ignores it and Qt passes
    // it on to the parent.
    for (QWidget *child : {static_cast<QWidget *>(&button), &plain}) {
        const QPoint start = w->pos();
        const QPoint local(10, 10);
        const QPoint g = child->mapToGlobal(local);
        MrvTest::sendMouse(child, QEvent::MouseButtonPress, local, g, Qt::LeftButton, Qt::LeftButton);
        MrvTest::sendMouse(child, QEvent::MouseMove, local + QPoint(25, 5), g + QPoint(25, 5), Qt::NoButton,
                           Qt::LeftButton);
        MrvTest::sendMouse(child, QEvent::MouseButtonRelease, local + QPoint(25, 5), g + QPoint(25, 5),
                           Qt::LeftButton, Qt::NoButton);
        QCOMPARE(w->pos(), child == &button ? start : start + QPoint(25, 5));
    }
}

void TestWindow::doubleClickMaximises()
{
    auto w = shownWindow(QByteArray());
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonDblClick, QPoint(200, 50), w->pos() + QPoint(200, 50),
                       Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!w->isMaximized());
    // The double-click at y 50 was below the caption and changed nothing; y 10 is inside it. The
    // next one undoes the maximising and uses the right button, so the toggle is not tied to the
    // left one.
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonDblClick, QPoint(200, 10), w->pos() + QPoint(200, 10),
                       Qt::LeftButton, Qt::LeftButton);
    QVERIFY(w->isMaximized());
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonDblClick, QPoint(200, 10), w->pos() + QPoint(200, 10),
                       Qt::RightButton, Qt::RightButton);
    QVERIFY(!w->isMaximized());
}

// A border drag must not pin the window to its size: maximising afterwards fills
// the screen, and the host can still resize it.
void TestWindow::maximiseAfterBorderResizeFillsScreen()
{
    auto w = shownWindow(R"("resize": true, "minW": 100, "minH": 100,)", QSize(300, 300));
    dragBy(w.get(), QPoint(298, 150), {QPoint(-40, 0)});
    QCOMPARE(w->size(), QSize(260, 300));
    MrvTest::sendMouse(w.get(), QEvent::MouseButtonDblClick, QPoint(150, 10), w->pos() + QPoint(150, 10),
                       Qt::LeftButton, Qt::LeftButton);
    QVERIFY(w->isMaximized());
    // The window system may apply the maximised size later than isMaximized() turns true, so the
    // width is polled instead of read once.
    QTRY_COMPARE(w->frameGeometry().width(), w->screen()->availableGeometry().width());
    w->showNormal();
    // A fixed size or a maximum left over from the drag would clamp this resize, so the exact
    // result shows that none remains.
    w->resize(350, 320);
    QCOMPARE(w->size(), QSize(350, 320));
}

void TestWindow::closeHides()
{
    auto w = shownWindow(QByteArray());
    QPointer<MrvQWindow> alive(w.get());
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    // deleteLater() only posts an event, so such events are delivered by force here; a window that
    // deleted itself on close would be gone now and the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);

    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
}

void TestWindow::relayoutOnResize()
{
    MrvTest::Page page = MrvTest::windowFromJson(R"({"elements": [
        {"type": "tstprobe", "name": "margins", "layout": {"type": 1, "x": 10, "y": 10, "r": 20, "b": 30},
         "child": [{"type": "tstprobe", "name": "inner", "layout": {"type": 0, "hor": 2, "x": 5}, "w": 50, "h": 10}]},
        {"type": "tstprobe", "name": "fixed", "x": 1, "y": 2, "w": 3, "h": 4}]})");
    QVERIFY(page.last);
    MrvQWindow *w = page.window.get();
    // A control below a plain widget is not reached: only direct child controls are.
    QWidget plain(w);
    // Owned by the plain widget and given an anchor layout of its own, so a geometry still at (7,
    // 7, 7, 7) after both resizes means that the window did not lay it out.
    auto *hidden = new MrvTest::ProbeControl(&plain);
    hidden->setAnchorLayout(0, 0, 1, 1, 0, 0, 0, 0);
    hidden->setGeometry(7, 7, 7, 7);

    w->resize(400, 300);
    w->show();
    // The margins are taken off the window: 400 - 10 - 20 = 370 wide and 300 - 10 - 30 = 260 high.
    // The inner control is placed from the right edge of its parent, in the parent's coordinates,
    // so its x is 370 - 5 - 50 = 315.
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("margins"))->geometry(), QRect(10, 10, 370, 260));
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("inner"))->geometry(), QRect(370 - 5 - 50, 0, 50, 10));
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("fixed"))->geometry(), QRect(1, 2, 3, 4));
    w->resize(600, 500);
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("margins"))->geometry(), QRect(10, 10, 570, 460));
    // The inner control moves to 570 - 5 - 50 = 515, so a resize has to reach nested controls and
    // not just those placed directly in the window.
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("inner"))->geometry(), QRect(570 - 5 - 50, 0, 50, 10));
    QCOMPARE(hidden->geometry(), QRect(7, 7, 7, 7));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
