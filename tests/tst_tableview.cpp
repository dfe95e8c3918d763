// The data grid: construction, row looks per state (selection over hover), the
// check-mark area and text offset, cell icons, check toggling, the header with its
// check box and signal, hover tracking and leave, header height, selection modes,
// no editing, "scrollbar" children, wrong types, work per painted row, and the
// design-preview sample.
#include "qtversion.h"
#include "base/designpreview.h"
#include "controls/checkbox.h"
#include "controls/slider.h"
#include "base/jsonutil.h"
#include "base/platform.h"
#include "core/scrollbarreader.h"
#include "skin/skinstore.h"
#include "views/tableview.h"

#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "testutil.h"

using namespace MrvQtLib;
using MrvTest::runFromDesignTool;
using MrvTest::json;

namespace {


// Checks the grid from two sides: single cells are painted through the delegate into an image, and
// whole tables are shown, clicked and grabbed. initTestCase fills a skin directory with styles and
// small one-colour images and loads it once; the tests then name those styles and files in the
// JSON they pass to loadAttributes, set a model, and compare pixels, model data, selection or
// signals. Tests that need real geometry wait for the window to be exposed before asking for cell
// positions. The design-preview sample is checked in a second process, because preview mode
// depends on where the executable lies.
constexpr QRgb kCanvas = 0xff123456;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kCyan = 0xff00ffff;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kMagenta = 0xffff00ff;
constexpr QRgb kOrange = 0xffff8000;

// The fills are flat colours without images, so a pixel of a row can be compared exactly.
const char kStyleJson[] = R"({"style":[
    {"type":1,"name":"tvRed","drawImg":false,"clr":"ffff0000"},
    {"type":1,"name":"tvGreen","drawImg":false,"clr":"ff00ff00"},
    {"type":1,"name":"tvBlue","drawImg":false,"clr":"ff0000ff"},
    {"type":1,"name":"tvYellow","drawImg":false,"clr":"ffffff00"},
    {"type":1,"name":"tvCyan","drawImg":false,"clr":"ff00ffff"},
    {"type":1,"name":"tvGrey","drawImg":false,"clr":"ff808080"},
    {"type":2,"name":"tvBlack","clr":"ff000000","size":14},
    {"type":2,"name":"tvHeaderFont","clr":"ff000000","size":14}
]})";

// Cyan background, plain rows red, hovered green, selected blue; grey header; black text.
const char kLooks[] = R"({"style":[["tvCyan",0,0],["tvRed",0,2],["tvGreen",0,3],["tvBlue",0,4],
    ["tvBlack",0,6],["tvGrey",0,10],["tvHeaderFont",0,14]]})";
// The same with check marks drawn by two 16 x 16 images: magenta unchecked, orange checked.
const char kChecks[] = R"({"style":[["tvCyan",0,0],["tvRed",0,2],["tvGreen",0,3],["tvBlue",0,4],
    ["tvBlack",0,6],["tvGrey",0,10],["tvHeaderFont",0,14]],
    "attr":{"checkstyle":true,"checkedImg":"chkOn.png","uncheckImg":"chkOff.png"}})";

// Pads to eight digits, so a failed comparison prints both colours readably: kRed becomes
// "ffff0000".
QString hex(QRgb c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}

// Tells black text from the fills by grey value: red is 87, green 127, grey 128 and cyan 167. Blue
// (39) and the canvas (45) fall below 64 and count as dark as well, so a text position can be
// found only in an area painted in one of the lighter colours.
bool isDark(QRgb c)
{
    return qAlpha(c) == 255 && qGray(c) < 64;
}

// Walks column by column from the left, so the first hit is the leftmost one, whatever its height.
// QRect's right and bottom are inclusive, hence the <=. No dark pixel gives -1.
int firstDarkColumn(const QImage &img, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (isDark(img.pixel(x, y)))
                return x;
    return -1;
}

// Paints one cell without a shown view. The image reaches 9 pixels past the cell on the right and
// below (a 200 x 30 cell gives 209 x 39), so anything painted outside the cell shows up against
// the canvas. The option carries only a rectangle and a state; other facts, such as the hovered
// row, have to come from the table behind the delegate.
QImage renderCell(const MrvQTableViewitemDelegate &delegate, const QModelIndex &index, QStyle::State state,
                  const QRect &cell = QRect(0, 0, 200, 30))
{
    QImage img(cell.right() + 10, cell.bottom() + 10, QImage::Format_ARGB32);
    img.fill(kCanvas);
    QPainter p(&img);
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = state;
    delegate.paint(&p, option, index);
    p.end();
    return img;
}

// The parent owns the model, and the model owns its items, so callers free nothing. Texts name
// their place: row 1, column 0 holds "r1c0", and column 0 is headed "H0".
QStandardItemModel *makeModel(QObject *parent, int rows, int columns)
{
    auto *model = new QStandardItemModel(rows, columns, parent);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            model->setItem(i, j, new QStandardItem(QStringLiteral("r%1c%2").arg(i).arg(j)));
    for (int j = 0; j < columns; ++j)
        model->setHeaderData(j, Qt::Horizontal, QStringLiteral("H%1").arg(j));
    return model;
}


