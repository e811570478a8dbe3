/*
 * Exports the media library's symbols in its own build, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(KEVORA_MEDIA_BUILD)
#define KEVORA_MEDIA_EXPORT Q_DECL_EXPORT
#else
#define KEVORA_MEDIA_EXPORT Q_DECL_IMPORT
#endif
