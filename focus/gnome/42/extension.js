// Tells r5config's automatic profile switcher which window has focus. GNOME Shell keeps
// that to itself (org.gnome.Shell.Introspect is closed to ordinary programs), so this
// extension owns org.r5config.r5config.Focus on the session bus and sends a signal on each change.
// The legacy format, for GNOME Shell 42 to 44; ../45 is the same for 45 and later. The
// name is owned on the shell's own connection, the one that owns org.gnome.Shell: the
// switcher trusts no other owner.
/* exported init */
const { Gio, GLib } = imports.gi;

const BUS_NAME = 'org.r5config.r5config.Focus';
const OBJECT_PATH = '/org/r5config/r5config/Focus';
const INTERFACE = `
<node>
  <interface name="org.r5config.r5config.Focus">
    <method name="GetFocus"><arg type="s" name="json" direction="out"/></method>
    <method name="ListWindows"><arg type="s" name="json" direction="out"/></method>
    <signal name="Activated"><arg type="s" name="json"/></signal>
  </interface>
</node>`;

function describe(win) {
    return {
        id: String(win.get_id()),
        wmClass: win.get_wm_class() || '',
        instance: win.get_wm_class_instance() || '',
        appId: win.get_gtk_application_id() || win.get_sandboxed_app_id() || '',
        title: win.get_title() || '',
        pid: win.get_pid() > 0 ? win.get_pid() : 0,
    };
}

class FocusReporter {
    constructor() {
        this._object = null;
        this._nameId = 0;
        this._focusId = 0;
    }

    GetFocus() {
        const win = global.display.focus_window;
        return JSON.stringify(win ? describe(win) : {});
    }

    ListWindows() {
        const windows = global.get_window_actors()
            .map(actor => actor.meta_window)
            .filter(win => win && !win.skip_taskbar);
        return JSON.stringify(windows.map(describe));
    }

    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._object.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._focusId = global.display.connect('notify::focus-window', () => {
            const win = global.display.focus_window;
            if (win)
                this._object.emit_signal('Activated', new GLib.Variant('(s)', [JSON.stringify(describe(win))]));
        });
    }

    disable() {
        if (this._focusId)
            global.display.disconnect(this._focusId);
        this._focusId = 0;
        if (this._nameId)
            Gio.bus_unown_name(this._nameId);
        this._nameId = 0;
        if (this._object)
            this._object.unexport();
        this._object = null;
    }
}

function init() {
    return new FocusReporter();
}
