#include "app/common/section.h"

using namespace Qt::StringLiterals;

namespace kevora::section {

std::optional<SectionKind> kindNamed(QStringView name) {
    if (name == u"live")
        return SectionKind::live;
    if (name == u"movies")
        return SectionKind::movies;
    if (name == u"series")
        return SectionKind::series;
    return std::nullopt;
}

QString title(SectionKind kind) {
    switch (kind) {
    case SectionKind::live:
        return u"LIVE TV"_s;
    case SectionKind::movies:
        return u"MOVIES"_s;
    case SectionKind::series:
        return u"SERIES"_s;
    }
    return {};
}

QString listRoute(SectionKind kind) {
    switch (kind) {
    case SectionKind::live:
        return u"liveChannels"_s;
    case SectionKind::movies:
        return u"movies"_s;
    case SectionKind::series:
        return u"series"_s;
    }
    return {};
}

std::string itemType(SectionKind kind) {
    switch (kind) {
    case SectionKind::live:
        return "live";
    case SectionKind::movies:
        return "movie";
    case SectionKind::series:
        return "series";
    }
    return {};
}

} // namespace kevora::section
