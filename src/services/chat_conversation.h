#pragma once

#include "backend/condition.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Which rows of "messages" make up one user's conversation with the support
// desk, and the order they are shown in. E is the user's e-mail address, L
// its local part (the text before the first "@", all of E without one).
class ChatConversation
{
public:
    // The columns the conversation query asks for ("duration" is not one).
    static const QString kColumns;

    explicit ChatConversation(QString email);

    QString email() const { return m_email; }
    QString localPart() const { return m_local; }

    // The marks by which the support desk addresses the user: "[To: L]",
    // "@E" and "@L".
    QStringList addressingMarks() const;

    // A sender address of the support side contains "admin", "support" or "team".
    static bool isSupportSender(const QString &senderEmail);

    // The row is the user's own, addressed to the user, or from the support
    // side carrying one of the addressing marks. Exact and case-sensitive.
    bool contains(const QVariantMap &row) const;

    // The query's filter: sender or receiver is E, or the text holds one of
    // the marks in any letter case. Every value travels as a bound value.
    backend::Condition queryFilter() const;

    // The rows of the conversation, oldest first; a row without a readable
    // "created_at" counts as `now`. With `explain`, each rejected row writes
    // why to standard output.
    QVariantList filterAndSort(const QVariantList &rows, const QDateTime &now, bool explain) const;

    // "created_at" as a time; invalid when missing or unreadable.
    static QDateTime createdAt(const QVariantMap &row);

private:
    QString m_email;
    QString m_local;
};
