import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The one window: every route framed by the update banner on top and the footer at the bottom.
Window {
    id: root
    required property App app

    width: 390
    height: 844
    minimumWidth: 390
    maximumWidth: 390
    minimumHeight: 844
    maximumHeight: 844
    title: "Brindle GO"
    color: "white"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "updateBannerSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: 0
        }

        StackView {
            id: stack
            objectName: "rootStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            initialItem: homeRoute
        }

        PoweredByFooter {
            Layout.fillWidth: true
        }
    }

    Component {
        id: homeRoute
        Loader {
            objectName: "homeRoute"
            sourceComponent: {
                switch (root.app.screen) {
                case "tenantEntry": return tenantEntryScreen
                case "login": return loginScreen
                case "lock": return lockScreen
                case "session": return sessionScreen
                default: return splashScreen
                }
            }
        }
    }

    Component { id: splashScreen; SplashScreen {} }
    Component { id: tenantEntryScreen; TenantEntryPage { app: root.app } }
    Component { id: loginScreen; LoginPage { app: root.app } }
    Component { id: lockScreen; LockScreen { app: root.app } }
    Component { id: sessionScreen; AppLauncherPage { app: root.app; session: root.app.sessionRoot } }

    // Message bars float over every screen.
    MessageBar {
        presenter: root.app.messages
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        anchors.bottomMargin: 40
        z: 100
    }

    Connections {
        target: root.app
        function onPopToRoot() { stack.pop(null) }
    }
}
