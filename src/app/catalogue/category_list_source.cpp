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

void CategoryListSource::setKind(const QString& kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT inputsChanged();
}

QString CategoryListSource::title() const {
    const auto kind = section::kindNamed(m_kind);
    return kind ? section::title(*kind) : QString();
}

QString CategoryListSource::listRoute() const {
    const auto kind = section::kindNamed(m_kind);
    return kind ? section::listRoute(*kind) : QString();
}

void CategoryListSource::begin() {
    const auto kind = section::kindNamed(m_kind);
    if (!kind || !m_account.isValid())
        throw std::invalid_argument("a categories screen needs an account and a section");
    const std::shared_ptr<const XtreamApi> client = m_account.client();
    auto show = [this](std::vector<Category> categories) {
        m_model->setCategories(categories);
    };
    switch (*kind) {
    case SectionKind::live:
        follow(client->getLiveCategories(), show);
        break;
    case SectionKind::movies:
        follow(client->getVodCategories(), show);
        break;
    case SectionKind::series:
        follow(client->getSeriesCategories(), show);
        break;
    }
}

} // namespace kevora
