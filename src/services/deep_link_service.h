#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class QJSEngine;
class QQmlEngine;

// Links that open a title from outside the application, and the share texts
// that carry such links. A link is taken only when it belongs to the
// configured web site (http or https, same host and port, under the site's
// path) or uses the application's own scheme ("rudavizezarizi://movie/42"),
// names a film or series ("/movie/<id>", "/series/<id>/..."), carries no
// fragment and an id of digits or a UUID. Accepted links are announced by
// titleRequested; the root decides when to open the details page.
class DeepLinkService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static inline const QString kAppScheme = QStringLiteral("rudavizezarizi");
    // Delay before the link the application was started with is handled.
    static constexpr int kInitialLinkDelayMs = 1000;
    static constexpr int kMaxIdLength = 19;

    enum class Kind { Movie, Series };

    struct ShareContent
    {
        QString text;
        QString subject;
    };

    static DeepLinkService &instance();
    static DeepLinkService *create(QQmlEngine *, QJSEngine *);

    // Takes the link this process was started with (handled 1 s later) and
    // follows the links later starts hand over. A second call does nothing.
    static void initialize();
    static void handleDeepLink(const QString &link);
    // Stops following later links; a new initialize follows them again.
    static void dispose();
    static bool isInitialized() { return instance().m_initialized; }

    // The title id a link names; empty when the link is not one to open.
    static QString titleIdFromLink(const QString &link);
    // Digits (at most kMaxIdLength) or a UUID in its 8-4-4-4-12 form.
    static bool isValidTitleId(const QString &id);

    static QString generateMovieLink(const QString &id, const QString &title);
    static QString generateSeriesLink(const QString &id, const QString &title);

    static ShareContent shareContent(const QVariantMap &item, Kind kind);
    // Hand the title's share text to the share sheet; failures are ignored.
    static QCoro::Task<> shareMovie(QVariantMap item);
    static QCoro::Task<> shareSeries(QVariantMap item);

    // For views: the same shares, started without waiting.
    Q_INVOKABLE void shareMovieItem(const QVariantMap &item);
    Q_INVOKABLE void shareSeriesItem(const QVariantMap &item);

Q_SIGNALS:
    // An accepted link named this title.
    void titleRequested(const QString &id);

private:
    DeepLinkService() = default;

    bool m_initialized = false;
    QMetaObject::Connection m_linkSubscription;
};
