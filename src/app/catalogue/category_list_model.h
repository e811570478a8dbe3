#pragma once

#include "app/common/filtered_list_model.h"
#include "core/catalogue/catalogue_values.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace kevora {

/// The entries of a section's categories screen: "ALL" and "FAVOURITE" first, then the server's
/// categories in its order, narrowed to those whose name contains the query (compared in lower
/// case, not trimmed; the fixed entries are filtered like the others).
class CategoryListModel : public FilteredListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A CategoryListSource makes the model of its categories")

public:
    enum Role {
        NameRole = Qt::UserRole + 1, ///< "name": as received; the title of the list it opens
        LabelRole,                   ///< "label": the name in capitals, as the row shows it
        FavoritesOnlyRole,           ///< "favoritesOnly": true for "FAVOURITE" alone
    };
    Q_ENUM(Role)

    explicit CategoryListModel(QObject* parent = nullptr);

    /// Shows the fixed entries and these categories, filtered by the current query.
    void setCategories(const std::vector<Category>& categories);

    /// What the entry of a shown row opens: "title" (the name as received), "favoritesOnly",
    /// and "categoryId" only for a server category. Empty outside the rows.
    Q_INVOKABLE QVariantMap entry(int row) const;

    QHash<int, QByteArray> roleNames() const override;

protected:
    std::vector<std::uint32_t> rowsPassing(const QString& query) const override;
    QVariant rowData(int row, int role) const override;

private:
    struct Entry {
        QString name;
        std::optional<QString> categoryId;
        bool favoritesOnly = false;
        QString key; ///< the name in lower case
    };

    std::vector<Entry> m_entries;
};

} // namespace kevora
