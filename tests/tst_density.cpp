// High-density painting: density variants (name@2x.png) found in directories and
// archives and chosen by the device ratio; every kind of image a control draws taken
// from the variant at ratio 2 and 1.5 with the 1x geometry in logical pixels; the 1x
// image scaled smoothly when there is no variant; nine-slices at fractional ratios
// without seams; caches that tell the ratios apart and stay bounded.
//
// Pages are rendered into QImages whose devicePixelRatio is set, as a window's back
// buffer has it under QT_SCALE_FACTOR.
#include "skin/paintcache.h"
#include "skin/skinstore.h"
#include "skin/stylepainter.h"
#include "testutil.h"
#include "testutil_zip.h"

#include <QBuffer>
#include <QPainter>
#include <QStandardItemModel>
#include <QAbstractItemView>
#include <QtMath>
#include <QtTest>
#include <iterator>

using namespace MrvQtLib;

namespace {

// The 1x "mark" is plain red; its @2x variant a checkerboard of two blues, one variant
// pixel per square. A pixel tells which image it came from by its red and blue alone.
constexpr QRgb kBaseRed = 0xffc80000;
constexpr QRgb kVariantBlue = 0xff0000ff;
constexpr QRgb kVariantCyan = 0xff0080ff;
constexpr QRgb kPage = 0xffffffff;
constexpr QRgb kSeamBackground = 0xffff00ff;

bool fromBase(QRgb c) { return qRed(c) >= 150 && qGreen(c) == 0 && qBlue(c) == 0; }
bool fromVariant(QRgb c) { return qRed(c) == 0 && qBlue(c) >= 200; }

QImage checkerboard(int w, int h, QRgb a, QRgb b)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x + y) % 2 ? b : a);
    return img;
}

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Nine regions of their own colour each, margins m (in the image's pixels).
QImage regions(int w, int h, int m, QRgb shade)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int col = x < m ? 0 : (x < w - m ? 1 : 2);
            const int row = y < m ? 0 : (y < h - m ? 1 : 2);
            img.setPixel(x, y, qRgb(40 + 80 * col, 40 + 80 * row, qBlue(shade)));
        }
    return img;
}

struct Count {
    int base = 0, variant = 0, blue = 0, cyan = 0;
    QRect baseBox, variantBox;
};

Count countPixels(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    Count c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (fromBase(p)) {
                ++c.base;
                c.baseBox |= QRect(x, y, 1, 1);
            } else if (fromVariant(p)) {
                ++c.variant;
                c.variantBox |= QRect(x, y, 1, 1);
                c.blue += p == kVariantBlue;
                c.cyan += p == kVariantCyan;
            }
        }
    return c;
}

QImage render(QWidget *w, qreal ratio)
{
    QImage img(qCeil(w->width() * ratio), qCeil(w->height() * ratio), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(kPage);
    w->render(&img);
    return img;
}

QImage canvas(int w, int h, qreal ratio, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage img(qCeil(w * ratio), qCeil(h * ratio), format);
    img.setDevicePixelRatio(ratio);
    img.fill(kSeamBackground);
    return img;
}

int colourCount(const QImage &image, const QRect &area)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(img.pixel(x, y));
    return colours.size();
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestDensity : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void variantNames_data();
    void variantNames();
    void bestVariantForRatio_data();
    void bestVariantForRatio();
    void variantsFromArchive();
    void unusableVariants();
    void variantCacheBoundedAndCounted();

    void imageKindsUseVariant_data();
    void imageKindsUseVariant();
    void noVariantScalesSmoothly_data();
    void noVariantScalesSmoothly();
    void fractionalNineSliceHasNoSeam_data();
    void fractionalNineSliceHasNoSeam();
    void composedCacheKeyedByRatio();
    void turnedTextHasDevicePixels();
    void builtinMarksDrawnAtDeviceRatio();

private:
    MrvTest::SkinDir m_skin;
};

