import QtQuick
import Brindle.Ui

// The app's mark for the dashboard's header, as a component made in no bound file: the header's
// loader builds it in a context of its own, which Qt 6.4 refuses a component bound to the page.
Component {
    AttendanceBrandMark {}
}
