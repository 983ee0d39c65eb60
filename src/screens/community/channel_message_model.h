#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The channel's posts, oldest first so that the newest sits at the end of
// the list, with each card's text, media and date.
class ChannelMessageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the channel screen's state owns it")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { TextRole = Qt::UserRole + 1, RichTextRole, UrlRole, IsPictureRole, DateRole };

    using QAbstractListModel::QAbstractListModel;

    // The posts as a delivery gives them, newest first.
    void replace(const QVariantList &newestFirst);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A picture when the address ends in ".jpg", ".png", ".jpeg" or ".webp"
    // (exact lower case); any other address is a link tile.
    static bool isPictureAddress(const QString &url);

Q_SIGNALS:
    void countChanged();

private:
    QVariantList m_rows;
};
