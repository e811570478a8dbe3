#pragma once

#include "kevora/engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kevora::engine {

/// Registration steps that plugins hand to the engine; they run in the order they were added.
class PluginRegistry {
public:
    KevPluginRegistrar* registrar(const std::string& pluginName);
    void addStep(KevRegistrationStep step, void* userData);
    /// Runs every step added so far, once.
    void runPendingSteps();

private:
    struct Step {
        KevRegistrationStep function;
        void* userData;
    };
    std::map<std::string, std::unique_ptr<KevPluginRegistrar>> m_registrars;
    std::vector<Step> m_pendingSteps;
};

} // namespace kevora::engine

struct KevPluginRegistry {
    kevora::engine::PluginRegistry registry;
};

struct KevPluginRegistrar {
    std::string name;
    kevora::engine::PluginRegistry* registry;
};
