// The modules that the root and the renderer's warm-up samples import. A start imports them at
// once, before the window is made: the engine's loader thread needs the UI thread's help to
// import each module for the first time, and the UI thread is busy making the window and its
// first frame. The controls library and its style are not among them: the screens after the
// first frame import them on the loader thread while the window is made and draws.
import QtQuick
import QtQuick.Window
import Kevora

QtObject {}
