#pragma once
// Starting mrvview afresh in the same process (exec): for --watch, which rebuilds pages
// in a new process because the library's skin store only ever adds, and for
// --design-preview, which the library detects from the executable's path.
#include <QString>
#include <QStringList>

namespace MrvView {

// The folder name that puts the library into design-preview mode.
constexpr char DesignToolFolder[] = "MorvaneQtEmulator";
// The executable that the user ran, kept across a design-preview restart so that a
// --watch reload starts from it again (the temporary copy is gone by then).
constexpr char ExecutableEnv[] = "MRVVIEW_EXECUTABLE";

// Path of the running executable as the library sees it (/proc/self/exe on Linux).
QString runningExecutable();
// The executable to start again: the one the user ran.
QString originalExecutable();

// `args` without the options named in `drop` (each with its value, in both the
// "--name VALUE" and "--name=VALUE" forms).
QStringList withoutOptions(const QStringList &args, const QStringList &drop);

// Replaces this process by `exe` run with `args`; returns only on failure.
bool restartAs(const QString &exe, const QStringList &args, QString &error);

// Runs mrvview again through a hard link (or, across file systems, a copy) of itself in
// a new temporary folder named MorvaneQtEmulator, with `args` and the cleanup option
// naming that folder. Returns only on failure.
bool restartUnderDesignToolName(const QStringList &args, QString &error);

// Removes a folder made by restartUnderDesignToolName, and nothing else.
void removeDesignToolCopy(const QString &dir);

} // namespace MrvView
