#pragma once

#include "app/catalogue/category_list_model.h"
#include "app/common/account_value.h"
#include "app/common/screen_request.h"
#include "core/catalogue/section_kind.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kevora {

/// The categories screen's request: the section's categories from the account's server, shown
/// through `model` once Ready.
class CategoryListSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    /// The section (SectionKind.Live, .Movies or .Series); nothing loads without one.
    Q_PROPERTY(kevora::SectionKinds::SectionKind kind READ kind WRITE setKind NOTIFY inputsChanged)
    /// The screen's title: "LIVE TV", "MOVIES" or "SERIES".
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    /// The route of the screen an entry opens: "liveChannels", "movies" or "series".
    Q_PROPERTY(QString listRoute READ listRoute NOTIFY inputsChanged)
    Q_PROPERTY(kevora::CategoryListModel* model READ model CONSTANT)

public:
    explicit CategoryListSource(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    /// The section; Live until one is set.
    SectionKind kind() const { return m_kind.value_or(SectionKind::Live); }
    void setKind(SectionKind kind);
    QString title() const;
    QString listRoute() const;
    CategoryListModel* model() const { return m_model; }

Q_SIGNALS:
    void inputsChanged();

protected:
    void begin() override;

private:
    AccountValue m_account;
    std::optional<SectionKind> m_kind; ///< none until set, or when set to no section
    CategoryListModel* m_model;
};

} // namespace kevora
