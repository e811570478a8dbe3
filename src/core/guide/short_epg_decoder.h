#pragma once

#include "core/guide/epg_entry.h"
#include "core/json/json_body.h"

#include <vector>

namespace kevora {

/// The programmes of a short guide answer, in the server's order: the list under
/// "epg_listings" of an object (none when it is missing or null), or a list sent on its own.
/// Titles and descriptions are decoded from Base64 when all of them are Base64 (see
/// decodeGuideTexts); each end of a programme comes from its Unix time stamp
/// ("start_timestamp", "stop_timestamp") when that is valid, else from its text.
/// Throws as the catalogue decoders do (XtreamException, TextDecodingError, AnswerShapeError);
/// bad titles, descriptions and times never fail.
std::vector<EpgEntry> decodeShortEpg(const JsonBody& body);

} // namespace kevora