void TestDensity::initTestCase()
{
    MrvTest::startLibrary();
    const QString dir = m_skin.path();
    QVERIFY(!m_skin.setStyleJson(R"({"style":[
        {"type":1,"name":"markNine","drawImg":true,"img":"mark.png","margin":[2,2,2,2]},
        {"type":1,"name":"green","drawImg":false,"clr":"ff00a000"}]})").isEmpty());
    QVERIFY(QDir().mkpath(dir + QStringLiteral("images")));
    auto save = [&](const QImage &img, const char *name) {
        QVERIFY(img.save(dir + QStringLiteral("images/") + QLatin1String(name)));
    };
    save(solid(8, 8, kBaseRed), "mark.png");
    save(checkerboard(16, 16, kVariantBlue, kVariantCyan), "mark@2x.png");
    // Variant choice: 1.5x, 2x and 3x of one image.
    save(solid(10, 10, 0xff101010), "multi.png");
    save(solid(15, 15, 0xff151515), "multi@1.5x.png");
    save(solid(20, 20, 0xff202020), "multi@2x.png");
    save(solid(30, 30, 0xff303030), "multi@3x.png");
    // A hard edge in the middle and no variant.
    QImage edge = solid(8, 8, 0xff000000);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            edge.setPixel(x, y, 0xffffffff);
    save(edge, "plain.png");
    // Nine regions, at 1x and as a variant of other shades.
    save(regions(12, 12, 4, 0xff000010), "nine.png");
    save(regions(24, 24, 8, 0xff0000f0), "nine@2x.png");
    save(regions(12, 12, 4, 0xff000010), "nine1x.png");
    // Unusable: a variant of the wrong size, and one without a base image.
    save(solid(8, 8, kBaseRed), "wrong.png");
    save(solid(15, 16, kVariantBlue), "wrong@2x.png");
    save(solid(16, 16, kVariantBlue), "orphan@2x.png");
    save(solid(8, 8, kBaseRed), "cut.png");
    QByteArray cut;
    {
        QBuffer buffer(&cut);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(checkerboard(16, 16, kVariantBlue, kVariantCyan).save(&buffer, "PNG"));
    }
    cut.chop(cut.size() / 2);
    QVERIFY(!m_skin.addFile(QStringLiteral("images/cut@2x.png"), cut).isEmpty());
    QVERIFY(m_skin.load());
}

void TestDensity::variantNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("variant");
    QTest::newRow("png") << "images/a.png" << 2.0 << "images/a@2x.png";
    QTest::newRow("fraction") << "a.png" << 1.5 << "a@1.5x.png";
    QTest::newRow("dotted folder") << "skin.v2/a" << 3.0 << "skin.v2/a@3x";
    QTest::newRow("backslash") << "img\\b.jpg" << 2.0 << "img\\b@2x.jpg";
    QTest::newRow("no extension fraction") << "a" << 1.25 << "a@1.25x";
}

void TestDensity::variantNames()
{
    QFETCH(QString, name);
    QFETCH(double, factor);
    QFETCH(QString, variant);
    QCOMPARE(SkinStore::variantName(name, factor), variant);
    QString base;
    qreal f = 0;
    QVERIFY(SkinStore::splitVariantName(variant, &base, &f));
    QCOMPARE(base, name);
    QCOMPARE(f, factor);
    // Names that only look like variants.
    for (const char *plain : {"a.png", "@2x.png", "a@x.png", "a@0.5x.png", "a@2y.png", "dir@2x/a.png"})
        QVERIFY2(!SkinStore::splitVariantName(QString::fromLatin1(plain), nullptr, nullptr), plain);
}

void TestDensity::bestVariantForRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("width");
    QTest::newRow("1: the 1x image") << 1.0 << 1.0 << 10;
    QTest::newRow("1.25: next above") << 1.25 << 1.5 << 15;
    QTest::newRow("1.5: exact") << 1.5 << 1.5 << 15;
    QTest::newRow("1.75: next above") << 1.75 << 2.0 << 20;
    QTest::newRow("2: exact") << 2.0 << 2.0 << 20;
    QTest::newRow("2.5: next above") << 2.5 << 3.0 << 30;
    QTest::newRow("4: the largest") << 4.0 << 3.0 << 30;
}

void TestDensity::bestVariantForRatio()
{
    QFETCH(double, ratio);
    QFETCH(double, factor);
    QFETCH(int, width);
    const QImage img = SkinStore::instance().findImageForRatio(QStringLiteral("multi.png"), ratio);
    QCOMPARE(img.width(), width);
    QCOMPARE(img.devicePixelRatio(), factor);
    // The 1x image handed out by findImage stays the 1x one.
    QCOMPARE(SkinStore::instance().findImage(QStringLiteral("multi.png"))->width(), 10);
}

