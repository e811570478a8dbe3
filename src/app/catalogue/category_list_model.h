#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace kevora {

/// The entries of a section's categories screen: "ALL" and "FAVOURITE" first, then the server's
/// categories in its order, narrowed to those whose name contains the query (compared in lower
/// case, not trimmed; the fixed entries are filtered like the others).
class CategoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A CategoryListSource makes the model of its categories")
    /// The search text as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// Entries that pass the query.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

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

    QString query() const { return m_query; }
    void setQuery(const QString& query);

    /// What the entry of a shown row opens: "title" (the name as received), "favoritesOnly",
    /// and "categoryId" only for a server category. Empty outside the rows.
    Q_INVOKABLE QVariantMap entry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void queryChanged();
    void countChanged();

private:
    struct Entry {
        QString name;
        std::optional<QString> categoryId;
        bool favoritesOnly = false;
        QString key; ///< the name in lower case
    };

    void refilter();

    std::vector<Entry> m_entries;
    std::vector<int> m_rows;
    QString m_query;
};

} // namespace kevora
