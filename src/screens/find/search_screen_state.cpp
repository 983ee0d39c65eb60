/*
 * Connects one search field and its result body to the shared controller. An edit updates the text
 * and the suggestion panel at once but leaves the search to the debouncer, while submitting,
 * choosing or opening with a query searches directly. The body state is not stored: it is worked
 * out from the row count, the loading flag and the text, so a change in one of these has to emit
 * bodyStateChanged. Without a controller the field and panel still work, and the result count is
 * 0.
 */
#include "search_screen_state.h"

#include "controllers/search_controller.h"
#include "backend/supabase_client.h"
#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "services/app_settings.h"

namespace {

// The one controller, registered by the first screen once the catalogue's
// gateway is there.
SearchController *sharedController()
{
    // Without an EdgeProvider no controller is created here; one that is already registered is
    // still used. The result can therefore be null, and the callers below check for it.
    Registry &registry = Registry::global();
    if (!registry.isRegistered<EdgeProvider>())
        return registry.tryFind<SearchController>();
    return SearchController::ensureRegistered();
}

} // namespace

SearchScreenState::SearchScreenState(QObject *parent)
    : QObject(parent), m_controller(sharedController())
{
    // The controller is looked up only once, so a screen built without one stays without one.
    if (!m_controller)
        return;
    TitleListModel *results = m_controller->results();
    // countText is notified by this signal too, so it must also fire when the count changes but
    // the state remains Results.
    const auto changed = [this] { Q_EMIT bodyStateChanged(); };
    connect(results, &TitleListModel::countChanged, this, changed);
    connect(m_controller, &SearchController::isLoadingChanged, this, changed);
    connect(m_controller, &SearchController::hasMoreChanged, this, changed);
    connect(m_controller, &SearchController::queryChanged, this, &SearchScreenState::loadingTextChanged);
}

SearchScreenState::BodyState SearchScreenState::bodyState() const
{
    // Loading needs an empty list: fetching a further page under 20 rows stays Results. It is
    // tested before Start, so an empty field whose first rows are on their way shows Loading. With
    // the text "abc", no rows and no loading, the state is NoResults.
    const bool empty = resultCount() == 0;
    if (m_controller && m_controller->isLoading() && empty)
        return Loading;
    if (m_text.isEmpty() && empty)
        return Start;
    return empty ? NoResults : Results;
}

QString SearchScreenState::loadingText() const
{
    // The controller's query is shown, not m_text, because the field can already be ahead of the
    // search that is running.
    return QStringLiteral("Searching for \"%1\"...").arg(m_controller ? m_controller->query() : QString());
}

QString SearchScreenState::countText() const
{
    const int count = resultCount();
    if (count == 0)
        return {};
    return count == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(count);
}

QString SearchScreenState::noResultsText() const
{
    return QStringLiteral("Try searching for \"%1\" with different keywords").arg(m_text);
}

QStringList SearchScreenState::examples() const
{
    return { QStringLiteral("Action movies"), QStringLiteral("Comedy series"),
             QStringLiteral("VJ ") + AppSettings::instance().searchExampleVj, QStringLiteral("2024 movies") };
}

void SearchScreenState::openWith(const QVariant &arguments)
{
    const QVariant query = arguments.toMap().value(QStringLiteral("query"));
    // A missing or null query leaves the screen as it is, whereas an empty string goes on and is
    // searched.
    if (!query.isValid() || query.isNull())
        return;
    const QString text = query.toString();
    setText(text);
    Q_EMIT fieldTextRequested(text);
    if (m_controller)
        m_controller->startSearch(text);
}

void SearchScreenState::edited(const QString &text)
{
    setText(text);
    // One character closes the panel and two open it. The length is taken untrimmed, so spaces
    // count.
    if (text.size() < 2) {
        setShowSuggestions(false);
    } else {
        setShowSuggestions(true);
        if (m_controller)
            m_controller->startSuggestions(text);
    }
    // The call runs later, when the screen or the controller may be gone, so both are checked
    // again. The text is captured by value and stays that of this edit. Blank text empties the
    // list instead of searching.
    QPointer<SearchScreenState> self(this);
    m_debouncer.call([self, text] {
        if (!self || !self->m_controller)
            return;
        if (!text.trimmed().isEmpty())
            self->m_controller->startSearch(text);
        else
            self->m_controller->results()->clear();
    });
}

void SearchScreenState::submit(const QString &text)
{
    // A search still waiting from the last edit is dropped first, or it would run after this one
    // and replace its results. Blank text starts no search but still closes the panel and releases
    // the focus.
    m_debouncer.cancel();
    setShowSuggestions(false);
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && m_controller)
        m_controller->startSearch(trimmed);
    Q_EMIT focusReleaseRequested();
}

void SearchScreenState::choose(const QString &text)
{
    // submit() does not store the text, and fieldTextRequested does not count as an edit, so
    // m_text has to be set here.
    setText(text);
    Q_EMIT fieldTextRequested(text);
    submit(text);
}

void SearchScreenState::clear()
{
    setText({});
    Q_EMIT fieldTextRequested({});
    if (m_controller)
        m_controller->startSearch({});
    setShowSuggestions(false);
}

void SearchScreenState::dismiss()
{
    setShowSuggestions(false);
    Q_EMIT focusReleaseRequested();
}

bool SearchScreenState::openSuggestions()
{
    // The result tells the caller whether this call opened the panel. One character is enough
    // here, unlike in edited().
    if (m_showSuggestions || m_text.isEmpty())
        return false;
    if (m_controller)
        m_controller->startSuggestions(m_text);
    setShowSuggestions(true);
    return true;
}

void SearchScreenState::scrolled(qreal offset, qreal maxExtent)
{
    // With an extent of 1000 loading starts from offset 800. A list too short to scroll, with
    // extent 0, passes the test as well.
    if (m_controller && offset >= maxExtent - kLoadMoreDistance)
        m_controller->startLoadMore();
}

void SearchScreenState::setContentType(const QString &type)
{
    if (m_controller)
        m_controller->setContentType(type);
}

void SearchScreenState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    // The text decides between Start and NoResults, so the body state may change along with it.
    Q_EMIT bodyStateChanged();
}

void SearchScreenState::setShowSuggestions(bool show)
{
    if (show == m_showSuggestions)
        return;
    m_showSuggestions = show;
    Q_EMIT showSuggestionsChanged();
}

int SearchScreenState::resultCount() const
{
    return m_controller ? m_controller->results()->count() : 0;
}
