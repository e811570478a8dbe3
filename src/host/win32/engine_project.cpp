#include "engine_project.h"

#include <utility>

namespace kevora {
namespace {

// The engine looks for the app's assets in this folder of the bundle.
constexpr std::wstring_view kEngineAssetFolder = L"assets";

} // namespace

EngineProject::EngineProject(std::wstring_view folderName)
    : m_assetsPath(std::wstring(folderName) + L"\\" + std::wstring(kEngineAssetFolder))
    , m_icuDataPath(std::wstring(folderName) + L"\\icudtl.dat")
    , m_appLibraryPath(std::wstring(folderName) + L"\\app.so") {}

void EngineProject::SetEntryArguments(std::vector<std::string> arguments) {
    m_entryArguments = std::move(arguments);
}

KevEngine* EngineProject::CreateEngine() const noexcept {
    std::vector<const char*> arguments;
    arguments.reserve(m_entryArguments.size());
    for (const std::string& argument : m_entryArguments) {
        arguments.push_back(argument.c_str());
    }
    KevEngineProject description{};
    description.struct_size = sizeof(description);
    description.assets_path = m_assetsPath.c_str();
    description.icu_data_path = m_icuDataPath.c_str();
    description.app_library_path = m_appLibraryPath.c_str();
    description.entry_argument_count = static_cast<int>(arguments.size());
    description.entry_arguments = arguments.empty() ? nullptr : arguments.data();
    // The engine copies what it is given, so the description may die with this call.
    return kev_engine_create(&description);
}

} // namespace kevora
