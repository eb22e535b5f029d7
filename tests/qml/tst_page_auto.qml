import QtQuick
import QtTest
import "../../resources/modules/qml/common"
import "../../resources/modules/qml/R5"

// AUTO page, by clicks: rules shown from the file, a rule added from the open windows or by
// a typed name (each name once), a rule's profile stepped and removed, the default for
// other applications, the profile when away and the idle minutes, and the switch, which
// stays off when it cannot be turned on. Every change is written at once, as the whole rule
// list or as the away part.
Item {
    id: top
    width: 800
    height: 420

    QtObject {
        id: view
        property var state: ({})
        property var saved: []          // each saveAutoSwitchRules call: [rules, default]
        property var awaySaved: []      // each saveAutoSwitchAway call: [profile, minutes]
        property var switched: []       // each setAutoSwitchEnabled call
        property string switchError: ""
        property string saveError: ""
        property var apps: []
        function autoSwitchState() { return view.state }
        function openApplications() { return view.apps }
        function saveAutoSwitchRules(rules, fallback) {
            const list = view.saved
            list.push([JSON.parse(JSON.stringify(rules)), fallback])
            view.saved = list
            if (view.saveError === "")
                view.state = { enabled: view.state.enabled, rules: rules, defaultProfile: fallback,
                               problems: [], path: view.state.path }
            return view.saveError
        }
        function saveAutoSwitchAway(profile, minutes) {
            const list = view.awaySaved
            list.push([profile, minutes])
            view.awaySaved = list
            if (view.saveError === "") {
                const next = JSON.parse(JSON.stringify(view.state))
                next.awayProfile = profile
                next.awayAfter = minutes
                view.state = next
            }
            return view.saveError
        }
        function setAutoSwitchEnabled(on) {
            const list = view.switched
            list.push(on)
            view.switched = list
            return view.switchError
        }
        function playMedia_Index(i) { }
    }

    Page_Auto { id: page }

    TestCase {
        name: "PageAuto"
        when: windowShown

        function child(name, parent) {
            const c = findChild(parent || page, name)
            verify(c, name)
            return c
        }
        // The list makes its rows at its next layout.
        function rule(i) {
            const list = child("ruleList")
            tryVerify(function() { return findChild(list, "rule" + i) !== null }, 2000, "rule" + i)
            return findChild(list, "rule" + i)
        }
        function lastSaved() { return view.saved[view.saved.length - 1] }
        function names(rules) { return rules.map(function(r) { return r.name + "=" + r.profile }) }
        function type(text) {
            const input = child("nameInput")
            mouseClick(input)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function initTestCase() { Scene.ui_View = view }
        function cleanupTestCase() { Scene.ui_View = null }
        function init() {
            view.state = { enabled: false, path: "/home/u/.config/r5config/autoswitch.conf", problems: [],
                           defaultProfile: 0,
                           rules: [{ name: "steam_app_570", profile: 3 }, { name: "code", profile: 5 }] }
            view.apps = [{ name: "firefox", title: "Start page" }, { name: "AppOne", title: "one" }]
            view.saved = []
            view.awaySaved = []
            view.switched = []
            view.switchError = ""
            view.saveError = ""
            child("nameInput").text = ""
            page.initUI()
        }

        function test_rulesFromTheFile() {
            compare(child("ruleList").count, 2)
            compare(child("stepperText", rule(1)).text, "P05")
            compare(rule(0).children[0].text, "steam_app_570")
            compare(child("stepperText", child("defaultProfile")).text, "KEEP CURRENT")
            compare(child("autoSwitchBox").isSelect, false)
        }

        function test_addFromTheOpenWindows() {
            const list = child("openApplications")
            mouseClick(list, 40, 30)                       // row 1: AppOne
            compare(child("pickedTitle").text, "one")
            mouseClick(child("stepUp", child("addProfile")))  // P01 -> P02
            mouseClick(child("addRule"))
            compare(names(lastSaved()[0]), ["steam_app_570=3", "code=5", "AppOne=2"])
            compare(lastSaved()[1], 0)
            compare(child("ruleList").count, 3)
        }

        function test_addByTypedNameOnce_data() {
            return [
                { tag: "new name", typed: "game.exe", saved: true },
                { tag: "same name in another case", typed: "CODE", saved: false },
            ]
        }
        function test_addByTypedNameOnce(data) {
            verify(!child("addRule").enabled)
            type(data.typed)
            verify(child("addRule").enabled)
            mouseClick(child("addRule"))
            compare(view.saved.length, data.saved ? 1 : 0)
            if (data.saved)
                compare(names(lastSaved()[0]).pop(), data.typed + "=1")
            else
                verify(child("autoMessage").text.indexOf("exists") >= 0)
        }

        function test_stepAndRemove() {
            mouseClick(child("stepDown", rule(0)))         // P03 -> P02
            compare(names(lastSaved()[0]), ["steam_app_570=2", "code=5"])
            // The lowest profile goes no lower: nothing to write.
            mouseClick(child("stepDown", rule(0)))
            mouseClick(child("stepDown", rule(0)))
            compare(view.saved.length, 2)
            compare(names(lastSaved()[0]), ["steam_app_570=1", "code=5"])
            mouseClick(child("removeRule", rule(0)))
            compare(names(lastSaved()[0]), ["code=5"])
            compare(child("ruleList").count, 1)
        }

        function test_defaultForOtherApplications() {
            const fallback = child("defaultProfile")
            mouseClick(child("stepUp", fallback))
            compare(child("stepperText", fallback).text, "P01")
            compare(lastSaved()[1], 1)
            mouseClick(child("stepDown", fallback))
            compare(lastSaved()[1], 0)                     // keep the current one
        }

        function test_switch_data() {
            return [
                { tag: "turned on", error: "", on: true },
                { tag: "cannot be turned on", error: "systemctl failed", on: false },
            ]
        }
        function test_switch(data) {
            view.switchError = data.error
            mouseClick(child("autoSwitchBox"))
            compare(view.switched, [true])
            compare(child("autoSwitchBox").isSelect, data.on)
            compare(child("autoMessage").text.indexOf("systemctl failed") >= 0, data.error !== "")
        }

        function test_awayFromTheFile_data() {
            return [
                { tag: "off", away: 0, after: 0, profile: "OFF", idle: "NEVER", idleEnabled: false },
                { tag: "profile, idle never counts", away: 10, after: 0, profile: "P10", idle: "NEVER", idleEnabled: true },
                { tag: "profile and minutes", away: 9, after: 15, profile: "P09", idle: "15 MIN", idleEnabled: true },
                { tag: "a fraction of a minute as the file has it", away: 2, after: 0.5, profile: "P02", idle: "0.5 MIN",
                  idleEnabled: true },
            ]
        }
        function test_awayFromTheFile(data) {
            view.state.awayProfile = data.away
            view.state.awayAfter = data.after
            page.initUI()
            compare(child("stepperText", child("awayProfile")).text, data.profile)
            compare(child("stepperText", child("awayAfter")).text, data.idle)
            compare(child("awayAfter").enabled, data.idleEnabled)
            // Read out as the rest of the page: what it is, then its value.
            compare(child("awayProfile").Accessible.name, "WHEN AWAY: " + data.profile)
            compare(child("awayAfter").Accessible.name, "AFTER IDLE: " + data.idle)
        }

        function test_awaySaved() {
            const away = child("awayProfile"), idle = child("awayAfter")
            mouseClick(child("stepUp", away))              // OFF -> P01
            compare(view.awaySaved, [[1, 0]])
            mouseClick(child("stepUp", idle))              // NEVER -> 1 MIN
            mouseClick(child("stepUp", idle))
            compare(view.awaySaved[2], [1, 2])
            compare(child("stepperText", idle).text, "2 MIN")
            mouseClick(child("stepDown", away))            // back to OFF: the minutes stay in the file
            compare(view.awaySaved[3], [0, 2])
            verify(!idle.enabled)
            compare(view.saved.length, 0)                  // the rules are not written for it
        }

        function test_aFractionStaysWhenTheProfileChanges() {
            view.state.awayProfile = 3
            view.state.awayAfter = 0.25
            page.initUI()
            mouseClick(child("stepUp", child("awayProfile")))
            compare(view.awaySaved, [[4, 0.25]])
            // Stepped, it is whole minutes from there on.
            mouseClick(child("stepDown", child("awayAfter")))
            compare(view.awaySaved[1], [4, 0])
        }

        function test_idleMinutesByKeys() {
            view.state.awayProfile = 3
            page.initUI()
            const idle = child("awayAfter")
            idle.forceActiveFocus()
            keyClick(Qt.Key_PageUp)
            compare(view.awaySaved[0], [3, 10])
            keyClick(Qt.Key_End)
            compare(view.awaySaved[1], [3, 1440])
        }

        function test_failedAwaySaveShowsTheFileAsItIs() {
            view.state.awayProfile = 5
            page.initUI()
            view.saveError = "the folder is read-only"
            mouseClick(child("stepUp", child("awayProfile")))
            verify(child("autoMessage").text.indexOf("read-only") >= 0)
            compare(child("stepperText", child("awayProfile")).text, "P05")
        }

        function test_failedSaveShowsTheFileAsItIs() {
            view.saveError = "the folder is read-only"
            mouseClick(child("removeRule", rule(1)))
            verify(child("autoMessage").text.indexOf("read-only") >= 0)
            compare(child("ruleList").count, 2)            // the file still holds both
        }
    }
}
