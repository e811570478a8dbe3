#pragma once

#include "app/common/stream_item_value.h"
#include "app/common/vector_list_model.h"
#include "core/catalogue/catalogue_values.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kevora {

/// The rows of the favorites screen: every stored favorite, of every type, in stored order.
class FavoritesListModel : public VectorListModel<StreamItem> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A FavoritesListSource makes the model of the favorites")

public:
    enum Role {
        NameRole = Qt::UserRole + 1, ///< "name": the item's name
        TypeRole,                    ///< "type": "live", "movie" or "series", as stored
    };
    Q_ENUM(Role)

    explicit FavoritesListModel(QObject* parent = nullptr);

    /// Shows these favorites in place of the earlier ones.
    void setItems(std::vector<StreamItem> items) { setRows(std::move(items)); }

    /// The whole favorite of a row, for handing it on; an invalid value outside the rows.
    Q_INVOKABLE kevora::StreamItemValue item(int row) const;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant rowData(int row, int role) const override;
};

} // namespace kevora
