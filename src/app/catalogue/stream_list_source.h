#pragma once

#include "app/catalogue/stream_list_model.h"
#include "app/common/account_value.h"
#include "app/common/screen_request.h"
#include "core/async/abandon_signal.h"
#include "core/catalogue/section_kind.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace kevora {

/// A list screen's request: the items of one category, of a whole section, or the user's
/// favorites of that section, shown through `model` once Ready. The live channel list and the
/// movie and series grids use it alike.
///
/// A whole section is asked for with XtreamApi::getWholeSection: when the server cannot give it
/// in one answer it comes category by category, with progressText counting the categories and a
/// notice naming those that could not be loaded. Every request still running is abandoned when
/// the source goes (the screen is left).
class StreamListSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    /// The section (SectionKind.Live, .Movies or .Series); nothing loads without one.
    Q_PROPERTY(kevora::SectionKinds::SectionKind kind READ kind WRITE setKind NOTIFY inputsChanged)
    /// The category's id as a text; undefined (or null) for the whole section.
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY inputsChanged)
    /// Lists the stored favorites of the section's type instead of asking the server; the
    /// category is then not used.
    Q_PROPERTY(bool favoritesOnly READ favoritesOnly WRITE setFavoritesOnly NOTIFY inputsChanged)
    Q_PROPERTY(kevora::StreamListModel* model READ model CONSTANT)

public:
    explicit StreamListSource(QObject* parent = nullptr);
    ~StreamListSource() override;

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    /// The section; Live until one is set.
    SectionKind kind() const { return m_kind.value_or(SectionKind::Live); }
    void setKind(SectionKind kind);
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
    void loadWholeSection(const XtreamApi& client, SectionKind kind);
    void showProgress(int done, int total);
    void showLoaded(WholeSection section);

    AccountValue m_account;
    std::optional<SectionKind> m_kind; ///< none until set, or when set to no section
    QVariant m_categoryId;
    bool m_favoritesOnly = false;
    StreamListModel* m_model;
    std::shared_ptr<AbandonSignal> m_abandon;
};

} // namespace kevora
