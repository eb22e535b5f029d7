import QtQuick
import "../common"

// Background layer: the user's picture, or the skin's main background while no keyboard
// page is open and its calmer page background otherwise. The skin's backgrounds carry the
// window frame; over the user's picture it is laid as a picture of its own.
Item {
    id: root
    width: 1000
    height: 600

    readonly property bool customUsable: Scene.isCustomBackground && Scene.sourceCustomBackground !== ""
                                         && custom.status !== Image.Error

    Image {
        id: custom
        anchors.fill: parent
        visible: root.customUsable
        source: Scene.isCustomBackground ? Scene.sourceCustomBackground : ""
        fillMode: Image.PreserveAspectCrop
        // A photo of any size is scaled down when loaded, not kept at full size.
        sourceSize.width: 1000
        sourceSize.height: 600
        cache: false
    }
    // The backgrounds decode on Qt Quick's picture reader thread while the rest of the
    // scene is made; the scene shows itself once they are ready (picturesReady). Later
    // changes (another skin) load at once, so the picture never goes blank. The page
    // background is not shown at start: it is decoded in the background once the first
    // frame is on screen (preload), and stays loaded from then on, so opening a page
    // switches the two without a gap. Asked for before that, it decodes on the reader
    // thread while the page is made, and the main background stays until it is ready.
    property bool preload: false
    property bool firstLoad: true
    readonly property bool picturesReady: mainBackground.status !== Image.Loading
                                          && frameBackground.status !== Image.Loading
    Image {
        id: mainBackground
        anchors.fill: parent
        visible: !root.customUsable && (Scene.isMainBackground || pageBackground.status !== Image.Ready)
        asynchronous: root.firstLoad
        source: Scene.source_background_main
    }
    Image {
        id: pageBackground
        anchors.fill: parent
        visible: !root.customUsable && !Scene.isMainBackground
        asynchronous: Scene.isMainBackground || pageBackground.status !== Image.Ready
        source: (root.preload || !Scene.isMainBackground) ? Scene.source_background : ""
    }
    // The skin's backgrounds carry the window frame; a picture of the user's gets it over it.
    Image {
        id: frameBackground
        anchors.fill: parent
        visible: root.customUsable
        asynchronous: root.firstLoad
        source: root.customUsable ? Scene.source_frameBackground : ""
    }
}
