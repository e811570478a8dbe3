#pragma once

#include "kevora/engine.h"

#include <QString>
#include <QStringList>

namespace kevora::engine {

/// The engine's own copy of a bundle description, with paths made absolute.
struct BundlePaths {
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    QStringList entryArguments;

    /// Relative paths are taken from `baseFolder`, the program's own folder.
    static BundlePaths fromC(const KevEngineProject& project, const QString& baseFolder);
};

} // namespace kevora::engine
