# The Debian package, made by `cpack` in the build folder from this build's install
# (scripts/package): the programs stripped, the dependencies read from the libraries they link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pelko developers")
set(CPACK_PACKAGE_CONTACT "${PELKO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "question wizard that writes documents from templates")
set(CPACK_PACKAGE_DESCRIPTION
    "One window leads through sections of questions, one at a time; each answer
is checked and recorded under its variable name. The answers are saved as a
project and opened again later, and finished documents are built from
templates: plain text, HTML, Word (DOCX) and PowerPoint (PPTX), and PDF
through LibreOffice.
.
pelko-build builds the same documents without a window, for scripts and for
batches of documents from a table.
.
The package holds the sample edition, which writes offer letters.")

# The install as it will be on the target: /usr, with the menu entry and the manual pages naming
# /usr/lib/pelko (DESTDIR staging rather than a prefix inside the staging folder).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PELKO_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# View opens documents and links with the desktop's opener; PDF needs LibreOffice.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "libreoffice-writer-nogui | libreoffice-writer, libreoffice-impress-nogui | libreoffice-impress")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Every package file belongs to root and is readable by all, whatever the umask it was built with.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