// Records which rows the view and its delegate read.
class RowWatch : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Invalid indexes carry no row and are left out, because their row of -1 would spoil the
        // minimum.
        if (index.isValid()) {
            minRow = qMin(minRow, index.row());
            maxRow = qMax(maxRow, index.row());
        }
        return QIdentityProxyModel::data(index, role);
    }
    // The starting values make the first read set both ends. If nothing is read they stay at
    // INT_MAX and -1, so a test that expects a certain last row also notices that no painting took
    // place.
    void reset() const
    {
        minRow = INT_MAX;
        maxRow = -1;
    }
    // Mutable because data() is const in the model interface and still has to record the read.
    mutable int minRow = INT_MAX;
    mutable int maxRow = -1;
};

// A move with no button held, which is what hovering sends. The position is in the coordinates of
// the widget passed in, normally a viewport.
void mouseMove(QWidget *w, const QPoint &pos)
{
    QMouseEvent e = MrvTest::mouseEvent(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestTableView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void constructed();
    void metaObjectForHosts();

    void rowLooks_data();
    void rowLooks();
    void defaultRowsPaintNothing();
    void checkAreaAndTextOffset();
    void checkImagesSetSize();
    void cellIcon();
    void backgroundAndCorner();

    void checkToggling();
    void checkableItemsToggleOnce();
    void headerPainting();
    void headerCheckBoxSignal();
    void hoverRowAndLeave();
    void headerHeightFromItemHeight();
    void selectionModes_data();
    void selectionModes();
    void noEditing();
    void scrollBarChildren();
    void wrongTypesKeepDefaults();
    void workOnlyForPaintedRows();

    void designPreviewSample();
    void designPreviewSampleInTool();

private:
    // A member, so the skin directory outlives initTestCase and serves the tests that follow.
    MrvTest::SkinDir m_skin;
};

// Styles and images are written first and load() comes last, so that everything is in place when
// the skin is read.
void TestTableView::initTestCase()
{
    QVERIFY(m_skin.isValid());
    QVERIFY(!m_skin.setStyleJson(kStyleJson).isEmpty());
    QVERIFY(QDir(m_skin.path()).mkpath(QStringLiteral("images")));
    const struct {
        const char *name;
        QSize size;
        QRgb colour;
    } images[] = {{"chkOn.png", {16, 16}, kOrange},
                  {"chkOff.png", {16, 16}, kMagenta},
                  {"wideOn.png", {30, 20}, kOrange},
                  {"cellIcon.png", {8, 8}, kYellow}};
    for (const auto &i : images) {
        QImage img(i.size, QImage::Format_ARGB32);
        img.fill(i.colour);
        // "images/" is appended directly, so path() must end with a separator.
        QVERIFY(img.save(m_skin.path() + QStringLiteral("images/") + QString::fromUtf8(i.name)));
    }
    QVERIFY(m_skin.load());
}

void TestTableView::constructed()
{
    MrvQTableView t;
    const MrvQTableViewImpl *d = t.d();
    QCOMPARE(t.typeName(), QStringLiteral("qtdatagrid"));
    // These comparisons show that the table's own parts are the ones installed in Qt's view, not
    // merely objects that exist beside it.
    QCOMPARE(t.horizontalHeader(), static_cast<QHeaderView *>(t.tableHorizontalHeader()));
    QCOMPARE(t.verticalHeader(), static_cast<QHeaderView *>(t.tableVerticalHeader()));
    QVERIFY(t.verticalHeader()->isHidden());
    QCOMPARE(t.horizontalScrollBar(), static_cast<QScrollBar *>(t.horizontalBar()));
    QCOMPARE(t.verticalScrollBar(), static_cast<QScrollBar *>(t.verticalBar()));
    QCOMPARE(t.cornerWidget(), static_cast<QWidget *>(t.cornerPiece()));
    QCOMPARE(t.viewport(), static_cast<QWidget *>(t.tableViewport()));
    QCOMPARE(t.itemDelegate(), static_cast<QAbstractItemDelegate *>(t.tableDelegate()));
    QVERIFY(!t.showGrid());
    QCOMPARE(t.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(t.frameStyle(), 0);
    QCOMPARE(t.viewport()->styleSheet(), QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    QCOMPARE(t.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(t.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QVERIFY(t.hasMouseTracking());

    QCOMPARE(d->hoverRow, -1);
    QVERIFY(!d->hoverIndex.isValid());
    QCOMPARE(d->scrollBarThickness, 23);
    QCOMPARE(d->scrollBarArrowSize, 23);
    QVERIFY(!d->showChecks);
    QCOMPARE(d->checkSize, QSize(24, 24));
    QVERIFY(!d->headerChecked);
    // A look stays invalid until the JSON names it; defaultRowsPaintNothing relies on this.
    for (const StyleRecord &s : d->itemStyle)
        QVERIFY(!s.valid);

    // The stamp belongs to the table and is never shown, not even with the table.
    QVERIFY(d->checkStamp);
    QCOMPARE(d->checkStamp->parentWidget(), static_cast<QWidget *>(&t));
    QVERIFY(!d->checkStamp->d()->showText);
    for (int s = 0; s < 4; ++s) {
        QVERIFY(!d->checkStamp->d()->uncheckedBackgrounds[s].valid);
        QVERIFY(!d->checkStamp->d()->checkedBackgrounds[s].valid);
    }
    // Qt shows a child together with its parent unless the child was hidden explicitly, so the
    // table has to be shown before the stamp's visibility means anything.
    t.resize(200, 100);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QVERIFY(!d->checkStamp->isVisible());

    QVERIFY(t.loadAttributes(json("{}")));
    // finishLoad is the step that adds the sample model in preview mode, so it has to be called
    // for the null model to prove anything.
    t.finishLoad();
    QCOMPARE(t.model(), nullptr); // no sample outside design-preview mode
}

void TestTableView::metaObjectForHosts()
{
    MrvQTableView t;
    QObject *o = &t;
    // qt_metacast returns void *, which the compiler cannot adjust. With several base classes the
    // interface can sit at another address than the QObject, so the returned pointer must already
    // be the interface's own.
    QCOMPARE(static_cast<IMrvQControlBase *>(o->qt_metacast("IMrvQControlBase")), static_cast<IMrvQControlBase *>(&t));
    QCOMPARE(o->qt_metacast("MrvQtLib::MrvQTableView"), static_cast<void *>(&t));
    QCOMPARE(QString::fromUtf8(t.metaObject()->className()), QStringLiteral("MrvQtLib::MrvQTableView"));
    QVERIFY(t.metaObject()->indexOfSignal("headerCheckedChanged(bool)") >= 0);
    // Connecting by name, as a script host does.
    QSignalSpy spy(&t, SIGNAL(headerCheckedChanged(bool)));
    QVERIFY(spy.isValid());
}

// The painted cell is in row 1, so hoverRow 1 means its own row and 0 another one. Hover can come
// from the option's state or from the table's hoverRow, and either is enough for green. Selection
// wins even when both are set.
void TestTableView::rowLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("hoverRow");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("plain") << int(QStyle::State_None) << -1 << kRed;
    QTest::newRow("mouse over") << int(QStyle::State_MouseOver) << -1 << kGreen;
    QTest::newRow("hover row") << int(QStyle::State_None) << 1 << kGreen;
    QTest::newRow("other hover row") << int(QStyle::State_None) << 0 << kRed;
    QTest::newRow("selected") << int(QStyle::State_Selected) << -1 << kBlue;
    QTest::newRow("selected and hovered") << int(QStyle::State_Selected | QStyle::State_MouseOver) << 1 << kBlue;
}

void TestTableView::rowLooks()
{
    QFETCH(int, state);
    QFETCH(int, hoverRow);
    QFETCH(QRgb, fill);
    MrvQTableView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.setModel(makeModel(&t, 3, 2));
    // Set by hand in place of a mouse move, since this table is not shown.
    t.d()->hoverRow = hoverRow;
    const QImage img = renderCell(*t.tableDelegate(), t.model()->index(1, 1), QStyle::State(state));
    // Column 199 is the cell's last one. Both right-hand corners must have the fill and column 200
    // must not, so the fill covers the cell exactly.
    QCOMPARE(hex(img.pixel(199, 0)), hex(fill));
    QCOMPARE(hex(img.pixel(199, 29)), hex(fill));
    QCOMPARE(hex(img.pixel(200, 15)), hex(kCanvas));
    QVERIFY(firstDarkColumn(img, QRect(0, 0, 200, 30)) >= 0);
    // An invalid index leaves the canvas untouched, whatever the state.
    QCOMPARE(hex(renderCell(*t.tableDelegate(), QModelIndex(), QStyle::State(state)).pixel(100, 15)), hex(kCanvas));
}

void TestTableView::defaultRowsPaintNothing()
{
    MrvQTableView t;
    QVERIFY(t.loadAttributes(json("{}")));
    t.setModel(makeModel(&t, 2, 2));
    // The top right corner is far from the text, so only a row fill could change it.
    for (int state : {int(QStyle::State_None), int(QStyle::State_MouseOver), int(QStyle::State_Selected)})
        QCOMPARE(hex(renderCell(*t.tableDelegate(), t.model()->index(0, 1), QStyle::State(state)).pixel(199, 0)),
                 hex(kCanvas));
}

void TestTableView::checkAreaAndTextOffset()
{
    MrvQTableView t;
    // No images are loaded yet, so the 24 x 24 default applies. The area starts 5 pixels into the
    // cell, 10 + 5 = 15, and is as tall as the row; the text starts at 10 + 24 + 10 = 44.
    QCOMPARE(t.d()->checkArea(QRect(10, 20, 200, 30)), QRect(15, 20, 24, 30));
    QCOMPARE(t.d()->checkedTextLeft(QRect(10, 20, 200, 30)), 44);

    QVERIFY(t.loadAttributes(json(kChecks)));
    QCOMPARE(t.d()->checkSize, QSize(16, 16));
    QStandardItemModel *model = makeModel(&t, 2, 2);
    // One row stores a bool and the other a Qt::CheckState, since hosts may put either into the
    // role; both must be understood.
    model->setData(model->index(0, 0), true, Qt::CheckStateRole);
    model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    t.setModel(model);

    // Checked: the orange mark at the area's left (x 5), centred in the 30-pixel row.
    QImage img = renderCell(*t.tableDelegate(), model->index(0, 0), QStyle::State_None);
    // The 16-pixel mark in a 30-pixel row starts at (30 - 16) / 2 = 7 and ends at 22, across
    // columns 5 to 20. The two orange pixels are its opposite corners; columns 4 and 21 beside it
    // show the row again.
    QCOMPARE(hex(img.pixel(5, 7)), hex(kOrange));
    QCOMPARE(hex(img.pixel(20, 22)), hex(kOrange));
    QCOMPARE(hex(img.pixel(4, 15)), hex(kRed));
    QCOMPARE(hex(img.pixel(21, 15)), hex(kRed));
    // The text starts at checkSize.width() + 10 = 26.
    const int textLeft = firstDarkColumn(img, QRect(0, 0, 200, 30));
    QVERIFY2(textLeft >= 26 && textLeft < 40, qPrintable(QString::number(textLeft)));

    img = renderCell(*t.tableDelegate(), model->index(1, 0), QStyle::State_None);
    // Near the middle of the same square, now painted with the unchecked image.
    QCOMPARE(hex(img.pixel(12, 15)), hex(kMagenta));

    // Other columns have neither mark nor offset.
    img = renderCell(*t.tableDelegate(), model->index(0, 1), QStyle::State_None);
    for (const QPoint &pt : {QPoint(6, 8), QPoint(12, 15), QPoint(19, 21)})
        QVERIFY(img.pixel(pt) != kOrange && img.pixel(pt) != kMagenta);
    // Without the offset the text begins in the first few pixels, well before column 26.
    QVERIFY(firstDarkColumn(img, QRect(0, 0, 200, 30)) < 10);
}

void TestTableView::checkImagesSetSize()
{
    // A wide image: the area's width is the image's height (20), the text offset its width (30).
    MrvQTableView t;
    // Only the unchecked image is given, and it alone sets the size. Its unequal sides reveal
    // which one each calculation uses: the area is 20 wide, while the text starts at 30 + 10 = 40.
    QVERIFY(t.loadAttributes(json(R"({"attr":{"checkstyle":true,"uncheckImg":"wideOn.png"}})")));
    QCOMPARE(t.d()->checkSize, QSize(30, 20));
    QCOMPARE(t.d()->checkArea(QRect(0, 0, 100, 30)), QRect(5, 0, 20, 30));
    QCOMPARE(t.d()->checkedTextLeft(QRect(0, 0, 100, 30)), 40);
    // iconPath holds the unchecked image and siconPath the checked one. The key that was not given
    // keeps its built-in name.
    QCOMPARE(t.d()->checkStamp->d()->iconPath, QStringLiteral("wideOn.png"));
    QCOMPARE(t.d()->checkStamp->d()->siconPath, QStringLiteral("IDB_CHECKED"));

    // A name the skin does not hold still goes to the stamp and keeps the size.
    MrvQTableView u;
    QVERIFY(u.loadAttributes(json(R"({"attr":{"checkedImg":"nope.png"}})")));
    QCOMPARE(u.d()->checkSize, QSize(24, 24));
    QCOMPARE(u.d()->checkStamp->d()->siconPath, QStringLiteral("nope.png"));
}

void TestTableView::cellIcon()
{
    MrvQTableView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    QStandardItemModel *model = makeModel(&t, 1, 2);
    // The icon is requested by file name through a role of its own, so the cell's text stays as it
    // was.
    model->setData(model->index(0, 1), QStringLiteral("cellIcon.png"), MrvQTableViewImpl::kIconRole);
    model->setData(model->index(0, 0), QStringLiteral("missing.png"), MrvQTableViewImpl::kIconRole);
    t.setModel(model);

    // An 8 x 8 icon centred in an 18-pixel-wide area at the text's left: columns 5..12.
    QImage img = renderCell(*t.tableDelegate(), model->index(0, 1), QStyle::State_None);
    // Across, (18 - 8) / 2 = 5, and down, (30 - 8) / 2 = 11, so the icon fills columns 5 to 12 and
    // rows 11 to 18. The pixels tested are its first and last corners and the columns just
    // outside.
    QCOMPARE(hex(img.pixel(5, 11)), hex(kYellow));
    QCOMPARE(hex(img.pixel(12, 18)), hex(kYellow));
    QCOMPARE(hex(img.pixel(4, 11)), hex(kRed));
    QCOMPARE(hex(img.pixel(13, 11)), hex(kRed));
    QVERIFY(firstDarkColumn(img, QRect(0, 0, 200, 30)) >= 18); // the text moved right

    // An unknown image: no icon, text where it would be.
    img = renderCell(*t.tableDelegate(), model->index(0, 0), QStyle::State_None);
    QCOMPARE(hex(img.pixel(8, 15)) == hex(kYellow), false);
    // A missing image reserves no room either: with the 18 pixels kept, the text could not start
    // before column 10.
    QVERIFY(firstDarkColumn(img, QRect(0, 0, 200, 30)) < 10);

    // The icon is clipped to its cell.
    img = renderCell(*t.tableDelegate(), model->index(0, 1), QStyle::State_None, QRect(0, 0, 8, 30));
    // The cell ends at column 7 while the icon would run on to 12, so column 8 shows whether the
    // painting was cut off.
    QCOMPARE(hex(img.pixel(8, 15)), hex(kCanvas));
}

void TestTableView::backgroundAndCorner()
{
    MrvQTableView t;
    t.resize(200, 150);
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.setModel(makeModel(&t, 2, 1));
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // The grab covers the whole viewport, including the parts below the last row and right of the
    // single column, where no cell is painted and the table's background must show.
    const QImage img = t.viewport()->grab().toImage();
    QCOMPARE(hex(img.pixel(50, 5)), hex(kRed));               // first row
    QCOMPARE(hex(img.pixel(50, img.height() - 5)), hex(kCyan)); // below the last row
    QCOMPARE(hex(img.pixel(150, 5)), hex(kCyan));             // right of the only column

    // Qt shows a corner widget only while both scroll bars are visible. Sizing and grabbing it
    // directly checks its painting without needing them.
    t.cornerPiece()->resize(20, 20);
    QCOMPARE(hex(t.cornerPiece()->grab().toImage().pixel(10, 10)), hex(kCyan));
}

void TestTableView::checkToggling()
{
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kChecks)));
    QStandardItemModel *model = makeModel(&t, 3, 2);
    // Each row starts with a stored false, so a later read can tell an unchanged mark from a
    // missing one.
    for (int i = 0; i < 3; ++i)
        model->setData(model->index(i, 0), false, Qt::CheckStateRole);
    t.setModel(model);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));

    const QRect cell = t.visualRect(model->index(1, 0));
    // The area starts 5 pixels into the cell and the mark is 16 wide, so adding 8 aims at its
    // middle.
    const QPoint inMark(cell.x() + 5 + 8, cell.center().y());
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, inMark);
    QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toBool(), true);
    // A click on the mark also selects the row; toggling does not swallow the selection.
    QVERIFY(t.selectionModel()->isRowSelected(1, QModelIndex()));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, inMark);
    QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toBool(), false);

    // Elsewhere in the cell: the row is selected, the mark stays.
    const QRect other = t.visualRect(model->index(2, 0));
    // Column 60 lies well past the mark, which ends at 20.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(other.x() + 60, other.center().y()));
    QCOMPARE(model->data(model->index(2, 0), Qt::CheckStateRole).toBool(), false);
    QVERIFY(t.selectionModel()->isRowSelected(2, QModelIndex()));

    // The same place in column 1 toggles nothing.
    const QRect second = t.visualRect(model->index(0, 1));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(second.x() + 13, second.center().y()));
    // The role is still unset in column 1, so the click wrote nothing there. The next check shows
    // that it did not reach the mark in column 0 of that row either.
    QVERIFY(!model->data(model->index(0, 1), Qt::CheckStateRole).isValid());
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toBool(), false);

    // Without "checkstyle" nothing toggles.
    MrvQTableView plain;
    plain.resize(300, 200);
    QVERIFY(plain.loadAttributes(json(kLooks)));
    QStandardItemModel *m2 = makeModel(&plain, 2, 2);
    m2->setData(m2->index(0, 0), false, Qt::CheckStateRole);
    plain.setModel(m2);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const QRect c2 = plain.visualRect(m2->index(0, 0));
    QTest::mouseClick(plain.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(c2.x() + 13, c2.center().y()));
    QCOMPARE(m2->data(m2->index(0, 0), Qt::CheckStateRole).toBool(), false);
}

