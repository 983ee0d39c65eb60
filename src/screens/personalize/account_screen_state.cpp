/*
 * Fills the account form from the signed-in user and saves a changed name. save() checks the name,
 * raises the saving flag and starts updateProfile() detached, which sends the name and reports the
 * outcome in a dialog or a snack bar. The flag stays up until the request has ended, and a further
 * save() is ignored until then.
 */
#include "account_screen_state.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "platform/detached_task.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "providers/edge_provider.h"
#include "utils/feedback.h"
#include "utils/validator.h"

#include <QPointer>

namespace {

// Built outside the coroutine: g++ 12 cannot compile QStringLiteral there.
QVariantMap nameOnly(const QString &name)
{
    return { { QStringLiteral("name"), name } };
}

void reportFailure(const QString &failure)
{
    kDefaultDialog2(QStringLiteral("Error"), failure);
}

void reportSuccess()
{
    const QColor green(0xFF4CAF50);
    SnackBarQueue::messenger().show({ QStringLiteral("Profile updated successfully"), {}, green,
                                      Qt::white, 4000, true, 6 });
}

QString notConfigured()
{
    return QStringLiteral("The back end is not configured");
}

} // namespace

AccountScreenState::AccountScreenState(QObject *parent)
    : QObject(parent)
{
    AuthController *auth = Registry::global().tryFind<AuthController>();
    // Without a controller or a signed-in user, the address and the name stay empty.
    const std::optional<backend::AuthUser> user = auth ? auth->user() : std::nullopt;
    if (!user)
        return;
    m_email = user->email;
    const QVariantMap &metadata = user->userMetadata;
    // The test is for the key, not its value: an empty "name" still wins over "username", and the
    // address is used only when both keys are absent.
    if (metadata.contains(QStringLiteral("name")))
        m_initialName = metadata.value(QStringLiteral("name")).toString();
    else if (metadata.contains(QStringLiteral("username")))
        m_initialName = metadata.value(QStringLiteral("username")).toString();
    else
        m_initialName = m_email;
}

QString AccountScreenState::initials(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // The first two words count: "red green blue" gives RG and "red" gives R. Skipping empty parts
    // keeps double spaces from counting as words.
    const QStringList parts = name.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return name.left(1).toUpper();
    return (parts.at(0).left(1) + parts.at(1).left(1)).toUpper();
}

void AccountScreenState::save(const QString &name)
{
    if (m_saving)
        return;
    const std::optional<QString> invalid = Validator::validateName(name);
    // This runs for a valid name too, where the empty string clears the message left by an earlier
    // attempt.
    setNameError(invalid.value_or(QString()));
    if (invalid)
        return;
    setSaving(true);
    startDetached(updateProfile(name.trimmed()), QStringLiteral("AccountScreenState: update profile"));
}

// The name is taken by value so that the coroutine has its own copy after save() has returned.
QCoro::Task<> AccountScreenState::updateProfile(QString name)
{
    QPointer<AccountScreenState> self(this);
    QString failure;
    try {
        backend::SupabaseClient *client = Registry::global().find<EdgeProvider>()->client();
        // Throwing sends a missing client down the same path as a failed request, so both end in
        // the error dialog.
        if (!client)
            throw std::runtime_error(notConfigured().toStdString());
        // Only the name: the sign-in address is not the metadata's to change.
        co_await client->auth().updateUserMetadata(nameOnly(name));
    } catch (const backend::BackendError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // A failure is reported before the check on the screen, so the user learns of it even after
    // leaving the page. The success message and saved() need the screen to be alive.
    if (!failure.isEmpty())
        reportFailure(failure);
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        reportSuccess();
        emit self->saved();
    }
    // Lowered after success and failure alike, so that the user can save again.
    self->setSaving(false);
}

void AccountScreenState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit isSavingChanged();
}

void AccountScreenState::setNameError(const QString &error)
{
    if (error == m_nameError)
        return;
    m_nameError = error;
    emit nameErrorChanged();
}
