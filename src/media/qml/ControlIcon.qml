import QtQuick

// A control's symbol, drawn as vector shapes so it needs no icon font.
Canvas {
    id: icon

    // "play", "pause", "volume", "muted", "fullscreen", "exitFullscreen", "audioTracks",
    // "subtitles"
    property string kind: "play"
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24
    onKindChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.fillStyle = icon.color
        ctx.strokeStyle = icon.color
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (kind) {
        case "play":
            ctx.beginPath(); ctx.moveTo(7, 4); ctx.lineTo(20, 12); ctx.lineTo(7, 20)
            ctx.closePath(); ctx.fill()
            break
        case "pause":
            ctx.fillRect(6, 4, 4, 16); ctx.fillRect(14, 4, 4, 16)
            break
        case "volume":
        case "muted":
            ctx.beginPath(); ctx.moveTo(3, 9); ctx.lineTo(7, 9); ctx.lineTo(12, 4)
            ctx.lineTo(12, 20); ctx.lineTo(7, 15); ctx.lineTo(3, 15); ctx.closePath(); ctx.fill()
            ctx.beginPath()
            if (kind === "volume") {
                ctx.arc(12, 12, 4, -Math.PI / 4, Math.PI / 4)
                ctx.moveTo(12 + 8 * Math.cos(-Math.PI / 4), 12 + 8 * Math.sin(-Math.PI / 4))
                ctx.arc(12, 12, 8, -Math.PI / 4, Math.PI / 4)
            } else {
                ctx.moveTo(15, 9); ctx.lineTo(21, 15); ctx.moveTo(21, 9); ctx.lineTo(15, 15)
            }
            ctx.stroke()
            break
        case "fullscreen":
            ctx.beginPath()
            ctx.moveTo(4, 9); ctx.lineTo(4, 4); ctx.lineTo(9, 4)
            ctx.moveTo(15, 4); ctx.lineTo(20, 4); ctx.lineTo(20, 9)
            ctx.moveTo(20, 15); ctx.lineTo(20, 20); ctx.lineTo(15, 20)
            ctx.moveTo(9, 20); ctx.lineTo(4, 20); ctx.lineTo(4, 15)
            ctx.stroke()
            break
        case "audioTracks":
            // A speech bubble: what is spoken, in which language.
            ctx.beginPath()
            ctx.moveTo(6, 4); ctx.lineTo(18, 4); ctx.quadraticCurveTo(21, 4, 21, 7)
            ctx.lineTo(21, 13); ctx.quadraticCurveTo(21, 16, 18, 16); ctx.lineTo(11, 16)
            ctx.lineTo(6, 20); ctx.lineTo(6, 16); ctx.quadraticCurveTo(3, 16, 3, 13)
            ctx.lineTo(3, 7); ctx.quadraticCurveTo(3, 4, 6, 4); ctx.closePath(); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(7, 8.5); ctx.lineTo(17, 8.5)
            ctx.moveTo(7, 11.5); ctx.lineTo(14, 11.5); ctx.stroke()
            break
        case "subtitles":
            ctx.beginPath()
            ctx.moveTo(5, 5); ctx.lineTo(19, 5); ctx.quadraticCurveTo(21, 5, 21, 7)
            ctx.lineTo(21, 17); ctx.quadraticCurveTo(21, 19, 19, 19); ctx.lineTo(5, 19)
            ctx.quadraticCurveTo(3, 19, 3, 17); ctx.lineTo(3, 7); ctx.quadraticCurveTo(3, 5, 5, 5)
            ctx.closePath(); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(6.5, 12.5); ctx.lineTo(10, 12.5)
            ctx.moveTo(12, 12.5); ctx.lineTo(17.5, 12.5)
            ctx.moveTo(6.5, 15.5); ctx.lineTo(13, 15.5); ctx.moveTo(15, 15.5); ctx.lineTo(17.5, 15.5)
            ctx.stroke()
            break
        case "exitFullscreen":
            ctx.beginPath()
            ctx.moveTo(4, 9); ctx.lineTo(9, 9); ctx.lineTo(9, 4)
            ctx.moveTo(15, 4); ctx.lineTo(15, 9); ctx.lineTo(20, 9)
            ctx.moveTo(20, 15); ctx.lineTo(15, 15); ctx.lineTo(15, 20)
            ctx.moveTo(9, 20); ctx.lineTo(9, 15); ctx.lineTo(4, 15)
            ctx.stroke()
            break
        }
    }
}
