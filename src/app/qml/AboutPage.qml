pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle
import Brindle.Ui

// What this app is: its version and build, the service it talks to, and the licences of what
// ships inside it, each opened in a dialog from its row.
Page {
    id: page
    required property AboutController about
    objectName: "aboutPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Acerca de")
    Accessible.ignored: !visible

    // a person starts on the first licence, the first thing here that does something
    property Item firstLicence: null
    StartFocus {
        screen: page
        target: page.firstLicence !== null ? page.firstLicence : header.backButton as Item
    }
    // Tab moves through the rows; the view scrolls to show where the focus went
    Connections {
        target: page.Window
        function onActiveFocusItemChanged() { scroller.reveal(page.Window.activeFocusItem) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("Acerca de")
            onBack: page.StackView.view.pop()
        }
        Flickable {
            id: scroller
            objectName: "aboutScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: body.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar { Accessible.ignored: true }

            function reveal(item) {
                let inside = false
                for (let p = item; p && !inside; p = p.parent)
                    inside = p === body
                if (!inside)
                    return
                const top = item.mapToItem(scroller.contentItem, 0, 0).y - 8
                const bottom = top + item.height + 16
                const most = Math.max(0, scroller.contentHeight - scroller.height)
                if (top < scroller.contentY)
                    scroller.contentY = Math.max(0, top)
                else if (bottom > scroller.contentY + scroller.height)
                    scroller.contentY = Math.min(most, bottom - scroller.height)
            }

            ColumnLayout {
                id: body
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                RowLayout {
                    spacing: 12
                    Image {
                        Accessible.ignored: true
                        source: "image://bundled/logo.png"
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        sourceSize.width: 96
                        sourceSize.height: 96
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                    }
                    Label {
                        objectName: "aboutAppName"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: "Brindle GO"
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                }

                // version, build and service, one line each, label then value
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: facts.implicitHeight
                    radius: Theme.radius
                    color: "white"
                    border.color: Theme.border
                    Column {
                        id: facts
                        width: parent.width
                        Repeater {
                            model: [
                                { key: "version", label: qsTr("Versión"), value: page.about.version },
                                { key: "build", label: qsTr("Compilación"), value: page.about.buildNumber },
                                { key: "serviceHost", label: qsTr("Servidor"), value: page.about.serviceHost }
                            ]
                            delegate: Item {
                                id: fact
                                required property var modelData
                                required property int index
                                objectName: "aboutFact_" + fact.modelData.key
                                width: facts.width
                                height: Math.max(48, factRow.implicitHeight + 20)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: fact.modelData.label + ": " + fact.modelData.value
                                Rectangle {
                                    visible: fact.index > 0
                                    width: parent.width
                                    height: 1
                                    color: Theme.border
                                }
                                RowLayout {
                                    id: factRow
                                    anchors.fill: parent
                                    anchors.leftMargin: 14
                                    anchors.rightMargin: 14
                                    spacing: 12
                                    Label {
                                        Accessible.ignored: true
                                        text: fact.modelData.label
                                        textFormat: Text.PlainText
                                        font.pixelSize: 14
                                        color: Theme.textMuted
                                    }
                                    Label {
                                        objectName: "aboutValue_" + fact.modelData.key
                                        Accessible.ignored: true
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignRight
                                        text: fact.modelData.value
                                        textFormat: Text.PlainText
                                        wrapMode: Text.WrapAnywhere
                                        font.pixelSize: 14
                                        font.weight: Font.DemiBold
                                        color: Theme.text
                                    }
                                }
                            }
                        }
                    }
                }

                Label {
                    Layout.topMargin: 8
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    text: qsTr("Licencias")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: Theme.text
                }
                Label {
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: qsTr("Componentes de terceros que se distribuyen con la aplicación. Elige uno para leer su licencia.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Theme.textMuted
                }
                Rectangle {
                    objectName: "licenceList"
                    Layout.fillWidth: true
                    implicitHeight: licenceColumn.implicitHeight
                    radius: Theme.radius
                    color: "white"
                    border.color: Theme.border
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Licencias")
                    Column {
                        id: licenceColumn
                        width: parent.width
                        Repeater {
                            model: page.about.components
                            onItemAdded: (index, item) => { if (index === 0) page.firstLicence = item }
                            delegate: AppPressable {
                                id: licenceRow
                                required property int index
                                required property string componentId
                                required property string name
                                required property string licence
                                objectName: "licenceRow_" + licenceRow.componentId
                                width: licenceColumn.width
                                height: Math.max(56, licenceRow.implicitContentHeight + 20)
                                leftPadding: 14
                                rightPadding: 10
                                topPadding: 0
                                bottomPadding: 0
                                focusInset: 2
                                focusRadius: 8
                                Accessible.name: licenceRow.name + ", " + licenceRow.licence
                                // a click focuses it, as any button, so the focus comes back here once the dialog closes
                                onClicked: licenceRow.open()
                                function open() {
                                    page.about.showLicence(licenceRow.componentId)
                                    licenceDialog.open()
                                }

                                Rectangle {
                                    visible: licenceRow.index > 0
                                    width: parent.width
                                    height: 1
                                    color: Theme.border
                                }
                                contentItem: RowLayout {
                                    spacing: 12
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Label {
                                            Layout.fillWidth: true
                                            text: licenceRow.name
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 15
                                            font.weight: Font.DemiBold
                                            color: Theme.text
                                        }
                                        Label {
                                            Layout.fillWidth: true
                                            text: licenceRow.licence
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 13
                                            color: Theme.textMuted
                                        }
                                    }
                                    AppIcon { icon: Theme.iconChevronRight; color: Theme.textMuted }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    LicenceDialog {
        id: licenceDialog
        about: page.about
    }
}
