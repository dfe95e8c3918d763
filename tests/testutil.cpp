/*
 * Gives the test suites skin folders on disk, pages built from JSON, images to compare, mouse
 * events and a probe control. SkinDir writes into a temporary folder, and load() then hands that
 * folder to the one SkinStore instance, so a loaded skin is shared by the whole process. Probe
 * controls append their construction, loading and finishing to the single list behind probeLog(),
 * in the order in which they happen. File helpers report failure with an empty string, while
 * json() ends the run on bad text.
 */
#include "testutil.h"

#include "MrvPageKit.h"
#include "api/controlfactory.h"
#include "api/pagebuilder.h"
#include "base/jsonutil.h"
#include "skin/skinstore.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QCoreApplication>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>
#include <cstdlib>

namespace MrvTest {

void startLibrary()
{
    initMorvane();
}

QString writeFile(const QString &dir, const QString &relativePath, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(relativePath);
    // Creates the folders in between, so relativePath may name subfolders that do not exist yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QString writeImage(const QString &dir, const QString &relativePath, QSize size, const QColor &color)
{
    const QString path = QDir(dir).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString();
    if (!filledImage(size.width(), size.height(), color).save(path, "PNG"))
        return QString();
    return path;
}

SkinDir::SkinDir() = default;

QString SkinDir::path() const
{
    // The path ends in a slash, and load() passes it on in that form.
    return m_dir.path() + QLatin1Char('/');
}

QString SkinDir::addFile(const QString &relativePath, const QByteArray &bytes)
{
    return writeFile(m_dir.path(), relativePath, bytes);
}

QString SkinDir::addImage(const QString &relativePath, QSize size, const QColor &color)
{
    return writeImage(m_dir.path(), relativePath, size, color);
}

QString SkinDir::setStyleJson(const QByteArray &json)
{
    return addFile(QStringLiteral("style.json"), json);
}

bool SkinDir::load() const
{
    return MrvQtLib::SkinStore::instance().loadSkinDirectory(path());
}

QWidget *buildFromJson(QWidget *target, const QByteArray &json)
{
    return MrvQtLib::buildPageFromText(target, json.constData(), json.constData() + json.size());
}

Page windowFromJson(const QByteArray &json)
{
    Page page;
    // The page owns the window, so the window and the controls in it live as long as the Page
    // does.
    page.window.reset(new MrvQtLib::MrvQWindow(nullptr));
    page.last = buildFromJson(page.window.get(), json);
    return page;
}

QImage grabImage(QWidget *widget)
{
    // Converted to one fixed format so that pixels compare directly with QRgb values. No widget
    // gives a null image.
    return widget ? widget->grab().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

QImage filledImage(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

bool sameColor(QRgb a, QRgb b, int tolerance)
{
    // The tolerance applies to each channel separately: with 1, ff336699 matches ff346799, though
    // two channels differ.
    return std::abs(qAlpha(a) - qAlpha(b)) <= tolerance && std::abs(qRed(a) - qRed(b)) <= tolerance
        && std::abs(qGreen(a) - qGreen(b)) <= tolerance && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString argbText(QRgb c)
{
    // Padded to eight digits so that a zero alpha stays visible: 0x00ff0000 gives #00ff0000.
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local, const QPoint &global,
               Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The local point also serves as the window position, so for a child widget the two are the
    // same. sendEvent delivers before it returns, which lets the event live on the stack.
    QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

ProbeImpl::ProbeImpl(QWidget *owner) : MrvQControlBaseImpl(owner) {}

static QString nameOf(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("0");
}

// Logs an entry such as "load:a in page". With "peek" in attr it adds the geometry of another
// widget in the window at this moment, as in " peek b=10,20 30x40", which shows what was already
// built and placed.
bool ProbeImpl::load(const Json::Value &element)
{
    QString entry = QStringLiteral("load:%1 in %2").arg(nameOf(owner()), nameOf(owner()->parentWidget()));
    const Json::Value *attr = MrvQtLib::jsonMember(element, "attr");
    bool result = loadResult;
    if (attr) {
        QString peek;
        if (MrvQtLib::readUtf8(*attr, "peek", peek)) {
            const QWidget *other = owner()->window()->findChild<QWidget *>(peek);
            // A widget that is not found is logged as 0,0 0x0.
            const QRect g = other ? other->geometry() : QRect();
            entry += QStringLiteral(" peek %1=%2,%3 %4x%5").arg(peek).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        }
        // "loadResult" in attr overrides the member for this load, so JSON alone can make a probe
        // fail.
        MrvQtLib::readBool(*attr, "loadResult", result);
    }
    probeLog() << entry;
    return result;
}

// Paints nothing; it keeps what it was called with, for the test to read afterwards.
void ProbeImpl::draw(QPainter *painter, const QRect &rect)
{
    ++draws;
    drawnState = state();
    drawnRect = rect;
    painterActive = painter && painter->isActive();
}

void ProbeImpl::finish()
{
    int children = 0;
    // Counts direct children that are controls; deeper ones are left out.
    for (QObject *child : owner()->children())
        children += MrvQtLib::controlOf(qobject_cast<QWidget *>(child)) ? 1 : 0;
    probeLog() << QStringLiteral("finish:%1 children=%2").arg(nameOf(owner())).arg(children);
}

ProbeControl::ProbeControl(QWidget *parent) : MrvQControl<QWidget, ProbeImpl>(parent)
{
    probeLog() << QStringLiteral("new:parent=%1").arg(parent ? QStringLiteral("set") : QStringLiteral("0"));
}

QStringList &probeLog()
{
    // Created on first use and shared by all probes. Entries stay until a test clears them.
    static QStringList log;
    return log;
}

void registerProbeType(const char *typeName)
{
    MrvQtLib::registerControlType(typeName, &MrvQtLib::createControlOf<ProbeControl>);
}

Json::Value json(const QByteArray &text)
{
    Json::Value v;
    // Aborts rather than returning an empty value, so a typing error in a test's JSON cannot pass
    // for a result.
    if (!MrvQtLib::parseJson(text.constData(), text.constData() + text.size(), v))
        qFatal("bad test JSON: %s", text.constData());
    return v;
}

QByteArray gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Dark means a qGray below 64, with alpha ignored. The weights matter: pure blue gives 39 and
// counts, pure red gives 87 and does not. The area is not clipped, so it must lie inside the
// image.
bool hasDarkPixel(const QImage &img, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 64)
                return true;
    return false;
}

// Copies the running test program into a folder named MorvaneQtEmulator and runs one test function
// there, so that the child's application path contains that name. output is set only once the
// child has finished.
bool runFromDesignTool(const QObject *test, const char *function, QString &output)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString toolDir = dir.filePath(QStringLiteral("MorvaneQtEmulator"));
    QDir().mkpath(toolDir);
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = toolDir + QLatin1Char('/') + QFileInfo(self).fileName();
    if (!QFile::copy(self, copy))
        return false;
    // Declared after dir and so destroyed first: a child still running after the timeout is killed
    // before its folder is removed.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(copy, {QString::fromUtf8(function)});
    if (!p.waitForFinished(120000))
        return false;
    output = QString::fromLocal8Bit(p.readAll());
    const QString passed = QStringLiteral("PASS   : %1::%2()")
                               .arg(QString::fromUtf8(test->metaObject()->className()), QString::fromUtf8(function));
    // The exit code alone is not enough, since a skipped test also ends with 0; the PASS line of
    // this very function must be there.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && output.contains(passed);
}

QByteArray progressiveJpeg()
{
    QImage photo(24, 16, QImage::Format_RGB32);
    photo.fill(0xff20a040);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(photo);
    return jpeg;
}

// Builds a JPEG with exactly the given number of scans by repeating the last one. With 10 scans
// present and 100 wanted, 90 copies go in before the end marker. Empty if a marker is missing or
// the image already has more scans than asked for.
QByteArray jpegWithScans(int scans)
{
    const QByteArray jpeg = progressiveJpeg();
    const int end = jpeg.lastIndexOf("\xff\xd9");
    const int last = jpeg.lastIndexOf("\xff\xda");
    const int have = MrvQtLib::jpegScanCount(jpeg);
    if (end < 0 || last < 0 || have < 1 || have > scans)
        return QByteArray();
    // From the last start-of-scan marker up to, but not including, the end-of-image marker, which
    // must stay last in the file.
    const QByteArray scan = jpeg.mid(last, end - last);
    return jpeg.left(end) + scan.repeated(scans - have) + jpeg.mid(end);
}

} // namespace MrvTest
