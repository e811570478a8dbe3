#pragma once

#include "kevora/engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace kevora {

/// The app bundle the UI engine runs: the asset folder, ICU data and app library inside one
/// folder next to the program, and the arguments handed to the app's entry.
class EngineProject {
public:
    /// A project for the bundle folder `folderName`, relative to the working directory.
    explicit EngineProject(std::wstring_view folderName);

    void SetEntryArguments(std::vector<std::string> arguments);

    [[nodiscard]] const std::wstring& AssetsPath() const noexcept { return m_assetsPath; }
    [[nodiscard]] const std::wstring& IcuDataPath() const noexcept { return m_icuDataPath; }
    [[nodiscard]] const std::wstring& AppLibraryPath() const noexcept { return m_appLibraryPath; }
    [[nodiscard]] const std::vector<std::string>& EntryArguments() const noexcept {
        return m_entryArguments;
    }

    /// Asks the engine for an engine running this bundle; null when it cannot be made.
    [[nodiscard]] KevEngine* CreateEngine() const noexcept;

private:
    std::wstring m_assetsPath;
    std::wstring m_icuDataPath;
    std::wstring m_appLibraryPath;
    std::vector<std::string> m_entryArguments;
};

} // namespace kevora
