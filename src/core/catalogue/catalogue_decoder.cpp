/*
 * Turns the JSON body of a catalogue answer into models. An object is read in two steps: a members
 * struct offers a slot for each key it knows, and once the slots are filled a const method makes
 * the value, so the order of keys in the object does not matter. Stream lists pass through
 * readStreams as short-lived views, which decodeStreams copies into separate strings and
 * decodeStreamItems into one compact list. The slots refer to the parsed document, so values are
 * made while the readDocument callback is still running.
 */
#include "core/catalogue/catalogue_decoder.h"

#include "core/json/json_reader.h"
#include "core/json/json_text_form.h"

#include <algorithm>

namespace kevora {

namespace {

using json::Member;
namespace dom = json::dom;

// `Members` must be default-constructible and have a slotFor(key) that gives the address of one of
// its own fields, or null for a key it does not know. The addresses point into the local
// `members`, so they are good only while the object is being read.
template <typename Members>
Members readObject(dom::object object) {
    Members members;
    json::readMembers(object, [&](std::string_view key) { return members.slotFor(key); });
    return members;
}

struct CategoryMembers {
    Member categoryId;
    Member categoryName;

    Member* slotFor(std::string_view key) {
        return json::memberNamed(key,
                                 {{"category_id", &categoryId}, {"category_name", &categoryName}});
    }

    // A missing id becomes the text "null", while a missing name becomes an empty text.
    Category category() const {
        return {categoryId.present() ? json::textForm(categoryId, "category_id") : "null",
                json::optionalText(categoryName, "category_name").value_or("")};
    }
};

struct StreamMembers {
    Member streamId;
    Member seriesId;
    Member name;
    Member title;
    Member streamIcon;
    Member cover;
    Member categoryId;
    Member containerExtension;

    Member* slotFor(std::string_view key) {
        // Switching on the length first leaves at most two comparisons per key: "stream_icon" and
        // "category_id" both have 11 characters and share a case. A key added here must go under
        // its exact length, or it is never matched.
        switch (key.size()) {
        case 4:
            return key == "name" ? &name : nullptr;
        case 5:
            return key == "title" ? &title : key == "cover" ? &cover : nullptr;
        case 9:
            return key == "stream_id" ? &streamId : key == "series_id" ? &seriesId : nullptr;
        case 11:
            return key == "stream_icon"   ? &streamIcon
                   : key == "category_id" ? &categoryId
                                          : nullptr;
        case 19:
            return key == "container_extension" ? &containerExtension : nullptr;
        default:
            return nullptr;
        }
    }

