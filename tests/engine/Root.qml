import QtQuick

Rectangle {
    color: "#123456"
}
