import QtQuick
import "../common"
import "LightMath.js" as LightMath

// Colour page: the keyboard's main lighting effect with its speed, brightness, direction
// and colour, the seven-colour palette, and five per-key pictures painted on the
// on-screen keyboard, with a live preview of the chosen effect.
Item {
    id: page
    objectName: "pageColor"
    width: 759
    height: 442

    // Seven [r, g, b] swatches (built-in until the keyboard's palette is read).
    property var swatches: [[255, 0, 0], [0, 255, 0], [255, 255, 0], [0, 0, 255],
        [0, 255, 255], [255, 0, 255], [255, 255, 255]]
    // Five user pictures of 512 numbers (mode, R, G, B per key slot).
    property var pictures: [page.blankPicture(), page.blankPicture(), page.blankPicture(),
        page.blankPicture(), page.blankPicture()]
    // 0 static, 1 breathing, 2 neon: the painting kind (the boxes are not shown).
    property int paintKind: 0
    // True while the frame shows this page: only then does the preview run.
    property bool isPreviewOn: false
    // What the controls showed when last read from the profile or applied: anything else
    // on screen is an edit not applied yet.
    property string appliedState: ""
    // The profile that edits kept over another program's change go to ("" while none are).
    property string keptFor: ""

    // 0x33 + picture under PAINTING, the effect under EFFECTS, -1 with nothing chosen.
    readonly property int currentEffect: {
        var second = menuEffect.defaultIndex
        if (second < 0)
            return -1
        if (menuKind.defaultIndex === 0)
            return LightMath.USER_FIRST + second
        if (menuKind.defaultIndex === 1)
            return second
        return -1
    }
    readonly property bool isKnownEffect: LightMath.isBuiltIn(page.currentEffect)
                                          || LightMath.isUserPicture(page.currentEffect)
    readonly property bool isPainting: LightMath.isUserPicture(page.currentEffect)

    function blankPicture() {
        let list = []
        for (let i = 0; i < 512; ++i)
            list.push(0)
        return list
    }
    function numbers(list) {
        var out = []
        for (var i = 0; i < list.length; ++i)
            out.push(LightMath.toInt(list[i]))
        return out
    }
    // 21 values -> seven [r, g, b]; null unless there are 21.
    function swatchesFrom(list) {
        if (!list || list.length < 21)
            return null
        var out = []
        for (var i = 0; i < 7; ++i)
            out.push([LightMath.toInt(list[3 * i]), LightMath.toInt(list[3 * i + 1]),
                      LightMath.toInt(list[3 * i + 2])])
        return out
    }
    function swatchValues() {
        let out = []
        for (let i = 0; i < 7; ++i)
            out.push(page.swatches[i][0], page.swatches[i][1], page.swatches[i][2])
        return out
    }
    function api() { return Scene.ui_View }

    // ---- interface called by the frame --------------------------------------------------

    function initUI(isFirst, HWDef) {
        if (isFirst) {
            keyModel.build(HWDef)
            preview.initUI()
        }
        var view = page.api()
        if (!view)
            return
        var colours = page.swatchesFrom(view.ui_B0H_GetColor())
        if (colours)
            page.swatches = colours
        var pics = page.pictures.slice()
        for (var i = 0; i < 5; ++i) {
            var p = view.ui_92H_GetUserPicture(i)
            if (p && p.length > 0)
                pics[i] = page.numbers(p)
        }
        page.pictures = pics
        var led = view.ui_88H_GetLEDType()
        if (led && led.length > 0)
            page.showLedType(led, false)
        page.appliedState = page.editState()
        page.keptFor = ""
        page.restartPreview()
    }

    // --- edits not applied --------------------------------------------------------------

    // Elements of their own: each swatch, each key of each picture, then the effect, speed,
    // brightness, chosen swatch and direction.
    readonly property int pictureKeys: 128
    function editState() {
        var list = page.swatches.slice(0, 7)
        for (var p = 0; p < 5; ++p) {
            var pic = page.pictures[p] || []
            for (var k = 0; k < page.pictureKeys; ++k)
                list.push([Number(pic[4 * k]) || 0, Number(pic[4 * k + 1]) || 0, Number(pic[4 * k + 2]) || 0,
                           Number(pic[4 * k + 3]) || 0])
        }
        list.push(page.currentEffect, speedSlider.currentIndex, brightnessSlider.currentIndex,
                  swatchStrip.currentIndex, wheel.currentIndex)
        return JSON.stringify(list)
    }
    function showState(list) {
        var at = 7 + 5 * page.pictureKeys
        if (list.length < at + 5)
            return
        page.swatches = list.slice(0, 7)
        var pics = []
        for (var p = 0; p < 5; ++p) {
            var pic = []
            for (var k = 0; k < page.pictureKeys; ++k)
                pic = pic.concat(list[7 + p * page.pictureKeys + k])
            pics.push(pic)
        }
        page.pictures = pics
        page.showEffect(Number(list[at]))
        speedSlider.setCurIndex(Number(list[at + 1]))
        brightnessSlider.setCurIndex(Number(list[at + 2]))
        page.selectSwatch(Number(list[at + 3]))
        wheel.setCurIndex(Number(list[at + 4]))
        page.restartPreview()
    }
    function hasUnappliedEdits() {
        palette.endEditing()
        return page.appliedState !== "" && page.editState() !== page.appliedState
    }
    function applyEdits() { page.pageApply() }
    function discardEdits() { page.initUI(false, null) }
    // The reset button clears all five pictures as well: it asks first.
    function resetClicked() {
        Scene.ask({ title: Scene.text(77, "RESET"),
                    text: Scene.text(146, "Reset the lighting on this page to the defaults? All five USER DEFINE "
                                          + "pictures are cleared. Nothing reaches the keyboard until you apply."),
                    buttons: [Scene.text(77, "RESET"), Scene.text(78, "CANCEL")],
                    defaultButton: 0, cancelButton: 1 },
                  function(answer) {
                      if (answer === 0)
                          page.pageReset()
                  })
    }

    // Shows an LED record on the controls. fromDefaults: the reset's mappings.
    function showEffect(type) {
        if (LightMath.isUserPicture(type)) {
            page.chooseKind(0)
            menuEffect.setCurIndex(type - LightMath.USER_FIRST)
        } else if (LightMath.isBuiltIn(type)) {
            page.chooseKind(1)
            menuEffect.setCurIndex(type)
        } else {
            menuKind.setCurIndex(-1)
            menuEffect.setCurIndex(-1)
        }
    }
    function showLedType(led, fromDefaults) {
        page.showEffect(LightMath.toInt(led[0]))
        if (led.length > 1) {
            var b = LightMath.toInt(led[1])
            if (fromDefaults || (b >= 0 && b <= 63))
                brightnessSlider.setCurIndex(Math.max(0, Math.min(7, LightMath.brightnessToStep(b))))
        }
        if (led.length > 2)
            speedSlider.setCurIndex(LightMath.speedToStep(led[2]))
        if (led.length > 3)
            wheel.setCurIndex(LightMath.directionToCell(led[3]))
        if (led.length > 4) {
            var c = LightMath.toInt(led[4])
            if (c >= 0 && c <= 7)
                page.selectSwatch(c)
        }
    }

    function playEffect(isOn) {
        page.isPreviewOn = isOn
        if (isOn)
            preview.play(page.currentEffect)
        else
            preview.stop()
    }
    function restartPreview() {
        if (page.isPreviewOn)
            preview.play(page.currentEffect)
    }

    function translateStrings() {
        kindItems.setProperty(0, "textX", Scene.str(6))
        kindItems.setProperty(1, "textX", Scene.str(7))
        for (var i = 0; i < 5; ++i)
            paintItems.setProperty(i, "textX", Scene.str(8 + i))
        for (i = 0; i < 12; ++i)
            effectItems.setProperty(i, "textX", Scene.str(13 + i))
    }

    // Captured keys, relayed by the frame to the preview.
    function detectKeyboard(isDown, usbCode) { preview.detectKeyboard(isDown, usbCode) }

    function pageReset() {
        palette.endEditing()
        Scene.setProtectUI(800)
        var view = page.api()
        if (!view)
            return
        var colours = page.swatchesFrom(view.loadDefaultProfile("color/color"))
        if (colours)
            page.swatches = colours
        page.pictures = [page.blankPicture(), page.blankPicture(), page.blankPicture(),
                         page.blankPicture(), page.blankPicture()]
        var led = view.loadDefaultProfile("color/ledType")
        if (led && led.length > 0)
            page.showLedType(led, true)
        page.restartPreview()
    }

    function pageApply() {
        palette.endEditing()
        Scene.setProtectUI(1600)
        var view = page.api()
        if (!view)
            return
        view.ui_30H_SetColor(page.swatchValues())
        Scene.setProtectUI(100)
        var effect = page.currentEffect
        var speed = LightMath.stepToSpeed(speedSlider.getCurIndex())
        var light = LightMath.stepToBrightness(brightnessSlider.getCurIndex())
        var colour = swatchStrip.getCurIndex()
        var direction = LightMath.cellToDirection(wheel.getCurIndex())
        for (var i = 0; i < 5; ++i)
            view.ui_12H_SetUserPicture(i, effect === LightMath.USER_FIRST + i ? 0 : 255,
                                       page.pictures[i])
        // With no effect chosen there is no record to send: 0xFF is no effect of the keyboard.
        if (page.isKnownEffect) {
            var led = view.ui_88H_GetLEDType()
            var bl0 = (led && led.length > 6) ? LightMath.toInt(led[5]) : 0
            var bl1 = (led && led.length > 6) ? LightMath.toInt(led[6]) : 0
            view.ui_08H_SetLEDType(effect, light, speed, direction, colour, bl0, bl1)
        }
        page.appliedState = page.editState()
        page.keptFor = ""
        page.restartPreview()
    }

    // ---- controls -------------------------------------------------------------------------

    function chooseKind(index) {
        menuKind.setCurIndex(index)
        menuEffect.setCurIndex(-1)
        menuEffect.mdItems = index === 0 ? paintItems : effectItems
        keyModel.clearSelection()
    }
    function selectSwatch(index) {
        swatchStrip.setCurIndex(index)
        if (index < 7) {
            var c = page.swatches[index]
            palette.setRGB(3, c[0], c[1], c[2])
        }
    }
    function setSwatch(index, r, g, b) {
        if (index < 0 || index > 6)
            return
        var list = page.swatches.slice()
        list[index] = [r, g, b]
        page.swatches = list
    }

    // Paints the current picture: every key touched by the rectangle gets the palette
    // colour in the chosen mode.
    // A key of the on-screen keyboard as the accessibility tree names it: its name in the
    // key-code table and, while a picture is painted, its colour there.
    function spokenName(matrix, label) {
        var table = Scene.keyCodeString
        var code = table ? table.matrixTokeycode(matrix) : undefined
        var own = (table && code !== undefined) ? table.keycodeTostr(Number(code) & 0xFF) : undefined
        var name = own !== undefined ? String(own) : String(label)
        var pictureIndex = page.currentEffect - LightMath.USER_FIRST
        if (pictureIndex < 0 || pictureIndex > 4 || matrix < 0 || matrix > 127)
            return name
        var pic = page.pictures[pictureIndex]
        if (!pic || Number(pic[4 * matrix]) === 0)
            return name
        return Scene.format(Scene.text(262, "%1, painted %2"), [name, swatchStrip.hex([pic[4 * matrix + 1], pic[4 * matrix + 2],
                                                                                        pic[4 * matrix + 3]])])
    }

    function paintRect(x1, y1, x2, y2) {
        var pictureIndex = page.currentEffect - LightMath.USER_FIRST
        keyModel.clearSelection()
        var keys = keyModel.keys
        var boxes = []
        for (var i = 0; i < keys.length; ++i)
            boxes.push({ x: keys[i].x, y: keys[i].y, width: keys[i].width, height: keys[i].height })
        var hit = LightMath.keysInRect(boxes, x1, y1, x2, y2)
        if (pictureIndex < 0 || pictureIndex > 4)
            return hit
        var pic = page.pictures[pictureIndex].slice()
        while (pic.length < 512)
            pic.push(0)
        var mode = LightMath.paintMode(page.paintKind, swatchStrip.getCurIndex() === 7)
        for (i = 0; i < hit.length; ++i) {
            var k = keys[hit[i]]
            k.isSelected = true
            var m = k.matrix
            if (m < 0 || m > 127)
                continue
            pic[4 * m] = mode
            pic[4 * m + 1] = palette.r
            pic[4 * m + 2] = palette.g
            pic[4 * m + 3] = palette.b
        }
        var pics = page.pictures.slice()
        pics[pictureIndex] = pic
        page.pictures = pics
        page.restartPreview()
        return hit
    }

    Connections {
        target: Scene
        function onBtnTotalResetClicked() { page.pageReset() }
        function onBtnTotalApplyClicked() { page.pageApply() }
    }

    ListModel {
        id: kindItems
        ListElement { textX: "PAINTING" }
        ListElement { textX: "EFFECTS" }
    }
    ListModel {
        id: paintItems
        ListElement { textX: "USER DEFINE 1" }
        ListElement { textX: "USER DEFINE 2" }
        ListElement { textX: "USER DEFINE 3" }
        ListElement { textX: "USER DEFINE 4" }
        ListElement { textX: "USER DEFINE 5" }
    }
    ListModel {
        id: effectItems
        ListElement { textX: "STATIC" }
        ListElement { textX: "BREATHING" }
        ListElement { textX: "WAVE" }
        ListElement { textX: "INDUCTION DARKEN" }
        ListElement { textX: "MARQUEE" }
        ListElement { textX: "RIPPLE" }
        ListElement { textX: "INDUCTION BRIGHTEN" }
        ListElement { textX: "NEON" }
        ListElement { textX: "MARQUEE COLORFUL" }
        ListElement { textX: "RAINING" }
        ListElement { textX: "MARQUEE CIRCLE" }
        ListElement { textX: "SPOTLIGHT" }
    }

    Image { objectName: "background"; asynchronous: true; source: Scene.source_bgColor }

    // Effect menus, first in the Tab order; an open list is raised above its neighbours.
    DropdownList {
        id: menuKind
        objectName: "menuKind"
        name: Scene.text(257, "LIGHTING")
        x: 140
        y: 15
        mdItems: kindItems
        onListElementClicked: (index) => {
            page.chooseKind(index)
            page.restartPreview()
        }
        onListOpened: menuEffect.closeList()
    }
    DropdownList {
        id: menuEffect
        objectName: "menuEffect"
        name: Scene.text(258, "EFFECT")
        x: menuKind.x + menuKind.width + 12
        y: 15
        mdItems: effectItems
        onListElementClicked: (index) => {
            // An entry chosen while the first menu shows nothing (the keyboard reported an
            // effect of neither family) selects the family it belongs to.
            if (menuKind.defaultIndex < 0 && index >= 0)
                menuKind.setCurIndex(menuEffect.mdItems === paintItems ? 0 : 1)
            keyModel.clearSelection()
            page.restartPreview()
        }
        onListOpened: menuKind.closeList()
    }

    // On-screen keyboard with its preview and the paint rectangle.
    Item {
        id: modelArea
        x: 1
        y: 68
        width: 738
        height: 250

        Model_Color_R5 {
            id: keyModel
            objectName: "keyModel"
            paintable: page.isPainting
            namer: page
            onPaintKey: (key) => page.paintRect(key.x0, key.y0, key.x0, key.y0)
        }

        Effect_Controler_R5 {
            id: preview
            objectName: "preview"
            r5: keyModel
            colorLV: page.swatches
            colorIndex: swatchStrip.currentIndex
            brightnessLV: brightnessSlider.currentIndex
            speedLV: LightMath.stepToSpeed(speedSlider.currentIndex)
            directLV: wheel.currentIndex
            pic_01: page.pictures[0]
            pic_02: page.pictures[1]
            pic_03: page.pictures[2]
            pic_04: page.pictures[3]
            pic_05: page.pictures[4]
        }

        Rectangle {
            id: paintBox
            visible: false
            color: Qt.rgba(palette.r / 255, palette.g / 255, palette.b / 255, 0x80 / 255)
            border.width: 1
            border.color: Qt.rgba(palette.r / 255, palette.g / 255, palette.b / 255, 1)
        }
        MouseArea {
            id: paintArea
            objectName: "paintArea"
            anchors.fill: parent
            enabled: page.isPainting
            property point from
            function boxTo(mx, my) {
                var x2 = Math.max(0, Math.min(paintArea.width, mx))
                var y2 = Math.max(0, Math.min(paintArea.height, my))
                paintBox.x = Math.min(paintArea.from.x, x2)
                paintBox.y = Math.min(paintArea.from.y, y2)
                paintBox.width = Math.abs(x2 - paintArea.from.x)
                paintBox.height = Math.abs(y2 - paintArea.from.y)
            }
            onPressed: (mouse) => {
                keyModel.clearSelection()
                paintArea.from = Qt.point(mouse.x, mouse.y)
                paintArea.boxTo(mouse.x, mouse.y)
                paintBox.visible = true
            }
            onPositionChanged: (mouse) => paintArea.boxTo(mouse.x, mouse.y)
            onReleased: (mouse) => {
                paintArea.boxTo(mouse.x, mouse.y)
                paintBox.visible = false
                page.paintRect(paintBox.x, paintBox.y, paintBox.x + paintBox.width,
                               paintBox.y + paintBox.height)
            }
        }
    }

    // Colour: swatches with LOOP, and the palette editing the selected swatch.
    ColorSwatches_R5 {
        id: swatchStrip
        objectName: "swatchStrip"
        x: 140
        y: 334
        colors: page.swatches
        enabled: LightMath.usesColour(page.currentEffect)
        onSwatchClicked: (index) => {
            page.selectSwatch(index)
            page.restartPreview()
        }
    }
    Palette {
        id: palette
        objectName: "palette"
        x: 140
        y: 385
        enabled: swatchStrip.enabled
    }
    Connections {
        target: palette
        // A pick on the bar or typed values recolour the selected swatch.
        function onColorSet(source: int, r: int, g: int, b: int) {
            if (source === 3)
                return
            page.setSwatch(swatchStrip.currentIndex, r, g, b)
            page.restartPreview()
        }
    }

    // Speed, brightness, direction.
    Text {
        x: speedSlider.x
        y: speedSlider.y - 17
        text: Scene.str(3)
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    Slider {
        id: speedSlider
        objectName: "speedSlider"
        x: 395
        y: 350
        minIndex: 1
        currentIndex: 4
        name: Scene.str(3)
        onSliderClicked: page.restartPreview()
    }
    Text {
        x: brightnessSlider.x
        y: brightnessSlider.y - 17
        text: Scene.str(4)
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        opacity: brightnessSlider.enabled ? 1.0 : 0.3
    }
    Slider {
        id: brightnessSlider
        objectName: "brightnessSlider"
        x: 395
        y: 398
        enabled: page.isKnownEffect
        name: Scene.str(4)
        onSliderClicked: page.restartPreview()
    }
    Text {
        x: wheel.x
        y: wheel.y - 17
        visible: wheel.visible
        text: Scene.str(5)
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
        opacity: wheel.enabled ? 1.0 : 0.3
    }
    SteeringWheel {
        id: wheel
        objectName: "wheel"
        x: 553
        y: 350
        visible: !page.isPainting
        enabled: page.currentEffect === 0x06 || page.currentEffect === 0x0A
        name: Scene.str(5)
        onWheelClicked: page.restartPreview()
    }

    // Reset and apply.
    Image {
        id: buttonFrame
        asynchronous: true
        x: 622
        y: 356
        source: Scene.source_twoButtonFrame
        Button_2state {
            objectName: "resetButton"
            x: 12
            y: 5
            source0: Scene.source_reset_0
            source1: Scene.source_reset_1
            tip: Scene.text(77, "RESET")
            enabled: page.isKnownEffect
            onClicked: page.resetClicked()
        }
        Button_2state {
            objectName: "applyButton"
            x: 58
            y: 5
            source0: Scene.source_apply_0
            source1: Scene.source_apply_1
            tip: Scene.text(107, "APPLY")
            enabled: page.isKnownEffect
            onClicked: page.pageApply()
        }
    }
}
