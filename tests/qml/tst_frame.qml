import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"
import "fixtures"

// The keyboard frame: what initUI reads and in which order, the function menu's slide
// rules, the profile bar and its right-click menu.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
        hwDef: [2, 128, 10, 20, 1, "Esc", 0, 41, 58, 20, 1, "A", 89, 4]
        usbStr: ["A", "Esc"]
        usbCode: ["4", "41"]
    }
    Main_R5 {
        id: frame
    }

    TestCase {
        id: test
        name: "Frame"
        when: windowShown

        function menuFunc() { return findChild(frame, "menuFunc") }
        function menuProf() { return findChild(frame, "menuProf") }
        function funcButton(i) { return findChild(frame, "funcButton" + i) }
        function profileButton(i) { return findChild(frame, "profileButton" + i) }
        function flick() { return findChild(frame, "frame") }
        // initUI again; buttons of the previous build go once the event loop has run, and
        // the new ones are laid out in their column by the next frame.
        function rebuild() {
            frame.initUI()
            wait(1)
            const last = profileButton(menuProf().count - 1)
            if (last)
                tryVerify(function() { return last.y === 33 * (menuProf().count - 1) })
        }
        function settle() { tryVerify(function() { return !frame.sliding }, 5000) }
        // Index of the first call named `name` at or after `from`; -1 when none.
        function callIndex(name, from) {
            const names = view.names()
            for (let i = from || 0; i < names.length; ++i) {
                if (names[i] === name)
                    return i
            }
            return -1
        }

        function initTestCase() {
            Scene.ui_View = view
            Scene.animation_speed = 10
            view.maxProfile = 5
            view.currentProfile = 2
            frame.initUI()
            frame.playOnPowerOn()
            tryVerify(function() { return flick().visible })
            tryCompare(menuFunc(), "x", 8)
        }

        function init() {
            Scene.animation_speed = 800
            // Back to no page, no profile menu, profile 2 selected.
            if (frame.curID >= 0 || frame.sliding) {
                frame.show(-1)
                settle()
            }
            menuFunc().setCurIndex(-1)
            view.clear()
        }

        function test_initReadsInOrder() {
            // initTestCase ran it; run again on a fresh record.
            frame.initUI()
            const order = ["loadHWDef", "loadUsbStr", "loadUsbCode", "getMaxProfile",
                           "ui_A1H_GetCurrentProfile", "syncLed"]
            let at = 0
            for (let i = 0; i < order.length; ++i) {
                const found = callIndex(order[i], at)
                verify(found >= at, order[i] + " missing or out of order in " + view.names())
                at = found + 1
            }
            compare(Scene.keyCodeString.strTokeycode("Esc"), 41)
            compare(Scene.keyCodeString.matrixTokeycode(89), 4)
            compare(menuProf().currentIndex, 2)
            verify(profileButton(4) !== null)
            compare(profileButton(5), null)
        }

        // initUI again (not done by the program, but harmless): the on-screen keyboards
        // are not built a second time.
        function test_secondInitKeepsTheKeyModels() {
            // The key page is made when it is first opened.
            mouseClick(funcButton(0))
            settle()
            const model = findChild(frame.pageKeydefine, "keyModel")
            verify(model !== null)
            tryVerify(function() { return model.keys.length === 2 })
            const first = model.keys[0]
            frame.initUI()
            wait(1)
            compare(model.keys.length, 2)
            compare(model.keys[0], first)
        }

        // Each row: menu buttons clicked back to back (the later ones mid-slide), after an
        // optional page opened beforehand; the page the frame must end on.
        function test_slideRules_data() {
            return [
                { tag: "open one page", before: -1, clicks: [0], page: 0 },
                { tag: "second click while opening", before: -1, clicks: [0, 2], page: 2 },
                { tag: "third click while opening", before: -1, clicks: [0, 2, 1], page: 1 },
                { tag: "switch pages", before: 1, clicks: [3], page: 3 },
                { tag: "second click while switching", before: 1, clicks: [3, 0], page: 0 },
                { tag: "open page's button closes", before: 2, clicks: [2], page: -1 },
                { tag: "open then close at once", before: -1, clicks: [0, 0], page: -1 },
                { tag: "switch then back to the open one", before: 1, clicks: [3, 1], page: 1 },
            ]
        }
        function test_slideRules(data) {
            if (data.before >= 0) {
                mouseClick(funcButton(data.before))
                settle()
                compare(frame.curID, data.before)
            }
            for (let i = 0; i < data.clicks.length; ++i)
                mouseClick(funcButton(data.clicks[i]))
            settle()
            compare(frame.curID, data.page)
            compare(menuFunc().currentIndex, data.page)
            compare(frame.isMainBackground, data.page < 0)
            compare(Scene.isMainBackground, data.page < 0)
            if (data.page >= 0)
                compare(flick().contentX, 0) // the page is in view, not half-way
        }

        function test_profileBarBuildsButtons_data() {
            return [
                { tag: "no profiles", max: 0, current: 0, buttons: 0, selected: -1 },
                { tag: "current beyond the buttons", max: 3, current: 7, buttons: 3, selected: -1 },
                { tag: "negative current", max: 3, current: -1, buttons: 3, selected: -1 },
                { tag: "more than ten", max: 12, current: 9, buttons: 10, selected: 9 },
                { tag: "last profile", max: 5, current: 4, buttons: 5, selected: 4 },
            ]
        }
        function test_profileBarBuildsButtons(data) {
            view.maxProfile = data.max
            view.currentProfile = data.current
            rebuild()
            compare(menuProf().count, data.buttons)
            compare(menuProf().currentIndex, data.selected)
            for (let i = 0; i < 10; ++i)
                compare(profileButton(i) !== null, i < data.buttons, "button " + i)
            // Clicking where buttons would be never switches a profile that does not exist.
            view.clear()
            mouseClick(menuProf(), 47, 110)
            if (data.buttons === 0)
                compare(callIndex("ui_21H_SetCurrentProfile"), -1)
        }

        function test_profileLabels() {
            view.maxProfile = 10
            view.currentProfile = 0
            rebuild()
            compare(menuProf().label(0), "P01")
            compare(menuProf().label(8), "P09")
            compare(menuProf().label(9), "P10")
        }

        function test_profileSwitchByClick() {
            view.maxProfile = 5
            view.currentProfile = 1
            rebuild()
            view.clear()
            mouseClick(profileButton(3))
            compare(menuProf().currentIndex, 3)
            compare(view.calls[callIndex("ui_21H_SetCurrentProfile")], "ui_21H_SetCurrentProfile(3)")
            verify(callIndex("syncLed") > callIndex("ui_21H_SetCurrentProfile"))
            // The selected profile again: nothing is sent.
            view.clear()
            mouseClick(profileButton(3))
            compare(callIndex("ui_21H_SetCurrentProfile"), -1)
        }

        // Each row: the profile right-clicked, the entry chosen, the call expected and
        // whether the profile change runs again (only for the current profile's load/reset).
        function test_profileMenu_data() {
            return [
                { tag: "load other", profile: 0, entry: 0, call: "loadProfile(0)", rerun: false },
                { tag: "load current", profile: 2, entry: 0, call: "loadProfile(2)", rerun: true },
                { tag: "save current", profile: 2, entry: 1, call: "saveProfile(2)", rerun: false },
                { tag: "reset other", profile: 4, entry: 2, call: "resetProfile(4)", rerun: false },
                { tag: "reset current", profile: 2, entry: 2, call: "resetProfile(2)", rerun: true },
                { tag: "cancel", profile: 2, entry: 3, call: "", rerun: false },
            ]
        }
        function test_profileMenu(data) {
            Scene.animation_speed = 10
            view.maxProfile = 5
            view.currentProfile = 2
            rebuild()
            view.clear()
            const menu = findChild(menuProf(), "contextMenu")
            mouseClick(profileButton(data.profile), 10, 10, Qt.RightButton)
            verify(menu.visible)
            tryCompare(menu, "opacity", 1)
            mouseClick(findChild(menuProf(), "profileMenu" + data.entry))
            tryCompare(menu, "visible", false)
            const calls = view.calls.filter(c => !c.startsWith("playMedia"))
            if (data.call === "") {
                compare(calls.length, 0, calls)
                return
            }
            compare(calls[0], data.call)
            compare(callIndex("ui_21H_SetCurrentProfile") >= 0, data.rerun)
            if (data.rerun) {
                compare(view.calls[callIndex("ui_21H_SetCurrentProfile")], "ui_21H_SetCurrentProfile(2)")
                verify(callIndex("syncLed") > callIndex("ui_21H_SetCurrentProfile"))
            }
            compare(menuProf().currentIndex, 2)
        }

        // A menu opened by a right-click closes as a desktop menu does: on Escape, and on a
        // press anywhere outside it, which then does nothing else.
        function test_profileMenu_dismissed_data() {
            return [
                { tag: "escape", how: "escape" },
                { tag: "press on another profile", how: "profile" },
                { tag: "press on the function menu", how: "function" },
                { tag: "press on the empty scene", how: "scene" },
            ]
        }
        function test_profileMenu_dismissed(data) {
            Scene.animation_speed = 10
            view.maxProfile = 5
            view.currentProfile = 2
            rebuild()
            view.clear()
            const menu = findChild(menuProf(), "contextMenu")
            mouseClick(profileButton(1), 10, 10, Qt.RightButton)
            tryCompare(menu, "opacity", 1)
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.how === "profile")
                mouseClick(profileButton(4))
            else if (data.how === "function")
                mouseClick(funcButton(0))
            else
                mouseClick(top, 500, 590)
            tryCompare(menu, "visible", false)
            compare(callIndex("ui_21H_SetCurrentProfile"), -1)
            compare(menuProf().currentIndex, 2)
            // The next press is the user's again.
            mouseClick(profileButton(4))
            tryVerify(function() { return callIndex("ui_21H_SetCurrentProfile") >= 0 })
        }
    }
}
