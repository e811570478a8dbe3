#include "core/guide/short_epg_decoder.h"

#include "core/guide/base64_text.h"
#include "core/guide/guide_time.h"
#include "core/json/json_reader.h"

namespace kevora {

namespace {

using json::Member;
namespace dom = json::dom;

// A guide text or time never fails the answer: a list or object where one belongs counts as
// missing.
bool isScalar(const Member& member) {
    return member.present() && !member.value.is_array() && !member.value.is_object();
}

std::string lenientTextForm(const Member& member) {
    return isScalar(member) ? json::textForm(member, "guide text") : std::string();
}

std::optional<GuideTime> timeOf(const Member& member) {
    if (!isScalar(member))
        return std::nullopt;
    return readGuideTime(json::textForm(member, "guide time"));
}

std::optional<GuideTime> timestampOf(const Member& member) {
    if (!isScalar(member))
        return std::nullopt;
    return readGuideTimestamp(json::textForm(member, "guide time stamp"));
}

struct EntryMembers {
    Member title;
    Member description;
    Member start;
    Member end;
    Member stop;
    Member startTimestamp;
    Member stopTimestamp;

    Member* slotFor(std::string_view key) {
        return json::memberNamed(key, {{"title", &title},
                                       {"description", &description},
                                       {"start", &start},
                                       {"end", &end},
                                       {"stop", &stop},
                                       {"start_timestamp", &startTimestamp},
                                       {"stop_timestamp", &stopTimestamp}});
    }

    // The texts stay as sent: whether they are Base64 is judged for the whole answer.
    EpgEntry entry() const {
        EpgEntry entry;
        entry.title = lenientTextForm(title);
        entry.description = lenientTextForm(description);
        // The wall-clock texts are in the server's own time zone, which the answer does not
        // name; the time stamps beside them are absolute, so they win where they are valid.
        entry.start = timestampOf(startTimestamp);
        if (!entry.start)
            entry.start = timeOf(start);
        entry.end = timestampOf(stopTimestamp);
        // "stop" is only the older name: an unreadable "end" does not fall back to it.
        if (!entry.end)
            entry.end = timeOf(end.present() ? end : stop);
        return entry;
    }
};

std::vector<EpgEntry> readListing(dom::element listing) {
    std::vector<EpgEntry> entries;
    json::forEachObject(
        listing, "The programme listing", [&](std::size_t count) { entries.reserve(count); },
        [&](dom::object object) {
            EntryMembers members;
            json::readMembers(object, [&](std::string_view key) { return members.slotFor(key); });
            entries.push_back(members.entry());
        });
    return entries;
}

// Titles and descriptions as shown: decoded from Base64 only when all of them are Base64.
void decodeTexts(std::vector<EpgEntry>& entries) {
    std::vector<std::string> texts;
    texts.reserve(entries.size() * 2);
    for (EpgEntry& entry : entries) {
        texts.push_back(std::move(entry.title));
        texts.push_back(std::move(entry.description));
    }
    texts = decodeGuideTexts(std::move(texts));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].title = std::move(texts[2 * i]);
        entries[i].description = std::move(texts[2 * i + 1]);
    }
}

} // namespace

std::vector<EpgEntry> decodeShortEpg(const JsonBody& body) {
    std::vector<EpgEntry> entries = json::readDocument(body, [](dom::element root) {
        dom::object answer;
        if (root.get(answer))
            return readListing(root);
        std::vector<EpgEntry> listing;
        // A repeated member replaces the earlier one, as in any JSON object.
        for (const dom::key_value_pair member : answer) {
            if (member.key == "epg_listings")
                listing =
                    member.value.is_null() ? std::vector<EpgEntry>() : readListing(member.value);
        }
        return listing;
    });
    decodeTexts(entries);
    return entries;
}

} // namespace kevora
