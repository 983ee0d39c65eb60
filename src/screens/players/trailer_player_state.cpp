/*
 * Stands between the app and a trailer playing in a web page. setArguments() finds the video id
 * and hostPage() builds the HTML around it; the page then reports back through TrailerPageBridge,
 * which passes each call on to the state, while pauseRequested carries a command the other way.
 * The reported play state decides whether the display is kept awake, and its end closes the page.
 * m_closed, set once the page has been left, stops further closing and any new hold on the
 * display.
 */
#include "trailer_player_state.h"

#include "platform/navigator.h"
#include "playback_rules.h"
#include "services/app_settings.h"
#include "trailer_video_id.h"
#include "utils/keyboard_navigation_helper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcTrailerPlayer, "rudaviz.players.trailer")

namespace {

// A value for a script of the page: JSON, with "<" escaped so that no text
// can end the script element.
QString scriptValue(const QString &text)
{
    // QJsonDocument takes an array or object, not a bare string, so the text is wrapped in a
    // one-element array and mid() cuts off the two brackets: ["ab"] becomes "ab" with its quotes.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2);
    return json.replace(QLatin1Char('<'), QLatin1String("\\u003c"));
}

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTrailerPlayer).noquote() << "missing resource" << path;
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The state is also the QObject parent, so the bridge goes with it and needs no null test.
TrailerPageBridge::TrailerPageBridge(TrailerPlayerState *state)
    : QObject(state)
    , m_state(state)
{
}

void TrailerPageBridge::reportReady() { m_state->reportReady(); }
void TrailerPageBridge::reportState(int state) { m_state->reportState(state); }
void TrailerPageBridge::reportTime(double currentTime, double duration) { m_state->reportTime(currentTime, duration); }
void TrailerPageBridge::reportError(int code) { m_state->reportError(code); }

TrailerPlayerState::TrailerPlayerState(QObject *parent)
    : QObject(parent)
    , m_bridge(new TrailerPageBridge(this))
    , m_controls(std::chrono::milliseconds(3000), [this] { emit showControlsChanged(); }, true)
{
}

TrailerPlayerState::~TrailerPlayerState()
{
    m_closed = true;
    m_keepAwake.reset();
}

void TrailerPlayerState::setRoute(RouteEntry *route)
{
    if (m_route == route)
        return;
    m_route = route;
    emit routeChanged();
}

void TrailerPlayerState::setArguments(const QVariantMap &arguments)
{
    if (m_arguments == arguments)
        return;
    m_arguments = arguments;
    // An id handed over as such is taken as it is; an address goes through the parser.
    const QString givenId = arguments.value(QStringLiteral("videoId")).toString();
    // videoId wins when both are given. Without a usable id hostPage() stays empty and the hide
    // delay is not started.
    m_videoId = trailerVideoId(givenId.isEmpty() ? arguments.value(QStringLiteral("url")).toString() : givenId);
    emit argumentsChanged();
    if (m_videoId)
        m_controls.restartDelay();
}

QString TrailerPlayerState::title() const
{
    return m_arguments.value(QStringLiteral("title")).toString();
}

QUrl TrailerPlayerState::hostPageBase() const
{
    // The closing slash matters when iframe_api is resolved against this address: without it the
    // last path part would be replaced instead of extended.
    QString base = AppSettings::instance().trailerEmbedUrl;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base);
}

QString TrailerPlayerState::hostPage() const
{
    if (!m_videoId)
        return {};
    // Read once per process, so a resource that failed to load stays empty for later pages too.
    static const QString page = readResource(QStringLiteral(":/qt/qml/RudavizEzArizi/screens/players/trailer_host.html"));
    static const QString channel = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString base = AppSettings::instance().trailerEmbedUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString html = page;
    html.replace(QLatin1String("%WEB_CHANNEL%"), channel);
    html.replace(QLatin1String("%VIDEO_ID%"), scriptValue(*m_videoId));
    html.replace(QLatin1String("%PLAYER_HOST%"), scriptValue(base));
    html.replace(QLatin1String("%PLAYER_API%"), (hostPageBase().resolved(QUrl(QStringLiteral("iframe_api"))))
                                                         .toString(QUrl::FullyEncoded).toHtmlEscaped());
    return html;
}

