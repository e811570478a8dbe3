#pragma once

#include "app/common/stream_item_value.h"
#include "core/catalogue/catalogue_values.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kevora {

/// The rows of the favorites screen: every stored favorite, of every type, in stored order.
class FavoritesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A FavoritesListSource makes the model of the favorites")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1, ///< "name": the item's name
        TypeRole,                    ///< "type": "live", "movie" or "series", as stored
    };
    Q_ENUM(Role)

    explicit FavoritesListModel(QObject* parent = nullptr);

    /// Shows these favorites in place of the earlier ones.
    void setItems(std::vector<StreamItem> items);
    /// The favorite of a row; null outside the rows.
    const StreamItem* at(int row) const;

    /// The whole favorite of a row, for handing it on; an invalid value outside the rows.
    Q_INVOKABLE kevora::StreamItemValue item(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    std::vector<StreamItem> m_items;
};

} // namespace kevora
