#pragma once

#include "backend/account_value.h"
#include "backend/screen_request.h"
#include "backend/stream_list_model.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// A list screen's request: the items of one category, of a whole section, or the user's
/// favourites of that section, shown through `model` once Ready. The live channel list and the
/// movie and series grids use it alike.
class StreamListSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    /// The section: "live", "movies" or "series".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    /// The category's id as a text; undefined (or null) for the whole section.
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY inputsChanged)
    /// Lists the stored favourites of the section's type instead of asking the server; the
    /// category is then not used.
    Q_PROPERTY(bool favoritesOnly READ favoritesOnly WRITE setFavoritesOnly NOTIFY inputsChanged)
    Q_PROPERTY(kevora::StreamListModel* model READ model CONSTANT)

public:
    explicit StreamListSource(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    QVariant categoryId() const { return m_categoryId; }
    void setCategoryId(const QVariant& categoryId);
    bool favoritesOnly() const { return m_favoritesOnly; }
    void setFavoritesOnly(bool favoritesOnly);
    StreamListModel* model() const { return m_model; }

Q_SIGNALS:
    void inputsChanged();

protected:
    void begin() override;

private:
    AccountValue m_account;
    QString m_kind;
    QVariant m_categoryId;
    bool m_favoritesOnly = false;
    StreamListModel* m_model;
};

} // namespace kevora