void TestDensity::variantsFromArchive()
{
    // The store keeps the first style.json of any archive: this one has none, so nothing
    // else of the process changes. Names are folded like every archive name.
    MrvTest::ZipBuilder zip;
    zip.add("zipdense/Icon.png", MrvTest::pngBytes(6, 4, 0xff00ff00));
    zip.add("zipdense/icon@2x.png", MrvTest::pngBytes(12, 8, 0xff0000ff), MrvTest::ZipStored);
    const QByteArray bytes = zip.build();
    SkinStore &store = SkinStore::instance();
    store.loadSkinArchiveFromMemory(bytes.constData(), bytes.size());
    const QImage img = store.findImageForRatio(QStringLiteral("zipdense/icon.png"), 2.0);
    QCOMPARE(img.size(), QSize(12, 8));
    QCOMPARE(img.devicePixelRatio(), 2.0);
    QCOMPARE(img.pixel(3, 3), 0xff0000ffu);
    QCOMPARE(store.findImageForRatio(QStringLiteral("zipdense/icon.png"), 1.0).size(), QSize(6, 4));
    QVERIFY(m_skin.load()); // back to the directory skin for the other cases
}

void TestDensity::unusableVariants()
{
    SkinStore &store = SkinStore::instance();
    // Not twice the base in both directions: the 1x image is used.
    const QImage wrong = store.findImageForRatio(QStringLiteral("wrong.png"), 2.0);
    QCOMPARE(wrong.size(), QSize(8, 8));
    QCOMPARE(wrong.devicePixelRatio(), 1.0);
    // A damaged variant: the 1x image, and no second decode at the next paint.
    QCOMPARE(store.findImageForRatio(QStringLiteral("cut.png"), 2.0).size(), QSize(8, 8));
    const int decodes = store.decodeCount();
    QCOMPARE(store.findImageForRatio(QStringLiteral("cut.png"), 2.0).size(), QSize(8, 8));
    QCOMPARE(store.findImageForRatio(QStringLiteral("wrong.png"), 2.0).size(), QSize(8, 8));
    QCOMPARE(store.decodeCount(), decodes);
    // No base: nothing, at any ratio, and nothing painted.
    QVERIFY(store.findImageForRatio(QStringLiteral("orphan.png"), 2.0).isNull());
    QImage img = canvas(20, 20, 2.0);
    {
        QPainter p(&img);
        StylePainter::drawIcon(&p, QStringLiteral("orphan.png"), IconPlacement(), 0, 0, 20, 20);
        StylePainter::drawImageStyle(&p, QStringLiteral("orphan.png"), 2, 2, 2, 2, false, 0, 0, 20, 20);
    }
    QCOMPARE(countPixels(img).variant, 0);
    // The ratio of a device that is not above 1 takes the 1x image.
    for (const qreal r : {0.5, 1.0, qQNaN()})
        QCOMPARE(store.findImageForRatio(QStringLiteral("mark.png"), r).size(), QSize(8, 8));
}

void TestDensity::variantCacheBoundedAndCounted()
{
    MrvTest::SkinDir big;
    QVERIFY(!big.setStyleJson(R"({"style":[]})").isEmpty());
    // Each variant decodes to 16 MiB: six of them do not fit the cache together.
    constexpr int kImages = 6;
    for (int i = 0; i < kImages; ++i) {
        QVERIFY(!big.addImage(QStringLiteral("b%1.png").arg(i), QSize(1024, 1024), Qt::red).isEmpty());
        QVERIFY(!big.addImage(QStringLiteral("b%1@2x.png").arg(i), QSize(2048, 2048), Qt::blue).isEmpty());
    }
    SkinStore &store = SkinStore::instance();
    store.releaseSkin();
    const qint64 builtins = store.decodedImageBytes(); // the 1x built-in marks are not counted
    QCOMPARE(builtins, qint64(0));
    QVERIFY(big.load());
    const qint64 bases = builtins + qint64(kImages) * 1024 * 1024 * 4;
    for (int i = 0; i < kImages; ++i)
        QVERIFY(store.findImage(QStringLiteral("b%1.png").arg(i)));
    QCOMPARE(store.decodedImageBytes(), bases);
    // The first variant is counted with the 1x images.
    QCOMPARE(store.findImageForRatio(QStringLiteral("b0.png"), 2.0).width(), 2048);
    QCOMPARE(store.decodedImageBytes(), bases + 2048 * 2048 * 4);
    for (int i = 1; i < kImages; ++i)
        QCOMPARE(store.findImageForRatio(QStringLiteral("b%1.png").arg(i), 2.0).width(), 2048);
    QVERIFY(store.decodedImageBytes() <= bases + kVariantCacheBytes);
    QVERIFY(store.decodedImageBytes() > bases);
    store.releaseSkin();
    QCOMPARE(store.decodedImageBytes(), builtins);
    QVERIFY(m_skin.load());
}

