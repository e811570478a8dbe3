#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace kevora {

/// Records a started channel or movie in the recent list: its name as the title, its playable
/// address and its logo. Throws when the list cannot be written.
QCoro::Task<> recordStarted(const StreamItem& item, const QString& url);

} // namespace kevora
