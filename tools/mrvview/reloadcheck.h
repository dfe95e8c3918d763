#pragma once
// --watch: before mrvview starts afresh on a changed skin, the skin checker (mrvlint)
// says whether the skin and the pages still load. When they do not, the reload is not
// made: the last good pages stay on screen with the checker's first error over them.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
class QWidget;

namespace MrvView {

struct SkinCheck {
    bool ran = false;   // the checker was found and answered
    bool fails = false; // it found errors: the skin or a page would fail to load
    QString firstError; // FILE:LINE:COLUMN: error: MESSAGE
};

// mrvlint beside this executable, else the build's own, else on PATH; empty if none.
QString findSkinChecker();

// Runs the checker on `skin` and `pages` (page files as given to mrvview).
SkinCheck checkSkin(const QString &checker, const QString &skin, const QStringList &pages);

// A strip across the top of each window that says why the shown page is not the
// latest; set again on each failed reload.
class ReloadBanners {
public:
    void show(const QVector<QPointer<QWidget>> &windows, const QString &text);

private:
    QVector<QPointer<QLabel>> m_labels;
};

} // namespace MrvView
