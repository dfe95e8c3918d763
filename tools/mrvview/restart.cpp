/*
 * Starts the program again and never returns to the caller when that succeeds. The design-preview
 * path places the running executable under a new temporary folder, records in the environment what
 * the new process needs, then hands the filtered arguments to restartAs. The environment has to be
 * set before that last call, because the new process inherits it. Code after restartAs therefore
 * runs only on failure, and it removes the folder again.
 */
#include "restart.h"

#include "options.h"
#include "pagehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#  include <unistd.h>
#endif

namespace MrvView {

namespace {
// Shared by the code that names the folder and the check in removeDesignToolCopy, which refuses
// any folder whose name starts otherwise.
constexpr char TempPrefix[] = "mrvview-";
} // namespace

QString runningExecutable()
{
#ifdef Q_OS_LINUX
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty())
        return self;
#endif
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// A recorded path that is no longer executable is ignored, and the running file is used instead.
QString originalExecutable()
{
    const QString fromEnv = qEnvironmentVariable(ExecutableEnv);
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isExecutable())
        return fromEnv;
    return runningExecutable();
}

QStringList withoutOptions(const QStringList &args, const QStringList &drop)
{
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--")) {
            // From "--" on everything is an operand, so it is copied unchanged, the "--" included,
            // even where it looks like a dropped option.
            out += args.mid(i);
            break;
        }
        bool dropped = false;
        for (const QString &name : drop) {
            if (a == name) {
                // With "--x" dropped, "--x 5 page" leaves "page". If the name comes last, the
                // index passes the end and the loop stops.
                ++i; // and its value
                dropped = true;
                break;
            }
            // The "=" is part of the match, so dropping "--x" keeps "--xy=1".
            if (a.startsWith(name + QLatin1Char('='))) {
                dropped = true;
                break;
            }
        }
        if (!dropped)
            out << a;
    }
    return out;
}

bool restartAs(const QString &exe, const QStringList &args, QString &error)
{
    // Replacing the process discards the stdio buffers, so output still held in them would be
    // lost.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef Q_OS_UNIX
    // Owns the strings that argv points into: it is filled completely before any pointer is taken
    // and must live until execv.
    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(exe));
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    error = QStringLiteral("cannot start '%1': %2").arg(exe, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
#else
    if (!QProcess::startDetached(exe, args)) {
        error = QStringLiteral("cannot start '%1'").arg(exe);
        return false;
    }
    std::exit(0);
#endif
}

bool restartUnderDesignToolName(const QStringList &args, QString &error)
{
    const QString exe = runningExecutable();
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + QLatin1String(TempPrefix) + QStringLiteral("XXXXXX"));
#ifdef Q_OS_UNIX
    // mkdtemp writes the chosen name over the X's in place, which is why the folder is read back
    // from pattern below.
    if (!::mkdtemp(pattern.data())) {
        error = QStringLiteral("cannot make a temporary folder for --design-preview: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
#endif
    const QString dir = QFile::decodeName(pattern);
    const QString folder = dir + QLatin1Char('/') + QLatin1String(DesignToolFolder);
    // Keeps the file name, giving for example /tmp/mrvview-ab12cd/MorvaneQtEmulator/mrvview.
    const QString target = folder + QLatin1Char('/') + QFileInfo(exe).fileName();
    bool placed = QDir().mkpath(folder);
#ifdef Q_OS_UNIX
    // A hard link shows its own path in /proc/self/exe; a symbolic link would not.
    placed = placed && (::link(QFile::encodeName(exe).constData(), QFile::encodeName(target).constData()) == 0
                        || QFile::copy(exe, target));
#else
    placed = placed && QFile::copy(exe, target);
#endif
    if (!placed) {
        error = QStringLiteral("cannot place a copy of '%1' in '%2' for --design-preview").arg(exe, folder);
        removeDesignToolCopy(dir);
        return false;
    }
    // The copy lies elsewhere: tell it where its library is and which executable the
    // user ran.
    if (qEnvironmentVariableIsEmpty("MRVPAGEKIT_LIBRARY")) {
        const QString library = PageKitLibrary::findLibraryFile(QFileInfo(exe).absolutePath());
        if (!library.isEmpty())
            qputenv("MRVPAGEKIT_LIBRARY", QFile::encodeName(library));
    }
    if (qEnvironmentVariableIsEmpty(ExecutableEnv))
        qputenv(ExecutableEnv, QFile::encodeName(exe));
    QStringList childArgs = withoutOptions(args, {QLatin1String(CleanupOption)});
    childArgs << QLatin1String(CleanupOption) << dir;
    const bool ok = restartAs(target, childArgs, error);
    // Reached only when the restart failed; otherwise the folder is left to the new process, which
    // is told its name by the cleanup option.
    removeDesignToolCopy(dir);
    return ok;
}

void removeDesignToolCopy(const QString &dir)
{
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.fileName().startsWith(QLatin1String(TempPrefix)))
        return;
    QDir d(dir);
    const QString folder = QLatin1String(DesignToolFolder);
    if (d.exists(folder)) {
        QDir inner(d.filePath(folder));
        for (const QString &f : inner.entryList(QDir::Files | QDir::Hidden | QDir::System))
            inner.remove(f);
        // Works from the inside out, as rmdir removes only empty folders; a folder holding
        // anything unexpected stays.
        d.rmdir(folder);
    }
    QDir().rmdir(dir);
}

} // namespace MrvView
