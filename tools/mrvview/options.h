#pragma once
// Command line of the preview host.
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
};

// Parses the arguments after the program name. False with `error` set on a bad command line.
bool parseOptions(const QStringList &arguments, Options &out, QString &error);

// True when the raw command line asks for help (checked before any GUI exists).
bool asksForHelp(int argc, char **argv);

QString usageText();

// "mrvview: MESSAGE" on stderr.
void reportError(const QString &message);

} // namespace MrvView
