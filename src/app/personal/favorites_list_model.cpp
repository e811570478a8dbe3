/*
 * Serves stored favorites to a view as name and type texts, and a whole favorite by its row.
 */
#include "app/personal/favorites_list_model.h"

namespace kevora {

FavoritesListModel::FavoritesListModel(QObject* parent)
    : VectorListModel(parent) {}

StreamItemValue FavoritesListModel::item(int row) const {
    // at() can answer null, so the pointer is tested before it is dereferenced; rowData() gets a
    // reference and has no such case.
    const StreamItem* favorite = at(row);
    return favorite ? StreamItemValue(*favorite) : StreamItemValue();
}

QVariant FavoritesListModel::rowData(int row, int role) const {
    const StreamItem& item = rowAt(row);
    switch (role) {
    case NameRole:
        return QString::fromStdString(item.name);
    case TypeRole:
        return QString::fromStdString(item.type);
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoritesListModel::roleNames() const {
    return {{NameRole, "name"}, {TypeRole, "type"}};
}

} // namespace kevora
