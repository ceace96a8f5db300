import QtQuick
import Brindle.Ui

// Makes its type (named by module and type) the first time `needed` holds, fills itself with it
// and keeps it from then on: a start that never needs it compiles none of it.
Item {
    id: holder
    required property bool needed
    required property string module
    required property string type
    property var initialProperties: ({})
    property Item item: null
    readonly property bool shown: item !== null && item.visible
    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    function loadIfNeeded() {
        if (!needed || item !== null)
            return
        const component = ModuleTypes.component(module, type)
        if (!component)
            return
        item = component.createObject(holder, initialProperties)
        if (item)
            item.anchors.fill = holder
    }
    onNeededChanged: loadIfNeeded()
    Component.onCompleted: loadIfNeeded()
}
