#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rows the support chat shows, oldest first, with what each bubble
// derives from its row and the signed-in user's e-mail address.
class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the chat screen's state owns it")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        RowRole = Qt::UserRole + 1,
        IdRole,
        TypeRole,
        TextRole,   // the trimmed message
        RichTextRole,
        UrlRole,
        OwnRole,
        FromSupportRole,
        LabelRole,  // "🔧 Support Team" or "System" on rows that are not own
        TimeRole,
        StatusMarkRole, // "sent", "delivered", "read" or "clock"
        DurationRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setUserEmail(const QString &email) { m_email = email; }
    QString userEmail() const { return m_email; }

    void replace(const QVariantList &rows);
    void append(const QVariantMap &row);
    // Replaces the row with this id; false when none has it.
    bool replaceRow(const QString &id, const QVariantMap &row);
    // Removes every row with this id.
    void removeId(const QString &id);
    QVariantList rows() const { return m_rows; }
    // The first row with this id; invalid when none has it.
    QVariant rowWithId(const QString &id) const;
    bool contains(const QString &id) const { return rowWithId(id).isValid(); }
    // A row's id ("temp_..." while it is being sent).
    static QString idOf(const QVariant &row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The bubble's look: own, from the support team, its label.
    static bool isOwn(const QVariantMap &row, const QString &email);
    static bool isFromSupportTeam(const QVariantMap &row, const QString &email);

Q_SIGNALS:
    void countChanged();

private:
    QVariantList m_rows;
    QString m_email;
};