void TestDensity::imageKindsUseVariant_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("ownSize"); // drawn at its own size, not stretched
    const struct {
        const char *kind;
        const char *element;
        bool ownSize = true;
    } kinds[] = {
        {"nine-slice", R"({"type":"qtbutton","x":10,"y":10,"w":40,"h":20,"style":[["markNine",0,0]]})", false},
        {"button icon",
         R"({"type":"qtbutton","x":10,"y":10,"w":40,"h":20,"style":[["green",0,0]],"attr":{"iconPath":"mark.png"}})"},
        {"check mark", R"({"type":"qtcheckbox","x":10,"y":10,"w":40,"h":20,"attr":{"iconPath":"mark.png"}})"},
        {"radio mark", R"({"type":"qtradiobox","x":10,"y":10,"w":40,"h":20,"attr":{"iconPath":"mark.png"}})"},
        {"slider thumb",
         R"({"type":"qtslider","x":10,"y":10,"w":80,"h":20,"style":[["markNine",0,4]],"attr":{"thumbW":10,"thumbH":12}})", false},
        {"scroll-bar icon", R"({"type":"qtscrollview","x":10,"y":10,"w":60,"h":60,"child":[
            {"type":"qtcontainer","x":0,"y":0,"w":50,"h":300},
            {"type":"qtscrollbar","w":16,"style":[["green",0,0],["green",0,2],["green",0,6],["green",0,10]],
             "attr":{"upicon":"mark.png","downicon":"mark.png","thumbicon":"mark.png"}}]})"},
        {"combo arrow", R"({"type":"qtcombobox","x":10,"y":10,"w":80,"h":20,"attr":{"btnIcon":"mark.png"}})"},
        {"template list image", R"({"type":"qtlistview","name":"rows","x":10,"y":10,"w":100,"h":80,
            "attr":{"itemHeight":20},"child":[{"type":"qtcontainer","x":0,"y":0,"w":100,"h":20,"child":[
              {"type":"qtpicture","x":3,"y":5,"w":8,"h":8,"attr":{"path":"mark.png","fill":false}}]}]})"},
        {"table check marks", R"({"type":"qtdatagrid","name":"rows","x":10,"y":10,"w":120,"h":90,
            "attr":{"checkstyle":true,"checkedImg":"mark.png","uncheckImg":"mark.png"}})"},
        {"image centred", R"({"type":"qtpicture","x":10,"y":10,"w":30,"h":20,"attr":{"path":"mark.png","fill":false}})"},
        {"image stretched", R"({"type":"qtpicture","x":10,"y":10,"w":30,"h":20,"attr":{"path":"mark.png"}})", false},
    };
    for (const qreal ratio : {2.0, 1.5})
        for (const auto &k : kinds)
            QTest::addRow("%s at %g", k.kind, ratio) << QByteArray(k.element) << double(ratio) << k.ownSize;
}

