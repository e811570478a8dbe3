#include "app/common/section.h"

using namespace Qt::StringLiterals;

namespace kevora::section {

std::optional<SectionKind> known(int value) {
    switch (static_cast<SectionKind>(value)) {
    case SectionKind::Live:
    case SectionKind::Movies:
    case SectionKind::Series:
        return static_cast<SectionKind>(value);
    }
    return std::nullopt;
}

QString title(SectionKind kind) {
    switch (kind) {
    case SectionKind::Live:
        return u"LIVE TV"_s;
    case SectionKind::Movies:
        return u"MOVIES"_s;
    case SectionKind::Series:
        return u"SERIES"_s;
    }
    return {};
}

QString listRoute(SectionKind kind) {
    switch (kind) {
    case SectionKind::Live:
        return u"liveChannels"_s;
    case SectionKind::Movies:
        return u"movies"_s;
    case SectionKind::Series:
        return u"series"_s;
    }
    return {};
}

std::string itemType(SectionKind kind) {
    switch (kind) {
    case SectionKind::Live:
        return "live";
    case SectionKind::Movies:
        return "movie";
    case SectionKind::Series:
        return "series";
    }
    return {};
}

} // namespace kevora::section
