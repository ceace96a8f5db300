pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCore
import Qt.labs.folderlistmodel

// Opens one file, or picks where to save one, in the app's look and language (Qt's own file
// dialog keeps English texts the system's Spanish catalogs lack). Folders first, then the files
// of the kind asked for; the arrows walk the list, Enter opens a folder (or, opening, picks the
// file), Backspace goes up a folder, Escape closes it. Saving adds a file name and, when there
// are several, a format. Its parts are named after its objectName: "<name>List", "<name>Accept"...
AppDialog {
    id: picker
    // false: open a file; true: choose a folder and a file name to save under
    property bool saving: false
    // where it opens; the pictures folder unless told otherwise
    property url folder: StandardPaths.writableLocation(StandardPaths.PicturesLocation)
    property var nameFilters: ["*.png", "*.jpg", "*.jpeg", "*.bmp"]
    property string fileIcon: Theme.iconImage
    property string emptyText: qsTr("No hay imágenes en esta carpeta.")
    // saving: the formats offered ({label: "PDF", suffix: "pdf"}), the one chosen, and the name
    property var formats: []
    property int format: 0
    property string fileName
    signal picked(url file)
    signal saveRequested(url folder, string fileName, string format)
    height: Math.min(saving ? 620 : 560, (parent ? parent.height : 844) - 48)

    readonly property string prefix: picker.objectName
    readonly property string suffix: picker.formats.length > 0 ? picker.formats[picker.format].suffix : ""
    readonly property bool fileChosen: list.currentIndex >= 0 && list.currentItem !== null
                                       && !files.isFolder(list.currentIndex)
    readonly property bool canAccept: picker.saving ? nameField.text.trim().length > 0 : picker.fileChosen
    // saving over a file that is there: the name that was asked about, so a second press replaces it
    property string replacing
    readonly property bool asksToReplace: picker.saving && picker.replacing.length > 0
                                          && picker.replacing === picker.finalName(nameField.text)
    function accept() {
        if (!picker.canAccept)
            return
        if (picker.saving) {
            // the name the file gets: with its format's suffix, as the writer adds it
            const name = picker.finalName(nameField.text)
            const there = files.indexOf(files.folder + "/" + encodeURIComponent(name)) >= 0
            if (there && !picker.asksToReplace) {
                picker.replacing = name
                return
            }
            picker.replacing = ""
            picker.close()
            picker.saveRequested(files.folder, name, picker.suffix)
            return
        }
        const file = list.currentItem.fileUrl
        picker.close()
        picker.picked(file)
    }
    function finalName(typed) {
        const name = typed.trim()
        return picker.suffix.length > 0 && !name.toLowerCase().endsWith("." + picker.suffix) ? name + "." + picker.suffix : name
    }
    function goUp() {
        if (String(files.parentFolder).length > 0)
            files.folder = files.parentFolder
    }
    function activate(row) {
        if (row.isFolder)
            files.folder = row.fileUrl
        else if (picker.saving)
            nameField.text = row.fileName
        else
            picker.accept()
    }
    // a new format swaps the suffix of the name typed, when it ends in one of the formats'
    function withSuffix(name, suffix) {
        for (const f of picker.formats) {
            if (name.toLowerCase().endsWith("." + f.suffix))
                return name.slice(0, name.length - f.suffix.length) + suffix
        }
        return name
    }
    onAboutToShow: {
        files.folder = picker.folder
        list.currentIndex = -1
        nameField.text = picker.fileName
        picker.replacing = ""
    }
    onOpened: {
        if (picker.saving) {
            nameField.forceActiveFocus()
            nameField.selectAll()
        } else {
            list.forceActiveFocus()
        }
    }

    FolderListModel {
        id: files
        nameFilters: picker.saving && picker.suffix.length > 0 ? ["*." + picker.suffix] : picker.nameFilters
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        caseSensitive: false
        onFolderChanged: {
            list.currentIndex = -1
            picker.replacing = ""
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            AppToolButton {
                objectName: picker.prefix + "Up"
                enabled: String(files.parentFolder).length > 0
                ToolTip.text: qsTr("Carpeta superior")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconArrowUpward; size: 20; color: parent.enabled ? Theme.text : Theme.textFaint }
                onClicked: picker.goUp()
            }
            Label {
                objectName: picker.prefix + "Folder"
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: decodeURIComponent(String(files.folder).replace(/^file:\/\//, ""))
                textFormat: Text.PlainText
                elide: Text.ElideLeft
                font.pixelSize: 13
                color: Theme.textMuted
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
        ListView {
            id: list
            objectName: picker.prefix + "List"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: files
            keyNavigationEnabled: true
            activeFocusOnTab: true
            currentIndex: -1
            Accessible.role: Accessible.List
            Accessible.name: picker.saving ? qsTr("Carpetas") : qsTr("Archivos")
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
                objectName: picker.prefix + "Entry_" + row.fileName
                width: ListView.view.width
                height: 40
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem
                Accessible.name: row.fileName
                onClicked: {
                    list.currentIndex = row.index
                    if (picker.saving && !row.isFolder)
                        nameField.text = row.fileName
                }
                onDoubleClicked: picker.activate(row)
                background: Rectangle {
                    radius: 6
                    color: row.highlighted ? Theme.lightOrange : row.down ? Theme.primaryPressed
                         : row.hovered ? Theme.pageGrey : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 10
                    AppIcon {
                        icon: row.isFolder ? Theme.iconFolder : picker.fileIcon
                        size: 20
                        color: row.isFolder ? Theme.textMuted : Theme.primaryText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.fileName
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.pixelSize: 14
                        font.weight: row.highlighted ? Font.DemiBold : Font.Normal
                        color: Theme.text
                    }
                }
            }
        }
        Label {
            objectName: picker.prefix + "Empty"
            visible: files.status !== FolderListModel.Loading && files.count === 0
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: picker.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.textMuted
        }
        Label {
            objectName: picker.prefix + "Replace"
            visible: picker.asksToReplace
            Layout.fillWidth: true
            text: qsTr("Ya hay un archivo «%1» en esta carpeta. ¿Reemplazarlo?").arg(picker.replacing)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.error
            Accessible.ignored: true
            Announcement { text: parent.visible ? parent.text : "" }
        }
        AppTextField {
            id: nameField
            objectName: picker.prefix + "FileName"
            visible: picker.saving
            Layout.fillWidth: true
            placeholderText: qsTr("Nombre del archivo")
            Accessible.name: qsTr("Nombre del archivo")
            inputMethodHints: Qt.ImhNoPredictiveText
            onAccepted: picker.accept()
        }
        AppComboBox {
            objectName: picker.prefix + "Format"
            visible: picker.saving && picker.formats.length > 1
            Layout.fillWidth: true
            label: qsTr("Formato")
            optionPrefix: picker.prefix + "Format_"
            model: picker.formats.map(f => f.label)
            selection: picker.format
            onActivated: index => {
                const next = picker.formats[index].suffix
                nameField.text = picker.withSuffix(nameField.text, next)
                picker.format = index
            }
        }
    }
    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton { objectName: picker.prefix + "Cancel"; text: qsTr("Cancelar"); flat: true; DialogButtonBox.buttonRole: Dialog.RejectRole }
        AppButton {
            objectName: picker.prefix + (picker.saving ? "Save" : "Open")
            text: picker.asksToReplace ? qsTr("Reemplazar") : picker.saving ? qsTr("Guardar") : qsTr("Abrir")
            flat: true
            enabled: picker.canAccept
            onClicked: picker.accept()
        }
    }
}
