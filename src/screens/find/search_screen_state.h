#pragma once

#include "debouncer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class SearchController;

// One search screen (the tab, or one pushed on top of the shell) over the
// one SearchController: the field's text, the suggestion panel, the search
// 500 ms after the last edit, submitting, and which of the body's four
// states shows.
class SearchScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchController *controller READ controller CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool showSuggestions READ showSuggestions NOTIFY showSuggestionsChanged)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyStateChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY loadingTextChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY bodyStateChanged)
    Q_PROPERTY(QString noResultsText READ noResultsText NOTIFY textChanged)
    Q_PROPERTY(QStringList examples READ examples CONSTANT)
public:
    static constexpr int kDebounceMs = 500;
    static constexpr qreal kLoadMoreDistance = 200;

    enum BodyState { Loading, Start, NoResults, Results };
    Q_ENUM(BodyState)

    explicit SearchScreenState(QObject *parent = nullptr);

    SearchController *controller() const { return m_controller; }
    QString text() const { return m_text; }
    bool showSuggestions() const { return m_showSuggestions; }
    BodyState bodyState() const;
    QString loadingText() const;
    QString countText() const;
    QString noResultsText() const;
    QStringList examples() const;

    // The route's {"query": text}: the field holds it and it is searched.
    Q_INVOKABLE void openWith(const QVariant &arguments);
    // The user edited the field; `text` is all of it.
    Q_INVOKABLE void edited(const QString &text);
    // Enter, the field's search action: the trimmed text is searched at once.
    Q_INVOKABLE void submit(const QString &text);
    // A suggestion, a recent or trending search or an example was chosen:
    // the field shows it (see fieldTextRequested) and it is submitted.
    Q_INVOKABLE void choose(const QString &text);
    // The clear button: an empty field and the newest titles.
    Q_INVOKABLE void clear();
    // Escape or a tap outside: the panel closes (the view drops the focus).
    Q_INVOKABLE void dismiss();
    // Arrow Down: with the panel closed and text in the field, it opens.
    Q_INVOKABLE bool openSuggestions();
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);
    Q_INVOKABLE void setContentType(const QString &type);

    bool searchPending() const { return m_debouncer.isPending(); }

Q_SIGNALS:
    void textChanged();
    void showSuggestionsChanged();
    void bodyStateChanged();
    void loadingTextChanged();
    // The field is to show this text (without counting as an edit).
    void fieldTextRequested(const QString &text);
    // The field is to give up the keyboard focus.
    void focusReleaseRequested();

private:
    void setText(const QString &text);
    void setShowSuggestions(bool show);
    int resultCount() const;

    QPointer<SearchController> m_controller;
    Debouncer m_debouncer { kDebounceMs };
    QString m_text;
    bool m_showSuggestions = false;
};
