#include "watch.h"

#include "skinfiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace MrvView {

namespace {
// Editors write a file in several steps; wait for them to finish before comparing.
constexpr int SettleMs = 150;
constexpr qint64 HashedFileLimit = 4 * 1024 * 1024;
} // namespace

SkinWatcher::SkinWatcher(const QString &skin, QObject *parent)
    : QObject(parent), m_skin(QFileInfo(skin).absoluteFilePath())
{
    m_directory = QFileInfo(m_skin).isDir();
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &SkinWatcher::settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    watchAll();
    m_start = snapshot();
}

SkinWatcher::Snapshot SkinWatcher::snapshot() const
{
    Snapshot s;
    const auto add = [&s](const QFileInfo &info) {
        Stamp stamp;
        stamp.size = info.size();
        stamp.modified = info.lastModified().toMSecsSinceEpoch();
        // The time alone may not tell two saves in the same millisecond apart.
        if (info.isFile() && info.size() <= HashedFileLimit) {
            QFile f(info.absoluteFilePath());
            if (f.open(QIODevice::ReadOnly))
                stamp.contents = qHash(f.readAll());
        }
        s.insert(info.absoluteFilePath(), stamp);
    };
    if (!m_directory) {
        add(QFileInfo(m_skin));
        return s;
    }
    const QDir root(m_skin);
    QDirIterator it(m_skin, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isSkinPath(root.relativeFilePath(path)))
            add(it.fileInfo());
    }
    return s;
}

void SkinWatcher::watchAll()
{
    QStringList paths;
    if (!m_directory) {
        paths << m_skin << QFileInfo(m_skin).absolutePath();
    } else {
        paths << m_skin;
        const QDir root(m_skin);
        QDirIterator it(m_skin, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isSkinPath(root.relativeFilePath(path)))
                paths << path;
        }
    }
    m_watcher.addPaths(paths);
}

void SkinWatcher::rearm()
{
    watchAll();
    m_start = snapshot();
    m_fired = false;
}

void SkinWatcher::settle()
{
    if (m_fired)
        return;
    // A file replaced by rename is a new file: watch what is there now.
    watchAll();
    if (snapshot() == m_start)
        return; // only hidden or backup files changed, or nothing at all
    m_fired = true;
    emit skinChanged();
}

} // namespace MrvView
