/*
 * Holds one dialog's state from its spec to its single answer. A press, an outside tap or a direct
 * call ends in close(), which stores the result before emitting closed, so listeners can already
 * read it.
 */
#include "dialog_request.h"

DialogRequest::DialogRequest(Spec spec, QObject *parent)
    : QObject(parent)
    , m_spec(std::move(spec))
{
}

QVariantList DialogRequest::buttonList() const
{
    // Indexed by DialogButton::Style, so both orders must match: FilledDanger is 4 and gives
    // "filledDanger".
    static const char *styles[] = { "textGrey", "textAccent", "textAccentBold", "filledAccent",
                                    "filledDanger" };
    QVariantList list;
    for (const DialogButton &button : m_spec.buttons)
        list.append(QVariantMap { { QStringLiteral("label"), button.label },
                                  { QStringLiteral("style"), QString::fromLatin1(styles[button.style]) } });
    return list;
}

void DialogRequest::press(int index)
{
    if (m_closed || index < 0 || index >= int(m_spec.buttons.size()))
        return;
    // A copy keeps the action alive while it runs, whatever happens to the request meanwhile.
    const DialogButton button = m_spec.buttons[size_t(index)];
    // Closing first lets the action open another dialog on top; the request
    // itself is deleted later, so running the action after it is safe.
    if (button.closes)
        close(button.result);
    if (button.action)
        button.action();
}

void DialogRequest::tapOutside()
{
    if (m_spec.dismissible)
        close();
}

void DialogRequest::close(const QVariant &result)
{
    if (m_closed)
        return;
    // Set before the signal, so a handler that calls close() again returns at once and closed is
    // emitted only once.
    m_closed = true;
    m_result = result;
    Q_EMIT closed(result);
}

void DialogRequest::setLead(const QString &lead)
{
    if (m_lead == lead)
        return;
    m_lead = lead;
    emit leadChanged();
}
