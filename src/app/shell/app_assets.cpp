/*
 * Builds the app icon's path and file URL from one process-wide folder, which setFolder() has to
 * fill before either is asked for.
 */
#include "app/shell/app_assets.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

QString& assetFolder() {
    static QString folder;
    return folder;
}

} // namespace

void AppAssets::setFolder(const QString& folder) {
    assetFolder() = folder;
}

QUrl AppAssets::appIcon() const {
    return QUrl::fromLocalFile(appIconFile());
}

QString AppAssets::appIconFile() {
    return QDir(assetFolder()).filePath(u"app_icon.png"_s);
}

} // namespace kevora