void TestTableView::checkableItemsToggleOnce()
{
    // Items a host made user-checkable: Qt's own delegate handling would flip the
    // mark back on the release; one click must leave it flipped.
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kChecks)));
    QStandardItemModel *model = makeModel(&t, 2, 2);
    // Sets the user-checkable flag, which Qt's own delegate looks for when it toggles a check
    // state. makeModel's items do not have it.
    model->item(0, 0)->setCheckable(true);
    model->item(0, 0)->setCheckState(Qt::Unchecked);
    t.setModel(model);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const QRect cell = t.visualRect(model->index(0, 0));
    // Near the left end, inside, and on the last column of the mark (5 to 20). Qt's own indicator
    // rectangle need not match this area, so several points are tried. The state carries over from
    // one click to the next, hence the comparison with `before`.
    for (const int x : {cell.x() + 6, cell.x() + 12, cell.x() + 20}) {
        const bool before = model->data(model->index(0, 0), Qt::CheckStateRole).toBool();
        QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, cell.center().y()));
        QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toBool(), !before);
    }
}

void TestTableView::headerPainting()
{
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kChecks)));
    t.setModel(makeModel(&t, 2, 2));
    // The same 30 pixels as the cells in the delegate tests, so the mark again covers rows 7 to
    // 22.
    t.horizontalHeader()->setFixedHeight(30);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    MrvQTableHeader *header = t.tableHorizontalHeader();
    QImage img = header->viewport()->grab().toImage();
    const int w = t.horizontalHeader()->sectionSize(0);
    // Grey sections and background, the unchecked mark in section 0, text after it.
    QCOMPARE(hex(img.pixel(2, 2)), hex(kGrey));
    // The two sections do not fill the 300-pixel table, so this pixel belongs to the header's
    // empty end, which must be painted too.
    QCOMPARE(hex(img.pixel(img.width() - 2, 2)), hex(kGrey)); // past the last section
    QCOMPARE(hex(img.pixel(5, 7)), hex(kMagenta));
    QCOMPARE(hex(img.pixel(20, 22)), hex(kMagenta));
    const int text0 = firstDarkColumn(img, QRect(0, 0, w, 30));
    QVERIFY2(text0 >= 26, qPrintable(QString::number(text0)));
    const int text1 = firstDarkColumn(img, QRect(w, 0, w, 30));
    // Section 1 has no mark, so its text starts within 10 pixels of its own left edge. Columns are
    // counted across the whole header, hence the added w.
    QVERIFY2(text1 >= w && text1 < w + 10, qPrintable(QString::number(text1)));

    // Without check marks, section 0's text starts at its left.
    MrvQTableView plain;
    plain.resize(300, 200);
    QVERIFY(plain.loadAttributes(json(kLooks)));
    plain.setModel(makeModel(&plain, 2, 2));
    plain.horizontalHeader()->setFixedHeight(30);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    img = plain.tableHorizontalHeader()->viewport()->grab().toImage();
    QVERIFY(firstDarkColumn(img, QRect(0, 0, w, 30)) < 10);
    for (const QPoint &pt : {QPoint(6, 8), QPoint(12, 15), QPoint(19, 21)})
        QVERIFY(img.pixel(pt) != kOrange && img.pixel(pt) != kMagenta);
}

