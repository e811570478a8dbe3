#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kevora {

/// The stored form of a favorite: compact JSON with "id", "name", "icon", "categoryId", "type"
/// and "containerExtension", in this order, absent values as null.
QByteArray favoriteToJson(const StreamItem& item);

/// Reads a stored favorite: "id" must be an integer, "name" a string, "type" one of "live",
/// "movie" and "series"; "icon", "categoryId" and "containerExtension" may be missing or null.
/// Throws FormatError otherwise.
StreamItem favoriteFromJson(QByteArrayView json);

} // namespace kevora
