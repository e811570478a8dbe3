#pragma once

#include "core/personal/history_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kevora {

/// The rows of the recent screen, newest first: each entry's title and the local time it was
/// started. The entries' addresses carry the account's password, so no role gives them out; the
/// screen's source hands one to the player when it is played.
class RecentListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A RecentListSource makes the model of the recent list")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, ///< "title": the entry's title
        StartedRole,                  ///< "started": when it was started ("5/3  09:07")
    };
    Q_ENUM(Role)

    explicit RecentListModel(QObject* parent = nullptr);

    /// Shows these entries in place of the earlier ones.
    void setEntries(std::vector<HistoryItem> entries);
    /// The entry of a row; null outside the rows.
    const HistoryItem* at(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    std::vector<HistoryItem> m_entries;
};

} // namespace kevora