    // The item as views of the parsed document; `storage` holds a category id sent as a number.
    StreamItemView view(std::string_view type, std::string& storage) const {
        StreamItemView item;
        // stream_id wins when both ids are present; with neither, the item gets id 0.
        const Member& id = streamId.present() ? streamId : seriesId;
        item.id = id.present() ? json::integerForm(id, "stream_id") : 0;
        item.name = json::optionalView(name.present() ? name : title, "name").value_or("");
        // An empty icon stays empty: only a missing one falls back to the cover.
        item.icon = json::optionalView(streamIcon.present() ? streamIcon : cover, "stream_icon");
        // Without the member the category id stays an empty view, unlike
        // CategoryMembers::category(), which gives "null". When `storage` is used, the view lasts
        // only until the string is written again.
        if (categoryId.present())
            item.categoryId = json::textFormView(categoryId, "category_id", storage);
        item.type = type;
        item.containerExtension = json::optionalView(containerExtension, "container_extension");
        return item;
    }
};

std::optional<std::string> ownedText(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// Reads a list answer and calls `onCount(std::size_t)` once, then `onItem(const
// StreamItemView&)` for every item in order; the views last until onItem returns.
template <typename OnCount, typename OnItem>
void readStreams(const JsonBody& body, std::string_view type, OnCount&& onCount, OnItem&& onItem) {
    json::readDocument(body, [&](dom::element root) {
        // One string serves the whole list, so the category id of one item may be overwritten by
        // the next. This is why onItem has to copy what it wants to keep.
        std::string storage;
        json::forEachObject(root, "The item list", onCount, [&](dom::object object) {
            onItem(readObject<StreamMembers>(object).view(type, storage));
        });
        // readDocument passes on what its callback returns; here the value is dropped, as the
        // items have already gone out through onItem.
        return true;
    });
}

struct EpisodeMembers {
    Member id;
    Member title;
    Member episodeNum;
    Member containerExtension;

    Member* slotFor(std::string_view key) {
        return json::memberNamed(key, {{"id", &id},
                                       {"title", &title},
                                       {"episode_num", &episodeNum},
                                       {"container_extension", &containerExtension}});
    }

    Episode episode(std::int64_t season) const {
        Episode episode;
        episode.id = id.present() ? json::textForm(id, "id") : "null";
        // The number is read twice: as text for the fallback title and as an integer for sorting.
        // An episode with neither title nor episode_num is called "Episode null" and has number 0.
        const std::string number =
            episodeNum.present() ? json::textForm(episodeNum, "episode_num") : "null";
        episode.title = json::optionalText(title, "title").value_or("Episode " + number);
        episode.season = season;
        episode.episodeNum =
            episodeNum.present() ? json::integerForm(episodeNum, "episode_num") : 0;
        episode.containerExtension = json::optionalText(containerExtension, "container_extension");
        return episode;
    }
};

struct InfoMembers {
    Member name;
    Member cover;
    Member plot;

    Member* slotFor(std::string_view key) {
        return json::memberNamed(key, {{"name", &name}, {"cover", &cover}, {"plot", &plot}});
    }
};

InfoMembers readInfo(dom::element value) {
    InfoMembers members;
    // A null info counts as one without members: the name ends up empty, the cover and plot unset.
    if (value.is_null())
        return members;
    json::forEachMember(value, "The series' info", [&](std::string_view key, dom::element member) {
        // Keys without a slot are skipped, and a repeated key overwrites its slot, so the last one
        // counts.
        if (Member* slot = members.slotFor(key))
            *slot = {member, true};
    });
    return members;
}

std::vector<Episode> readSeasons(dom::element value) {
    std::vector<Episode> episodes;
    // A null member means no episodes, not an error.
    if (value.is_null())
        return episodes;
    json::forEachMember(
        value, "The series' episodes", [&](std::string_view key, dom::element season) {
            // The season comes only from the key; "specials" and other words count as season 0.
            const std::int64_t number = parseDecimalInteger(key).value_or(0);
            // reserve() takes a total, not an increase, so the season's count is added to what
            // earlier seasons left: 10 episodes held and 8 to come ask for 18.
            json::forEachObject(
                season, "A season",
                [&](std::size_t count) { episodes.reserve(episodes.size() + count); },
                [&](dom::object object) {
                    episodes.push_back(readObject<EpisodeMembers>(object).episode(number));
                });
        });
    return episodes;
}

} // namespace

std::vector<Category> decodeCategories(const JsonBody& body) {
    return json::readDocument(body, [](dom::element root) {
        std::vector<Category> categories;
        json::forEachObject(
            root, "The category list", [&](std::size_t count) { categories.reserve(count); },
            [&](dom::object object) {
                categories.push_back(readObject<CategoryMembers>(object).category());
            });
        return categories;
    });
}

std::vector<StreamItem> decodeStreams(const JsonBody& body, std::string_view type) {
    std::vector<StreamItem> items;
    readStreams(
        body, type, [&](std::size_t count) { items.reserve(count); },
        [&](const StreamItemView& item) {
            // The views end with this call, so each text is copied into a string of its own.
            items.push_back({item.id, std::string(item.name), ownedText(item.icon),
                             std::string(item.categoryId), std::string(item.type),
                             ownedText(item.containerExtension)});
        });
    return items;
}

StreamItems decodeStreamItems(const JsonBody& body, std::string_view type) {
    StreamItems::Builder items;
    readStreams(
        body, type, [&](std::size_t count) { items.reserve(count); },
        [&](const StreamItemView& item) { items.addView(item); });
    // finish() can only be called on an rvalue, because it moves the list out of the builder.
    return std::move(items).finish();
}

SeriesInfo decodeSeriesInfo(const JsonBody& body) {
    return json::readDocument(body, [](dom::element root) {
        // Both are kept outside the member loop, so "info" and "episodes" may come in either order
        // and either may be missing.
        InfoMembers info;
        std::vector<Episode> episodes;
        // A repeated member replaces the earlier one, as in any JSON object.
        json::forEachMember(root, "The series answer",
                            [&](std::string_view key, dom::element value) {
                                if (key == "info")
                                    info = readInfo(value);
                                else if (key == "episodes")
                                    episodes = readSeasons(value);
                            });
        // Seasons compare first, then numbers: (2,1), (1,3), (1,0) becomes (1,0), (1,3), (2,1).
        // Being stable, the sort keeps the server's order for equal pairs, such as several
        // episodes of one season that lack a number and so all have 0.
        std::stable_sort(episodes.begin(), episodes.end(), [](const Episode& a, const Episode& b) {
            return a.season != b.season ? a.season < b.season : a.episodeNum < b.episodeNum;
        });
        SeriesInfo series;
        series.name = json::optionalText(info.name, "name").value_or("");
        series.cover = json::optionalText(info.cover, "cover");
        series.plot = json::optionalText(info.plot, "plot");
        series.episodes = std::move(episodes);
        return series;
    });
}

} // namespace kevora
