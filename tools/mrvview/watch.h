#pragma once
// --watch: notices that a file of the skin changed. A directory skin is watched with
// all its folders and files; an archive skin as its file (and its folder, for editors
// and build steps that replace the file).
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

namespace MrvView {

class SkinWatcher : public QObject {
    Q_OBJECT
public:
    explicit SkinWatcher(const QString &skin, QObject *parent = nullptr);

    // Takes the skin as it is now as the start, and signals again on the next change.
    void rearm();

signals:
    // Once the skin's files differ from what they were at start (name, size or time);
    // a burst of events from one save gives one signal.
    void skinChanged();

private:
    struct Stamp {
        qint64 size = 0;
        qint64 modified = 0; // ms
        uint contents = 0;   // hash of the bytes, for files small enough to read
        bool operator==(const Stamp &o) const { return size == o.size && modified == o.modified && contents == o.contents; }
    };
    using Snapshot = QHash<QString, Stamp>;
    Snapshot snapshot() const;
    void watchAll();
    void settle();

    QString m_skin;
    bool m_directory = false;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    Snapshot m_start;
    bool m_fired = false;
};

} // namespace MrvView
