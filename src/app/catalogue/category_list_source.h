#pragma once

#include "app/catalogue/category_list_model.h"
#include "app/common/account_value.h"
#include "app/common/screen_request.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The categories screen's request: the section's categories from the account's server, shown
/// through `model` once Ready.
class CategoryListSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    /// The section: "live", "movies" or "series".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    /// The screen's title: "LIVE TV", "MOVIES" or "SERIES".
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    /// The route of the screen an entry opens: "liveChannels", "movies" or "series".
    Q_PROPERTY(QString listRoute READ listRoute NOTIFY inputsChanged)
    Q_PROPERTY(kevora::CategoryListModel* model READ model CONSTANT)

public:
    explicit CategoryListSource(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    QString title() const;
    QString listRoute() const;
    CategoryListModel* model() const { return m_model; }

Q_SIGNALS:
    void inputsChanged();

protected:
    void begin() override;

private:
    AccountValue m_account;
    QString m_kind;
    CategoryListModel* m_model;
};

} // namespace kevora
