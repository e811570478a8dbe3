#pragma once

#include "app/common/stream_item_value.h"
#include "core/catalogue/stream_items.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <vector>

namespace kevora {

/// The rows a list or grid of catalogue items shows: the shared, immutable list and the indices
/// of its items whose name contains the query, in list order. No item is copied; a keystroke
/// scans the search keys made with the list.
class StreamListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A StreamListSource makes the model of its list")
    /// The search text as typed. It is compared in lower case and is not trimmed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// Rows that pass the query.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1, ///< "name": the item's name
        IconRole,                    ///< "icon": its logo or poster address; empty when none
    };
    Q_ENUM(Role)

    explicit StreamListModel(QObject* parent = nullptr);

    /// Shows a new list, filtered by the current query.
    void setList(StreamList list);
    const StreamList& list() const { return m_list; }
    /// The indices into list() of the rows shown, in order.
    const std::vector<std::uint32_t>& rows() const { return m_rows; }

    QString query() const { return m_query; }
    void setQuery(const QString& query);

    /// The whole item of a shown row, for handing it on; an invalid value outside the rows.
    Q_INVOKABLE kevora::StreamItemValue item(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void queryChanged();
    void countChanged();

private:
    void refilter();

    StreamList m_list;
    QString m_query;
    std::vector<std::uint32_t> m_rows;
};

} // namespace kevora
