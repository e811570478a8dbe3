#pragma once

#include "core/catalogue/section_kind.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Catalogue values as the server describes them. Texts are UTF-8; they become QString only at
// the UI edge, so a 100,000-item section stays compact in memory.
namespace kevora {

struct Category {
    std::string categoryId;
    std::string categoryName;

    friend bool operator==(const Category&, const Category&) = default;
};

/// One live channel, movie or series as listed in a category.
struct StreamItem {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> icon;
    std::string categoryId;
    std::string type; ///< "live", "movie" or "series"
    std::optional<std::string> containerExtension;

    friend bool operator==(const StreamItem&, const StreamItem&) = default;
};

struct Episode {
    std::string id;
    std::string title;
    std::int64_t season = 0;
    std::int64_t episodeNum = 0;
    std::optional<std::string> containerExtension;

    friend bool operator==(const Episode&, const Episode&) = default;
};

struct SeriesInfo {
    std::string name;
    std::optional<std::string> cover;
    std::optional<std::string> plot;
    std::vector<Episode> episodes;

    friend bool operator==(const SeriesInfo&, const SeriesInfo&) = default;
};

} // namespace kevora
