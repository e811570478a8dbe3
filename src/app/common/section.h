#pragma once

#include "core/catalogue/section_kind.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>

namespace kevora {

/// The catalogue's SectionKind as QML names it: SectionKind.Live, SectionKind.Movies and
/// SectionKind.Series.
namespace section_kind_for_qml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(kevora::SectionKinds)
QML_NAMED_ELEMENT(SectionKind)
} // namespace section_kind_for_qml

/// What the screens need to know about a catalogue section.
namespace section {

/// The kind, when `value` is one; QML may hand over any number.
std::optional<SectionKind> known(int value);
/// The title of the section's screens: "LIVE TV", "MOVIES" or "SERIES".
QString title(SectionKind kind);
/// The route of the screen that lists the section's items: "liveChannels", "movies", "series".
QString listRoute(SectionKind kind);
/// The `type` of the section's items: "live", "movie" or "series".
std::string itemType(SectionKind kind);

} // namespace section
} // namespace kevora