void TestTableView::headerCheckBoxSignal()
{
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kChecks)));
    QStandardItemModel *model = makeModel(&t, 2, 2);
    model->setData(model->index(0, 0), false, Qt::CheckStateRole);
    t.setModel(model);
    t.horizontalHeader()->setFixedHeight(30);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Sections are painted and clicked on the header's viewport, so events and grabs go there
    // rather than to the header.
    QWidget *hv = t.tableHorizontalHeader()->viewport();
    QSignalSpy spy(&t, &MrvQTableView::headerCheckedChanged);

    // Column 12, row 15 lies inside the mark, which covers columns 5 to 20 and rows 7 to 22.
    QTest::mouseClick(hv, Qt::LeftButton, Qt::NoModifier, QPoint(12, 15));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(t.d()->headerChecked);
    // The new state shows in the header at once, while the rows keep theirs: applying the choice
    // to them is left to whoever receives the signal.
    QCOMPARE(hex(hv->grab().toImage().pixel(12, 15)), hex(kOrange));
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toBool(), false); // rows unchanged

    QTest::mouseClick(hv, Qt::LeftButton, Qt::NoModifier, QPoint(12, 15));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QCOMPARE(hex(hv->grab().toImage().pixel(12, 15)), hex(kMagenta));

    // Outside the area, in section 1, or without check marks: nothing.
    QTest::mouseClick(hv, Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
    // The same offset as in section 0, moved one section to the right, so only the section number
    // differs.
    QTest::mouseClick(hv, Qt::LeftButton, Qt::NoModifier, QPoint(t.horizontalHeader()->sectionSize(0) + 12, 15));
    QCOMPARE(spy.count(), 2);

    MrvQTableView plain;
    plain.resize(300, 200);
    QVERIFY(plain.loadAttributes(json(kLooks)));
    plain.setModel(makeModel(&plain, 2, 2));
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QSignalSpy none(&plain, &MrvQTableView::headerCheckedChanged);
    // This header is not fixed at 30 pixels, so the click uses a smaller height to land inside it.
    QTest::mouseClick(plain.tableHorizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 10));
    QCOMPARE(none.count(), 0);
}

