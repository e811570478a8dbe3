#pragma once

#include "app/common/filtered_list_model.h"
#include "app/common/stream_item_value.h"
#include "core/catalogue/stream_items.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <vector>

namespace kevora {

/// The rows a list or grid of catalogue items shows: the shared, immutable list and the indices
/// of its items whose name contains the query, in list order. The query is compared in lower
/// case and is not trimmed. No item is copied; a keystroke scans the search keys made with the
/// list.
class StreamListModel : public FilteredListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A StreamListSource makes the model of its list")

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

    /// The whole item of a shown row, for handing it on; an invalid value outside the rows.
    Q_INVOKABLE kevora::StreamItemValue item(int row) const;

    QHash<int, QByteArray> roleNames() const override;

protected:
    std::vector<std::uint32_t> rowsPassing(const QString& query) const override;
    QVariant rowData(int row, int role) const override;

private:
    StreamList m_list;
};

} // namespace kevora
