pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// AUTO page: automatic profile switching by the application in front. A switch turns it on
// or off (now and at every login); a list of rules, each an application and a profile; the
// profile for every other application, or keep the current one; adding a rule from the
// applications with windows open now or by a typed name; the profile while the user is away
// (screen locked or saved, idle for some minutes, computer asleep). Every change is written
// at once to the rules file, which the switcher reads again by itself.
Item {
    id: page
    objectName: "pageAuto"
    width: 759
    height: 396

    property bool switching: false
    property string message: ""      // the last thing that went wrong, for the user
    property string rulesPath: ""
    property string sourceNote: ""
    property var problems: []
    // The idle minutes as the file has them (a fraction stays until the user steps it).
    property real awayAfter: 0
    // Whether this desktop tells the windows open at all (an empty list may just be empty).
    property bool windowList: false
    // The open application picked in the list, or "".
    property string picked: ""
    // The steppers of WHEN AWAY, AFTER IDLE and OTHER APPLICATIONS share one width, the
    // widest any of them needs.
    readonly property real awayColumnWidth: Math.max(140, awayMenu.neededWidth, idleMenu.neededWidth,
                                                     defaultMenu.neededWidth)

    function view() { return Scene.ui_View }
    function label(index, fallback) {
        const s = Scene.str(index)
        return s !== "" ? s : fallback
    }
    function profileName(n) { return "P" + (n < 10 ? "0" : "") + n }

    // Reads the rules file, the switch and the open applications.
    function initUI() {
        const v = page.view()
        if (!v)
            return
        const state = v.autoSwitchState()
        page.switching = Boolean(state.enabled)
        // The box sets its own state on a click; what counts is what the switcher does.
        switchBox.isSelect = page.switching
        page.rulesPath = String(state.path || "")
        page.sourceNote = String(state.sourceNote || "")
        page.problems = state.problems || []
        page.windowList = state.windowList === true
        rules.clear()
        const list = state.rules || []
        for (let i = 0; i < list.length; ++i)
            rules.append({ name: String(list[i].name), profile: Number(list[i].profile) })
        const fallback = Number(state.defaultProfile) || 0
        defaultMenu.value = fallback >= 1 && fallback <= 10 ? fallback : 0
        const away = Number(state.awayProfile) || 0
        awayMenu.value = away >= 1 && away <= 10 ? away : 0
        page.awayAfter = Math.max(0, Number(state.awayAfter) || 0)
        idleMenu.value = Math.min(idleMenu.maximum, Math.ceil(page.awayAfter))
        page.refreshApplications()
    }

    function refreshApplications() {
        const v = page.view()
        const apps = v ? v.openApplications() : []
        const keep = page.picked
        openModel.clear()
        for (let i = 0; apps && i < apps.length; ++i)
            openModel.append({ textX: String(apps[i].name), textR: "", title: String(apps[i].title) })
        openList.lvItems.currentIndex = -1
        for (let k = 0; k < openModel.count; ++k) {
            if (openModel.get(k).textX === keep)
                openList.lvItems.currentIndex = k
        }
    }

    // Writes every rule and the default; on failure the page shows the file as it is.
    function save() {
        const v = page.view()
        if (!v)
            return
        let list = []
        for (let i = 0; i < rules.count; ++i)
            list.push({ name: rules.get(i).name, profile: rules.get(i).profile })
        const error = v.saveAutoSwitchRules(list, defaultMenu.value)
        if (error !== "") {
            page.message = page.label(214, "Cannot save the rules") + ": " + error
            page.initUI()
        } else {
            page.message = ""
        }
    }

    // Writes the away profile and the idle minutes; on failure the page shows the file as it is.
    function saveAway() {
        const v = page.view()
        if (!v)
            return
        const error = v.saveAutoSwitchAway(awayMenu.value, page.awayAfter)
        if (error !== "") {
            page.message = page.label(214, "Cannot save the rules") + ": " + error
            page.initUI()
        } else {
            page.message = ""
        }
    }

    function setSwitching(on) {
        const v = page.view()
        if (!v)
            return
        const error = v.setAutoSwitchEnabled(on)
        if (error !== "") {
            page.message = page.label(213, "Cannot turn automatic switching on or off") + ": " + error
            page.switching = !on
        } else {
            page.message = ""
            page.switching = on
        }
        switchBox.isSelect = page.switching
    }

    // The typed name, else the picked application.
    function nameToAdd() {
        const typed = nameInput.text.trim()
        return typed !== "" ? typed : page.picked
    }

    function addRule() {
        const name = page.nameToAdd()
        if (name === "")
            return
        for (let i = 0; i < rules.count; ++i) {
            if (String(rules.get(i).name).toLowerCase() === name.toLowerCase()) {
                page.message = page.label(215, "A rule for this application exists already.")
                return
            }
        }
        rules.append({ name: name, profile: addProfileMenu.value })
        nameInput.text = ""
        page.picked = ""
        openList.lvItems.currentIndex = -1
        page.save()
    }

    function removeRule(index) {
        if (index < 0 || index >= rules.count)
            return
        rules.remove(index)
        page.save()
    }

    function setRuleProfile(index, profile) {
        if (index < 0 || index >= rules.count || rules.get(index).profile === profile)
            return
        rules.setProperty(index, "profile", profile)
        page.save()
    }

    function translateStrings() { }

    ListModel { id: rules }
    ListModel { id: openModel }

    // A profile chooser that fits one row: the arrows step through the values. (A drop-down
    // list of ten profiles would run out of the page below the lower rows.)
    component ProfileStepper: Item {
        id: stepper
        property int value: 1
        property int minimum: 1
        property int maximum: 10
        property string zeroText: ""  // the text of value 0, when minimum is 0
        property string unit: ""      // a number of these rather than a profile
        property real shown: value    // the number shown, when it has a unit
        property string name: ""
        // The width at NORMAL text; the stepper grows when its widest text needs more (LARGER
        // text, a longer language), so no value is cut.
        property real baseWidth: 100
        signal changedByUser(int value)
        readonly property real neededWidth: Math.ceil(Math.max(zeroWidth.implicitWidth, widestWidth.implicitWidth)) + 40
        width: Math.max(stepper.baseWidth, stepper.neededWidth)
        height: 23
        // The arrows step it from the keyboard; the accessibility tree reads it as a spin box.
        readonly property int minimumValue: stepper.minimum
        readonly property int maximumValue: stepper.maximum
        readonly property int stepSize: 1
        activeFocusOnTab: stepper.visible && stepper.enabled
        Accessible.role: Accessible.SpinBox
        Accessible.name: stepper.name + ": " + stepperText.text
        Accessible.focusable: true
        Accessible.onIncreaseAction: stepper.step(1)
        Accessible.onDecreaseAction: stepper.step(-1)
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Right || event.key === Qt.Key_Up)
                stepper.step(1)
            else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down)
                stepper.step(-1)
            else if (event.key === Qt.Key_PageUp)
                stepper.step(10)
            else if (event.key === Qt.Key_PageDown)
                stepper.step(-10)
            else if (event.key === Qt.Key_Home)
                stepper.step(stepper.minimum - stepper.value)
            else if (event.key === Qt.Key_End)
                stepper.step(stepper.maximum - stepper.value)
            else
                return
            event.accepted = true
        }
        FocusRing { }
        function step(delta) {
            const next = Math.max(stepper.minimum, Math.min(stepper.maximum, stepper.value + delta))
            if (next === stepper.value)
                return
            if (Scene.ui_View)
                Scene.ui_View.playMedia_Index(4)
            stepper.value = next
            stepper.changedByUser(next)
        }
        // The widths of the widest texts, laid out as the shown one is.
        Text {
            id: zeroWidth
            visible: false
            font: stepperText.font
            text: stepper.minimum === 0 ? stepper.zeroText : ""
        }
        Text {
            id: widestWidth
            visible: false
            font: stepperText.font
            text: stepper.unit !== "" ? stepper.maximum + " " + stepper.unit : page.profileName(stepper.maximum)
        }
        Image { anchors.fill: parent; asynchronous: true; source: Scene.source_slider }
        Text {
            id: stepperText
            objectName: "stepperText"
            anchors.centerIn: parent
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: stepper.value === 0 ? stepper.zeroText
                  : stepper.unit !== "" ? Number(stepper.shown) + " " + stepper.unit
                  : page.profileName(stepper.value)
            color: Scene.globalSetting_color
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            font.bold: true
        }
        Text {
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            text: "◀"
            opacity: stepper.value > stepper.minimum ? 1.0 : 0.3
            color: lower.containsMouse ? Scene.globalSetting_color : Scene.globalSetting_color_enable
            font.pixelSize: Scene.globalSetting_size
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: "▶"
            opacity: stepper.value < stepper.maximum ? 1.0 : 0.3
            color: higher.containsMouse ? Scene.globalSetting_color : Scene.globalSetting_color_enable
            font.pixelSize: Scene.globalSetting_size
        }
        MouseArea {
            id: lower
            objectName: "stepDown"
            width: parent.width / 2
            height: parent.height
            hoverEnabled: true
            onClicked: stepper.step(-1)
        }
        MouseArea {
            id: higher
            objectName: "stepUp"
            x: parent.width / 2
            width: parent.width / 2
            height: parent.height
            hoverEnabled: true
            onClicked: stepper.step(1)
        }
    }

    component Label: Text {
        color: Scene.globalSetting_color
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Scene.globalSetting_size
        font.bold: true
    }
    component Note: Text {
        color: Scene.globalSetting_color_enable
        font.family: Scene.globalSetting_fontFamily
        font.pixelSize: Math.max(Scene.fontSize(9), Scene.globalSetting_size - 2)
        wrapMode: Text.Wrap
    }

    Image { objectName: "background"; asynchronous: true; source: Scene.source_bgCommon }

    Checkbox {
        id: switchBox
        objectName: "autoSwitchBox"
        x: 40
        y: 18
        chkStr: page.label(201, "SWITCH PROFILES BY THE APPLICATION IN FRONT")
        onClicked: (select) => page.setSwitching(select)
    }
    Image { asynchronous: true; x: 40; y: 44; width: 680; height: 2; source: Scene.source_line }

    // --- the rules --------------------------------------------------------------------------
    Label { x: 40; y: 54; text: page.label(202, "APPLICATION") }
    Label { x: 280; y: 54; text: page.label(203, "PROFILE") }
    ListView {
        id: ruleList
        objectName: "ruleList"
        x: 40
        y: 76
        width: 400
        height: 5 * 30
        clip: true
        model: rules
        boundsBehavior: Flickable.StopAtBounds
        delegate: Item {
            id: rule
            required property int index
            required property string name
            required property int profile
            objectName: "rule" + rule.index
            width: ruleList.width
            height: 30
            Text {
                x: 0
                width: 230
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: rule.name
                color: Scene.globalSetting_color_enable
                font.family: Scene.globalSetting_fontFamily
                font.pixelSize: Scene.globalSetting_size
                font.bold: true
            }
            ProfileStepper {
                objectName: "ruleProfile"
                name: Scene.format(Scene.text(259, "PROFILE OF %1"), [rule.name])
                x: 240
                y: 3
                value: rule.profile
                onChangedByUser: (value) => page.setRuleProfile(rule.index, value)
            }
            Button_2state {
                objectName: "removeRule"
                name: page.label(207, "REMOVE") + " " + rule.name
                tip: Scene.text(442, "REMOVE THIS RULE")
                x: 352
                y: 1
                width: 28
                height: 28
                source0: Scene.source_delete_0
                source1: Scene.source_delete_1
                onClicked: page.removeRule(rule.index)
            }
        }
    }
    Label { x: 40; y: 300; text: page.label(204, "OTHER APPLICATIONS") }
    ProfileStepper {
        id: defaultMenu
        objectName: "defaultProfile"
        x: 280
        y: 297
        baseWidth: page.awayColumnWidth
        minimum: 0
        value: 0
        name: page.label(204, "OTHER APPLICATIONS")
        zeroText: page.label(205, "KEEP CURRENT")
        onChangedByUser: page.save()
    }

    // --- when away: locked, screen saver, idle, asleep ---------------------------------------
    Label { x: 40; y: 238; text: page.label(220, "WHEN AWAY") }
    ProfileStepper {
        id: awayMenu
        objectName: "awayProfile"
        x: 280
        y: 235
        baseWidth: page.awayColumnWidth
        minimum: 0
        value: 0
        name: page.label(220, "WHEN AWAY")
        zeroText: page.label(221, "OFF")
        onChangedByUser: page.saveAway()
    }
    Label {
        x: 40
        y: 269
        text: page.label(222, "AFTER IDLE")
        opacity: idleMenu.enabled ? 1.0 : 0.3
    }
    ProfileStepper {
        id: idleMenu
        objectName: "awayAfter"
        x: 280
        y: 266
        baseWidth: page.awayColumnWidth
        minimum: 0
        maximum: 1440
        value: 0
        shown: page.awayAfter
        unit: page.label(223, "MIN")
        enabled: awayMenu.value !== 0
        opacity: enabled ? 1.0 : 0.3
        name: page.label(222, "AFTER IDLE")
        zeroText: page.label(224, "NEVER")
        onChangedByUser: (value) => {
            page.awayAfter = value
            page.saveAway()
        }
    }

    // --- adding a rule ----------------------------------------------------------------------
    Label { x: 470; y: 54; text: page.label(208, "OPEN WINDOWS") }
    FileList {
        id: openList
        objectName: "openApplications"
        x: 470
        y: 76
        width: 250
        height: 140
        mdItems: openModel
        name: page.label(208, "OPEN WINDOWS")
        onListElementClicked: (index) => {
            page.picked = index >= 0 ? String(openModel.get(index).textX) : ""
            if (index >= 0)
                nameInput.text = ""
        }
    }
    Note {
        objectName: "pickedTitle"
        x: 470
        y: 218
        width: 250
        elide: Text.ElideRight
        maximumLineCount: 1
        text: openList.lvItems.currentIndex >= 0 ? String(openModel.get(openList.lvItems.currentIndex).title) : ""
    }
    Note {
        objectName: "openWindowsNote"
        x: 470
        y: 76
        width: 250
        visible: openModel.count === 0
        text: page.windowList
              ? page.label(462, "No other application has a window open now: type the application's name "
                                + "(WM_CLASS, app id or game.exe).")
              : page.label(210, "No window list here: type the application's name (WM_CLASS, app id or game.exe).")
    }
    Rectangle {
        x: 470
        y: 238
        width: 250
        height: 23
        color: "black"
        border.width: 1
        border.color: nameInput.activeFocus ? Scene.globalSetting_color : Scene.globalSetting_color_enable
        TextInput {
            id: nameInput
            objectName: "nameInput"
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            maximumLength: 200
            font.bold: true
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
            color: Scene.globalSetting_color
            selectionColor: Scene.globalSetting_color
            onTextEdited: if (nameInput.text !== "") openList.lvItems.currentIndex = -1
            onAccepted: page.addRule()
            activeFocusOnTab: page.visible
            Accessible.role: Accessible.EditableText
            Accessible.name: page.label(209, "OR TYPE A NAME")
            Accessible.focusable: true
            // Escape drops what was typed and gives the focus on.
            Keys.onEscapePressed: {
                nameInput.text = ""
                const next = nameInput.nextItemInFocusChain(true)
                if (next)
                    next.forceActiveFocus()
                else
                    nameInput.focus = false
            }
        }
        FocusRing { target: nameInput }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: nameInput.text === "" && !nameInput.activeFocus
            text: page.label(209, "OR TYPE A NAME")
            color: Scene.globalSetting_color_enable
            opacity: 0.6
            font.family: Scene.globalSetting_fontFamily
            font.pixelSize: Scene.globalSetting_size
        }
    }
    ProfileStepper {
        id: addProfileMenu
        objectName: "addProfile"
        name: Scene.text(260, "PROFILE OF THE NEW RULE")
        x: 470
        y: 270
        value: 1
    }
    Button_2state {
        id: addButton
        objectName: "addRule"
        name: page.label(206, "ADD")
        tip: Scene.text(443, "ADD THE RULE")
        x: addProfileMenu.x + addProfileMenu.width + 10
        y: 267
        width: 28
        height: 28
        enabled: nameInput.text.trim() !== "" || page.picked !== ""
        source0: Scene.source_add_0
        source1: Scene.source_add_1
        onClicked: page.addRule()
    }
    // The label adds too, as the button beside it does.
    Label {
        objectName: "addLabel"
        x: addButton.x + addButton.width + 6
        y: 272
        text: page.label(206, "ADD")
        opacity: addButton.enabled ? 1.0 : 0.3
        MouseArea {
            anchors.fill: parent
            anchors.margins: -3
            enabled: addButton.enabled
            onClicked: addButton.activate()
        }
    }

    // --- what the user should know ----------------------------------------------------------
    Image { asynchronous: true; x: 40; y: 330; width: 680; height: 2; source: Scene.source_line }
    Column {
        x: 40
        y: 338
        width: 680
        spacing: 2
        Note {
            objectName: "autoMessage"
            width: parent.width
            visible: text !== ""
            color: Scene.globalSetting_color
            text: page.message
        }
        Note {
            width: parent.width
            visible: page.sourceNote !== ""
            text: page.label(211, "This desktop does not tell which window is in front, so switching stays idle here.")
        }
        Note {
            objectName: "autoProblems"
            width: parent.width
            visible: page.problems.length > 0
            text: page.label(216, "Lines the switcher skips:") + " " + page.problems.join("; ")
        }
        Note {
            width: parent.width
            elide: Text.ElideMiddle
            maximumLineCount: 1
            text: page.label(212, "Rules are kept in") + " " + page.rulesPath
        }
    }
}
