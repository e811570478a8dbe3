#pragma once

#include "core/models.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kevora {

/// The stored form of a favourite: compact JSON with "id", "name", "icon", "categoryId", "type"
/// and "containerExtension", in this order, absent values as null.
QByteArray favouriteToJson(const StreamItem& item);

/// Reads a stored favourite: "id" must be an integer, "name" a string, "type" one of "live",
/// "movie" and "series"; "icon", "categoryId" and "containerExtension" may be missing or null.
/// Throws FormatError otherwise.
StreamItem favouriteFromJson(QByteArrayView json);

} // namespace kevora
