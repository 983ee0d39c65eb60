import QtQuick

// A line or filled icon of the application, drawn from its vector outline in
// any colour and size.
Item {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    // Outlines on a 24 px grid: "s" is stroked, "f" filled (even-odd).
    readonly property var shapes: ({
        "home": { s: "M3 11 L12 3.5 L21 11 M5.5 9 V20.5 H10 V14.5 H14 V20.5 H18.5 V9" },
        "home-active": { f: "M12 2.8 L2.2 11.2 H5 V21 H10 V15 H14 V21 H19 V11.2 H21.8 Z" },
        "search": { s: "M4 10.5 A6.5 6.5 0 1 1 17 10.5 A6.5 6.5 0 1 1 4 10.5 Z M15.3 15.3 L21 21" },
        "download": { s: "M12 3.5 V15 M7 10.5 L12 15.5 L17 10.5 M4.5 20 H19.5" },
        "download-filled": { f: "M10 2.5 H14 V10.5 H18.2 L12 17 L5.8 10.5 H10 Z M4 18.8 H20 V21.5 H4 Z" },
        "filter": { s: "M3.5 4.5 H20.5 L14 12.3 V18.6 L10 20.8 V12.3 Z" },
        "filter-filled": { f: "M3 4 H21 L14.5 12.4 V19 L9.5 21.6 V12.4 Z" },
        "settings": { s: "M18.89 9.30 L21.45 10.31 L21.45 13.69 L18.89 14.70 L18.78 14.97 L19.88 17.49 L17.49 19.88 L14.97 18.78 L14.70 18.89 L13.69 21.45 L10.31 21.45 L9.30 18.89 L9.03 18.78 L6.51 19.88 L4.12 17.49 L5.22 14.97 L5.11 14.70 L2.55 13.69 L2.55 10.31 L5.11 9.30 L5.22 9.03 L4.12 6.51 L6.51 4.12 L9.03 5.22 L9.30 5.11 L10.31 2.55 L13.69 2.55 L14.70 5.11 L14.97 5.22 L17.49 4.12 L19.88 6.51 L18.78 9.03 Z M9 12 A3 3 0 1 1 15 12 A3 3 0 1 1 9 12 Z" },
        "settings-filled": { f: "M18.89 9.30 L21.45 10.31 L21.45 13.69 L18.89 14.70 L18.78 14.97 L19.88 17.49 L17.49 19.88 L14.97 18.78 L14.70 18.89 L13.69 21.45 L10.31 21.45 L9.30 18.89 L9.03 18.78 L6.51 19.88 L4.12 17.49 L5.22 14.97 L5.11 14.70 L2.55 13.69 L2.55 10.31 L5.11 9.30 L5.22 9.03 L4.12 6.51 L6.51 4.12 L9.03 5.22 L9.30 5.11 L10.31 2.55 L13.69 2.55 L14.70 5.11 L14.97 5.22 L17.49 4.12 L19.88 6.51 L18.78 9.03 Z M9 12 A3 3 0 1 1 15 12 A3 3 0 1 1 9 12 Z" },
        "heart": { s: "M12 20.3 C7.5 17.2 3 13.3 3 8.8 C3 6 5.2 4 7.7 4 C9.5 4 11.1 5 12 6.6 C12.9 5 14.5 4 16.3 4 C18.8 4 21 6 21 8.8 C21 13.3 16.5 17.2 12 20.3 Z" },
        "history": { s: "M4.6 13.5 A7.6 7.6 0 1 0 6.6 6.6 M3.5 4.2 V8.6 H7.9 M12 8 V12.3 L15 14.2" },
        "bell": { s: "M6 16.8 V11 A6 6 0 0 1 18 11 V16.8 L19.8 18.6 H4.2 Z M10 21 H14" },
        "bell-filled": { f: "M12 3 A1.6 1.6 0 0 1 13.6 4.6 A6.4 6.4 0 0 1 18.4 11 V16.6 L20.4 18.8 H3.6 L5.6 16.6 V11 A6.4 6.4 0 0 1 10.4 4.6 A1.6 1.6 0 0 1 12 3 Z M9.6 20.2 H14.4 A2.4 2.4 0 0 1 9.6 20.2 Z" },
        "chevron-left": { s: "M15 5 L8 12 L15 19" },
        "chevron-right": { s: "M9 5 L16 12 L9 19" },
        "arrow-down": { s: "M6 9 L12 15 L18 9" },
        "person": { f: "M8 8 A4 4 0 1 1 16 8 A4 4 0 1 1 8 8 Z M4 20.5 C4 15.8 8 13.6 12 13.6 C16 13.6 20 15.8 20 20.5 Z" },
        "film": { s: "M5 4 H19 A2 2 0 0 1 21 6 V18 A2 2 0 0 1 19 20 H5 A2 2 0 0 1 3 18 V6 A2 2 0 0 1 5 4 Z M7 4 V20 M17 4 V20 M3 9 H7 M3 15 H7 M17 9 H21 M17 15 H21" },
        "tv": { s: "M4.5 6 H19.5 A2 2 0 0 1 21.5 8 V17 A2 2 0 0 1 19.5 19 H4.5 A2 2 0 0 1 2.5 17 V8 A2 2 0 0 1 4.5 6 Z M8.5 22 H15.5 M8.5 2.5 L12 6 L15.5 2.5" },
        "menu": { s: "M3.5 6.5 H20.5 M3.5 12 H20.5 M3.5 17.5 H20.5" },
        "warning": { s: "M12 3.5 L21.5 20 H2.5 Z M12 9.5 V14 M12 16.9 V17" },
        "info": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M12 11 V16.5 M12 7.8 V7.9" },
        "play": { f: "M7 4.5 L19.5 12 L7 19.5 Z" },
        "play-circle": { f: "M2 12 A10 10 0 1 1 22 12 A10 10 0 1 1 2 12 Z M9.5 7.5 V16.5 L16.5 12 Z" },
        "play-circle-outline": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M10 8.5 V15.5 L15.5 12 Z" },
        "star": { f: "M12 2.8 L14.8 8.9 L21.4 9.6 L16.4 14 L17.8 20.6 L12 17.2 L6.2 20.6 L7.6 14 L2.6 9.6 L9.2 8.9 Z" },
        "share": { s: "M5 12 A2.5 2.5 0 1 1 10 12 A2.5 2.5 0 1 1 5 12 Z M14 6 A2.5 2.5 0 1 1 19 6 A2.5 2.5 0 1 1 14 6 Z M14 18 A2.5 2.5 0 1 1 19 18 A2.5 2.5 0 1 1 14 18 Z M9.6 10.8 L14.4 7.2 M9.6 13.2 L14.4 16.8" },
        "delete": { s: "M4.5 6.5 H19.5 M9.5 6.5 V4 H14.5 V6.5 M6.5 6.5 L7.5 20 H16.5 L17.5 6.5 M10 10 V16.5 M14 10 V16.5" },
        "close": { s: "M6 6 L18 18 M18 6 L6 18" },
        "clear-all": { s: "M5 7.5 H19 M4 12 H17 M3 16.5 H15" },
        "error": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M12 7.5 V13 M12 16.3 V16.4" },
        "megaphone": { s: "M3 10 V14 H6 L14 18.5 V5.5 L6 10 Z M17 9 A4 4 0 0 1 17 15 M7 14 L8.5 20 H11 L9.8 15.2" },
        "copy": { s: "M8 8 H19 V20 H8 Z M5 16 V4 H16" },
        "send": { f: "M3 20.5 L21.5 12 L3 3.5 L3 10 L15 12 L3 14 Z" },
        "attach": { s: "M16.5 7 L8.5 15 A2 2 0 0 0 11.3 17.8 L19 10.1 A4 4 0 0 0 13.4 4.4 L5.6 12.2 A6 6 0 0 0 14.1 20.7 L20 14.8" },
        "image": { s: "M3.5 5 H20.5 V19 H3.5 Z M3.5 16 L9 11 L13 15 L16 12.5 L20.5 16.5 M14.5 8.5 A1.5 1.5 0 1 1 17.5 8.5 A1.5 1.5 0 1 1 14.5 8.5 Z" },
        "broken-image": { s: "M3.5 5 H20.5 V11 L17 14 L13.5 11 L10 14.5 L6.5 11 L3.5 13.5 Z M3.5 16.5 L6.5 14 L10 17.5 L13.5 14 L17 17 L20.5 14 V19 H3.5 Z" },
        "camera": { s: "M3 8 H7 L9 5.5 H15 L17 8 H21 V19 H3 Z M8.5 13 A3.5 3.5 0 1 1 15.5 13 A3.5 3.5 0 1 1 8.5 13 Z" },
        "link": { s: "M10 14 L14 10 M8.5 11.5 L6 14 A3.5 3.5 0 0 0 11 19 L13.5 16.5 M10.5 7.5 L13 5 A3.5 3.5 0 0 1 18 10 L15.5 12.5" },
        "open-in-new": { s: "M13 4 H20 V11 M20 4 L11 13 M18 14.5 V20 H4 V6 H9.5" },
        "check": { s: "M5 12.5 L10 17.5 L19 7" },
        "done-all": { s: "M2.5 12.5 L7 17 L16 7 M11 16 L12 17 L21.5 7" },
        "clock": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M12 7 V12 L15.5 14" },
        "arrow-back": { s: "M20 12 H5 M11 5 L4 12 L11 19" },
        "collection": { s: "M4 7 V19.5 H17 M7.5 3.5 H20.5 V16 H7.5 Z M12.5 7 V12.5 L16.5 9.75 Z" },
        "eye": { s: "M2.5 12 C5 7.5 8.3 5.5 12 5.5 C15.7 5.5 19 7.5 21.5 12 C19 16.5 15.7 18.5 12 18.5 C8.3 18.5 5 16.5 2.5 12 Z M9 12 A3 3 0 1 1 15 12 A3 3 0 1 1 9 12 Z" },
        "arrow-up-left": { s: "M18 18 L6.5 6.5 M6.5 15 V6.5 H15" }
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

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.centerIn: parent
        width: icon.size
        height: icon.size
        // Drawn at twice the size, so that it stays sharp on dense screens.
        sourceSize.width: Math.ceil(icon.size * 2)
        sourceSize.height: Math.ceil(icon.size * 2)
        opacity: icon.color.a
        asynchronous: true
        source: icon.name ? "data:image/svg+xml;utf8," + encodeURIComponent(icon.svg) : ""
    }
}
