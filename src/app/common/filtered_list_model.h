#pragma once

#include "app/common/counted_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kevora {

/// The base of a list model narrowed by what the user types: its rows are the indices of the
/// entries of a whole list that pass `query`, in list order; no entry is copied. A subclass says
/// which entries pass.
class FilteredListModel : public CountedListModel {
    Q_OBJECT
    QML_ANONYMOUS
    /// The search text as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    using CountedListModel::CountedListModel;

    QString query() const { return m_query; }
    void setQuery(const QString& query);

    /// The indices into the whole list of the rows shown, in order.
    const std::vector<std::uint32_t>& rows() const { return m_rows; }

Q_SIGNALS:
    void queryChanged();

protected:
    /// The indices of the entries of the whole list that pass `query`, in list order.
    virtual std::vector<std::uint32_t> rowsPassing(const QString& query) const = 0;
    /// Shows again the entries that pass the query: for a subclass whose whole list changed.
    void refilter();
    /// The index into the whole list of a row shown.
    std::size_t entryOf(int row) const { return m_rows[std::size_t(row)]; }

    int rowsShown() const override { return int(m_rows.size()); }

private:
    QString m_query;
    std::vector<std::uint32_t> m_rows;
};

} // namespace kevora
