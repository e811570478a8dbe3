/*
 * Answers a view's row and data queries from the subclass's rowsShown and rowData, passing on only
 * top-level indexes in range.
 */
#include "app/common/counted_list_model.h"

namespace kevora {

int CountedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsShown();
}

QVariant CountedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return rowData(index.row(), role);
}

} // namespace kevora
