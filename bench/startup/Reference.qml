import QtQuick

Rectangle {
    color: "#040B24"
}
