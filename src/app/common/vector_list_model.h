#pragma once

#include "app/common/counted_list_model.h"

#include <cstddef>
#include <vector>

namespace kevora {

/// A list model that shows every element of a vector it holds, in order: favorites, recent
/// entries, episodes, guide entries. A subclass says what a row holds through rowData.
template <typename Row>
class VectorListModel : public CountedListModel {
public:
    using CountedListModel::CountedListModel;

    /// The element of a row; null outside the rows.
    const Row* at(int row) const { return isRow(row) ? &m_rows[std::size_t(row)] : nullptr; }

protected:
    /// Shows these elements in place of the earlier ones.
    void setRows(std::vector<Row> rows) {
        resetRows([&] { m_rows = std::move(rows); });
    }
    /// The element of a row that is shown.
    const Row& rowAt(int row) const { return m_rows[std::size_t(row)]; }

    int rowsShown() const override { return int(m_rows.size()); }

private:
    std::vector<Row> m_rows;
};

} // namespace kevora