void TestDensity::imageKindsUseVariant()
{
    QFETCH(QByteArray, element);
    QFETCH(double, ratio);
    QFETCH(bool, ownSize);
    MrvTest::Page page = MrvTest::windowFromJson("{\"w\":160,\"h\":120,\"elements\":[" + element + "]}");
    QVERIFY(page.last);
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r)
        model.setItem(r, 1, new QStandardItem(QStringLiteral("row")));
    if (auto *view = page.window->findChild<QAbstractItemView *>(QStringLiteral("rows")))
        view->setModel(&model);
    page.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));

    const Count plain = countPixels(render(page.window.get(), 1.0));
    QVERIFY2(plain.base > 0 && plain.variant == 0, "at 1x the 1x image is drawn");
    const Count dense = countPixels(render(page.window.get(), ratio));
    QVERIFY2(dense.variant > 0, "the variant is drawn");
    QCOMPARE(dense.base, 0);

    // Where it is drawn is the 1x geometry in logical pixels: at 2x exactly, at 1.5x to the
    // device pixel that rounding decides.
    const QRect &one = plain.baseBox;
    const QRect &box = dense.variantBox;
    const int tolerance = ratio == 2.0 ? 0 : 1;
    const QString where = QStringLiteral("1x %1, at %2: %3").arg(rectText(one)).arg(ratio).arg(rectText(box));
    QVERIFY2(qAbs(box.left() - one.left() * ratio) <= tolerance, qPrintable(where));
    QVERIFY2(qAbs(box.top() - one.top() * ratio) <= tolerance, qPrintable(where));
    QVERIFY2(qAbs(box.right() + 1 - (one.right() + 1) * ratio) <= tolerance, qPrintable(where));
    QVERIFY2(qAbs(box.bottom() + 1 - (one.bottom() + 1) * ratio) <= tolerance, qPrintable(where));
    QVERIFY2(qAbs(dense.variant - plain.base * ratio * ratio) <= 2 * (box.width() + box.height()) * tolerance + 1,
             qPrintable(QStringLiteral("%1 pixels at 1x, %2 at %3").arg(plain.base).arg(dense.variant).arg(ratio)));
    if (ratio == 2.0 && ownSize) {
        // The variant's own pixels, one for one: its checkerboard is all there.
        QCOMPARE(dense.blue + dense.cyan, dense.variant);
        QVERIFY(qAbs(dense.blue - dense.cyan) <= dense.variant / 8);
    } else if (ratio == 2.0) {
        QVERIFY2(dense.blue > 0 && dense.cyan > 0, "the corners are the variant's own pixels");
    }
}

void TestDensity::noVariantScalesSmoothly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("ratio");
    for (const qreal ratio : {2.0, 1.5}) {
        QTest::addRow("icon at %g", ratio) << 0 << double(ratio);
        QTest::addRow("nine-slice at %g", ratio) << 1 << double(ratio);
        QTest::addRow("whole image at %g", ratio) << 2 << double(ratio);
    }
}

void TestDensity::noVariantScalesSmoothly()
{
    QFETCH(int, kind);
    QFETCH(double, ratio);
    const QString name = QStringLiteral("plain.png");
    auto paint = [&](qreal r) {
        QImage img = canvas(20, 20, r);
        QPainter p(&img);
        if (kind == 0)
            StylePainter::drawIcon(&p, name, IconPlacement(), 4, 4, 8, 8);
        else if (kind == 1)
            StylePainter::drawImageStyle(&p, name, 1, 1, 1, 1, false, 4, 4, 8, 8);
        else
            StylePainter::drawWholeImage(&p, name, QRect(4, 4, 8, 8));
        return img;
    };
    const QImage one = paint(1.0);
    const QImage dense = paint(ratio);
    const int before = colourCount(one, QRect(4, 4, 8, 8));
    const int device = qRound(8 * ratio);
    const int at = qRound(4 * ratio);
    const int after = colourCount(dense, QRect(at, at, device, device));
    QCOMPARE(before, 2);
    QVERIFY2(after > before, qPrintable(QStringLiteral("%1 colours at 1x, %2 at %3").arg(before).arg(after).arg(ratio)));
    // Still all the image's: nothing of the background shows inside or at the edges.
    const QImage argb = dense.convertToFormat(QImage::Format_ARGB32);
    for (int y = at; y < at + device; ++y)
        for (int x = at; x < at + device; ++x)
            QVERIFY2(qRed(argb.pixel(x, y)) == qGreen(argb.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestDensity::fractionalNineSliceHasNoSeam_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("antialiased");
    for (const qreal ratio : {1.25, 1.5, 1.75})
        for (const char *image : {"nine.png", "nine1x.png"})
            for (const bool repeat : {false, true})
                for (const bool aa : {false, true})
                    QTest::addRow("%s at %g%s%s", image, ratio, repeat ? ", repeated centre" : "",
                                  aa ? ", antialiased" : "")
                        << QString::fromLatin1(image) << double(ratio) << repeat << aa;
}

void TestDensity::fractionalNineSliceHasNoSeam()
{
    QFETCH(QString, image);
    QFETCH(double, ratio);
    QFETCH(bool, repeat);
    QFETCH(bool, antialiased);
    // Odd positions and sizes put every edge between device pixels somewhere.
    const QRect target(3, 5, 37, 23);
    QImage img = canvas(50, 40, ratio);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        StylePainter::drawImageStyle(&p, image, 4, 4, 4, 4, repeat, target.x(), target.y(), target.width(),
                                     target.height());
    }
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    auto edge = [&](qreal v) { return qFloor(v * ratio + 0.5); };
    const QRect device(QPoint(edge(target.left()), edge(target.top())),
                       QPoint(edge(target.left() + target.width()) - 1, edge(target.top() + target.height()) - 1));
    const bool variant = image == QLatin1String("nine.png");
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            const bool inside = device.contains(x, y);
            // Inside: the image's own colours, neither background nor a blend with it.
            const bool ok = inside ? (qAlpha(c) == 255 && qBlue(c) == (variant ? 0xf0 : 0x10) &&
                                      qRed(c) >= 40 && qGreen(c) >= 40)
                                   : c == kSeamBackground;
            if (!ok)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3 (target %4 in device pixels)")
                                     .arg(x).arg(y).arg(MrvTest::argbText(c), rectText(device))));
        }
}

