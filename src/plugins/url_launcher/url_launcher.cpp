/*
 * Parses strictly, so text is not repaired: "example.org/a" has no scheme and returns false before
 * the desktop is asked.
 */
#include "url_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace kevora {

bool UrlLauncher::open(const QString& url) const {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative())
        return false;
    return QDesktopServices::openUrl(parsed);
}

} // namespace kevora
