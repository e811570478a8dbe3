/*
 * Turns the JSON body of a short guide answer into programme entries. decodeShortEpg finds the
 * list, readListing walks its objects, and EntryMembers holds the raw members of one object until
 * entry() makes texts and times of them. Because members are gathered first and converted
 * afterwards, the order in which the server writes them has no effect. Each text goes to
 * decodeGuideText on its own, without regard to the others in the answer.
 */
#include "core/epg_decoder.h"

#include "core/guide_text.h"
#include "core/guide_time.h"
#include "core/json_reader.h"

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

// slotFor hands out pointers into this object, so it has to stay in place while readMembers fills
// it.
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
        // A title that decodes to nothing is shown as it was sent; a description has no such
        // fallback.
        if (entry.title.empty())
            entry.title = titleText;
        entry.description = decodeGuideText(lenientTextForm(description));
        entry.start = timeOf(start);
        // "stop" is only the older name: an unreadable "end" does not fall back to it.
        entry.end = timeOf(end.present() ? end : stop);
        return entry;
    }
};

void readListing(dom::element listing, std::vector<EpgEntry>& entries) {
    json::forEachObject(
        listing, "The programme listing", [&](std::size_t count) { entries.reserve(count); },
        [&](dom::object object) {
            // Fresh slots for each object, so that a member missing here is not taken from the
            // programme before.
            EntryMembers members;
            json::readMembers(object, [&](std::string_view key) { return members.slotFor(key); });
            entries.push_back(members.entry());
        });
}

} // namespace

std::vector<EpgEntry> decodeShortEpg(const JsonBody& body) {
    return json::readDocument(body, [](dom::element root) {
        std::vector<EpgEntry> entries;
        dom::object answer;
        // get() gives an error code, which is true when the root is not an object; the root itself
        // is then read as the list.
        if (root.get(answer)) {
            readListing(root, entries);
            return entries;
        }
        // A repeated member replaces the earlier one, as in any JSON object.
        for (const dom::key_value_pair member : answer) {
            if (member.key != "epg_listings")
                continue;
            // Clearing before the null check lets a later null win too: a list of three followed
            // by null gives no entries.
            entries.clear();
            if (!member.value.is_null())
                readListing(member.value, entries);
        }
        return entries;
    });
}

} // namespace kevora
