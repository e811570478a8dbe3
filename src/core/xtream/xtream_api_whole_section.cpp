// XtreamApi::getWholeSection: a whole section in one answer, or category by category when the
// server cannot deliver that answer.

#include "core/async/background_task.h"
#include "core/errors/xtream_fetch_exception.h"
#include "core/net/cut_answer.h"
#include "core/xtream/xtream_api.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

// Enough to keep a slow line busy without looking like a flood to the panel.
constexpr int maxRequestsAtOnce = 4;
// A failing category is asked for once more.
constexpr int attemptsPerCategory = 2;

struct SectionCalls {
    QString list;
    QString categories;
    std::string type;
};

SectionCalls callsOf(SectionKind section) {
    switch (section) {
    case SectionKind::Live:
        return {u"get_live_streams"_s, u"get_live_categories"_s, "live"};
    case SectionKind::Movies:
        return {u"get_vod_streams"_s, u"get_vod_categories"_s, "movie"};
    case SectionKind::Series:
        break;
    }
    return {u"get_series"_s, u"get_series_categories"_s, "series"};
}

/// Whether the single answer failed the way big sections fail on real panels: too slow for the
/// time limit, broken off or cut short mid-list, or larger than an answer may be. Anything else
/// (an unreachable server, an HTML page, a refused account) would fail category by category too.
bool worthAskingByCategory(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CutAnswerError&) {
        return true;
    } catch (const XtreamFetchException& fetch) {
        using Kind = TransportError::Kind;
        return fetch.kind() == Kind::timeLimit || fetch.kind() == Kind::brokenOff ||
               fetch.kind() == Kind::sizeLimit;
    } catch (...) {
        return false;
    }
}

bool isAbandoned(const std::shared_ptr<const AbandonSignal>& abandon) {
    return abandon && abandon->isAbandoned();
}

} // namespace

/// What the category loaders share: the queue of categories and what came back for each.
struct XtreamApi::SectionByCategory {
    XtreamApi client;
    SectionCalls calls;
    std::vector<Category> categories;
    std::vector<StreamList> lists; ///< by category; null where the category failed
    std::size_t next = 0;
    int done = 0;
    int failed = 0;
    SectionProgress progress;
    std::shared_ptr<const AbandonSignal> abandon;
};

QCoro::Task<WholeSection>
XtreamApi::getWholeSection(SectionKind section, SectionProgress progress,
                           std::shared_ptr<const AbandonSignal> abandon) const {
    // This object may be gone after the first suspension; the copy shares its network manager.
    network();
    const XtreamApi client = *this;
    const SectionCalls calls = callsOf(section);

    std::exception_ptr singleFailure;
    try {
        StreamList items = co_await client._streams(calls.list, calls.type, std::nullopt, abandon);
        co_return WholeSection{std::move(items), 0, 0};
    } catch (...) {
        singleFailure = std::current_exception();
    }
    if (!worthAskingByCategory(singleFailure) || isAbandoned(abandon))
        std::rethrow_exception(singleFailure);

    std::vector<Category> categories;
    bool categoriesFailed = false;
    try {
        categories = co_await client._categories(calls.categories, abandon);
    } catch (...) {
        categoriesFailed = true;
    }
    if (categoriesFailed || categories.empty() || isAbandoned(abandon))
        std::rethrow_exception(singleFailure);

    const std::size_t count = categories.size();
    auto load = std::make_shared<SectionByCategory>(SectionByCategory{
        .client = client,
        .calls = calls,
        .categories = std::move(categories),
        .lists = std::vector<StreamList>(count),
        .progress = std::move(progress),
        .abandon = abandon,
    });
    const int total = int(load->categories.size());
    if (load->progress)
        load->progress(0, total);

    // Tasks start at once; waiting for each in turn waits for all.
    std::vector<QCoro::Task<>> loaders;
    for (int i = 0; i < std::min(maxRequestsAtOnce, total); ++i)
        loaders.push_back(loadCategories(load));
    for (QCoro::Task<>& loader : loaders)
        co_await std::move(loader);
    if (isAbandoned(abandon) || load->failed == total)
        std::rethrow_exception(singleFailure);

    auto join = [lists = std::move(load->lists)] {
        std::size_t items = 0;
        for (const StreamList& list : lists)
            items += list ? list->size() : 0;
        StreamItems::Builder builder;
        builder.reserve(items);
        for (const StreamList& list : lists) {
            if (list)
                builder.append(*list);
        }
        return StreamList(std::make_shared<const StreamItems>(std::move(builder).finish()));
    };
    StreamList items = co_await runInBackground(std::move(join));
    co_return WholeSection{std::move(items), total, load->failed};
}

QCoro::Task<> XtreamApi::loadCategories(std::shared_ptr<SectionByCategory> load) {
    while (load->next < load->categories.size() && !isAbandoned(load->abandon)) {
        const std::size_t index = load->next++;
        const QString categoryId = QString::fromStdString(load->categories[index].categoryId);
        for (int attempt = 0; attempt < attemptsPerCategory && !load->lists[index]; ++attempt) {
            if (isAbandoned(load->abandon))
                co_return;
            try {
                load->lists[index] = co_await load->client._streams(
                    load->calls.list, load->calls.type, categoryId, load->abandon);
            } catch (...) {
                // Asked once more, then counted as failed below.
            }
        }
        if (isAbandoned(load->abandon))
            co_return;
        if (!load->lists[index])
            ++load->failed;
        ++load->done;
        if (load->progress)
            load->progress(load->done, int(load->categories.size()));
    }
}

} // namespace kevora
