# The Debian package: `cpack -G DEB` in the build folder. Its dependencies are the libraries
# the program, the sound module and the helper link (dpkg-shlibdeps) and the programs and
# plugins it starts or loads by name.
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tavrin)
set(CPACK_PACKAGE_CONTACT "Tavrin <${TAVRIN_SUPPORT_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Runs system tasks after a countdown, at a set time or on a condition")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrin waits in the tray until a chosen condition holds (a countdown, keyboard and mouse idle,
a date, a weekly grid, dated entries, or a watch on memory, processor, network or a program)
and then shuts down, restarts, logs off, locks, closes programs, opens files, shows a
reminder or sets the clock. Its user interface is in Simplified Chinese.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVRIN_WEB_SITE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, xdg-utils")
# MIDI files, Chinese text in a desktop without a CJK font, Qt's own dialogs in Chinese, and
# the automatic log-on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-plugins-bad, timgm6mb-soundfont, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, pkexec")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
# Installed through DESTDIR under /usr, so that what is written while installing (the polkit
# action's path to the helper) names the package's paths.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
