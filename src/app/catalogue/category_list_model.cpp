#include "app/catalogue/category_list_model.h"

using namespace Qt::StringLiterals;

namespace kevora {

CategoryListModel::CategoryListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CategoryListModel::setCategories(const std::vector<Category>& categories) {
    m_entries.clear();
    m_entries.reserve(categories.size() + 2);
    m_entries.push_back({u"ALL"_s, std::nullopt, false, {}});
    m_entries.push_back({u"FAVOURITE"_s, std::nullopt, true, {}});
    for (const Category& category : categories)
        m_entries.push_back({QString::fromStdString(category.categoryName),
                             QString::fromStdString(category.categoryId),
                             false,
                             {}});
    // Full Unicode case mapping, whatever the locale.
    for (Entry& entry : m_entries)
        entry.key = entry.name.toLower();
    refilter();
}

void CategoryListModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    refilter();
    Q_EMIT queryChanged();
}

void CategoryListModel::refilter() {
    const int before = rowCount();
    const QString key = m_query.toLower();
    beginResetModel();
    m_rows.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key.contains(key))
            m_rows.push_back(int(i));
    }
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

QVariantMap CategoryListModel::entry(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    const Entry& entry = m_entries[std::size_t(m_rows[std::size_t(row)])];
    QVariantMap opened{{u"title"_s, entry.name}, {u"favoritesOnly"_s, entry.favoritesOnly}};
    if (entry.categoryId)
        opened.insert(u"categoryId"_s, *entry.categoryId);
    return opened;
}

int CategoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries[std::size_t(m_rows[std::size_t(index.row())])];
    switch (role) {
    case NameRole:
        return entry.name;
    case LabelRole:
        return entry.name.toUpper();
    case FavoritesOnlyRole:
        return entry.favoritesOnly;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const {
    return {{NameRole, "name"}, {LabelRole, "label"}, {FavoritesOnlyRole, "favoritesOnly"}};
}

} // namespace kevora
