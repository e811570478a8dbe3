#include "app/common/section.h"

#include <array>

namespace kevora::section {
namespace {

/// What each section is called where: its screens' title, the route of its list screen and the
/// `type` of its items. In the order of SectionKind.
struct Names {
    const char16_t* title;
    const char16_t* listRoute;
    const char* itemType;
};

constexpr std::array<Names, 3> names{{
    {u"LIVE TV", u"liveChannels", "live"},
    {u"MOVIES", u"movies", "movie"},
    {u"SERIES", u"series", "series"},
}};

const Names& namesOf(SectionKind kind) {
    return names[static_cast<std::size_t>(kind)];
}

} // namespace

std::optional<SectionKind> known(int value) {
    if (value < 0 || value >= int(names.size()))
        return std::nullopt;
    return static_cast<SectionKind>(value);
}

QString title(SectionKind kind) {
    return QString::fromUtf16(namesOf(kind).title);
}

QString listRoute(SectionKind kind) {
    return QString::fromUtf16(namesOf(kind).listRoute);
}

std::string itemType(SectionKind kind) {
    return namesOf(kind).itemType;
}

} // namespace kevora::section
