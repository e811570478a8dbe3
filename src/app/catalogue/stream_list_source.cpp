/*
 * Loads a list screen's items by one of three ways that begin() chooses: stored favorites, one
 * category, or a whole section. The first two fill the model directly, while a whole section also
 * reports progress, tells of categories that failed, and can be abandoned. The setters store
 * changed inputs and emit the shared inputsChanged.
 */
#include "app/catalogue/stream_list_source.h"

#include "app/common/guarded_await.h"
#include "app/common/section.h"
#include "core/async/background_task.h"
#include "core/personal/favorites.h"

#include <stdexcept>

namespace kevora {
namespace {

/// The stored favorites of one type, in stored order, as a list with its search keys.
QCoro::Task<StreamList> favoriteItems(std::string type) {
    std::vector<StreamItem> favorites = co_await Favorites::all();
    // The work takes ownership of the loaded favorites, so items of the wanted type can be moved
    // into the builder without copying them.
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

StreamListSource::~StreamListSource() {
    // The signal exists only once a whole section has been asked for; otherwise there is nothing
    // to abandon.
    if (!m_abandon)
        return;
    // The aborted requests fail at once, while this object is still being destroyed.
    dropPending();
    m_abandon->abandon();
}

void StreamListSource::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT inputsChanged();
}

void StreamListSource::setKind(SectionKind kind) {
    // A number outside the known sections becomes none, which begin() rejects.
    const std::optional<SectionKind> known = section::known(static_cast<int>(kind));
    if (known == m_kind)
        return;
    m_kind = known;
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
    if (!m_kind)
        throw std::invalid_argument("a list screen needs a section");
    auto show = [this](StreamList list) {
        m_model->setList(std::move(list));
    };
    // Comes before the account check, so favorites are listed without a valid account, and the
    // category is not looked at.
    if (m_favoritesOnly) {
        follow(favoriteItems(section::itemType(*m_kind)), show);
        return;
    }
    if (!m_account.isValid())
        throw std::invalid_argument("a list screen needs an account");
    const std::shared_ptr<const XtreamApi> client = m_account.client();
    std::optional<QString> category;
    // Only a defined, non-null id becomes a category; anything else means the whole section.
    if (m_categoryId.isValid() && !m_categoryId.isNull())
        category = m_categoryId.toString();
    // Past this branch the category holds a value, so the requests below are each for a single
    // category.
    if (!category) {
        loadWholeSection(*client, *m_kind);
        return;
    }
    switch (*m_kind) {
    case SectionKind::Live:
        follow(client->getLiveStreams(category), show);
        break;
    case SectionKind::Movies:
        follow(client->getVodStreams(category), show);
        break;
    case SectionKind::Series:
        follow(client->getSeries(category), show);
        break;
    }
}

} // namespace kevora

namespace kevora {

void StreamListSource::loadWholeSection(const XtreamApi& client, SectionKind kind) {
    // Each whole-section load gets a new signal, shared between the running request and this
    // object, whose destructor uses it.
    m_abandon = std::make_shared<AbandonSignal>();
    // The callback is tied to this object because progress arrives while the request is running,
    // when the screen may already be gone.
    auto progress = guardedCall(this, [this](int done, int total) { showProgress(done, total); });
    follow(client.getWholeSection(kind, std::move(progress), m_abandon),
           [this](WholeSection section) { showLoaded(std::move(section)); });
}

void StreamListSource::showProgress(int done, int total) {
    // For done 3 and total 40 the text ends in "3 of 40".
    setProgressText(tr("Loading categories\u2026 %1 of %2").arg(done).arg(total));
}

void StreamListSource::showLoaded(WholeSection section) {
    // The items that did arrive are shown even when some categories failed; the notice comes after
    // them.
    m_model->setList(std::move(section.items));
    // No failure gives no notice, one has its own singular sentence, and 3 gives "3 categories
    // could not be loaded".
    if (section.failedCategories == 1)
        Q_EMIT noticeRequested(tr("1 category could not be loaded"));
    else if (section.failedCategories > 1)
        Q_EMIT noticeRequested(
            tr("%1 categories could not be loaded").arg(section.failedCategories));
}

} // namespace kevora
