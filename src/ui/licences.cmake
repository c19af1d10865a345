# Licence texts of the libraries the program uses, embedded as Qt resources at build time from
# the Debian packages' copyright files, with the common licence texts those files refer to.
# The icons' and the font's licences come with their npm packages (see the assets above). A
# build on a system without these files shows a short notice naming the licence instead.
set(VORQ_PACKAGE_DOCS_DIR "/usr/share/doc" CACHE PATH "Folder of the packages' copyright files")
set(VORQ_COMMON_LICENSES_DIR "/usr/share/common-licenses" CACHE PATH "Folder of the common licence texts")

# resource name | package folder pattern (the soname digit varies between releases)
set(vorq_licence_packages
    "qt|libqt6core6*" "qt-svg|libqt6svg6*" "libzip|libzip[0-9]*" "openssl|libssl[0-9]*"
    "simdjson|libsimdjson[0-9]*" "libserialport|libserialport[0-9]*" "libdeflate|libdeflate[0-9]*"
    "sqlite|libsqlite3-[0-9]*")

set(vorq_licence_qrc_entries "")
set(vorq_licence_files)
foreach(entry IN LISTS vorq_licence_packages)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 pattern)
  file(GLOB candidates "${VORQ_PACKAGE_DOCS_DIR}/${pattern}/copyright")
  if(candidates)
    list(SORT candidates)
    list(GET candidates 0 file)
    string(APPEND vorq_licence_qrc_entries "    <file alias=\"licenses/packages/${name}\">${file}</file>\n")
    list(APPEND vorq_licence_files "${file}")
  endif()
endforeach()
foreach(name IN ITEMS Apache-2.0 LGPL-3 GPL-3)
  set(file "${VORQ_COMMON_LICENSES_DIR}/${name}")
  if(EXISTS "${file}")
    string(APPEND vorq_licence_qrc_entries "    <file alias=\"licenses/common/${name}\">${file}</file>\n")
    list(APPEND vorq_licence_files "${file}")
  endif()
endforeach()

list(LENGTH vorq_licence_files vorq_licence_count)
message(STATUS "Embedding ${vorq_licence_count} licence texts of the libraries the program uses")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/vorq_licences.qrc"
     CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/vorq\">\n${vorq_licence_qrc_entries}  </qresource>\n</RCC>\n")
target_sources(vorq_ui PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/vorq_licences.qrc")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorq_licence_files})
