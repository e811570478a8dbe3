pragma Singleton
import QtQuick
import Kevora

// The icon font and the code points of the icons the screens use.
QtObject {
    readonly property string family: IconFont.family

    readonly property string server: "\ue875"
    readonly property string personOutline: "\ue7ff"
    readonly property string lockOutline: "\ue899"
    readonly property string television: "\ue333"
    readonly property string playCircleFilled: "\ue038"
    readonly property string filmClapper: "\ue02c"
    readonly property string heartOutline: "\ue87e"
    readonly property string history: "\ue889"
    readonly property string gear: "\ue8b8"
    readonly property string logout: "\ue9ba"
    readonly property string send: "\ue163"
    readonly property string back: "\ue5c4"
    readonly property string search: "\ue8b6"
    readonly property string monitor: "\uef5b"
    readonly property string heartFilled: "\ue87d"
    readonly property string deleteOutline: "\ue92e"
    readonly property string playCircleOutline: "\ue039"
    readonly property string calendarNote: "\ue616"
    readonly property string playArrow: "\ue037"
    readonly property string channelUp: "\ue316"
    readonly property string channelDown: "\ue313"
}