void TestTableView::hoverRowAndLeave()
{
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kLooks)));
    QStandardItemModel *model = makeModel(&t, 4, 2);
    t.setModel(model);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // The mouse stays at x 20 in column 0 while pixels are read in column 1, so a match there
    // proves that the look covers the row. The offset of 50 keeps the sample clear of the short
    // text.
    const int col1 = t.columnViewportPosition(1) + 50;
    // Asks the view for the position on each call, so it still holds after rows are removed and
    // added further down.
    const auto rowY = [&](int row) { return t.rowViewportPosition(row) + t.rowHeight(row) / 2; };

    mouseMove(t.viewport(), QPoint(20, rowY(1)));
    QCOMPARE(t.d()->hoverRow, 1);
    // Kept as a persistent index, which Qt moves along with its row or invalidates when the row is
    // removed; hoverRow is a plain number and gets no such care.
    QCOMPARE(t.d()->hoverIndex, QPersistentModelIndex(model->index(1, 0)));
    // The whole row shows the hover look, not only the cell under the mouse.
    QTRY_COMPARE(hex(t.viewport()->grab().toImage().pixel(col1, rowY(1))), hex(kGreen));
    QCOMPARE(hex(t.viewport()->grab().toImage().pixel(col1, rowY(2))), hex(kRed));

    mouseMove(t.viewport(), QPoint(20, rowY(2)));
    QCOMPARE(t.d()->hoverRow, 2);
    // One move has to repaint two rows: the one left behind returns to red and the new one turns
    // green.
    QImage img = t.viewport()->grab().toImage();
    QCOMPARE(hex(img.pixel(col1, rowY(1))), hex(kRed));
    QCOMPARE(hex(img.pixel(col1, rowY(2))), hex(kGreen));

    // A selected row under the mouse keeps the selected look.
    t.selectRow(2);
    QCOMPARE(hex(t.viewport()->grab().toImage().pixel(col1, rowY(2))), hex(kBlue));

    QEvent leave(QEvent::Leave);
    // Sent to the table itself, not to its viewport where the moves went.
    QApplication::sendEvent(&t, &leave);
    QCOMPARE(t.d()->hoverRow, -1);
    // The row is still selected and blue would hide the result, so the selection goes first; red
    // then shows that the hover look is gone as well.
    t.clearSelection();
    QCOMPARE(hex(t.viewport()->grab().toImage().pixel(col1, rowY(2))), hex(kRed));

    // A hovered row whose model went away does no harm on the next move.
    mouseMove(t.viewport(), QPoint(20, rowY(3)));
    QCOMPARE(t.d()->hoverRow, 3);
    // hoverRow still says 3 when the rows disappear, and afterwards only row 0 exists. The next
    // move has to leave the old row behind although the model no longer has it.
    model->removeRows(0, 4);
    model->appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("b"))});
    mouseMove(t.viewport(), QPoint(20, rowY(0)));
    QCOMPARE(t.d()->hoverRow, 0);
}

