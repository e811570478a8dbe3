/*
 * Requests the categories of one section from the account's server and passes them to the model.
 * The setters store changed inputs and emit inputsChanged, which also announces the title and
 * route derived from the section.
 */
#include "app/catalogue/category_list_source.h"

#include "app/common/section.h"

#include <stdexcept>

namespace kevora {

CategoryListSource::CategoryListSource(QObject* parent)
    : ScreenRequest(parent)
    , m_model(new CategoryListModel(this)) {}

void CategoryListSource::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT inputsChanged();
}

void CategoryListSource::setKind(SectionKind kind) {
    // A number that names no section is stored as none, so begin() refuses it.
    const std::optional<SectionKind> known = section::known(static_cast<int>(kind));
    // Optionals are compared, so setting Live for the first time counts as a change although
    // kind() already returned Live.
    if (known == m_kind)
        return;
    m_kind = known;
    Q_EMIT inputsChanged();
}

QString CategoryListSource::title() const {
    return m_kind ? section::title(*m_kind) : QString();
}

QString CategoryListSource::listRoute() const {
    return m_kind ? section::listRoute(*m_kind) : QString();
}

void CategoryListSource::begin() {
    // Guards both the dereference of the section and the use of the account's client below.
    if (!m_kind || !m_account.isValid())
        throw std::invalid_argument("a categories screen needs an account and a section");
    const std::shared_ptr<const XtreamApi> client = m_account.client();
    auto show = [this](std::vector<Category> categories) {
        m_model->setCategories(categories);
    };
    switch (*m_kind) {
    case SectionKind::Live:
        follow(client->getLiveCategories(), show);
        break;
    case SectionKind::Movies:
        follow(client->getVodCategories(), show);
        break;
    case SectionKind::Series:
        follow(client->getSeriesCategories(), show);
        break;
    }
}

} // namespace kevora
