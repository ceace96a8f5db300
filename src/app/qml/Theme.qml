pragma Singleton
import QtQuick

// The app's theme: colours, radii, paddings and fonts in one place.
QtObject {
    readonly property color primary: "#FC5E2E"
    readonly property color primaryDark: "#E0360C"
    readonly property color error: "#EF4444"
    readonly property color text: "#0A0A0A"
    readonly property color textMuted: "#6B7280"
    readonly property color border: "#E5E7EB"
    readonly property color pageGrey: "#F3F4F6"
    readonly property color navy: "#1E293B"
    readonly property real radius: 10
    readonly property string font: "Inter"
    readonly property string iconFont: "Material Icons"

    // Material icon code points
    readonly property string iconSettings: "\ue8b8"
    readonly property string iconVisibility: "\ue8f4"
    readonly property string iconVisibilityOff: "\ue8f5"
    readonly property string iconError: "\ue000"
    readonly property string iconLock: "\ue897"
    readonly property string iconFingerprint: "\ue90d"
    readonly property string iconLogout: "\ue9ba"
    readonly property string iconPersonCheck: "\ue174"
    readonly property string iconBack: "\ue5c4"
    readonly property string iconRefresh: "\ue5d5"
    readonly property string iconLocation: "\ue0c8"
    readonly property string iconBuilding: "\ue0af"
    readonly property string iconChevronRight: "\ue5cc"
    readonly property string iconEmptyCircle: "\ue836"
    readonly property string iconCheckCircle: "\ue86c"
    readonly property string iconWarning: "\ue002"
    readonly property string iconQrScanner: "\uf206"
    readonly property string iconFlash: "\ue3e7"
    readonly property string iconImage: "\ue3f4"
    readonly property string iconPaste: "\ue14f"
    readonly property string iconLeave: "\ue879"
    readonly property string iconAdd: "\ue145"
    readonly property color success: "#16A34A"
}
