#pragma once

#include "app/common/vector_list_model.h"
#include "core/personal/history_item.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kevora {

/// The rows of the recent screen, newest first: each entry's title and the local time it was
/// started. The entries' addresses carry the account's password, so no role gives them out; the
/// screen's source hands one to the player when it is played.
class RecentListModel : public VectorListModel<HistoryItem> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A RecentListSource makes the model of the recent list")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, ///< "title": the entry's title
        StartedRole,                  ///< "started": when it was started ("5/3  09:07")
    };
    Q_ENUM(Role)

    explicit RecentListModel(QObject* parent = nullptr);

    /// Shows these entries in place of the earlier ones.
    void setEntries(std::vector<HistoryItem> entries) { setRows(std::move(entries)); }

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant rowData(int row, int role) const override;
};

} // namespace kevora
