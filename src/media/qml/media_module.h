#pragma once

#include "media/media_export.h"

namespace kevora {

/// Process-wide set-up of the media playback library and the registration of its QML types
/// (module "Kevora.Media"), which the native plugins run through the engine's registrar.
class KEVORA_MEDIA_EXPORT MediaModule {
public:
    /// Once per process, after the application object exists and before the first window and
    /// the first player. Later calls do nothing.
    static void ensureInitialized();

    /// Player and VideoController.
    static void registerPlaybackTypes();
    /// The SystemVolume singleton.
    static void registerVolumeTypes();
    /// VideoSurface and VideoView, the view with the desktop controls.
    static void registerVideoOutputTypes();
};

} // namespace kevora
