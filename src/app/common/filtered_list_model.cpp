/*
 * Recomputes the shown indices inside a model reset, before queryChanged tells listeners of a new
 * query.
 */
#include "app/common/filtered_list_model.h"

namespace kevora {

void FilteredListModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    refilter();
    Q_EMIT queryChanged();
}

void FilteredListModel::refilter() {
    resetRows([this] { m_rows = rowsPassing(m_query); });
}

} // namespace kevora
