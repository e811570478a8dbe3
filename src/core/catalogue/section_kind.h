#pragma once

#include <QtCore/qobjectdefs.h>

namespace kevora {

/// Holds SectionKind, so that its names reach Qt's meta-object system: QML names the sections by
/// the same enum (SectionKind.Live), and the kind never travels as a text.
class SectionKinds {
    Q_GADGET

public:
    /// The three sections of a catalogue.
    enum class SectionKind { Live, Movies, Series };
    Q_ENUM(SectionKind)
};

using SectionKind = SectionKinds::SectionKind;

} // namespace kevora
