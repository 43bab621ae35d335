# Installs the build as a packager does (stripped, into a staging folder) and checks what
# the desktop finds there: the program, which answers from where it is installed, its entry and
# the file type it claims, the icon the entry names in every size, the AppStream description of
# that entry, the manual page, the lists, the sample studies and the help pages.
# cmake -DBUILD_DIR=<build> -DSTAGE=<folder> -DPREFIX=<install prefix> -DLIBDIR=<library folder> -DVERSION=<x.y.z> -P InstallTest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${STAGE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR} --strip
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "The install failed: ${errors}")
endif()
set(usr "${STAGE}${PREFIX}")

set(expected
  bin/merivane
  ${LIBDIR}/merivane/merivane_webengine.so
  share/applications/merivane.desktop
  share/mime/packages/merivane.xml
  share/metainfo/com.quolm.merivane.metainfo.xml
  share/icons/hicolor/scalable/apps/merivane.svg
  share/man/man1/merivane.1
  share/merivane/StockSymbols.txt
  share/merivane/MRVindustries.txt
  share/merivane/vexotickers.txt
  share/merivane/blankTemplate.html
  share/merivane/itemTemplate.html
  share/merivane/samples/steady-grower.ssg
  share/merivane/samples/cyclical-with-loss.ssg
  share/merivane/samples/young-no-dividend.ssg)
# Every help page of the build, and at least the first.
file(GLOB_RECURSE help_pages RELATIVE "${BUILD_DIR}/resources" "${BUILD_DIR}/resources/helpfiles/*.html")
if(NOT "helpfiles/01-getting-started.html" IN_LIST help_pages)
  message(FATAL_ERROR "The build holds no help pages in ${BUILD_DIR}/resources/helpfiles")
endif()
foreach(page IN LISTS help_pages)
  list(APPEND expected share/merivane/${page})
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/merivane.png)
endforeach()
set(problems "")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${usr}/${file}")
    string(APPEND problems "\n  not installed: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${usr}" "${usr}/*")
foreach(file IN LISTS installed)
  if(NOT file IN_LIST expected)
    string(APPEND problems "\n  installed but not expected here: ${file}")
  endif()
endforeach()

function(expect_match file regex what)
  if(EXISTS "${usr}/${file}")
    file(READ "${usr}/${file}" text)
    if(NOT text MATCHES "${regex}")
      string(APPEND problems "\n  ${file}: ${what}")
      set(problems "${problems}" PARENT_SCOPE)
    endif()
  endif()
endfunction()
expect_match(share/applications/merivane.desktop "\nIcon=merivane\n" "the entry names no icon \"merivane\"")
# The library database is no document the program opens.
expect_match(share/applications/merivane.desktop "\nMimeType=application/x-merivane-ssg;\n"
  "the entry claims other types than the study file")
expect_match(share/applications/merivane.desktop "\nKeywords=[^\n]+\n" "the entry has no keywords")
expect_match(share/mime/packages/merivane.xml "type=\"application/x-merivane-ssg\"[^<]*>[^@]*\\*\\.ssg"
  "the study type is not defined by its extension")
expect_match(share/metainfo/com.quolm.merivane.metainfo.xml "<id>com.quolm.merivane</id>"
  "the description's id is not its file's name")
expect_match(share/metainfo/com.quolm.merivane.metainfo.xml
  "<launchable type=\"desktop-id\">merivane.desktop</launchable>" "the description launches another entry")
expect_match(share/man/man1/merivane.1 "^\\.TH MERIVANE 1 \"\" \"Merivane ${VERSION}\"" "the page has no version")
expect_match(share/man/man1/merivane.1 "${PREFIX}/share/merivane/samples" "the page does not say where the samples are")
expect_match(share/man/man1/merivane.1 "^[^@]*$" "a configured value is left unfilled")

# The installed program finds nothing of the build tree and needs no display to answer.
if(EXISTS "${usr}/bin/merivane")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
    "${usr}/bin/merivane" --version RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^Merivane 4 version ${VERSION}\n")
    string(APPEND problems "\n  the installed program answers --version with ${status}: ${out}${err}")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "The install is not as the desktop expects it:${problems}")
endif()
file(REMOVE_RECURSE "${STAGE}")
