#pragma once
// The host side of MrvPageKit: the library loaded at run time by its exported names, and
// the pages built through it.
#include "MrvPageKit.h"

#include <QLibrary>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

namespace MrvView {

struct SubPageRequest;

class PageKitLibrary {
public:
    // Loads the library (MRVPAGEKIT_LIBRARY, else beside the executable, else in
    // ../lib or the install's library folder next to it, else the build's own, else by
    // its soname) and resolves the five functions.
    bool load(QString &error);
    QString fileName() const { return m_library.fileName(); }
    // The library file that load() opens when MRVPAGEKIT_LIBRARY is not set, for an
    // executable in `exeDir`; empty when none of the usual places has it.
    static QString findLibraryFile(const QString &exeDir);

    decltype(&initMorvane) init = nullptr;
    decltype(&mrvLoadSkinFile) loadSkinFile = nullptr;
    decltype(&mrvSetSkinFilePath) setSkinFilePath = nullptr;
    decltype(&mrvCreatePageByFileName) createPage = nullptr;
    decltype(&mrvCreateSubPageByFileName) createSubPage = nullptr;

private:
    bool open(const QString &path, QString &error);
    QLibrary m_library;
};

class PageHost {
public:
    explicit PageHost(PageKitLibrary &library) : m_lib(library) {}

    bool loadSkin(const QString &skin, QString &error);
    // Builds one page; on success its window is remembered under the returned id (and
    // stored in `window` when given, its page id in `id`).
    bool buildPage(const QString &page, QString &error, QWidget **window = nullptr, int *id = nullptr);
    bool buildSubPage(const SubPageRequest &request, QString &error);
    // Once pages and sub-pages are built: the close, minimize and maximize buttons of
    // every page act on their window.
    void connectCaptionButtons();
    // Window of the first page built, or null.
    QWidget *firstWindow() const;

private:
    PageKitLibrary &m_lib;
    QMap<int, QPointer<QWidget>> m_windows;
    QString m_skinDirectory; // absolute, once a directory skin is loaded
    bool m_skinIsArchive = false;
};

// Writes the window to a PNG after its first paint, then ends the event loop with the
// result. A window that never paints is grabbed after a grace period all the same.
// With `exitWhenDone` false the loop goes on, and the file appears at once complete
// (written aside, then renamed), so that a reader waiting for it never sees half of it.
class ScreenshotTaker : public QObject {
    Q_OBJECT
public:
    ScreenshotTaker(QWidget *window, const QString &fileName, bool exitWhenDone = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take();

    QPointer<QWidget> m_window;
    QString m_fileName;
    bool m_exitWhenDone = true;
    bool m_scheduled = false;
    bool m_done = false;
};

// --shots: writes each window to its PNG file after its first paint, then ends the event
// loop: 0 when every page was built and written, else 1.
class ShotSeries : public QObject {
    Q_OBJECT
public:
    struct Shot {
        QPointer<QWidget> window;
        QString fileName;
        bool scheduled = false;
        bool done = false;
    };
    ShotSeries(const QVector<Shot> &shots, bool failedBefore);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(int index);
    void takeRemaining();

    QVector<Shot> m_shots;
    bool m_failed = false;
    int m_left = 0;
};

// The PNG file of a page in DIR: the page file's name without ".json", with ".png".
QString shotFileName(const QString &dir, const QString &page);

} // namespace MrvView
