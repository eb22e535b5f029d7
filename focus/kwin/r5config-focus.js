// Tells r5config's automatic profile switcher which window is in front (KWin 5.27 and 6).
// The switcher loads a copy of this script through KWin's scripting D-Bus interface with
// SERVICE and OBJECT set to its own bus name and object, and unloads it when it stops.
var SERVICE = "@R5_SERVICE@";
var OBJECT = "@R5_OBJECT@";
var INTERFACE = "org.r5config.r5config.FocusReport";

function describe(w) {
    return {
        id: String(w.internalId),
        resourceClass: String(w.resourceClass || ""),
        resourceName: String(w.resourceName || ""),
        desktopFileName: String(w.desktopFileName || ""),
        caption: String(w.caption || ""),
        pid: Number(w.pid || 0)
    };
}

// Plasma 6 names these window*, Plasma 5 client*.
function allWindows() {
    return workspace.windowList ? workspace.windowList() : workspace.clientList();
}

function reportActive(w) {
    if (w)
        callDBus(SERVICE, OBJECT, INTERFACE, "Activated", JSON.stringify(describe(w)));
}

function reportWindows(removed) {
    var list = [];
    var windows = allWindows();
    for (var i = 0; i < windows.length; ++i) {
        var w = windows[i];
        if (w !== removed && w.normalWindow)
            list.push(describe(w));
    }
    callDBus(SERVICE, OBJECT, INTERFACE, "Windows", JSON.stringify(list));
}

var activatedSignal = workspace.windowActivated || workspace.clientActivated;
var addedSignal = workspace.windowAdded || workspace.clientAdded;
var removedSignal = workspace.windowRemoved || workspace.clientRemoved;
activatedSignal.connect(reportActive);
addedSignal.connect(function () { reportWindows(null); });
removedSignal.connect(function (w) { reportWindows(w); });

reportWindows(null);
reportActive(workspace.activeWindow || workspace.activeClient);