QString TrailerPlayerState::positionText() const
{
    return PlaybackRules::clockText(std::chrono::seconds(qint64(m_currentTime)));
}

QString TrailerPlayerState::remainingText() const
{
    // Rounded up while positionText() rounds down, so the two labels add up: at 10.4 of 60 s they
    // read 00:10 and -00:50.
    const qint64 remaining = qMax<qint64>(0, qint64(std::ceil(m_duration - m_currentTime)));
    return QStringLiteral("-") + PlaybackRules::clockText(std::chrono::seconds(remaining));
}

void TrailerPlayerState::reportReady()
{
    if (m_ready)
        return;
    m_ready = true;
    emit playerChanged();
}

void TrailerPlayerState::reportState(int state)
{
    setPlayerState(state);
    if (state == Ended)
        closeScreen();
}

void TrailerPlayerState::reportTime(double currentTime, double duration)
{
    // NaN or infinity from the page would spoil the labels, so such a report is dropped whole.
    if (!std::isfinite(currentTime) || !std::isfinite(duration))
        return;
    // qFuzzyCompare() is relative and of no use against 0; adding 1 lets tiny changes near the
    // start count as equal.
    if (qFuzzyCompare(m_currentTime + 1, currentTime + 1) && qFuzzyCompare(m_duration + 1, duration + 1))
        return;
    m_currentTime = qMax(0.0, currentTime);
    m_duration = qMax(0.0, duration);
    emit timeChanged();
}

void TrailerPlayerState::reportError(int code)
{
    // The embedded player shows its own message.
    qCInfo(lcTrailerPlayer) << "the embedded player reports error" << code;
    setPlayerState(Unstarted);
}

void TrailerPlayerState::setPlayerState(int state)
{
    if (m_playerState == state)
        return;
    m_playerState = state;
    updateKeepAwake();
    emit playerChanged();
}

void TrailerPlayerState::updateKeepAwake()
{
    const bool wanted = !m_closed && m_playerState == Playing;
    if (wanted && !m_keepAwake)
        m_keepAwake.emplace(KeepAwake::instance().acquire());
    else if (!wanted)
        m_keepAwake.reset();
}

void TrailerPlayerState::toggleControls()
{
    m_controls.toggle();
}

void TrailerPlayerState::touch()
{
    m_controls.showIfHidden();
    m_controls.restartDelay();
}

void TrailerPlayerState::toggleFullScreen()
{
    m_isFullScreen = !m_isFullScreen;
    emit isFullScreenChanged();
}

bool TrailerPlayerState::handleKey(int key, bool autoRepeat)
{
    if (KeyboardNavigationHelper::actionFor(key, autoRepeat) != KeyboardNavigationHelper::Back)
        return false;
    if (m_isFullScreen)
        toggleFullScreen();
    else
        closeScreen();
    return true;
}

void TrailerPlayerState::deactivate()
{
    if (m_videoId)
        emit pauseRequested();
    // Playing is turned into Paused at once, without waiting for the page's report, so the display
    // hold ends here; other states stay.
    setPlayerState(m_playerState == Playing ? Paused : m_playerState);
}

void TrailerPlayerState::closeScreen()
{
    if (m_closed)
        return;
    emit closeRequested();
    // Only this page: never a dialog, snack bar or page that lies above it.
    if (!m_route || Navigator::instance().popIfCurrent(m_route)) {
        // m_closed is set only when the page was popped or has no route; with another page above,
        // a later call can try again.
        m_closed = true;
        updateKeepAwake();
    }
}
