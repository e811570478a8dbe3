#pragma once

#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/stream_items.h"
#include "core/json/json_body.h"

#include <string_view>
#include <vector>

// Decoding of catalogue answers into their models. Each throws an XtreamException with the
// generic sentence for a body that is not JSON, TextDecodingError for one that is not UTF-8 and
// AnswerShapeError for JSON of the wrong shape; nothing is returned in part.
namespace kevora {

/// The categories of a section, in the server's order.
std::vector<Category> decodeCategories(const JsonBody& body);

/// The items of a list answer, each given `type` ("live", "movie" or "series"), in the
/// server's order.
std::vector<StreamItem> decodeStreams(const JsonBody& body, std::string_view type);

/// As decodeStreams, made into the list that screens share, search keys included.
StreamItems decodeStreamItems(const JsonBody& body, std::string_view type);

/// A series' details, with its episodes sorted by season, then by number.
SeriesInfo decodeSeriesInfo(const JsonBody& body);

} // namespace kevora
