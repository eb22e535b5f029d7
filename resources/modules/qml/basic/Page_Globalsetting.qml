pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// The settings panel's page: skin, sound, animations, language, background picture and
// the text look (size, colour, brightness). It shows and edits `settings`, which holds
// the values and hands them to the scene; changes take effect at once and reach the
// settings file on apply. Made when the panel is first opened: it takes the controls'
// state from `settings` then, and follows it from there on.
Item {
    id: root
    width: 340
    height: 420

    required property GlobalSettings settings

    // After apply, so the surrounding panel closes.
    signal requestClose()

    Component.onCompleted: {
        root.translateStrings()
        root.showSettings()
    }

    function str(i) { return root.settings.str(i) }
    // The panel was opened from the keyboard: its first control takes the focus.
    function focusFirst() {
        if (skinList.visible)
            skinList.forceActiveFocus()
        else
            soundList.forceActiveFocus()
    }
    function view() { return Scene.ui_View }
    function playSound(index) { root.settings.playSound(index) }

    // Every control from the settings (at creation, and after a reset or a language
    // change).
    function showSettings() {
        var s = root.settings
        skinLabel.visible = s.skinShow
        skinList.visible = s.skinShow
        skinList.y = s.skinShow ? 22 : 11
        skinList.setCurIndex(s.skinIndex)
        soundList.setCurIndex(s.soundIndex)
        animationList.setCurIndex(s.animationIndex)
        languageList.setCurIndex(s.languageIndex)
        normalBox.isSelect = !s.largerText
        largerBox.isSelect = s.largerText
        brightnessSlider.setCurIndex(s.brightnessStep)
        root.showPick()
    }
    // The picker shows the settings' colour; setRGB's report of it changes nothing.
    function showPick() {
        var s = root.settings
        if (picker.r !== s.pickR || picker.g !== s.pickG || picker.b !== s.pickB)
            picker.setRGB(0, s.pickR, s.pickG, s.pickB)
    }

    Connections {
        target: root.settings
        function onRequestTranslate() { root.translateStrings() }
        function onSkinShowChanged() { root.showSettings() }
        function onSkinIndexChanged() { skinList.setCurIndex(root.settings.skinIndex) }
        function onSoundIndexChanged() { soundList.setCurIndex(root.settings.soundIndex) }
        function onAnimationIndexChanged() { animationList.setCurIndex(root.settings.animationIndex) }
        function onLanguageIndexChanged() { languageList.setCurIndex(root.settings.languageIndex) }
        function onLargerTextChanged() {
            normalBox.isSelect = !root.settings.largerText
            largerBox.isSelect = root.settings.largerText
        }
        function onBrightnessStepChanged() { brightnessSlider.setCurIndex(root.settings.brightnessStep) }
        function onPickRChanged() { root.showPick() }
        function onPickGChanged() { root.showPick() }
        function onPickBChanged() { root.showPick() }
    }

    // --- interface (the settings do the work) ------------------------------------------

    function initUI() { root.settings.initUI() }
    function initLanguage() { root.settings.initLanguage() }
    function setLanguage(uiIndex) { root.settings.setLanguage(uiIndex) }

    function translateStrings() {
        skinModel.setProperty(0, "textX", root.str(39))
        skinModel.setProperty(1, "textX", root.str(40))
        soundModel.setProperty(0, "textX", root.str(31))
        soundModel.setProperty(1, "textX", root.str(32))
        animationModel.setProperty(0, "textX", root.str(31))
        animationModel.setProperty(1, "textX", root.str(32))
    }

    function resetApconfig() {
        picker.endEditing()
        root.settings.resetApconfig()
    }
    function apply() {
        picker.endEditing()
        root.settings.apply()
        root.requestClose()
    }
    // Choices not applied, as the prompts for edits not applied ask about them.
    function hasUnappliedEdits() {
        picker.endEditing()
        return root.settings.hasUnappliedEdits()
    }
    function applyEdits() {
        picker.endEditing()
        root.settings.apply()
    }
    function discardEdits() { root.settings.discardEdits() }

    function toggleBackground() {
        var s = root.settings
        root.playSound(4)
        if (s.isCustomBackground) {
            s.setBackground(false, "")
            return
        }
        var v = root.view()
        var path = v ? v.getCustomFilePath() : ""
        if (path === undefined || path === null || String(path) === "")
            return
        s.setBackground(true, s.fileUrl(path))
    }

    // --- items -----------------------------------------------------------------------

    ListModel {
        id: skinModel
        ListElement { textX: "SKIN 1" }
        ListElement { textX: "SKIN 2" }
    }
    ListModel {
        id: soundModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel {
        id: animationModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }

    Image {
        anchors.fill: parent
        asynchronous: true
        source: Scene.source_bgGlobalSetting
    }

    component Label: Text {
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }

    // The drop-downs first in the Tab order, top to bottom; an open list is raised above the
    // rows below it.
    DropdownList {
        id: skinList
        objectName: "skinList"
        name: root.str(26)
        x: 139
        y: 22
        mdItems: skinModel
        onListElementClicked: function(index) { root.settings.setSkin(index) }
    }
    DropdownList {
        id: soundList
        objectName: "soundList"
        name: root.str(27)
        x: 139
        y: 52
        mdItems: soundModel
        onListElementClicked: function(index) {
            if (index === 0) {
                root.settings.setSound(true)
                root.playSound(0)
            } else {
                root.settings.setSound(false)
                if (root.view())
                    root.view().clearAllMedia()
            }
        }
    }
    DropdownList {
        id: animationList
        objectName: "animationList"
        name: root.str(28)
        x: 139
        y: 82
        mdItems: animationModel
        onListElementClicked: function(index) { root.settings.setAnimation(index === 0) }
    }
    DropdownList {
        id: languageList
        objectName: "languageList"
        name: root.str(29)
        x: 139
        y: 112
        mdItems: root.settings.languageModel
        onListElementClicked: function(index) { root.settings.setLanguage(index) }
    }

    Label { id: skinLabel; x: 30; y: skinList.y + 4; text: root.str(26) }
    Label { x: 30; y: 56; text: root.str(27) }
    Label { x: 30; y: 86; text: root.str(28) }
    Label { x: 30; y: 116; text: root.str(29) }
    Label { x: 30; y: 146; text: root.str(30) }

    // Background toggle: off asks for a picture, on drops it.
    Label {
        id: backgroundToggle
        objectName: "backgroundToggle"
        x: 139
        y: 146
        text: "【 " + (root.settings.isCustomBackground ? root.str(31) : root.str(32)) + " 】"
        color: (toggleMouse.containsMouse || (backgroundToggle.activeFocus && Scene.keyboardUsed)) ? Scene.globalSetting_color
                                                                          : Scene.globalSetting_color_enable
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.str(30) + ": " + (root.settings.isCustomBackground ? root.str(31) : root.str(32))
        Accessible.checkable: true
        Accessible.checked: root.settings.isCustomBackground
        Accessible.focusable: true
        Accessible.onPressAction: root.toggleBackground()
        Keys.onPressed: (event) => {
            if (Scene.isActivation(event)) {
                event.accepted = true
                root.toggleBackground()
            }
        }
        FocusRing { }
        MouseArea {
            id: toggleMouse
            anchors.fill: parent
            anchors.margins: -3
            hoverEnabled: true
            onClicked: root.toggleBackground()
        }
    }

    // Text box: size, colour and brightness of every label in the scene.
    Item {
        id: textBox
        x: 27
        y: 190
        width: 270
        height: 176

        Image { x: 0; y: 0; width: parent.width; height: 2; asynchronous: true; source: Scene.source_line }
        Image { x: 0; y: parent.height - 2; width: parent.width; height: 2; asynchronous: true; source: Scene.source_line }
        Image { x: 0; y: 0; width: 2; height: parent.height; asynchronous: true; source: Scene.source_line }
        Image { x: parent.width - 2; y: 0; width: 2; height: parent.height; asynchronous: true; source: Scene.source_line }

        Label { x: 10; y: 8; text: root.str(33) }
        Label { x: 10; y: 32; text: root.str(34) }
        Checkbox {
            id: normalBox
            objectName: "normalBox"
            x: 95
            y: 31
            isSelect: true
            radio: true
            chkStr: root.str(37)
            description: root.str(33) + " " + root.str(34)
            onClicked: {
                root.settings.setSize(0)
                normalBox.isSelect = true
                largerBox.isSelect = false
            }
        }
        Checkbox {
            id: largerBox
            objectName: "largerBox"
            x: 180
            y: 31
            chkStr: root.str(38)
            radio: true
            description: root.str(33) + " " + root.str(34)
            onClicked: {
                root.settings.setSize(1)
                normalBox.isSelect = false
                largerBox.isSelect = true
            }
        }

        Label { x: 10; y: 64; text: root.str(35) }
        Row {
            id: swatchRow
            x: 95
            y: 56
            spacing: 2
            // One Tab stop: Left and Right choose the swatch beside.
            activeFocusOnTab: true
            Accessible.role: Accessible.Grouping
            Accessible.name: root.str(33) + " " + root.str(35)
            Accessible.focusable: true
            Keys.onPressed: (event) => {
                const at = root.settings.selectedColor
                if (event.key === Qt.Key_Left || event.key === Qt.Key_Up)
                    root.settings.selectSwatch(Math.max(0, at - 1))
                else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down)
                    root.settings.selectSwatch(Math.min(6, at + 1))
                else
                    return
                event.accepted = true
            }
            Repeater {
                model: 7
                delegate: Item {
                    id: swatch
                    required property int index
                    objectName: "swatch" + index
                    width: 19
                    height: 36
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: Scene.format(Scene.text(249, "COLOR %1"), [swatch.index + 1]) + ", "
                                     + String(root.settings.swatchColor(swatch.index)).toUpperCase()
                    Accessible.checkable: true
                    Accessible.checked: root.settings.selectedColor === swatch.index
                    Accessible.onPressAction: root.settings.selectSwatch(swatch.index)
                    Rectangle {
                        width: 19
                        height: 31
                        color: root.settings.swatchColor(swatch.index)
                        border.width: swatchMouse.containsMouse ? 1 : 0
                        border.color: Scene.globalSetting_color_enable
                    }
                    Rectangle {
                        objectName: "selectionBar"
                        y: 33
                        width: 19
                        height: 3
                        visible: root.settings.selectedColor === swatch.index
                        color: Scene.globalSetting_color_enable
                    }
                    MouseArea {
                        id: swatchMouse
                        width: 19
                        height: 31
                        hoverEnabled: true
                        onClicked: root.settings.selectSwatch(swatch.index)
                    }
                    FocusRing { anchors.margins: -2; forced: swatchRow.activeFocus && root.settings.selectedColor === swatch.index }
                }
            }
        }
        Palette {
            id: picker
            objectName: "palette"
            x: 10
            y: 100
            showPreview: false
            onColorSet: function(source, r, g, b) { root.settings.setPick(source, r, g, b) }
        }

        Label { x: 10; y: 140; text: root.str(36) }
        Slider {
            id: brightnessSlider
            objectName: "brightnessSlider"
            x: 110
            y: 136
            currentIndex: 7
            name: root.str(33) + " " + root.str(36)
            onSliderClicked: function(index) { root.settings.setBrightnessStep(index) }
        }
    }

    Image {
        x: 197
        y: 372
        width: 100
        height: 40
        asynchronous: true
        source: Scene.source_twoButtonFrame
    }
    Button_2state {
        id: resetButton
        objectName: "resetButton"
        x: 212
        y: 377
        width: 30
        height: 30
        source0: Scene.source_reset_0
        source1: Scene.source_reset_1
        name: Scene.text(77, "RESET")
        tip: Scene.text(440, "RESET THE SETTINGS")
        onClicked: root.resetApconfig()
    }
    Button_2state {
        id: applyButton
        objectName: "applyButton"
        x: 252
        y: 377
        width: 30
        height: 30
        source0: Scene.source_apply_0
        source1: Scene.source_apply_1
        name: Scene.text(107, "APPLY")
        tip: Scene.text(441, "APPLY THE SETTINGS")
        onClicked: root.apply()
    }
}
