# Installs the suite as a desktop program: everything the programs load at
# run time (control libraries, link and media libraries, skin libraries, the
# viewer's skin pack) in one folder, lib/vordel, beside the programs
# themselves, so that "beside the program" (the control registry, the skin
# lookup, the caption files) holds without environment variables; the
# programs are linked into bin/, and the launcher gets a desktop entry and
# an icon. The libraries find each other through $ORIGIN.
include(GNUInstallDirs)

set(VORDEL_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vordel)
set(VORDEL_INSTALL_PROGRAMS tavik zazviewer vordel-wall dvrsim)
set(VORDEL_INSTALL_LIBRARIES
  VordelZAZClient Vordel_RemoteSetup
  VordelRemoteSocket H264DecodeLib AudioCodecLib DisplayLib BitmapPackLib
  SkinManagerTAVIK SkinPackSetup SkinPackBackup)

foreach(target IN LISTS VORDEL_INSTALL_PROGRAMS VORDEL_INSTALL_LIBRARIES)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
      RUNTIME DESTINATION ${VORDEL_INSTALL_DIR}
      LIBRARY DESTINATION ${VORDEL_INSTALL_DIR}
      NAMELINK_SKIP)
  endif()
endforeach()
if(TARGET skin_artwork)
  install(FILES ${CMAKE_BINARY_DIR}/bin/ResQM.dll DESTINATION ${VORDEL_INSTALL_DIR})
endif()

# bin/<program> -> ../lib/vordel/<program>: the program still finds its folder
# (it resolves /proc/self/exe), and the folder stays the program's own.
foreach(program IN LISTS VORDEL_INSTALL_PROGRAMS)
  if(TARGET ${program})
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(REMOVE \"\${link}\")
      file(RELATIVE_PATH target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VORDEL_INSTALL_DIR}/${program}\")
      message(STATUS \"Linking: \${link} -> \${target}\")
      file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)")
  endif()
endforeach()

if(TARGET tavik)
  # Written at install time: the entry starts the program where it is installed (--prefix included).
  install(CODE "
    set(VORDEL_TAVIK_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavik\")
    configure_file(\"${PROJECT_SOURCE_DIR}/launcher/desktop/tavik.desktop.in\"
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/tavik.desktop\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/tavik.desktop\")")
  install(FILES ${PROJECT_SOURCE_DIR}/launcher/desktop/tavik.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
