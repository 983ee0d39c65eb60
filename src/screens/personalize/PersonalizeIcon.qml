import QtQuick

// The icons of the personal screens, drawn from vector outlines on a 24 px
// grid in any colour and size: "s" is stroked, "f" filled (even-odd).
Item {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    readonly property var shapes: ({
        "person": { f: "M8 8 A4 4 0 1 1 16 8 A4 4 0 1 1 8 8 Z M4 20.5 C4 15.8 8 13.6 12 13.6 C16 13.6 20 15.8 20 20.5 Z" },
        "person-outline": { s: "M8 8 A4 4 0 1 1 16 8 A4 4 0 1 1 8 8 Z M4 20.5 C4 15.8 8 13.6 12 13.6 C16 13.6 20 15.8 20 20.5 Z" },
        "phone": { s: "M6.6 3.5 L9.4 3.5 L10.8 7.6 L8.7 9.2 C9.8 11.6 12.4 14.2 14.8 15.3 L16.4 13.2 L20.5 14.6 V17.4 C20.5 18.9 19.3 20.5 17.6 20.5 C10.2 20.1 3.9 13.8 3.5 6.4 C3.5 4.7 5.1 3.5 6.6 3.5 Z" },
        "bookmark-filled": { f: "M6 3 H18 V21 L12 16.8 L6 21 Z" },
        "bookmark": { s: "M6.5 3.5 H17.5 V20.5 L12 16.5 L6.5 20.5 Z" },
        "clock-filled": { f: "M2.5 12 A9.5 9.5 0 1 1 21.5 12 A9.5 9.5 0 1 1 2.5 12 Z M11 6.5 V13 L16 16 L17 14.4 L13 12 V6.5 Z" },
        "history": { s: "M4.6 13.5 A7.6 7.6 0 1 0 6.6 6.6 M3.5 4.2 V8.6 H7.9 M12 8 V12.3 L15 14.2" },
        "download-circle": { f: "M2.5 12 A9.5 9.5 0 1 1 21.5 12 A9.5 9.5 0 1 1 2.5 12 Z M11 6.5 V12.6 L8.4 10 L7 11.4 L12 16.4 L17 11.4 L15.6 10 L13 12.6 V6.5 Z" },
        "download": { s: "M12 3.5 V15 M7 10.5 L12 15.5 L17 10.5 M4.5 20 H19.5" },
        "settings-filled": { f: "M18.89 9.30 L21.45 10.31 L21.45 13.69 L18.89 14.70 L18.78 14.97 L19.88 17.49 L17.49 19.88 L14.97 18.78 L14.70 18.89 L13.69 21.45 L10.31 21.45 L9.30 18.89 L9.03 18.78 L6.51 19.88 L4.12 17.49 L5.22 14.97 L5.11 14.70 L2.55 13.69 L2.55 10.31 L5.11 9.30 L5.22 9.03 L4.12 6.51 L6.51 4.12 L9.03 5.22 L9.30 5.11 L10.31 2.55 L13.69 2.55 L14.70 5.11 L14.97 5.22 L17.49 4.12 L19.88 6.51 L18.78 9.03 Z M9 12 A3 3 0 1 1 15 12 A3 3 0 1 1 9 12 Z" },
        "info-filled": { f: "M2.5 12 A9.5 9.5 0 1 1 21.5 12 A9.5 9.5 0 1 1 2.5 12 Z M11 10.5 V17 H13 V10.5 Z M11 7 V9 H13 V7 Z" },
        "info": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M12 11 V16.5 M12 7.8 V7.9" },
        "logout": { s: "M10 4 H5 V20 H10 M14.5 7.5 L19 12 L14.5 16.5 M19 12 H9" },
        "chevron-right": { s: "M9 5 L16 12 L9 19" },
        "back": { s: "M20 12 H4.5 M11 5 L4 12 L11 19" },
        "sun": { s: "M8 12 A4 4 0 1 1 16 12 A4 4 0 1 1 8 12 Z M12 2.5 V4.5 M12 19.5 V21.5 M2.5 12 H4.5 M19.5 12 H21.5 M5.3 5.3 L6.7 6.7 M17.3 17.3 L18.7 18.7 M5.3 18.7 L6.7 17.3 M17.3 6.7 L18.7 5.3" },
        "moon": { s: "M20 14.5 A8.5 8.5 0 1 1 9.5 4 A7 7 0 0 0 20 14.5 Z" },
        "brightness-auto": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M8.5 16.5 L12 7.5 L15.5 16.5 M9.7 13.5 H14.3" },
        "photos": { s: "M7 6.5 H20.5 V18 H7 Z M3.5 9.5 V21 H17 M7 15.5 L11 11.5 L14 14.5 L16 12.5 L20.5 17" },
        "cached": { s: "M19.5 12 A7.5 7.5 0 0 1 6.2 16.8 M4.5 12 A7.5 7.5 0 0 1 17.8 7.2 M18.5 3.5 V7.5 H14.5 M5.5 20.5 V16.5 H9.5" },
        "storage": { s: "M4 5 H20 V9 H4 Z M4 10 H20 V14 H4 Z M4 15 H20 V19 H4 Z M7 7 H7.1 M7 12 H7.1 M7 17 H7.1" },
        "delete": { s: "M4.5 6.5 H19.5 M9.5 6.5 V4 H14.5 V6.5 M6.5 6.5 L7.5 20.5 H16.5 L17.5 6.5 M10 10 V17 M14 10 V17" },
        "clear-all": { s: "M4 7 H16 M6 12 H18 M8 17 H20" },
        "chat": { s: "M4 5 H20 V16 H9 L4.5 20 V5 Z M8 9.5 H16 M8 12.5 H13" },
        "campaign": { s: "M3.5 9.5 H7.5 L16 5 V19 L7.5 14.5 H3.5 Z M7.5 14.5 L9 20 M19 9 A3.5 3.5 0 0 1 19 15" },
        "send": { s: "M3.5 4 L21 12 L3.5 20 L6 12 Z M6 12 H13" },
        "globe": { s: "M3 12 A9 9 0 1 1 21 12 A9 9 0 1 1 3 12 Z M3 12 H21 M12 3 C8.5 7 8.5 17 12 21 M12 3 C15.5 7 15.5 17 12 21" },
        "heart": { s: "M12 20.3 C7.5 17.2 3 13.3 3 8.8 C3 6 5.2 4 7.7 4 C9.5 4 11.1 5 12 6.6 C12.9 5 14.5 4 16.3 4 C18.8 4 21 6 21 8.8 C21 13.3 16.5 17.2 12 20.3 Z" },
        "support-agent": { s: "M4.5 13 V11 A7.5 7.5 0 0 1 19.5 11 V13 M3.5 12.5 H6 V17 H3.5 Z M18 12.5 H20.5 V17 H18 Z M19.3 17 C19.3 19.2 17 20.5 13.5 20.5 M9 10.5 A3 3 0 1 1 15 10.5 A3 3 0 1 1 9 10.5 Z" },
        "email": { s: "M3 6 H21 V18 H3 Z M3 6 L12 13 L21 6" },
        "lock": { s: "M5 11 H19 V21 H5 Z M8 11 V8 A4 4 0 0 1 16 8 V11" }
    })

    function hex(channel) {
        return ("0" + Math.round(channel * 255).toString(16)).slice(-2)
    }
    readonly property string rgb: "#" + hex(color.r) + hex(color.g) + hex(color.b)
    readonly property var shape: shapes[name] || {}
    readonly property string svg: "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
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
        sourceSize.width: Math.ceil(icon.size * 2)
        sourceSize.height: Math.ceil(icon.size * 2)
        opacity: icon.color.a
        asynchronous: true
        source: icon.name ? "data:image/svg+xml;utf8," + encodeURIComponent(icon.svg) : ""
    }
}
