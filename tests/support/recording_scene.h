#pragma once
// A scene that only records, in order, the calls it receives from the program, as
// "name(arg, arg)" in its property `calls`; put in place of the real one, whose root
// functions have effects of their own.
#include <QByteArray>
#include <QJSValue>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// initUI: the body of the scene's initUI, for a test that wants it to ask the view
// something the way the real scene does at its start.
inline QByteArray recordingScene(const QByteArray &initUI = R"js(note("initUI()"))js")
{
    return R"qml(
import QtQuick
Item {
    width: 1000; height: 600
    property var calls: []
    function note(text) { var c = calls; c.push(text); calls = c }
    function record(name, args) { note(name + "(" + Array.prototype.slice.call(args).join(", ") + ")") }
    function setProtectUI(interval) { record("setProtectUI", arguments) }
    function initUI() { )qml"
        + initUI + R"qml( }
    function run() { record("run", arguments) }
    function zzzBrindo() { record("zzzBrindo", arguments) }
    function detectKeyboard(isDown, usbCode) { record("detectKeyboard", arguments) }
    function detectMouse(isDown, mbtnCode, x, y) { record("detectMouse", arguments) }
    function setSkin() { record("setSkin", arguments) }
    function translateStrings(code) { record("translateStrings", arguments) }
}
)qml";
}

inline QStringList recordedCalls(const QQuickItem *root)
{
    if (!root)
        return {};
    QVariant calls = root->property("calls");
    if (calls.metaType() == QMetaType::fromType<QJSValue>())
        calls = calls.value<QJSValue>().toVariant();
    return calls.toStringList();
}

} // namespace testsupport
