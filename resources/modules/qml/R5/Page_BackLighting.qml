pragma ComponentBehavior: Bound
import QtQuick
import "../common"
import "LightMath.js" as LightMath

// Backlighting page: the second, smaller lighting setting, carried in the two packed
// bytes bl0 / bl1 of the LED record; the first five bytes are left as they are.
Item {
    id: page
    objectName: "pageBackLighting"
    width: 759
    height: 396

    property var swatches: [[255, 0, 0], [255, 255, 0], [0, 255, 0], [0, 255, 255],
        [0, 0, 255], [255, 0, 255], [255, 255, 255]]
    // Selected entry of the effect list (0..3).
    property int effect: 0
    // What the controls showed when last read from the profile or applied.
    property string appliedState: ""
    // The profile that edits kept over another program's change go to ("" while none are).
    property string keptFor: ""
    // The entries' labels, as the language gives them.
    readonly property var entryLabels: [effectItems.get(0).label, effectItems.get(1).label,
                                        effectItems.get(2).label, effectItems.get(3).label]

    function api() { return Scene.ui_View }

    function initUI() {
        page.syncColor()
        var view = page.api()
        if (view)
            page.showLedType(view.ui_88H_GetLEDType())
        page.appliedState = page.editState()
        page.keptFor = ""
    }

    // --- edits not applied --------------------------------------------------------------

    // Effect, brightness, speed, colour and direction, each an element of its own.
    function editState() {
        return JSON.stringify([page.effect, brightnessSlider.currentIndex, speedSlider.currentIndex,
                               swatchStrip.currentIndex, wheel.currentIndex])
    }
    function showState(list) {
        if (list.length < 5)
            return
        page.effect = Number(list[0])
        brightnessSlider.setCurIndex(Number(list[1]))
        speedSlider.setCurIndex(Number(list[2]))
        swatchStrip.setCurIndex(Number(list[3]))
        wheel.setCurIndex(Number(list[4]))
    }
    function hasUnappliedEdits() {
        return page.appliedState !== "" && page.editState() !== page.appliedState
    }
    function applyEdits() { page.pageApply() }
    function discardEdits() { page.initUI() }

    function syncColor() {
        var view = page.api()
        if (!view)
            return
        var list = view.ui_B0H_GetColor()
        if (!list || list.length < 21)
            return
        let out = []
        for (let i = 0; i < 7; ++i)
            out.push([LightMath.toInt(list[3 * i]), LightMath.toInt(list[3 * i + 1]),
                      LightMath.toInt(list[3 * i + 2])])
        page.swatches = out
    }

    // Shows bl0 / bl1 of an LED record; a record without them changes nothing.
    function showLedType(led) {
        if (!led || led.length < 7)
            return
        var d = LightMath.unpackBacklight(led[5], led[6])
        page.effect = d.effect
        brightnessSlider.setCurIndex(d.brightness)
        speedSlider.setCurIndex(d.speed)
        swatchStrip.setCurIndex(d.color)
        wheel.setCurIndex(d.cell)
    }

    function pageReset() {
        var view = page.api()
        if (view)
            page.showLedType(view.loadDefaultProfile("color/ledType"))
    }

    function pageApply() {
        var view = page.api()
        if (!view)
            return
        var led = view.ui_88H_GetLEDType()
        // Without a stored record there are no first five values to keep.
        if (!led || led.length < 5)
            return
        var bl0 = LightMath.packBl0(page.effect, brightnessSlider.getCurIndex())
        var bl1 = LightMath.packBl1(speedSlider.getCurIndex(), swatchStrip.getCurIndex(),
                                    wheel.getCurIndex())
        view.ui_08H_SetLEDType(LightMath.toInt(led[0]), LightMath.toInt(led[1]),
                               LightMath.toInt(led[2]), LightMath.toInt(led[3]),
                               LightMath.toInt(led[4]), bl0, bl1)
        page.appliedState = page.editState()
        page.keptFor = ""
    }

    function translateStrings() {
        for (var i = 0; i < 4; ++i)
            effectItems.setProperty(i, "label", Scene.str(88 + i))
    }

    Connections {
        target: Scene
        function onBtnTotalResetClicked() { page.pageReset() }
        function onBtnTotalApplyClicked() { page.pageApply() }
    }
    // The palette may have changed on the colour page or the keyboard.
    onVisibleChanged: if (page.visible) page.syncColor()

    ListModel {
        id: effectItems
        ListElement { label: "0" }
        ListElement { label: "1" }
        ListElement { label: "2" }
        ListElement { label: "3" }
    }

    Image { objectName: "background"; asynchronous: true; source: Scene.source_bgCommon }
    Image { asynchronous: true; x: 40; y: 60; width: 680; height: 2; source: Scene.source_line }
    Image { asynchronous: true; x: 40; y: 230; width: 680; height: 2; source: Scene.source_line }

    component Label: Text {
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }

    Label { x: 80; y: 70; text: Scene.str(87) }
    Column {
        x: 80
        y: 110
        spacing: 8
        Repeater {
            model: effectItems
            Checkbox {
                id: entry
                required property int index
                required property string label
                objectName: "effectEntry" + entry.index
                chkStr: entry.label
                radio: true
                isSelect: page.effect === entry.index
                onClicked: page.effect = entry.index
            }
        }
    }

    Label { x: speedSlider.x; y: speedSlider.y - 17; text: Scene.str(3) }
    Slider {
        id: speedSlider
        objectName: "speedSlider"
        x: 250
        y: 87
        minIndex: 1
        currentIndex: 4
        name: Scene.str(3)
    }

    Label {
        x: 250; y: 158
        text: Scene.str(92)
        opacity: swatchStrip.enabled ? 1.0 : 0.3
    }
    ColorSwatches_R5 {
        id: swatchStrip
        objectName: "swatchStrip"
        x: 250
        y: 175
        colors: page.swatches
        currentIndex: 7
        name: Scene.str(92)
        enabled: page.effect >= 0 && page.effect <= 2
    }

    Label { x: brightnessSlider.x; y: brightnessSlider.y - 17; text: Scene.str(4) }
    Slider {
        id: brightnessSlider
        objectName: "brightnessSlider"
        x: 500
        y: 87
        currentIndex: 7
        name: Scene.str(4)
    }

    Label {
        x: wheel.x; y: wheel.y - 17
        text: Scene.str(5)
        opacity: wheel.enabled ? 1.0 : 0.3
    }
    SteeringWheel {
        id: wheel
        objectName: "wheel"
        x: 500
        y: 150
        name: Scene.str(5)
        enabled: page.effect === 2
    }

    // Reset and apply, clear of the profile bar.
    Image {
        asynchronous: true
        x: 620
        y: 240
        source: Scene.source_twoButtonFrame
        Button_2state {
            objectName: "resetButton"
            x: 12
            y: 5
            source0: Scene.source_reset_0
            source1: Scene.source_reset_1
            tip: Scene.text(77, "RESET")
            onClicked: page.pageReset()
        }
        Button_2state {
            objectName: "applyButton"
            x: 58
            y: 5
            source0: Scene.source_apply_0
            source1: Scene.source_apply_1
            tip: Scene.text(107, "APPLY")
            onClicked: page.pageApply()
        }
    }
}
