#include "app/personal/favorites_list_model.h"

namespace kevora {

FavoritesListModel::FavoritesListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void FavoritesListModel::setItems(std::vector<StreamItem> items) {
    const int before = rowCount();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

const StreamItem* FavoritesListModel::at(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    return &m_items[std::size_t(row)];
}

StreamItemValue FavoritesListModel::item(int row) const {
    const StreamItem* favorite = at(row);
    return favorite ? StreamItemValue(*favorite) : StreamItemValue();
}

int FavoritesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FavoritesListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StreamItem& item = m_items[std::size_t(index.row())];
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
