#include "core/epg_decoder.h"

#include "core/guide_text.h"
#include "core/guide_time.h"
#include "core/json_reader.h"

namespace kevora {

namespace {

using json::Member;
namespace od = json::od;

// A guide text or time never fails the answer: a list or object where one belongs counts as
// missing.
std::string lenientTextForm(const Member& member) {
    if (!member.present() || member.kind == Member::Kind::composite)
        return {};
    return json::textForm(member, "guide text");
}

std::optional<GuideTime> timeOf(const Member& member) {
    if (!member.present() || member.kind == Member::Kind::composite)
        return std::nullopt;
    return readGuideTime(json::textForm(member, "guide time"));
}

struct EntryMembers {
    Member title;
    Member description;
    Member start;
    Member end;
    Member stop;

    Member* slotFor(std::string_view key) {
        return json::memberNamed(key, {{"title", &title},
                                       {"description", &description},
                                       {"start", &start},
                                       {"end", &end},
                                       {"stop", &stop}});
    }

    EpgEntry entry() const {
        EpgEntry entry;
        const std::string titleText = lenientTextForm(title);
        entry.title = decodeGuideText(titleText);
        if (entry.title.empty())
            entry.title = titleText;
        entry.description = decodeGuideText(lenientTextForm(description));
        entry.start = timeOf(start);
        // "stop" is only the older name: an unreadable "end" does not fall back to it.
        entry.end = timeOf(end.present() ? end : stop);
        return entry;
    }
};

void readListing(od::value& listing, std::vector<EpgEntry>& entries) {
    json::forEachObject(listing, "The programme listing", [&](od::object& object) {
        EntryMembers members;
        json::readMembers(object, [&](std::string_view key) { return members.slotFor(key); });
        entries.push_back(members.entry());
    });
}

} // namespace

std::vector<EpgEntry> decodeShortEpg(const JsonBody& body) {
    return json::readDocument(body, [](od::document& document) {
        std::vector<EpgEntry> entries;
        od::value root = json::take(document.get_value());
        if (json::typeOf(root) != od::json_type::object) {
            readListing(root, entries);
            return entries;
        }
        json::forEachMember(root, "The guide answer", [&](std::string_view key, od::value& value) {
            if (key != "epg_listings") {
                json::skipValue(value);
                return;
            }
            entries.clear();
            if (!json::consumeNull(value))
                readListing(value, entries);
        });
        return entries;
    });
}

} // namespace kevora
