// The modules that the first screens and the controls they use import. A start imports them at
// once, before the window is made: the engine's loader thread needs the UI thread's help to
// import each module for the first time, and the UI thread is busy making the window and its
// first frame until the first screen is needed, so the loader thread would wait that long.
import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Templates
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kevora

QtObject {}
