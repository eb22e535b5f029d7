import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/basic"
import "fixtures"

// The main scene: the protect lock, the settings panel, the bars, the logo, closing and
// the captured-key signal.
Item {
    id: top
    width: 1000
    height: 600

    RecordingView {
        id: view
    }
    RecordingControler {
        id: ctl
    }
    // As the program makes it: the settings first, then the scene with them.
    GlobalSettings {
        id: settings
    }
    Loader {
        id: loader
        Component.onCompleted: {
            settings.load(view)
            loader.setSource("../../resources/modules/qml/main.qml",
                             { settings: settings, ui_View: view, ui_Ctl: ctl })
        }
    }
    SignalSpy { id: resetSpy; target: Scene; signalName: "btnTotalResetClicked" }
    SignalSpy { id: applySpy; target: Scene; signalName: "btnTotalApplyClicked" }
    SignalSpy { id: keySpy; target: loader.item; signalName: "msg_KB" }

    TestCase {
        name: "MainScene"
        when: windowShown

        function scene() { return loader.item }
        function enabledCalls() { return view.calls.filter(c => c.startsWith("setEnabled")) }
        function child(name) { return findChild(scene(), name) }

        function initTestCase() {
            verify(scene() !== null, "main.qml did not load")
            compare(Scene.ui_View, view)
            compare(Scene.ui_Ctl, ctl)
            Scene.animation_speed = 10
            scene().run()
            tryCompare(child("menuUp"), "y", 0)
            tryCompare(child("menuDown"), "y", 600 - child("menuDown").height)
            tryVerify(function() { return findChild(scene(), "frame").visible })
        }
        function init() {
            // A prompt a failed test left open is cancelled.
            while (child("promptDialog").open)
                child("promptDialog").choose(child("promptDialog").buttons.length - 1)
            Scene.animation_speed = 10
            tryCompare(scene(), "busy", false)
            child("menuUp").isGlobalSettingSelect = false
            tryCompare(child("settingsPanel"), "visible", false)
            view.clear()
            ctl.clear()
        }

        function test_startupShowsTheScene() {
            verify(scene().visible)
            compare(child("logo").y, 4)
            compare(child("logo").opacity, 1)
        }

        function test_protectLockHoldsUntilTheLastLockEnds() {
            Scene.animation_speed = 800
            scene().setProtectUI(300)
            verify(scene().busy)
            compare(enabledCalls(), ["setEnabled(false)"])
            wait(100)
            // A second lock while the first runs: the view never unlocks in between.
            scene().setProtectUI(300)
            compare(enabledCalls(), ["setEnabled(false)", "setEnabled(false)"])
            tryCompare(scene(), "busy", false, 3000)
            compare(enabledCalls(), ["setEnabled(false)", "setEnabled(false)", "setEnabled(true)"])
        }

        function test_protectLockOfZeroEndsByItself_data() {
            return [ { tag: "zero", ms: 0 }, { tag: "negative", ms: -5 }, { tag: "not a number", ms: "x" } ]
        }
        function test_protectLockOfZeroEndsByItself(data) {
            scene().setProtectUI(data.ms)
            tryCompare(scene(), "busy", false)
            compare(enabledCalls(), ["setEnabled(false)", "setEnabled(true)"])
        }

        function test_componentsLockThroughScene() {
            Scene.setProtectUI(50)
            verify(scene().busy)
            tryCompare(scene(), "busy", false)
            compare(enabledCalls(), ["setEnabled(false)", "setEnabled(true)"])
        }

        // Each row: clicks on the settings button, back to back (mid-slide), and whether
        // the panel ends open.
        function test_settingsPanel_data() {
            return [
                { tag: "open", clicks: 1, open: true },
                { tag: "double click", clicks: 2, open: false },
                { tag: "triple click", clicks: 3, open: true },
            ]
        }
        function test_settingsPanel(data) {
            Scene.animation_speed = 800
            const button = child("settingButton")
            const panel = child("settingsPanel")
            for (let i = 0; i < data.clicks; ++i)
                mouseClick(button)
            tryVerify(function() { return !panel.sliding }, 5000)
            compare(child("menuUp").isGlobalSettingSelect, data.open)
            tryCompare(panel, "visible", data.open)
            if (data.open)
                compare(panel.contentX, 0)
            // Bottom bar and keyboard menus are locked while the panel is open.
            compare(child("menuDown").enabled, !data.open)
            compare(findChild(scene(), "menuFunc").enabled, !data.open)
        }

        function test_settingsPageClosesThePanel() {
            mouseClick(child("settingButton"))
            tryCompare(child("settingsPanel"), "visible", true)
            findChild(scene(), "settingsPage").requestClose()
            compare(child("menuUp").isGlobalSettingSelect, false)
            tryCompare(child("settingsPanel"), "visible", false)
        }

        // ALL RESET asks first (answer: the prompt's button clicked; none for apply).
        function test_bottomBar_data() {
            return [
                { tag: "reset", button: "resetButton", answer: 0, spy: resetSpy, other: applySpy },
                { tag: "apply", button: "applyButton", answer: -1, spy: applySpy, other: resetSpy },
            ]
        }
        function test_bottomBar(data) {
            resetSpy.clear()
            applySpy.clear()
            mouseClick(findChild(child("menuDown"), data.button))
            const prompt = child("promptDialog")
            compare(prompt.open, data.answer >= 0)
            if (data.answer >= 0) {
                compare(data.spy.count, 0)
                verify(!scene().busy)
                mouseClick(findChild(prompt, "promptButton" + data.answer))
                verify(!prompt.open)
            }
            compare(data.spy.count, 1)
            compare(data.other.count, 0)
            // Locked while the pages talk to the keyboard (pages may lock as well).
            verify(scene().busy)
            verify(enabledCalls().length > 0)
            verify(enabledCalls().every(c => c === "setEnabled(false)"), enabledCalls())
        }

        // The address kept in the settings, as the settings page holds it.
        function test_logoOpensTheSettingsAddress() {
            settings._Url = "file:modules/help/other.html"
            mouseClick(child("logo"))
            compare(ctl.calls, ["openUrl(file:modules/help/other.html)"])
            verify(view.calls.indexOf("playMedia_Index(3)") >= 0)
        }

        function test_capturedKeysAreOnlyRelayed() {
            keySpy.clear()
            scene().detectKeyboard(true, 4)
            scene().detectMouse(true, 0xf0, 10, 20)
            compare(keySpy.count, 1)
            compare(keySpy.signalArguments[0][0], true)
            compare(keySpy.signalArguments[0][1], 4)
            // Nothing about the key reached the program.
            compare(view.calls.filter(c => !c.startsWith("playMedia")), [])
        }

        function test_dragMovesByOffsetsWhereTheWindowSystemAllowsIt() {
            // Off Wayland the window follows the pointer's offsets from the press.
            mousePress(scene(), 500, 300)
            mouseMove(scene(), 507, 296)
            mouseRelease(scene(), 507, 296)
            compare(ctl.calls.filter(c => c.startsWith("onX")), ["onXChanged(7)"])
            compare(ctl.calls.filter(c => c.startsWith("onY")), ["onYChanged(-4)"])
        }

        // Last: the scene closes.
        function test_zz_closeButtonClosesAfterTheAnimation() {
            mouseClick(findChild(child("menuUp"), "closeButton"))
            tryCompare(scene(), "height", 0)
            tryCompare(ctl, "calls", ["onMinimize()"])
        }
    }
}
