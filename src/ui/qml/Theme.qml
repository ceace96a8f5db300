pragma Singleton
import QtQuick

// The app's theme: colours, radii, paddings and fonts in one place.
QtObject {
    readonly property color primary: "#FC5E2E"
    readonly property color primaryDark: "#E0360C"
    // The brand orange reads at only 3.1:1 on white: text in it, and marks on its pale tints,
    // take this darker orange (4.5:1 on white and on the tints).
    readonly property color primaryText: "#C2410C"
    // the keyboard's focus ring, drawn on white and on the grey page
    readonly property color focusMark: primaryText
    // Dark enough for white text on it, and for red text on white or the grey page (4.5:1).
    readonly property color error: "#D11212"
    readonly property color text: "#0A0A0A"
    readonly property color textMuted: "#69707E"         // 4.5:1 on the grey page too
    readonly property color border: "#E5E7EB"
    readonly property color pageGrey: "#F3F4F6"
    readonly property color navy: "#1E293B"
    // Tinted strips (update banner) and the text drawn on them; the error one reads red.
    readonly property color primaryContainer: "#FFEDE5"
    readonly property color primaryContainerText: "#431407"
    readonly property color errorContainer: "#FEE2E2"
    readonly property color errorContainerText: "#991B1B"
    // Shades drawn on the colours above.
    readonly property color primaryPressed: "#FFEDE6"     // an outlined orange button held down
    readonly property color primaryDisabled: "#FDBA9F"
    readonly property color primaryShadow: "#55FC5E2E"
    readonly property color textFaint: "#868D99"          // idle marks and empty boxes (3:1); placeholders are textMuted
    readonly property color badgeDark: "#111827"
    readonly property color danger: "#B91C1C"             // a destructive action's text and outline
    readonly property color dangerContainer: "#FEF2F2"
    readonly property color errorBorder: "#FCA5A5"
    readonly property color successBright: "#16A34A"     // a done mark (3:1 on white)
    readonly property color successContainer: "#DCFCE7"
    readonly property color barAction: "#FDBA74"          // an action on a dark message bar
    readonly property color scrim: "#66000000"            // behind a modal dialog
    readonly property color pressedOnDark: "#33FFFFFF"
    readonly property color hoverShade: "#14000000"       // under the pointer, on white
    readonly property color popupShadow: "#33000000"
    readonly property color successPale: "#F0FDF4"
    readonly property color progress: "#C2410C"           // an order in progress
    readonly property color progressContainer: "#FFEDE7"
    readonly property color barNeutral: "#1F2937"
    readonly property color accentBlue: "#2563EB"
    readonly property real radius: 10
    readonly property string font: "Inter"

    // The C++ side names a tone; the colours stay here.
    function barColour(tone) {
        return tone === "error" ? error : tone === "success" ? success : tone === "request" ? navy : barNeutral
    }
    // The orange action reads on the dark bars only; on the red and green ones it is white.
    function barActionColour(tone) {
        return tone === "error" || tone === "success" ? "white" : barAction
    }
    function statusColour(tone) {
        return tone === "inProgress" ? progress : tone === "completed" ? success : tone === "blocked" ? danger : textMuted
    }
    function statusBackground(tone) {
        return tone === "inProgress" ? progressContainer : tone === "completed" ? successPale
             : tone === "blocked" ? dangerContainer : pageGrey
    }
    function accent(name) {
        return name === "blue" ? accentBlue : primary
    }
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
    readonly property string iconCalendar: "\ue935"
    readonly property string iconTune: "\ue429"
    readonly property string iconClose: "\ue5cd"
    readonly property string iconClock: "\ue8b5"
    readonly property string iconBlock: "\ue14b"
    readonly property string iconQrCode: "\uef6b"
    readonly property string iconLogin: "\uea77"
    readonly property string iconPlace: "\ue55f"
    readonly property string iconShield: "\ue8e8"
    readonly property string iconCloudDone: "\ue2bf"
    readonly property string iconCloudOff: "\ue2c1"
    readonly property string iconSystemUpdate: "\ue62a"
    readonly property string iconSync: "\ue627"
    readonly property string iconGroup: "\ue7ef"
    readonly property string iconChevronLeft: "\ue5cb"
    readonly property string iconStop: "\ue047"
    readonly property string iconPerson: "\ue7fd"
    readonly property string iconPlay: "\ue037"
    readonly property string iconList: "\ue241"
    readonly property string iconCheck: "\ue5ca"
    readonly property string iconFolder: "\ue2c7"
    readonly property string iconArrowUpward: "\ue5d8"
    readonly property string iconDescription: "\ue873"
    readonly property string iconDownload: "\ue2c4"
    readonly property string iconInfo: "\ue88f"
    readonly property color success: "#15803D"           // text and white-on-green bars reach 4.5:1
    readonly property color lightOrange: "#FFEDE5"
    readonly property color lightGrey: "#E5E7EB"
}
