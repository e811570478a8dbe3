/*
 * Turns the caller's C project description into Qt strings of its own, so that the caller's arrays
 * may go once fromC returns.
 */
#include "bundle_paths.h"

#include <QDir>

namespace kevora::engine {
namespace {

QString absolutePath(const QDir& base, const wchar_t* path) {
    // A null path stays empty; an empty one would resolve to the base folder.
    if (path == nullptr)
        return {};
    QString text = QString::fromWCharArray(path);
    // Bundle descriptions written for Windows separate folders with backslashes.
    text.replace(u'\\', u'/');
    // With base /opt/app, data\assets becomes /opt/app/data/assets; an already absolute path
    // ignores the base.
    return QDir::cleanPath(base.absoluteFilePath(text));
}

} // namespace

BundlePaths BundlePaths::fromC(const KevEngineProject& project, const QString& baseFolder) {
    const QDir base(baseFolder);
    BundlePaths copy;
    copy.assetsPath = absolutePath(base, project.assets_path);
    copy.icuDataPath = absolutePath(base, project.icu_data_path);
    copy.appLibraryPath = absolutePath(base, project.app_library_path);
    for (int i = 0; i < project.entry_argument_count; ++i)
        copy.entryArguments.append(QString::fromUtf8(project.entry_arguments[i]));
    return copy;
}

} // namespace kevora::engine
