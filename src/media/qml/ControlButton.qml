import QtQuick

// A round, borderless button of the control bar. It never takes the keyboard focus, so the
// view's shortcuts keep working after a click.
Item {
    id: button

    property alias icon: symbol.kind
    property string label
    signal clicked

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
        opacity: area.pressed ? 0.24 : area.containsMouse ? 0.12 : 0
    }

    ControlIcon {
        id: symbol
        anchors.centerIn: parent
        width: 24
        height: 24
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
