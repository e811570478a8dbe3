#include "app/personal/recent_list_model.h"

#include "app/personal/recent_time_text.h"

namespace kevora {

RecentListModel::RecentListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void RecentListModel::setEntries(std::vector<HistoryItem> entries) {
    const int before = rowCount();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

const HistoryItem* RecentListModel::at(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    return &m_entries[std::size_t(row)];
}

int RecentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RecentListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryItem& entry = m_entries[std::size_t(index.row())];
    switch (role) {
    case TitleRole:
        return entry.title;
    case StartedRole:
        return recentTimeText(entry.at);
    default:
        return {};
    }
}

QHash<int, QByteArray> RecentListModel::roleNames() const {
    return {{TitleRole, "title"}, {StartedRole, "started"}};
}

} // namespace kevora
