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

// The filter tab: one type, any genres and any VJs chosen on tiles, read once
// from the catalogue (the newest films' posters as the tiles' backgrounds);
// Submit opens the results with copies of the choice.
class FilterScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QStringList types READ types CONSTANT)
    Q_PROPERTY(QString selectedType READ selectedType NOTIFY choiceChanged)
    Q_PROPERTY(QVariantList genres READ genres NOTIFY listsChanged)
    Q_PROPERTY(QVariantList vjs READ vjs NOTIFY listsChanged)
    Q_PROPERTY(QVariantList genreSelected READ genreSelected NOTIFY choiceChanged)
    Q_PROPERTY(QVariantList vjSelected READ vjSelected NOTIFY choiceChanged)
    Q_PROPERTY(QStringList selectedGenres READ selectedGenres NOTIFY choiceChanged)
    Q_PROPERTY(QVariantList selectedVjIds READ selectedVjIds NOTIFY choiceChanged)
    Q_PROPERTY(QStringList selectedVjNames READ selectedVjNames NOTIFY choiceChanged)
    Q_PROPERTY(QVariantList backdropMovies READ backdropMovies NOTIFY listsChanged)
public:
    static constexpr int kBackdropCount = 10;
    static constexpr int kTileWidth = 120;

    explicit FilterScreenState(QObject *parent = nullptr);
    // A state over a client of its own (tests); loads at once.
    explicit FilterScreenState(backend::SupabaseClient *client, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    QStringList types() const;
    QString selectedType() const { return m_selectedType; }
    QVariantList genres() const { return m_genres; }
    QVariantList vjs() const { return m_vjs; }
    QVariantList genreSelected() const { return m_genreSelected; }
    QVariantList vjSelected() const { return m_vjSelected; }
    QStringList selectedGenres() const { return m_selectedGenres; }
    QVariantList selectedVjIds() const { return m_selectedVjIds; }
    QStringList selectedVjNames() const { return m_selectedVjNames; }
    QVariantList backdropMovies() const { return m_backdrop; }

    Q_INVOKABLE void chooseType(int index);
    Q_INVOKABLE void toggleGenre(int index);
    Q_INVOKABLE void toggleVj(int index);
    Q_INVOKABLE void reset();
    // The results screen's argument: {type, genreNames, vjIds, vjNames}.
    Q_INVOKABLE QVariantMap choice() const;
    Q_INVOKABLE void submit() const;
    // The poster behind the tile at that position of its section; empty for none.
    Q_INVOKABLE QString backgroundFor(int index) const;
    // At least one column, one per 120 px of the window.
    Q_INVOKABLE static int columnsFor(qreal windowWidth);

Q_SIGNALS:
    void isLoadingChanged();
    void listsChanged();
    void choiceChanged();

private:
    QCoro::Task<> load();
    static QVariantList falseFlags(qsizetype count);

    QPointer<backend::SupabaseClient> m_client;
    bool m_loading = true;
    QString m_selectedType = QStringLiteral("All Types");
    QVariantList m_backdrop;
    QVariantList m_genres;
    QVariantList m_vjs;
    QVariantList m_genreSelected;
    QVariantList m_vjSelected;
    QStringList m_selectedGenres;
    QVariantList m_selectedVjIds;
    QStringList m_selectedVjNames;
};
