#pragma once
// The names the programs and the files around them share, all from one reverse-DNS id:
// the desktop entry and metainfo (packaging/<id>.desktop, <id>.metainfo.xml), the
// window's app id, the GNOME Shell extension (focus/gnome) and the KWin script
// (focus/kwin) spell them the same way; tests/focus/tst_focus_names.cpp holds them together.

namespace focus {

inline constexpr char kAppId[] = "org.r5config.r5config";

// Owned by the GNOME Shell extension, on the shell's own connection (the owner of
// kGnomeShellService); the switcher listens and asks, and trusts no other owner.
inline constexpr char kGnomeShellService[] = "org.gnome.Shell";
inline constexpr char kGnomeFocusService[] = "org.r5config.r5config.Focus";
inline constexpr char kGnomeFocusPath[] = "/org/r5config/r5config/Focus";
inline constexpr char kGnomeFocusInterface[] = "org.r5config.r5config.Focus";
// GNOME Shell 45 and later (ES module, focus/gnome/45), and 42 to 44 (legacy, focus/gnome/42).
inline constexpr char kGnomeExtensionUuid[] = "r5config-focus@r5config.org";
inline constexpr char kGnomeLegacyExtensionUuid[] = "r5config-focus-legacy@r5config.org";

// Offered by each switcher to its copy of the KWin script (kwin_receiver.h names the
// interface, which moc needs as a literal); the path gets a number per copy.
inline constexpr char kKWinReportInterface[] = "org.r5config.r5config.FocusReport";
inline constexpr char kKWinReportPath[] = "/org/r5config/r5config/FocusReport";

} // namespace focus
