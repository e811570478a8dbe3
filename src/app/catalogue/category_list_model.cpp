/*
 * Holds the entries of a categories screen, each with a lower-case search key, and supplies the
 * filtering base class with matching indices and cell data. Filtering makes shown rows differ from
 * entry indices, so row lookups go through entryOf().
 */
#include "app/catalogue/category_list_model.h"

using namespace Qt::StringLiterals;

namespace kevora {

CategoryListModel::CategoryListModel(QObject* parent)
    : FilteredListModel(parent) {}

void CategoryListModel::setCategories(const std::vector<Category>& categories) {
    m_entries.clear();
    // Room for the server's categories plus the two fixed entries.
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
    // Must come last, because filtering reads the keys filled in just above.
    refilter();
}

std::vector<std::uint32_t> CategoryListModel::rowsPassing(const QString& query) const {
    const QString key = query.toLower();
    std::vector<std::uint32_t> rows;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // An empty query is contained in every key and keeps all entries. With ALL, FAVOURITE and
        // News, the query "A" becomes "a" and yields the indices 0 and 1.
        if (m_entries[i].key.contains(key))
            rows.push_back(std::uint32_t(i));
    }
    return rows;
}

QVariantMap CategoryListModel::entry(int row) const {
    if (!isRow(row))
        return {};
    const Entry& entry = m_entries[entryOf(row)];
    QVariantMap opened{{u"title"_s, entry.name}, {u"favoritesOnly"_s, entry.favoritesOnly}};
    // The fixed entries have no id, so the key is left out of their map instead of being inserted
    // empty.
    if (entry.categoryId)
        opened.insert(u"categoryId"_s, *entry.categoryId);
    return opened;
}

QVariant CategoryListModel::rowData(int row, int role) const {
    const Entry& entry = m_entries[entryOf(row)];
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
