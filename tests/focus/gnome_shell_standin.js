// GNOME Shell's side of an extension, for the GNOME source's test: loads the extension in
// FOLDER (its metadata.json says which kind: an ES module for 45 and later, the legacy
// init() kind for 42 to 44) as the shell does, gives it the `global` it uses with three
// windows, owns org.gnome.Shell on the connection the extension exports on, and enables it.
// Then, one command a line on stdin: "focus N" moves focus to window N, "disable", "quit".
//
//   gjs -m gnome_shell_standin.js FOLDER TMPDIR
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

const [folder, tmp] = ARGV;
const SHELL_IMPORT = 'resource:///org/gnome/shell/extensions/extension.js';

function window(id, wmClass, title, pid, skipTaskbar) {
    return {
        skip_taskbar: skipTaskbar,
        get_id: () => id,
        get_wm_class: () => wmClass,
        get_wm_class_instance: () => wmClass.toLowerCase(),
        get_gtk_application_id: () => null,
        get_sandboxed_app_id: () => null,
        get_title: () => title,
        get_pid: () => pid,
    };
}
const windows = [
    window(1, 'AppOne', 'window one', 0, false),
    window(2, 'AppTwo', 'window two', -1, false),
    window(3, 'Panel', 'a panel', 0, true),
];

const handlers = new Map();
let nextHandler = 1;
globalThis.global = {
    display: {
        focus_window: windows[0],
        connect(signal, callback) {
            handlers.set(nextHandler, {signal, callback});
            return nextHandler++;
        },
        disconnect(id) {
            if (!handlers.delete(id))
                throw new Error(`no handler ${id}`);
        },
    },
    get_window_actors: () => windows.map(w => ({meta_window: w})),
};

function moveFocus(n) {
    global.display.focus_window = windows[n - 1];
    for (const {signal, callback} of handlers.values())
        if (signal === 'notify::focus-window')
            callback();
}

const read = path => new TextDecoder().decode(GLib.file_get_contents(path)[1]);
const metadata = JSON.parse(read(`${folder}/metadata.json`));
metadata.path = folder;
const modern = metadata['shell-version'].some(v => Number(v) >= 45);

async function load() {
    if (!modern) {
        imports.searchPath.unshift(folder);
        return imports.extension.init(metadata);
    }
    // The shell's Extension class lives in its own resources; a plain one takes its place.
    const source = read(`${folder}/extension.js`);
    if (!source.includes(`from '${SHELL_IMPORT}';`))
        throw new Error(`the extension does not import ${SHELL_IMPORT}`);
    GLib.file_set_contents(`${tmp}/shell-extension.js`,
        'export class Extension { constructor(metadata) { this.metadata = metadata; } }\n');
    GLib.file_set_contents(`${tmp}/extension.js`,
        source.replace(SHELL_IMPORT, `file://${tmp}/shell-extension.js`));
    const shell = await import(`file://${tmp}/shell-extension.js`);
    const module = await import(`file://${tmp}/extension.js`);
    const extension = new module.default(metadata);
    if (!(extension instanceof shell.Extension))
        throw new Error('the default export does not extend Extension');
    return extension;
}

const loop = new GLib.MainLoop(null, false);
let status = 0;
const fail = error => {
    printerr(`${error}\n${error.stack ?? ''}`);
    status = 1;
    loop.quit();
};

Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.gnome.Shell', Gio.BusNameOwnerFlags.NONE, null, null);
load().then(extension => {
    extension.enable();
    print('enabled');
    const input = new Gio.DataInputStream({base_stream: new Gio.UnixInputStream({fd: 0, close_fd: false})});
    const next = () => input.read_line_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
        try {
            const [bytes] = stream.read_line_finish_utf8(result);
            const line = bytes === null ? 'quit' : bytes.trim();
            if (line.startsWith('focus '))
                moveFocus(Number(line.slice(6)));
            else if (line === 'disable')
                extension.disable();
            if (line === 'quit')
                loop.quit();
            else
                next();
        } catch (e) {
            fail(e);
        }
    });
    next();
}).catch(fail);
loop.run();
System.exit(status);
