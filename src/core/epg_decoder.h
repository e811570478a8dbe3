#pragma once

#include "core/epg_entry.h"
#include "core/json_body.h"

#include <vector>

namespace kevora {

/// The programmes of a short guide answer, in the server's order: the list under
/// "epg_listings" of an object (none when it is missing or null), or a list sent on its own.
/// Throws as the catalogue decoders do (XtreamException, TextDecodingError, AnswerShapeError);
/// bad titles, descriptions and times never fail.
std::vector<EpgEntry> decodeShortEpg(const JsonBody& body);

} // namespace kevora
