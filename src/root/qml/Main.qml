pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindle
import Brindle.Ui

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

    // Anchored rather than laid out: the layouts module is not needed before the first frame.
    Item {
        anchors.fill: parent
        id: frame
        // Qt's one shared tooltip in the app's look: dark, rounded, in the app's font. Made once
        // the first frame is out, so the start does not build a tooltip nobody has asked for.
        function styleToolTip() {
            const tip = ToolTip.toolTip
            tip.palette.toolTipBase = Theme.badgeDark
            tip.palette.toolTipText = "white"
            tip.font.family = Theme.font
            tip.font.pixelSize = 13
            tip.padding = 8
            tip.background.radius = 6
            tip.background.border.width = 0
        }
        Connections {
            id: firstFrame
            target: root
            function onFrameSwapped() {
                firstFrame.enabled = false
                frame.styleToolTip()
            }
        }

        // The update strip and the standing bar load the first time they have something to
        // show: a start with neither compiles neither.
        LoadedWhenNeeded {
            id: updateStrip
            needed: root.app.update.status !== UpdateFacade.Idle
            module: "Brindle"
            type: "UpdateBanner"
            initialProperties: ({ update: root.app.update })
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: shown ? item.implicitHeight : 0
        }

        LoadedWhenNeeded {
            id: standingBar
            needed: root.app.messages.standingText.length > 0
            module: "Brindle"
            type: "StandingMessageBar"
            initialProperties: ({ presenter: root.app.messages })
            anchors.top: updateStrip.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: shown ? 8 : 0
            height: shown ? item.implicitHeight : 0
        }

        StackView {
            id: stack
            objectName: "rootStack"
            anchors.top: standingBar.bottom
            anchors.topMargin: standingBar.shown ? 4 : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footer.top
            // A bar on show takes its own room at the bottom: it never covers the page's way on.
            anchors.bottomMargin: messageBar.shown ? messageBar.height + 12 : 0
            initialItem: homeRoute
        }

        PoweredByFooter {
            id: footer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: implicitHeight
        }
    }

    // Screens are named by module and type, not written as types: a type written in this file
    // would be loaded, with every module it imports, before the first frame. Each loads the first
    // time it shows.
    function screen(module, type) { return ModuleTypes.component(module, type) }

    Component {
        id: homeRoute
        Item {
            id: home
            objectName: "homeRoute"
            property int shown: -1
            property Item item: null

            function put(component, properties) {
                const next = component ? component.createObject(home, properties) : null
                if (next)
                    next.anchors.fill = home
                if (item)
                    item.destroy()
                item = next
            }
            function show() {
                const screen = root.app.screen
                if (screen === shown)
                    return
                shown = screen
                switch (screen) {
                case RootScreen.TenantEntry:
                    put(root.screen("Brindle.Tenant", "TenantEntryPage"), { tenant: root.app.tenant })
                    break
                case RootScreen.Login:
                    put(root.screen("Brindle.Auth", "LoginPage"), { auth: root.app.auth, tenant: root.app.tenant })
                    break
                case RootScreen.Lock:
                    put(root.screen("Brindle.Auth", "LockScreen"), { auth: root.app.auth })
                    break
                case RootScreen.Authenticated:
                    put(root.screen("Brindle", "AppLauncherPage"),
                        { auth: root.app.auth, authenticatedApp: root.app.authenticatedApp })
                    break
                default:
                    put(splashScreen, {})
                }
            }

            Component.onCompleted: show()
            Connections {
                target: root.app
                function onScreenChanged() { home.show() }
            }
            // the launcher's "Acerca de" (the other screens have no such signal)
            Connections {
                target: home.item
                ignoreUnknownSignals: true
                function onAboutRequested() {
                    if (stack.depth === 1)
                        stack.push(root.screen("Brindle", "AboutPage"), { about: root.app.openAbout() })
                }
            }
        }
    }

    Component { id: splashScreen; SplashScreen {} }

    // Message bars float over every screen (loaded with the first one).
    LoadedWhenNeeded {
        id: messageBar
        needed: root.app.messages.visible
        module: "Brindle"
        type: "MessageBar"
        initialProperties: ({ presenter: root.app.messages })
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
        // a refusal told on the desktop was opened: back to the window, on that record's day
        function onRecordOpened(recordId, day) {
            if (root.visibility === Window.Minimized)
                root.showNormal()
            root.raise()
            root.requestActivate()
            const session = root.app.authenticatedApp
            if (!session || session.supervisesAttendance)
                return
            // over the screen the person left, so nothing on it is lost and "Volver" goes back to it
            stack.push(root.screen("Brindle.Attendance", "AttendanceHomePage"),
                       { home: session.openAttendanceHomeOn(recordId, day), sites: session.sites, auth: root.app.auth })
        }
    }

    // A launcher card opens its app over the launcher (screens by name, as above).
    Connections {
        target: root.app.authenticatedApp
        function onAppOpened(id) {
            if (stack.depth > 1)
                return // an app is already opening over the launcher
            const session = root.app.authenticatedApp
            if (id === "work_orders") {
                stack.push(root.screen("Brindle.WorkOrders", "WorkOrderListPage"),
                           { orders: session.openWorkOrders() })
                return
            }
            if (id !== "attendance")
                return
            if (session.supervisesAttendance)
                stack.push(root.screen("Brindle.Supervisor", "SupervisorDashboardPage"),
                           { dashboard: session.openSupervisorDashboard(), auth: root.app.auth })
            else
                stack.push(root.screen("Brindle.Attendance", "AttendanceHomePage"),
                           { home: session.openAttendanceHome(), sites: session.sites, auth: root.app.auth })
        }
    }
}