void TestTableView::headerHeightFromItemHeight()
{
    MrvQTableView before;
    before.setModel(makeModel(&before, 3, 2));
    // The default row height depends on font and platform, so it is measured on a table without
    // attributes instead of being written down.
    const int rowHeight = before.rowHeight(0);

    MrvQTableView t;
    QVERIFY(t.loadAttributes(json(R"({"attr":{"itemHeight":40}})")));
    t.setModel(makeModel(&t, 3, 2));
    // Minimum and maximum are both 40, so the header height is fixed. Despite its name,
    // "itemHeight" leaves the rows at their default.
    QCOMPARE(t.horizontalHeader()->height(), 40);
    QCOMPARE(t.horizontalHeader()->minimumHeight(), 40);
    QCOMPARE(t.horizontalHeader()->maximumHeight(), 40);
    QCOMPARE(t.rowHeight(0), rowHeight);
}

void TestTableView::selectionModes_data()
{
    // The JSON travels as bytes, so that the case without the key can be expressed next to true
    // and false.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("rowsAfterCtrlClick");
    QTest::newRow("multiselect true") << QByteArray(R"({"attr":{"multiselect":true}})") << 2;
    QTest::newRow("multiselect false") << QByteArray(R"({"attr":{"multiselect":false}})") << 1;
    QTest::newRow("absent") << QByteArray("{}") << 1;
}

