// Not a suite: the client as it ships, plus one hook that opens the film
// player once the shell shows (after signing in), on the catalogue's film
// PLAYER_DEMO_FILM_ID (default 3), and shows its controls. For looking at
// the player on the OpenGL path: xvfb-run ... player_demo_runner
#include "movie_player_state.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "startup.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

QCoro::Task<> openFilm(QString id)
{
    const EdgeResponse detail = co_await Registry::global().find<EdgeProvider>()->getDetail(id);
    const QVariantMap film = detail.body.value(QStringLiteral("data")).toMap();
    qInfo() << "player demo: opening" << film.value(QStringLiteral("title")).toString();
    Navigator::instance().pushNamed(Routes::MoviePlayer, film);
}

void showControlsOncePlaying()
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(250);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            for (MoviePlayerState *state : window->findChildren<MoviePlayerState *>()) {
                if (state->isInitialized() && state->positionSeconds() >= 2) {
                    state->showControlsIfHidden();
                    qInfo() << "player demo: controls shown";
                    poll->deleteLater();
                    return;
                }
            }
        }
    });
    poll->start();
}

void openFilmWhenTheShellShows()
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(250);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        RouteEntry *current = Navigator::instance().current();
        if (!current || current->pattern() != Routes::Shell)
            return;
        poll->deleteLater();
        const QString id = qEnvironmentVariable("PLAYER_DEMO_FILM_ID", QStringLiteral("3"));
        startDetached(openFilm(id), QStringLiteral("Opening the demo film"));
        showControlsOncePlaying();
    });
    poll->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(openFilmWhenTheShellShows)

int main(int argc, char *argv[])
{
    return runMainApp(argc, argv);
}
