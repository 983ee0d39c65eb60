pragma Singleton
import QtQuick
import RudavizEzArizi

// The light and dark themes. Colours follow ThemeManager.dark and animate a
// change over 200 ms.
QtObject {
    readonly property bool dark: ThemeManager.dark

    // Accent colours, the same in both themes.
    readonly property color accent: "#1976D2"
    readonly property color accentDeep: "#0D47A1"
    readonly property color accentLight: "#42A5F5"
    readonly property var accentGradientStops: [accentDeep, accent, accentLight]

    // Fixed dark surfaces that many screens draw whatever the mode.
    readonly property color darkSurface: "#121212"
    readonly property color darkPanel: "#2B2B2B"
    readonly property color darkCard: "#2D2E33"

    property color background: dark ? "#121212" : "#FFFFFF"
    property color surface: dark ? "#121212" : "#FFFFFF"
    property color surfaceText: dark ? "#FFFFFF" : "#000000"
    property color primary: dark ? "#FFFFFF" : "#000000"
    property color primaryText: dark ? "#000000" : "#FFFFFF"
    property color secondary: dark ? "#03DAC6" : "#9E9E9E"
    readonly property color secondaryText: "#000000"
    property color error: dark ? "#CF6679" : "#B00020"
    property color errorText: dark ? "#000000" : "#FFFFFF"
    property color textColor: dark ? "#FFFFFF" : "#000000"
    property color iconColor: textColor
    property color dialogBackground: dark ? "#2B2930" : "#ECE6F0"
    property color bottomBarBackground: dark ? "#121212" : "#FFFFFF"
    property color bottomBarSelected: dark ? "#FFFFFF" : "#000000"
    readonly property color bottomBarUnselected: "#9E9E9E"
    readonly property color grey: "#9E9E9E"

    Behavior on background { ColorAnimation { duration: 200 } }
    Behavior on surface { ColorAnimation { duration: 200 } }
    Behavior on surfaceText { ColorAnimation { duration: 200 } }
    Behavior on primary { ColorAnimation { duration: 200 } }
    Behavior on primaryText { ColorAnimation { duration: 200 } }
    Behavior on secondary { ColorAnimation { duration: 200 } }
    Behavior on error { ColorAnimation { duration: 200 } }
    Behavior on errorText { ColorAnimation { duration: 200 } }
    Behavior on textColor { ColorAnimation { duration: 200 } }
    Behavior on dialogBackground { ColorAnimation { duration: 200 } }
    Behavior on bottomBarBackground { ColorAnimation { duration: 200 } }
    Behavior on bottomBarSelected { ColorAnimation { duration: 200 } }

    readonly property string fontFamily: "Space Grotesk"

    // The type scale: size in px, weight, letter spacing, line height.
    readonly property var displayLarge: ({ size: 57, weight: 900, spacing: -0.5, height: 1.1 })
    readonly property var displayMedium: ({ size: 45, weight: 800, spacing: -0.25, height: 1.15 })
    readonly property var displaySmall: ({ size: 36, weight: 800, spacing: 0, height: 1.2 })
    readonly property var headlineLarge: ({ size: 32, weight: 800, spacing: 0, height: 1.25 })
    readonly property var headlineMedium: ({ size: 28, weight: 700, spacing: 0, height: 1.3 })
    readonly property var headlineSmall: ({ size: 24, weight: 700, spacing: 0, height: 1.35 })
    readonly property var titleLarge: ({ size: 22, weight: 700, spacing: 0, height: 1.3 })
    readonly property var titleMedium: ({ size: 18, weight: 600, spacing: 0.15, height: 1.4 })
    readonly property var titleSmall: ({ size: 16, weight: 600, spacing: 0.1, height: 1.45 })
    readonly property var bodyLarge: ({ size: 16, weight: 500, spacing: 0.5, height: 1.5 })
    readonly property var bodyMedium: ({ size: 14, weight: 500, spacing: 0.25, height: 1.45 })
    readonly property var bodySmall: ({ size: 12, weight: 500, spacing: 0.4, height: 1.4 })
    readonly property var labelLarge: ({ size: 14, weight: 700, spacing: 0.1, height: 1.4 })
    readonly property var labelMedium: ({ size: 12, weight: 600, spacing: 0.5, height: 1.35 })
    readonly property var labelSmall: ({ size: 11, weight: 600, spacing: 0.5, height: 1.45 })
}