void TestTableView::selectionModes()
{
    QFETCH(QByteArray, element);
    QFETCH(int, rowsAfterCtrlClick);
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(element)));
    t.setModel(makeModel(&t, 4, 3));
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // A plain click picks row 0, then a Ctrl click goes to row 2. With several rows allowed both
    // stay selected; otherwise row 2 replaces row 0. Different columns are clicked to show that
    // the column does not matter.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, t.visualRect(t.model()->index(0, 1)).center());
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      t.visualRect(t.model()->index(2, 2)).center());
    QCOMPARE(t.selectionModel()->selectedRows().size(), rowsAfterCtrlClick);
    // Rows are selected whole.
    QCOMPARE(t.selectionModel()->selectedIndexes().size(), rowsAfterCtrlClick * 3);
    // Row 2 is selected in every case; with a count of 1 this shows that the later click won.
    QVERIFY(t.selectionModel()->isRowSelected(2, QModelIndex()));
}

void TestTableView::noEditing()
{
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kLooks)));
    QStandardItemModel *model = makeModel(&t, 2, 2);
    t.setModel(model);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    const QPoint cell = t.visualRect(model->index(0, 1)).center();
    // Goes through the usual ways to start editing in a Qt view: a double click, a click on the
    // selected item, F2 and typing a character.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::keyClick(&t, Qt::Key_F2);
    QTest::keyClick(&t, Qt::Key_X);
    // Qt's default text editor is a line edit inside the viewport, so finding none means that no
    // editor was opened. The unchanged text confirms it from the model's side.
    QVERIFY(t.viewport()->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("r0c1"));
}

void TestTableView::scrollBarChildren()
{
    MrvQTableView t;
    // "w" sets the thickness and "size" inside "attr" the arrow length. The two differ here, so a
    // mix-up would show.
    QVERIFY(t.loadAttributes(json(R"({"child":[{"type":"qtscrollbar","w":6,"attr":{"size":10},
        "style":[["tvRed",0,0]]}]})")));
    QCOMPARE(t.d()->scrollBarArrowSize, 10);
    QCOMPARE(t.d()->scrollBarThickness, 6);
    // One child entry configures both bars, with the same sheet.
    QCOMPARE(t.verticalBar()->styleSheet(), scrollBarThicknessSheet2(6, 6, 10));
    QCOMPARE(t.horizontalBar()->styleSheet(), scrollBarThicknessSheet2(6, 6, 10));
    QCOMPARE(t.verticalBar()->d()->background.frame.fill, QColor(Qt::red));

    MrvQTableView u;
    // The type name without the "qt" prefix is accepted too. With no "attr" the arrow length keeps
    // its default of 23, while the thickness still follows "w".
    QVERIFY(u.loadAttributes(json(R"({"child":[{"type":"scrollbar","w":6}]})")));
    QCOMPARE(u.d()->scrollBarArrowSize, 23);
    QCOMPARE(u.verticalBar()->styleSheet(), scrollBarThicknessSheet2(6, 6, 23));
}

