#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace backend {
class SupabaseClient;
}

// The filter's results: the films and seasons of the chosen type and VJs,
// kept by genre here, loaded again whenever a genre or VJ chip is removed.
// Only the newest load's answer is shown; a load that fails keeps what is
// shown.
class FilterDisplayScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString type READ type NOTIFY choiceChanged)
    Q_PROPERTY(QStringList genreNames READ genreNames NOTIFY choiceChanged)
    Q_PROPERTY(QStringList vjNames READ vjNames NOTIFY choiceChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    explicit FilterDisplayScreenState(QObject *parent = nullptr);
    explicit FilterDisplayScreenState(backend::SupabaseClient *client, QObject *parent = nullptr);

    QString type() const { return m_type; }
    QStringList genreNames() const { return m_genreNames; }
    QVariantList vjIds() const { return m_vjIds; }
    QStringList vjNames() const { return m_vjNames; }
    QVariantList results() const { return m_results; }
    bool isLoading() const { return m_loadsRunning > 0; }

    // The filter screen's choice {type, genreNames, vjIds, vjNames}; loads.
    Q_INVOKABLE void openWith(const QVariant &choice);
    Q_INVOKABLE void removeGenre(int index);
    Q_INVOKABLE void removeVj(int index);
    // 6 columns on windows wider than 600 px, else 3.
    Q_INVOKABLE static int columnsFor(qreal windowWidth) { return windowWidth > 600 ? 6 : 3; }
    // A film opens its details; a season opens its series'.
    Q_INVOKABLE static void openResult(const QVariantMap &row);
    Q_INVOKABLE static void openSearch();

    QCoro::Task<> load();

Q_SIGNALS:
    void choiceChanged();
    void resultsChanged();
    void isLoadingChanged();

private:
    void startLoad();
    void changeLoads(int step);

    QPointer<backend::SupabaseClient> m_client;
    QString m_type = QStringLiteral("All Types");
    QStringList m_genreNames;
    QVariantList m_vjIds;
    QStringList m_vjNames;
    QVariantList m_results;
    int m_loadsRunning = 0;
    quint64 m_ticket = 0;
};
