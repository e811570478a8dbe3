#pragma once

#include <QByteArrayView>

namespace kevora {

/// Whether downloaded image bytes are whole: a PNG whose chunks all arrived intact up to its end
/// chunk, a JPEG that ends with its end marker; other formats are taken as they are. A broken
/// PNG is never handed to the decoder, whose library prints its errors straight to the console.
bool isWholeImage(QByteArrayView bytes);

} // namespace kevora
