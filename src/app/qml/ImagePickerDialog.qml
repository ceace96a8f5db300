import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCore
import Qt.labs.folderlistmodel
import Brindle

// Picks one image file, in the app's look and language (Qt's own file dialog keeps English texts
// the system's Spanish catalogs lack). Folders first, then images; the arrows walk the list, Enter
// opens a folder or picks an image, Backspace goes up a folder, Escape closes it.
AppDialog {
    id: picker
    // where it opens; the pictures folder unless told otherwise
    property url folder: StandardPaths.writableLocation(StandardPaths.PicturesLocation)
    property var nameFilters: ["*.png", "*.jpg", "*.jpeg", "*.bmp"]
    signal picked(url file)
    objectName: "imagePicker"
    height: Math.min(560, (parent ? parent.height : 844) - 48)

    readonly property bool fileChosen: list.currentIndex >= 0 && list.currentItem !== null
                                       && !list.currentItem.isFolder
    function pick() {
        if (!picker.fileChosen)
            return
        const file = list.currentItem.fileUrl
        picker.close()
        picker.picked(file)
    }
    function goUp() {
        if (files.parentFolder.toString().length > 0)
            files.folder = files.parentFolder
    }
    function activate(row) {
        if (row.isFolder)
            files.folder = row.fileUrl
        else
            picker.pick()
    }
    onAboutToShow: {
        files.folder = picker.folder
        list.currentIndex = -1
    }
    onOpened: list.forceActiveFocus()

    FolderListModel {
        id: files
        nameFilters: picker.nameFilters
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        caseSensitive: false
        onFolderChanged: list.currentIndex = -1
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            AppToolButton {
                objectName: "imagePickerUp"
                enabled: files.parentFolder.toString().length > 0
                ToolTip.text: "Carpeta superior"
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconArrowUpward; size: 20; color: parent.enabled ? Theme.text : Theme.textFaint }
                onClicked: picker.goUp()
            }
            Text {
                objectName: "imagePickerFolder"
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: decodeURIComponent(files.folder.toString().replace(/^file:\/\//, ""))
                textFormat: Text.PlainText
                elide: Text.ElideLeft
                font.family: Theme.font
                font.pixelSize: 13
                color: Theme.textMuted
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
        ListView {
            id: list
            objectName: "imagePickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: files
            keyNavigationEnabled: true
            currentIndex: -1
            Accessible.role: Accessible.List
            Accessible.name: "Archivos"
            Keys.onReturnPressed: event => { if (!event.isAutoRepeat && list.currentItem) picker.activate(list.currentItem) }
            Keys.onEnterPressed: event => { if (!event.isAutoRepeat && list.currentItem) picker.activate(list.currentItem) }
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Backspace) {
                    picker.goUp()
                    event.accepted = true
                }
            }
            ScrollIndicator.vertical: ScrollIndicator {}
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                readonly property bool isFolder: row.fileIsDir
                objectName: "imagePickerEntry_" + row.fileName
                width: ListView.view.width
                height: 40
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem
                Accessible.name: row.fileName
                onClicked: list.currentIndex = row.index
                onDoubleClicked: picker.activate(row)
                background: Rectangle {
                    radius: 6
                    color: row.highlighted ? Theme.lightOrange : row.down ? Theme.primaryPressed
                         : row.hovered ? Theme.pageGrey : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 10
                    AppIcon {
                        icon: row.isFolder ? Theme.iconFolder : Theme.iconImage
                        size: 20
                        color: row.isFolder ? Theme.textMuted : Theme.primaryText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.fileName
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: Theme.font
                        font.pixelSize: 14
                        font.weight: row.highlighted ? Font.DemiBold : Font.Normal
                        color: Theme.text
                    }
                }
            }
        }
        Text {
            objectName: "imagePickerEmpty"
            visible: files.status !== FolderListModel.Loading && files.count === 0
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: "No hay imágenes en esta carpeta."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.font
            font.pixelSize: 13
            color: Theme.textMuted
        }
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { objectName: "imagePickerCancel"; text: "Cancelar"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        AppButton { objectName: "imagePickerOpen"; text: "Abrir"; flat: true; enabled: picker.fileChosen; onClicked: picker.pick() }
    }
}
