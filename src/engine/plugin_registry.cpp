#include "plugin_registry.h"

namespace kevora::engine {

KevPluginRegistrar* PluginRegistry::registrar(const std::string& pluginName) {
    auto& slot = m_registrars[pluginName];
    if (!slot)
        slot = std::make_unique<KevPluginRegistrar>(KevPluginRegistrar{pluginName, this});
    return slot.get();
}

void PluginRegistry::addStep(KevRegistrationStep step, void* userData) {
    if (step != nullptr)
        m_pendingSteps.push_back({step, userData});
}

void PluginRegistry::runPendingSteps() {
    // A step may add further steps; those run in this same pass.
    for (std::size_t i = 0; i < m_pendingSteps.size(); ++i)
        m_pendingSteps[i].function(m_pendingSteps[i].userData);
    m_pendingSteps.clear();
}

} // namespace kevora::engine
