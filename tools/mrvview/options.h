#pragma once
// Command line of the preview host.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

namespace MrvView {

// Exit codes, also listed in the usage text.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1; // library, skin, page, sub-page or screenshot failed
constexpr int ExitUsage = 2;   // bad command line

struct SubPageRequest {
    int pageId = -1;
    QString child;
    QString page;
    QString spelling; // as given, for messages
};

struct Options {
    QString skin;
    QVector<SubPageRequest> subPages;
    QString screenshot;
    QStringList pages;
    bool help = false;
    bool watch = false;
    bool designPreview = false;
    bool version = false;
    QString shotsDir;
    bool states = false; // --shots: one PNG per page and visual state
    qreal scale = 1.0; // device pixels per logical pixel (--scale); set as QT_SCALE_FACTOR
    // Internal, set by mrvview itself when it starts its next process:
    QVector<QPoint> positions; // window positions to restore, one per page
    QString cleanupDir;        // temporary copy of the executable to remove
    QString watchShot;         // --watch: PNG of the first window after each (re)load, for tests
};

// Options that mrvview passes to the process it starts itself; not for users.
constexpr char PositionsOption[] = "--internal-positions";
constexpr char CleanupOption[] = "--internal-cleanup";
constexpr char WatchShotOption[] = "--internal-watch-shot";

// --scale F: from 1 (plain) to 4 (the largest density variant a skin may ship).
constexpr qreal MinScale = 1.0;
constexpr qreal MaxScale = 4.0;
bool parseScale(const QString &text, qreal &out, QString &error);

// Parses the arguments after the program name. False with `error` set on a bad command line.
bool parseOptions(const QStringList &arguments, Options &out, QString &error);

// True when the raw command line asks for help (checked before any GUI exists).
bool asksForHelp(int argc, char **argv);
// True when the raw command line asks for the version.
bool asksForVersion(int argc, char **argv);

// "X,Y;X,Y" <-> positions; "-" stands for a page without a window (NoPosition).
constexpr int NoCoordinate = -2147483647 - 1;
inline QPoint noPosition() { return QPoint(NoCoordinate, NoCoordinate); }
QString formatPositions(const QVector<QPoint> &positions);
bool parsePositions(const QString &text, QVector<QPoint> &out);

QString usageText();

// "mrvview: MESSAGE" on stderr.
void reportError(const QString &message);

} // namespace MrvView
