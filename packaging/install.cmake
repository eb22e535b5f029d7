# Installation (cmake --install) and the Debian package (cpack). Paths are relative to
# the prefix: the program in bin/, its data in share/r5config/modules/ (found from the
# executable's folder at start), the user's own files in ~/.local/share/r5config/.
include(GNUInstallDirs)

install(TARGETS r5config r5ctl r5sim_server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS r5sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/r5config)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/modules/ DESTINATION ${CMAKE_INSTALL_DATADIR}/r5config/modules)

set(R5_PKG ${CMAKE_SOURCE_DIR}/packaging)
# The reverse-DNS id of the desktop entry, the metainfo and the icon (focus/bus_names.h).
set(R5_APP_ID org.r5config.r5config)
install(FILES ${R5_PKG}/60-r5-keyboard.rules DESTINATION lib/udev/rules.d)
install(FILES ${R5_PKG}/${R5_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${R5_PKG}/${R5_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${R5_PKG}/icons/r5config.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${R5_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
  install(FILES ${R5_PKG}/icons/r5config-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${R5_APP_ID}.png)
endforeach()

# Manual pages and the Debian changelog, compressed as Debian wants them.
set(R5_GZ_DIR ${CMAKE_BINARY_DIR}/packaging)
set(R5_GZ_OUT)
foreach(src docs/r5config.1 docs/r5ctl.1 docs/r5sim.1 packaging/changelog)
  get_filename_component(name ${src} NAME)
  if(name STREQUAL "changelog")
    set(name changelog.Debian)
  endif()
  add_custom_command(OUTPUT ${R5_GZ_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${R5_GZ_DIR}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${src} > ${R5_GZ_DIR}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${src} VERBATIM)
  list(APPEND R5_GZ_OUT ${R5_GZ_DIR}/${name}.gz)
endforeach()
add_custom_target(r5docs ALL DEPENDS ${R5_GZ_OUT})
install(FILES ${R5_GZ_DIR}/r5config.1.gz ${R5_GZ_DIR}/r5ctl.1.gz ${R5_GZ_DIR}/r5sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${R5_PKG}/copyright ${R5_GZ_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package is not uploaded to Debian, so its first changelog entry closes no ITP bug.
install(FILES ${R5_PKG}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME r5config)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME r5config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "r5config developers")
set(CPACK_PACKAGE_CONTACT "r5config developers <maintainers@r5config.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for the R5 gaming keyboard")
set(CPACK_PACKAGE_DESCRIPTION "Remaps keys, records and downloads macros, sets the lighting and keeps\nprofiles of the R5 gaming keyboard (USB 04d9:a1cd). Includes the\ncommand-line tool r5ctl and a udev rule that gives the user at the seat\naccess to the keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://r5config.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the scene's QML modules and the
# sound back end (the media player crashes without the GStreamer base and good plugins).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtmultimedia, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, udev")
# Wanted in nearly every installation but not needed to run: the Chinese font, and Qt's own
# translations (without them the file dialogs and standard buttons stay English).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${R5_PKG}/postinst;${R5_PKG}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Automatic profile switching: the systemd user unit, the XDG autostart entry (the model of
# the one written to the user's autostart folder when switching is turned on where systemd
# does not manage the session) and the GNOME Shell extension. The two entries name r5ctl
# where this installation puts it, which is known only now: cpack installs under /usr
# whatever prefix the build was configured with.
set(R5_UNIT_DIR ${CMAKE_BINARY_DIR}/packaging/installed)
install(CODE "
  set(bindir \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${bindir}\")
    set(bindir \"\${CMAKE_INSTALL_PREFIX}/\${bindir}\")
  endif()
  set(CMAKE_INSTALL_FULL_BINDIR \"\${bindir}\")
  foreach(name r5config-autoswitch.service r5config-autoswitch.desktop)
    configure_file(\"${R5_PKG}/\${name}\" \"${R5_UNIT_DIR}/\${name}\" @ONLY)
  endforeach()")
install(FILES ${R5_UNIT_DIR}/r5config-autoswitch.service DESTINATION lib/systemd/user)
install(FILES ${R5_UNIT_DIR}/r5config-autoswitch.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/r5config/autostart)
# GNOME Shell 45 and later load only ES-module extensions, 42 to 44 only the legacy kind:
# one of each, under two uuids; the shell-version of each makes the other GNOME skip it.
install(FILES ${CMAKE_SOURCE_DIR}/focus/gnome/45/metadata.json ${CMAKE_SOURCE_DIR}/focus/gnome/45/extension.js
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/r5config-focus@r5config.org)
install(FILES ${CMAKE_SOURCE_DIR}/focus/gnome/42/metadata.json ${CMAKE_SOURCE_DIR}/focus/gnome/42/extension.js
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/r5config-focus-legacy@r5config.org)

# Shell completion of r5ctl, where bash-completion, zsh and fish look for it.
install(FILES ${R5_PKG}/completions/r5ctl.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME r5ctl)
install(FILES ${R5_PKG}/completions/_r5ctl DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${R5_PKG}/completions/r5ctl.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
