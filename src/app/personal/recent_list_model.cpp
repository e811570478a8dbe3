/*
 * Serves the recent entries to a view as a title and a start time, the latter formatted from the
 * stored time whenever a row is read.
 */
#include "app/personal/recent_list_model.h"

#include "app/personal/recent_time_text.h"

namespace kevora {

RecentListModel::RecentListModel(QObject* parent)
    : VectorListModel(parent) {}

QVariant RecentListModel::rowData(int row, int role) const {
    const HistoryItem& entry = rowAt(row);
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
