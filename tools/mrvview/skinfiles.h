#pragma once
// The files of a skin as the preview host needs them: its page files, for --shots, and
// what to watch, for --watch.
#include <QString>
#include <QStringList>

namespace MrvView {

// Page files of a skin directory or archive: every .json file but the top-level
// style.json, relative to the skin, sorted. False with `error` set when the skin cannot
// be read.
bool listPageFiles(const QString &skin, QStringList &out, QString &error);

// Entry names of a ZIP archive (files only, not directories or empty files), as stored.
bool listArchiveEntries(const QString &archive, QStringList &out);

// Whether a file or folder of a skin directory takes part in it: hidden names (".git",
// an editor's ".main.json.swp") and backup files ("main.json~") do not.
bool isSkinPath(const QString &relativePath);

} // namespace MrvView
