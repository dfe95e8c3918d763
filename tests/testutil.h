#pragma once
// Helpers shared by the test suites (white-box: they use the linked core, not the
// loaded libMrvPageKit.so).
//
//   MrvTest::startLibrary();                       // initMorvane in this process
//   MrvTest::SkinDir skin;                         // a skin directory in a temp folder
//   skin.setStyleJson(R"({"style": [...]})");
//   skin.addImage("images/bg.png", {8, 8}, Qt::red);
//   QVERIFY(skin.load());                          // SkinStore::loadSkinDirectory
//   auto page = MrvTest::windowFromJson(R"({"elements": [...]})");
//   QRgb c = MrvTest::grabImage(page.window.get()).pixel(3, 3);
//   MrvTest::registerProbeType();                  // "tstprobe": a control that logs
#include "api/window.h"
#include "core/control.h"

#include <QByteArray>
#include <QRect>
#include <json/json.h>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace MrvTest {

// Runs initMorvane of the linked library in this test process: proxy style,
// every registered type, design-preview detection, built-in images. Repeatable.
void startLibrary();

// Writes `bytes` to dir/relativePath, creating folders; the full path, or empty on failure.
QString writeFile(const QString &dir, const QString &relativePath, const QByteArray &bytes);
// Saves a PNG of `size` filled with `color` to dir/relativePath; the full path or empty.
QString writeImage(const QString &dir, const QString &relativePath, QSize size, const QColor &color);

// A skin directory in a temporary folder, removed with the object.
class SkinDir {
public:
    SkinDir();
    bool isValid() const { return m_dir.isValid(); }
    // The directory, ending in '/'.
    QString path() const;
    QString addFile(const QString &relativePath, const QByteArray &bytes);
    QString addImage(const QString &relativePath, QSize size, const QColor &color);
    QString setStyleJson(const QByteArray &json);
    // SkinStore::loadSkinDirectory on this directory (the store keeps the
    // directory until another one is set).
    bool load() const;

private:
    QTemporaryDir m_dir;
};

// Page text built into `target` as the page builder does with a file (page keys
// apply only when target is a page window). The builder's result: null = failure.
QWidget *buildFromJson(QWidget *target, const QByteArray &json);

struct Page {
    std::unique_ptr<MrvQtLib::MrvQWindow> window; // always set
    QWidget *last = nullptr;                      // builder result; null = the page failed
};
// A new, not yet shown page window with `json` built into it.
Page windowFromJson(const QByteArray &json);

// The widget rendered into an ARGB32 image (QWidget::grab).
QImage grabImage(QWidget *widget);
// An ARGB32 image filled with `color`.
QImage filledImage(int width, int height, const QColor &color);
// Channel-wise comparison with a tolerance (antialiasing, rounding).
bool sameColor(QRgb a, QRgb b, int tolerance = 0);
// "#aarrggbb" for QCOMPARE messages.
QString argbText(QRgb c);

// Sends a mouse event with explicit local and global positions (QTest's helpers
// cannot set the global position or held buttons of a move).
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local, const QPoint &global,
               Qt::MouseButton button, Qt::MouseButtons buttons);

// A minimal control for tests of the builder and of parents of controls. It logs
// into probeLog(), in order:
//   "new:parent=0"                     constructed (by the factory: without parent)
//   "load:NAME in PARENT"              its state object's load (common keys already read)
//   "  peek OTHER=x,y wxh"             appended to the load entry when "attr" has
//                                      "peek": "OTHER" (a widget of the same window)
//   "finish:NAME children=N"           finishLoad (N direct child controls)
// "attr" key "loadResult" (bool, default: the loadResult member) is what load
// returns. Its draw paints nothing and records what it was given.
// No Q_OBJECT: its meta-object is the state base's, as for a state object of a
// control without signals of its own.
class ProbeImpl : public MrvQtLib::MrvQControlBaseImpl {
public:
    explicit ProbeImpl(QWidget *owner);
    bool load(const Json::Value &element);
    void draw(QPainter *painter, const QRect &rect) override;
    void finish() override;

    bool loadResult = true;
    int draws = 0;
    int drawnState = -1;
    QRect drawnRect;
    bool painterActive = false;
};

class ProbeControl : public MrvQtLib::MrvQControl<QWidget, ProbeImpl> {
    Q_OBJECT
    Q_INTERFACES(MrvQtLib::IMrvQControlBase)
public:
    explicit ProbeControl(QWidget *parent = nullptr);
    QString typeName() override { return QStringLiteral("tstprobe"); }
};

QStringList &probeLog();
// Registers ProbeControl under `typeName` with the linked control factory.
void registerProbeType(const char *typeName = "tstprobe");

// Parses test JSON; a syntax error in a test's own text stops the test run.
Json::Value json(const QByteArray &text);
// `text` in the GBK encoding that "text" and "tooltip" keys are read in (in a skin
// without "encoding": "utf-8").
QByteArray gbk(const QString &text);

// True when some pixel of `area` is dark (grey level below 64): text or ink drawn there.
bool hasDarkPixel(const QImage &img, const QRect &area);

// A small progressive JPEG of a flat 24 x 16 photo, as Qt writes it.
QByteArray progressiveJpeg();
// The same JPEG with its last scan repeated until it has `scans` scans
// (empty when it cannot be made).
QByteArray jpegWithScans(int scans);

// Runs the test function `function` of `test` in a copy of this test executable
// placed under a directory named MorvaneQtEmulator, so that the library starts in
// design-preview mode there. True when that run passed; `output` gets its log.
bool runFromDesignTool(const QObject *test, const char *function, QString &output);

} // namespace MrvTest
