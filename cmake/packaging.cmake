# The Debian package: `cpack -G DEB` in the build folder makes
# quorvix_<version>_<arch>.deb, which `apt install ./quorvix_*.deb` installs
# together with everything the two programs need at run time.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvix)
set(CPACK_PACKAGE_VENDOR "Quorvix developers")
set(CPACK_PACKAGE_CONTACT "Quorvix developers <dev@quorvix.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "source code size counter (desktop window and command line)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvix measures the size of C-family (C, C++, C#, Java) and ObjectPascal\n\
source code. Every file given, or found in a given folder, becomes one row:\n\
path, size, time stamp, all lines, code lines, comment lines and the comment\n\
ratios. The rows can be totalled, printed, saved as a list file and exported\n\
as CSV in code page 932.\n\
\n\
The package holds the desktop program quorvix (Japanese interface, Qt 6)\n\
and the command-line front end quorvix-cli, which share their settings.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quorvix_4.1.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvix developers <dev@quorvix.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries (C and C++ runtime, Qt Core, Gui, Widgets,
# PrintSupport and Svg) are found by dpkg-shlibdeps from the programs themselves.
# What no program links but the window cannot do without is named here: Qt's
# platform plugins (no window opens without one), the Japanese fonts the
# interface is drawn in (Noto Sans CJK JP, IPA Gothic where Noto is missing),
# and Qt's own translations (its dialogs in the interface language).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-noto-cjk, fonts-ipafont-gothic, qt6-translations-l10n")

include(CPack)
