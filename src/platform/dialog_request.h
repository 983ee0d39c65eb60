#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

// One button of a dialog: its label and look, and what pressing it does.
struct DialogButton
{
    enum Style { TextGrey, TextAccent, TextAccentBold, FilledAccent, FilledDanger };

    QString label;
    Style style = TextAccent;
    // Runs when pressed. The dialog closes afterwards with `result` unless
    // `closes` is false (the action then closes it when it wants to).
    std::function<void()> action;
    bool closes = true;
    QVariant result;
};

// A dialog shown over every page. The QML host draws the top-most requests;
// C++ waits for `closed`, whose result is invalid when it was dismissed.
class DialogRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the DialogService")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString details READ details CONSTANT)
    // A line in the message's type between the title and the details.
    Q_PROPERTY(QString lead READ lead WRITE setLead NOTIFY leadChanged)
    Q_PROPERTY(QString look READ look CONSTANT)
    Q_PROPERTY(QVariantList buttons READ buttonList CONSTANT)
    Q_PROPERTY(bool dismissible READ dismissible CONSTANT)
    Q_PROPERTY(bool isClosed READ isClosed NOTIFY closed)
public:
    struct Spec
    {
        QString title;
        QString message;
        QString details; // a smaller grey line between title and message
        // "alert": theme background, 18 px title; "dark": panel 0xFF2B2B2B with
        // white text, 400 px wide on windows wider than 600 px; "permission"
        // and "retry": the dark panel at the host's default width.
        QString look = QStringLiteral("alert");
        std::vector<DialogButton> buttons;
        bool dismissible = false; // a tap outside closes it
    };

    explicit DialogRequest(Spec spec, QObject *parent = nullptr);

    QString title() const { return m_spec.title; }
    QString message() const { return m_spec.message; }
    QString details() const { return m_spec.details; }
    QString lead() const { return m_lead; }
    void setLead(const QString &lead);
    QString look() const { return m_spec.look; }
    bool dismissible() const { return m_spec.dismissible; }
    QVariantList buttonList() const;
    const std::vector<DialogButton> &buttons() const { return m_spec.buttons; }
    bool isClosed() const { return m_closed; }
    QVariant result() const { return m_result; }

    Q_INVOKABLE void press(int index);
    // A tap outside: closes only a dismissible dialog.
    Q_INVOKABLE void tapOutside();
    Q_INVOKABLE void close(const QVariant &result = {});

Q_SIGNALS:
    void closed(const QVariant &result);
    void leadChanged();

private:
    Spec m_spec;
    QString m_lead;
    bool m_closed = false;
    QVariant m_result;
};
