#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The base of the screens' list models: the number of rows as the `count` property QML binds
/// to, the row check of `data`, and a reset after which `countChanged` follows only when the
/// number changed. A subclass says how many rows it shows and what a row holds.
class CountedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    /// Rows shown.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const final;
    QVariant data(const QModelIndex& index, int role) const final;

    /// Whether `row` is one of the rows shown.
    bool isRow(int row) const { return row >= 0 && row < rowCount(); }

Q_SIGNALS:
    void countChanged();

protected:
    /// Rows shown.
    virtual int rowsShown() const = 0;
    /// The value of `role` for a row that is shown; invalid for a role the model has not.
    virtual QVariant rowData(int row, int role) const = 0;

    /// Changes the rows with `change`, which runs inside a model reset.
    template <typename Change>
    void resetRows(Change change) {
        const int before = rowCount();
        beginResetModel();
        change();
        endResetModel();
        if (rowCount() != before)
            Q_EMIT countChanged();
    }
};

} // namespace kevora
