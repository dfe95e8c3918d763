#include "reloadcheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace MrvView {

namespace {

// The checker built with the same Qt as this mrvview (mrvlint, mrvlint-qt6).
constexpr char CheckerName[] = MRVVIEW_CHECKER_NAME;
// The checker probes every control type first; a skin check takes well under this.
constexpr int CheckTimeoutMs = 60000;
constexpr int CheckerErrorsExit = 2;
// A PAGE that is not a file of the skin is read from disk by the library, where the
// checker does not look: that is no reason to hold the reload back.
constexpr char NotInSkin[] = "the skin has no page file";
constexpr char BannerName[] = "mrvviewReloadError";
constexpr int BannerPadding = 16; // the style's left and right padding
constexpr char BannerStyle[] = "QLabel#mrvviewReloadError { background: #b00020; color: white; padding: 4px 8px; }";

QString lineOf(const QJsonObject &d)
{
    QString where = d.value(QStringLiteral("path")).toString();
    const int line = d.value(QStringLiteral("line")).toInt();
    if (line > 0)
        where += QStringLiteral(":%1:%2").arg(line).arg(d.value(QStringLiteral("column")).toInt());
    return QStringLiteral("%1: error: %2").arg(where, d.value(QStringLiteral("message")).toString());
}

} // namespace

QString findSkinChecker()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(CheckerName);
    const QString built = QString::fromUtf8(MRVVIEW_CHECKER_PATH);
    for (const QString &candidate : {beside, built}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return QStandardPaths::findExecutable(QLatin1String(CheckerName));
}

SkinCheck checkSkin(const QString &checker, const QString &skin, const QStringList &pages)
{
    SkinCheck result;
    if (checker.isEmpty())
        return result;
    QProcess p;
    p.start(checker, QStringList{QStringLiteral("--json"), QStringLiteral("--"), skin} + pages);
    if (!p.waitForFinished(CheckTimeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return result;
    }
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    if (!root.contains(QStringLiteral("diagnostics")))
        return result;
    result.ran = true;
    if (p.exitCode() != CheckerErrorsExit)
        return result;
    for (const QJsonValue &v : root.value(QStringLiteral("diagnostics")).toArray()) {
        const QJsonObject d = v.toObject();
        if (d.value(QStringLiteral("severity")).toString() == QLatin1String("error")
            && !d.value(QStringLiteral("message")).toString().startsWith(QLatin1String(NotInSkin))) {
            result.fails = true;
            result.firstError = lineOf(d);
            break;
        }
    }
    return result;
}

void ReloadBanners::show(const QVector<QPointer<QWidget>> &windows, const QString &text)
{
    for (const QPointer<QLabel> &label : qAsConst(m_labels))
        delete label.data();
    m_labels.clear();
    for (const QPointer<QWidget> &window : windows) {
        if (!window)
            continue;
        auto *label = new QLabel(window);
        label->setObjectName(QLatin1String(BannerName));
        label->setStyleSheet(QLatin1String(BannerStyle));
        label->setTextFormat(Qt::PlainText);
        // One line, so that the page stays visible below it; the whole text is on
        // stderr and in the tool tip.
        const QString full = QStringLiteral("Not reloaded: %1").arg(text);
        label->setToolTip(full);
        label->setFixedWidth(window->width());
        label->ensurePolished();
        const QMargins m = label->contentsMargins();
        label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight,
                                                       window->width() - m.left() - m.right() - BannerPadding));
        label->adjustSize();
        label->move(0, 0);
        label->raise();
        label->show();
        m_labels.append(label);
    }
}

} // namespace MrvView