void TestDensity::composedCacheKeyedByRatio()
{
    // One painting per ratio, straight and through the cache, in turn: each cached one must
    // equal its own straight one, so no ratio may be served another's composition.
    auto paint = [](qreal ratio, QImage::Format format) {
        QImage img = canvas(60, 40, ratio, format);
        QPainter p(&img);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine.png"), 4, 4, 4, 4, false, 3, 5, 41, 27);
        StylePainter::drawImageStyle(&p, QStringLiteral("nine1x.png"), 4, 4, 4, 4, true, 7, 2, 33, 31);
        return img;
    };
    const qreal ratios[] = {2.0, 1.5, 1.0, 1.25, 2.0};
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        QVector<QImage> straight;
        setPaintCachingEnabled(false);
        for (const qreal r : ratios)
            straight.append(paint(r, format));
        setPaintCachingEnabled(true);
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < int(std::size(ratios)); ++i)
                QVERIFY2(paint(ratios[i], format) == straight[i],
                         qPrintable(QStringLiteral("ratio %1, format %2, round %3").arg(ratios[i]).arg(format).arg(round)));
    }
    QVERIFY(paintCachingEnabled());
}

void TestDensity::turnedTextHasDevicePixels()
{
    // A plain 2x upscale has every aligned 2x2 block of one colour; text laid out at the
    // device's pixels has detail inside the blocks, as horizontal text does.
    FontRecord font;
    font.color = Qt::black;
    font.size = 14;
    auto detailedBlocks = [&](bool horizontal) {
        QImage img = canvas(40, 80, 2.0);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            StylePainter::drawText(&p, QStringLiteral("Mw"), font, 0, 0, 40, 80, horizontal);
        }
        int detailed = 0;
        for (int y = 0; y + 1 < img.height(); y += 2)
            for (int x = 0; x + 1 < img.width(); x += 2) {
                const QRgb c = img.pixel(x, y);
                detailed += img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c || img.pixel(x + 1, y + 1) != c;
            }
        return detailed;
    };
    const int turned = detailedBlocks(false);
    const int plain = detailedBlocks(true);
    QVERIFY2(plain > 0 && turned * 2 > plain,
             qPrintable(QStringLiteral("blocks with detail: horizontal %1, turned %2").arg(plain).arg(turned)));
}

void TestDensity::builtinMarksDrawnAtDeviceRatio()
{
    SkinStore &store = SkinStore::instance();
    for (const auto &c : {std::make_pair(1.5, 2), std::make_pair(2.0, 2), std::make_pair(3.0, 3)}) {
        const QImage mark = store.findImageForRatio(QStringLiteral("IDB_UNCHECK"), c.first);
        QCOMPARE(mark.size(), QSize(16, 16) * c.second);
        QCOMPARE(mark.devicePixelRatio(), qreal(c.second));
    }
    // The default check box at ratio 2: its square's lines are drawn at two device pixels,
    // fully opaque; the 1x mark scaled up would blend every line pixel with its surroundings.
    MrvTest::Page page = MrvTest::windowFromJson(R"({"w":60,"h":40,"elements":[
        {"type":"qtcheckbox","x":10,"y":10,"w":40,"h":20}]})");
    QVERIFY(page.last);
    page.window->show();
    const QImage img = render(page.window.get(), 2.0).convertToFormat(QImage::Format_ARGB32);
    int opaqueLine = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            opaqueLine += img.pixel(x, y) == 0xffccccccu;
    QVERIFY2(opaqueLine >= 150, qPrintable(QString::number(opaqueLine)));
}

QTEST_MAIN(TestDensity)
#include "tst_density.moc"
