#include "stateshots.h"

#include "options.h"
#include "pagehost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace MrvView {

namespace {

enum class VisualState { Normal, Hover, Pressed, Disabled, Checked };

struct StateName {
    VisualState state;
    const char *name;
};
const StateName kStates[] = {
    {VisualState::Normal, "normal"},   {VisualState::Hover, "hover"},     {VisualState::Pressed, "pressed"},
    {VisualState::Disabled, "disabled"}, {VisualState::Checked, "checked"},
};

// The library's controls answer to their interface's id through the meta-object; the
// host sees them as the Qt widgets they are and needs none of the library's headers.
constexpr char ControlInterfaceId[] = "IMrvQControlBase";
// The switch has no checked property: it turns by its own press and release.
constexpr char SwitchClass[] = "MrvQtLib::MrvQSwitch";

// A window is grabbed once two grabs this far apart agree (a switch slides, a layout
// settles), at the latest after the limit.
constexpr int SettleStepMs = 60;
constexpr int SettleLimitMs = 3000;

bool isControl(QWidget *w)
{
    return w->qt_metacast(ControlInterfaceId) != nullptr;
}

QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (isControl(w) && w->isVisibleTo(window))
            out << w;
    }
    return out;
}

void sendMouse(QWidget *w, QEvent::Type type)
{
    const QPoint centre = w->rect().center();
    QMouseEvent event(type, centre, w->mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every control of the window in `state`, by the events and properties a person's
// mouse or the host would change (the controls' own state handling paints the rest).
void applyState(QWidget *window, VisualState state)
{
    for (QWidget *w : controlsOf(window)) {
        switch (state) {
        case VisualState::Normal:
            break;
        case VisualState::Hover: {
            w->setAttribute(Qt::WA_UnderMouse, true);
            const QPoint centre = w->rect().center();
            QEnterEvent enter(centre, w->mapTo(w->window(), centre), w->mapToGlobal(centre));
            QCoreApplication::sendEvent(w, &enter);
            break;
        }
        case VisualState::Pressed:
            sendMouse(w, QEvent::MouseButtonPress);
            break;
        case VisualState::Disabled:
            w->setEnabled(false);
            break;
        case VisualState::Checked:
            if (w->property("checkable").toBool()) {
                w->setProperty("checked", true);
            } else if (qstrcmp(w->metaObject()->className(), SwitchClass) == 0) {
                sendMouse(w, QEvent::MouseButtonPress);
                sendMouse(w, QEvent::MouseButtonRelease);
            }
            break;
        }
    }
}

QImage settledGrab(QWidget *window)
{
    QImage last = window->grab().toImage();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < SettleLimitMs) {
        wait(SettleStepMs);
        const QImage now = window->grab().toImage();
        if (now == last)
            break;
        last = now;
    }
    return last;
}

// A press opens the combo boxes' lists; they are closed before the next state.
void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
}

QString stateFileName(const QString &dir, const QString &page, const char *state)
{
    QString name = shotFileName(dir, page);
    name.chop(int(sizeof(".png")) - 1);
    return name + QLatin1Char('.') + QLatin1String(state) + QStringLiteral(".png");
}

} // namespace

QStringList visualStateNames()
{
    QStringList names;
    for (const StateName &s : kStates)
        names << QLatin1String(s.name);
    return names;
}

int renderStateShots(PageHost &host, const Options &options, const QStringList &pages)
{
    bool failed = false;
    int written = 0;
    int pagesWritten = 0;
    QVector<int> firstIds; // the ids --sub refers to: those of the first round
    bool firstRound = true;
    for (const StateName &state : kStates) {
        struct Built {
            QString page;
            QPointer<QWidget> window;
        };
        QVector<Built> built;
        QVector<int> ids;
        QString error;
        for (const QString &page : pages) {
            QWidget *window = nullptr;
            int id = -1;
            if (!host.buildPage(page, error, &window, &id) || !window) {
                if (firstRound)
                    reportError(error); // the same failure in every state: told once
                failed = true;
                continue;
            }
            ids << id;
            built.append({page, window});
        }
        if (firstRound)
            firstIds = ids;
        for (SubPageRequest request : options.subPages) {
            const int at = firstIds.indexOf(request.pageId);
            if (at >= 0 && at < ids.size())
                request.pageId = ids.at(at);
            if (!host.buildSubPage(request, error)) {
                if (firstRound)
                    reportError(error);
                failed = true;
            }
        }
        firstRound = false;

        for (const Built &b : qAsConst(built)) {
            if (!b.window)
                continue;
            QCoreApplication::processEvents(); // shown, polished and laid out
            applyState(b.window, state.state);
            const QImage image = settledGrab(b.window);
            closePopups();
            const QString file = stateFileName(options.shotsDir, b.page, state.name);
            const bool ok = !image.isNull() && QDir().mkpath(QFileInfo(file).absolutePath()) && image.save(file, "PNG");
            if (!ok) {
                reportError(QStringLiteral("cannot write the screenshot '%1'").arg(file));
                failed = true;
            } else {
                ++written;
            }
            b.window->hide();
        }
        pagesWritten = qMax(pagesWritten, built.size());
    }
    if (!failed)
        std::printf("%d page%s in %d states: %d PNG files in %s\n", pagesWritten, pagesWritten == 1 ? "" : "s",
                    int(sizeof(kStates) / sizeof(kStates[0])), written,
                    QDir::toNativeSeparators(options.shotsDir).toLocal8Bit().constData());
    std::fflush(stdout);
    return failed ? ExitFailure : ExitOk;
}

} // namespace MrvView
