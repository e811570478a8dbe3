#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <string>

namespace kevora {

/// What the screens need to know about a catalogue section. QML names a section by the name of
/// its kind: "live", "movies" or "series".
namespace section {

/// The kind named so; none for any other text.
std::optional<SectionKind> kindNamed(QStringView name);
/// The title of the section's screens: "LIVE TV", "MOVIES" or "SERIES".
QString title(SectionKind kind);
/// The route of the screen that lists the section's items: "liveChannels", "movies", "series".
QString listRoute(SectionKind kind);
/// The `type` of the section's items: "live", "movie" or "series".
std::string itemType(SectionKind kind);

} // namespace section
} // namespace kevora
