import QtQuick

// The open/close slide shared by the drop-down controls. The target slides down from
// -distance to 0 inside a clipping area while opening and back while closing; a call that
// arrives mid-slide first completes the running slide, so the list never stays half-open.
Item {
    id: root
    property Item target: null
    property real distance: 0
    property int duration: 0
    property int easingType: Easing.OutQuad
    // True from the end of an opening slide to the end of the next closing one.
    property bool isOpen: false
    readonly property bool opening: openAnim.running
    readonly property bool closing: closeAnim.running
    // The dropped area is shown from the start of an opening to the end of a closing.
    readonly property bool shown: isOpen || opening || closing
    signal openStarted()
    signal closeFinished()

    function show() {
        if (closeAnim.running) {
            closeAnim.complete()
            startOpening()
        } else if (openAnim.running) {
            openAnim.complete()
        } else if (!root.isOpen) {
            startOpening()
        }
    }
    function close() {
        if (openAnim.running) {
            openAnim.complete()
            startClosing()
        } else if (closeAnim.running) {
            closeAnim.complete()
        } else if (root.isOpen) {
            startClosing()
        }
    }
    function toggle() {
        if (root.isOpen || openAnim.running)
            close()
        else
            show()
    }

    function startOpening() {
        root.openStarted()
        openAnim.start()
    }
    function startClosing() {
        closeAnim.start()
    }

    NumberAnimation {
        id: openAnim
        target: root.target
        property: "y"
        from: -root.distance
        to: 0
        duration: root.duration
        easing.type: root.easingType
        onRunningChanged: if (!running) root.isOpen = true
    }
    NumberAnimation {
        id: closeAnim
        target: root.target
        property: "y"
        from: 0
        to: -root.distance
        duration: root.duration
        easing.type: root.easingType
        onRunningChanged: {
            if (!running) {
                root.isOpen = false
                root.closeFinished()
            }
        }
    }
}