void TestTableView::wrongTypesKeepDefaults()
{
    // Each element breaks the expected types in its own way. 4294967296 is 2 to the 32nd and would
    // turn into 0 if cut to 32 bits; 1e300 fits no integer type. The later ones have wrong types
    // for whole sections, and the last is not even an object.
    const char *const elements[] = {
        R"({"attr":{"multiselect":"yes","itemHeight":"40","checkstyle":"true","checkedImg":1,"uncheckImg":[]}})",
        R"({"attr":{"multiselect":[1],"itemHeight":4294967296,"checkstyle":{},"checkedImg":{},"uncheckImg":true}})",
        R"({"attr":{"itemHeight":1e300,"checkstyle":null}})",
        R"({"attr":7, "style":"tvRed", "child":"scrollbar"})",
        R"({"style":[["tvRed",0,"2"],[1,0,2],["tvRed",0,[]]], "child":[{"type":"scrollbar","w":"6","attr":{"size":"9"}}]})",
        R"([1, 2])",
    };
    // An untouched table supplies the expected header height, so the test does not depend on the
    // platform's default.
    MrvQTableView reference;
    const int headerHeight = reference.horizontalHeader()->maximumHeight();
    for (const char *text : elements) {
        MrvQTableView t;
        // A JSON reader may throw on a wrong type. Catching it here makes the failure report name
        // the element that caused it.
        try {
            // Loading still reports success for these, the array at the top level included; bad
            // values are skipped, not refused.
            QVERIFY(t.loadAttributes(json(text)));
        } catch (...) {
            QFAIL(text);
        }
        const MrvQTableViewImpl *d = t.d();
        QCOMPARE(t.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(t.horizontalHeader()->maximumHeight(), headerHeight);
        QVERIFY(!d->showChecks);
        QCOMPARE(d->checkSize, QSize(24, 24));
        QCOMPARE(d->checkStamp->d()->iconPath, QStringLiteral("IDB_UNCHECK"));
        QCOMPARE(d->checkStamp->d()->siconPath, QStringLiteral("IDB_CHECKED"));
        QCOMPARE(d->scrollBarArrowSize, 23);
        for (const StyleRecord &s : d->itemStyle)
            QVERIFY(!s.valid);
    }
}

void TestTableView::workOnlyForPaintedRows()
{
    // 10,000 rows scrolled to the end: painting reads only the rows in view.
    MrvQTableView t;
    t.resize(300, 200);
    QVERIFY(t.loadAttributes(json(kChecks)));
    QStandardItemModel *source = makeModel(&t, 10000, 3);
    auto *watch = new RowWatch(&t);
    watch->setSourceModel(source);
    t.setModel(watch);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Scrolling and its delayed layout may read rows of their own. The pending events are handled
    // before the reset, so that only what the two grabs read is counted.
    t.scrollToBottom();
    QApplication::processEvents();
    watch->reset();
    t.viewport()->grab();
    t.tableHorizontalHeader()->viewport()->grab();
    const int firstInView = t.rowAt(0);
    // Confirms that the view really is at the end; near the top, the check on the lowest row would
    // prove little.
    QVERIFY(firstInView > 9000);
    // One row above the first visible one is tolerated. Reading from the top would give a minimum
    // of 0.
    QVERIFY2(watch->minRow >= firstInView - 1, qPrintable(QStringLiteral("read row %1, first in view %2")
                                                               .arg(watch->minRow)
                                                               .arg(firstInView)));
    // The last row is in view and must have been read. This also fails if the grabs read nothing,
    // since maxRow would still be -1.
    QCOMPARE(watch->maxRow, 9999);
}

// Runs only in the copy started by designPreviewSampleInTool.
void TestTableView::designPreviewSample()
{
    // In the ordinary run the executable lies elsewhere and the test is skipped, so its checks
    // count only in the second process.
    if (!pathNamesDesignTool(QCoreApplication::applicationFilePath()))
        QSKIP("runs from a copy under a design-tool directory");
    // The mode has to be set before the table finishes loading, because the sample is added only
    // in preview mode.
    detectDesignPreview(executablePath());
    QVERIFY(isDesignPreview());

    MrvQTableView t;
    QVERIFY(t.loadAttributes(json(kLooks)));
    t.finishLoad();
    QAbstractItemModel *m = t.model();
    QVERIFY(m);
    // The table owns the sample, so it goes away together with the table.
    QCOMPARE(m->parent(), static_cast<QObject *>(&t));
    // Column titles count from 1 and item texts from 0: the last cell is "item 99 4" under "Col5".
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->rowCount(), 100);
    for (int j = 0; j < 5; ++j)
        QCOMPARE(m->headerData(j, Qt::Horizontal).toString(), QStringLiteral("Col%1").arg(j + 1));
    QCOMPARE(m->data(m->index(0, 0)).toString(), QStringLiteral("item 0 0"));
    QCOMPARE(m->data(m->index(99, 4)).toString(), QStringLiteral("item 99 4"));
    QCOMPARE(m->data(m->index(12, 3)).toString(), QStringLiteral("item 12 3"));
}

// Starts this program again from a design-tool directory with just the named test, so the name
// passed must match the slot exactly. The child's output becomes the failure message, since its
// own report would otherwise be lost.
void TestTableView::designPreviewSampleInTool()
{
    QString output;
    QVERIFY2(runFromDesignTool(this, "designPreviewSample", output), qPrintable(output));
}

QTEST_MAIN(TestTableView)
#include "tst_tableview.moc"
