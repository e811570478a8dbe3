/*
 * Loads the items a list screen shows, from the stored favourites or from the account's server,
 * and hands the finished list to the model. The setters only store a changed input and emit the
 * one shared inputsChanged; begin() then reads all inputs together and starts a single load. Each
 * load is a coroutine given to follow() along with the callback that fills the model.
 */
#include "backend/stream_list_source.h"

#include "backend/section.h"
#include "core/background_task.h"
#include "core/favorites.h"

#include <stdexcept>

namespace kevora {
namespace {

/// The stored favourites of one type, in stored order, as a list with its search keys.
QCoro::Task<StreamList> favoriteItems(std::string type) {
    std::vector<StreamItem> favorites = co_await Favorites::all();
    // The closure takes the favourites and the type by move, so the background work owns its data;
    // it is mutable because the items are moved on into the builder.
    auto build = [favorites = std::move(favorites), type = std::move(type)]() mutable {
        StreamItems::Builder builder;
        for (StreamItem& item : favorites) {
            if (item.type == type)
                builder.add(std::move(item));
        }
        return StreamList(std::make_shared<const StreamItems>(std::move(builder).finish()));
    };
    co_return co_await runInBackground(std::move(build));
}

} // namespace

StreamListSource::StreamListSource(QObject* parent)
    : ScreenRequest(parent)
    , m_model(new StreamListModel(this)) {}

void StreamListSource::setAccount(const AccountValue& account) {
    // An equal value is not signalled, so a binding that yields the same account again changes
    // nothing.
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT inputsChanged();
}

void StreamListSource::setKind(const QString& kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT inputsChanged();
}

void StreamListSource::setCategoryId(const QVariant& categoryId) {
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    Q_EMIT inputsChanged();
}

void StreamListSource::setFavoritesOnly(bool favoritesOnly) {
    if (favoritesOnly == m_favoritesOnly)
        return;
    m_favoritesOnly = favoritesOnly;
    Q_EMIT inputsChanged();
}

void StreamListSource::begin() {
    const auto kind = section::kindNamed(m_kind);
    // Checked before the branches because both need it: favourites for their item type, the server
    // for its request.
    if (!kind)
        throw std::invalid_argument("a list screen needs a section");
    auto show = [this](StreamList list) {
        m_model->setList(std::move(list));
    };
    if (m_favoritesOnly) {
        follow(favoriteItems(section::itemType(*kind)), show);
        return;
    }
    // Tested only here, since stored favourites can be listed without an account.
    if (!m_account.isValid())
        throw std::invalid_argument("a list screen needs an account");
    const std::shared_ptr<const XtreamApi> client = m_account.client();
    std::optional<QString> category;
    // An undefined or null id leaves the category empty, which asks for the whole section; an id
    // of "12" is passed on as that text.
    if (m_categoryId.isValid() && !m_categoryId.isNull())
        category = m_categoryId.toString();
    switch (*kind) {
    case SectionKind::live:
        follow(client->getLiveStreams(category), show);
        break;
    case SectionKind::movies:
        follow(client->getVodStreams(category), show);
        break;
    case SectionKind::series:
        follow(client->getSeries(category), show);
        break;
    }
}

} // namespace kevora
