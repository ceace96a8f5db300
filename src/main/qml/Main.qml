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

        Item {
            objectName: "footerSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: 0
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
    Component { id: tenantEntryScreen; ScreenSlot { objectName: "tenantEntryScreen" } }
    Component { id: loginScreen; ScreenSlot { objectName: "loginScreen" } }
    Component { id: lockScreen; ScreenSlot { objectName: "lockScreen" } }
    Component { id: sessionScreen; ScreenSlot { objectName: "sessionScreen" } }

    Connections {
        target: root.app
        function onPopToRoot() { stack.pop(null) }
    }
}
