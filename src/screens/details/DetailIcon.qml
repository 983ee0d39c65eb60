import QtQuick

// The details screen's icons, drawn from vector outlines on a 24 px grid.
// `dataUrl` hands the same picture to views that take an image address.
Item {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    readonly property var shapes: ({
        "back": { s: "M19 12 H5 M11 5 L4 12 L11 19" },
        "settings": { s: "M18.89 9.30 L21.45 10.31 L21.45 13.69 L18.89 14.70 L18.78 14.97 L19.88 17.49 L17.49 19.88 L14.97 18.78 L14.70 18.89 L13.69 21.45 L10.31 21.45 L9.30 18.89 L9.03 18.78 L6.51 19.88 L4.12 17.49 L5.22 14.97 L5.11 14.70 L2.55 13.69 L2.55 10.31 L5.11 9.30 L5.22 9.03 L4.12 6.51 L6.51 4.12 L9.03 5.22 L9.30 5.11 L10.31 2.55 L13.69 2.55 L14.70 5.11 L14.97 5.22 L17.49 4.12 L19.88 6.51 L18.78 9.03 Z M9 12 A3 3 0 1 1 15 12 A3 3 0 1 1 9 12 Z" },
        "more": { f: "M10.5 5 A1.5 1.5 0 1 1 13.5 5 A1.5 1.5 0 1 1 10.5 5 Z M10.5 12 A1.5 1.5 0 1 1 13.5 12 A1.5 1.5 0 1 1 10.5 12 Z M10.5 19 A1.5 1.5 0 1 1 13.5 19 A1.5 1.5 0 1 1 10.5 19 Z" },
        "share": { s: "M5 12 A2.5 2.5 0 1 1 10 12 A2.5 2.5 0 1 1 5 12 Z M14 6 A2.5 2.5 0 1 1 19 6 A2.5 2.5 0 1 1 14 6 Z M14 18 A2.5 2.5 0 1 1 19 18 A2.5 2.5 0 1 1 14 18 Z M9.6 10.8 L14.4 7.2 M9.6 13.2 L14.4 16.8" },
        "flag": { s: "M5 21 V4 M5 4 H17 L15 8 L17 12 H5" },
        "refresh": { s: "M19.5 12 A7.5 7.5 0 1 1 17 6.4 M20 3.5 V7.5 H16" },
        "play": { f: "M7 4.5 L19.5 12 L7 19.5 Z" },
        "play-circle": { f: "M12 2 A10 10 0 1 1 11.99 2 Z M9.5 7.5 V16.5 L16.5 12 Z" },
        "download": { s: "M12 3.5 V15 M7 10.5 L12 15.5 L17 10.5 M4.5 20 H19.5" },
        "bookmark": { f: "M6 3 H18 V21 L12 16.5 L6 21 Z" },
        "bookmark-add": { s: "M6 3 H18 V21 L12 16.5 L6 21 Z M12 7 V13 M9 10 H15" },
        "chat": { s: "M4 5 H20 V16 H9 L5 20 V16 H4 Z" },
        "calendar": { s: "M4 6 H20 V20 H4 Z M4 10 H20 M8 3.5 V7.5 M16 3.5 V7.5" },
        "clock": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M12 7 V12 L15 14" },
        "star": { f: "M12 2.8 L14.8 8.9 L21.4 9.6 L16.4 14 L17.8 20.6 L12 17.2 L6.2 20.6 L7.6 14 L2.6 9.6 L9.2 8.9 Z" },
        "star-outline": { s: "M12 2.8 L14.8 8.9 L21.4 9.6 L16.4 14 L17.8 20.6 L12 17.2 L6.2 20.6 L7.6 14 L2.6 9.6 L9.2 8.9 Z" },
        "eye": { s: "M2 12 C5 6.5 19 6.5 22 12 C19 17.5 5 17.5 2 12 Z M9 12 A3 3 0 1 1 15 12 A3 3 0 1 1 9 12 Z" },
        "person": { f: "M8 8 A4 4 0 1 1 16 8 A4 4 0 1 1 8 8 Z M4 20.5 C4 15.8 8 13.6 12 13.6 C16 13.6 20 15.8 20 20.5 Z" },
        "category": { s: "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H20 V20 H14 Z" },
        "history": { s: "M4.6 13.5 A7.6 7.6 0 1 0 6.6 6.6 M3.5 4.2 V8.6 H7.9 M12 8 V12.3 L15 14.2" },
        "film": { s: "M4 4 H20 V20 H4 Z M8 4 V20 M16 4 V20 M4 8 H8 M4 12 H8 M4 16 H8 M16 8 H20 M16 12 H20 M16 16 H20" },
        "chevron-right": { s: "M9 5 L16 12 L9 19" },
        "close": { s: "M6 6 L18 18 M18 6 L6 18" },
        "check": { s: "M5 12.5 L10 17.5 L19 7" },
        "check-circle": { f: "M12 2 A10 10 0 1 1 11.99 2 Z M7 12.5 L10.5 16 L17 9 L15.6 7.6 L10.5 13.2 L8.4 11.1 Z" },
        "circle": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z" },
        "audio": { s: "M4 9 H8 L13 5 V19 L8 15 H4 Z M16 9 A4 4 0 0 1 16 15 M18.5 6.5 A7.5 7.5 0 0 1 18.5 17.5" },
        "subtitles": { s: "M3 5 H21 V19 H3 Z M6 12 H10 M12 12 H18 M6 15.5 H14 M16 15.5 H18" },
        "quality": { s: "M3 5 H21 V17 H3 Z M8 21 H16 M7 9 V13 M7 11 H10 M10 9 V13 M13 9 H15.5 A2 2 0 0 1 15.5 13 H13 Z" },
        "speed": { s: "M4 17 A8 8 0 1 1 20 17 M12 17 L16 10" },
    })

    function hex(channel) {
        return ("0" + Math.round(channel * 255).toString(16)).slice(-2)
    }
    readonly property string rgb: "#" + hex(color.r) + hex(color.g) + hex(color.b)
    readonly property var shape: shapes[name] || {}
    readonly property string svg:
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
        + (shape.s ? "<path d='" + shape.s + "' fill='none' stroke='" + rgb
                     + "' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>" : "")
        + (shape.f ? "<path d='" + shape.f + "' fill='" + rgb + "' fill-rule='evenodd'/>" : "")
        + "</svg>"
    readonly property string dataUrl: name ? "data:image/svg+xml;utf8," + encodeURIComponent(svg) : ""

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.centerIn: parent
        width: icon.size
        height: icon.size
        sourceSize.width: Math.ceil(icon.size * 2)
        sourceSize.height: Math.ceil(icon.size * 2)
        opacity: icon.color.a
        asynchronous: true
        source: icon.dataUrl
    }
}
