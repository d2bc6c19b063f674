# What the Windows programs need beside them to run, laid into the programs' folder as the setup
# program installs it: the kit's DLLs (Qt, hunspell, the compiler's runtime), Qt's plugin folders,
# the Persian dictionary of the build machine (Debian's myspell-fa) and Qt's own Persian (Debian's
# qt6-translations-l10n, of the kit's Qt version; a .qm file is the same on every platform), which
# the deployed Qt looks for in the translations folder beside the programs.

set(NAVISAZ_QT_PLUGIN_FOLDERS platforms sqldrivers styles imageformats)
set(NAVISAZ_QT_TRANSLATIONS_FOLDER /usr/share/qt6/translations CACHE PATH
    "Where Qt's Persian translation (qtbase_fa.qm) shipped with the program is")
set(NAVISAZ_DICTIONARY_FOLDER /usr/share/hunspell CACHE PATH
    "Where the Persian hunspell dictionary (fa_IR.aff, fa_IR.dic) shipped with the program is")

file(GLOB NAVISAZ_KIT_DLLS ${NAVISAZ_WINDOWS_KIT}/bin/*.dll)
set(runtime_commands)
foreach(dll ${NAVISAZ_KIT_DLLS})
  list(APPEND runtime_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll}
       ${CMAKE_BINARY_DIR}/bin/)
endforeach()
foreach(folder ${NAVISAZ_QT_PLUGIN_FOLDERS})
  list(APPEND runtime_commands COMMAND ${CMAKE_COMMAND} -E copy_directory
       ${NAVISAZ_WINDOWS_KIT}/plugins/${folder} ${CMAKE_BINARY_DIR}/bin/${folder})
endforeach()
foreach(file fa_IR.aff fa_IR.dic)
  if(EXISTS ${NAVISAZ_DICTIONARY_FOLDER}/${file})
    list(APPEND runtime_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
         ${NAVISAZ_DICTIONARY_FOLDER}/${file} ${CMAKE_BINARY_DIR}/bin/dictionaries/${file})
  else()
    message(WARNING "${NAVISAZ_DICTIONARY_FOLDER}/${file} is missing (Debian: myspell-fa): the "
                    "Windows program will check no spelling")
  endif()
endforeach()
if(EXISTS ${NAVISAZ_QT_TRANSLATIONS_FOLDER}/qtbase_fa.qm)
  list(APPEND runtime_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
       ${NAVISAZ_QT_TRANSLATIONS_FOLDER}/qtbase_fa.qm
       ${CMAKE_BINARY_DIR}/bin/translations/qtbase_fa.qm)
else()
  message(WARNING "${NAVISAZ_QT_TRANSLATIONS_FOLDER}/qtbase_fa.qm is missing (Debian: "
                  "qt6-translations-l10n): the Windows program's standard buttons will be in English")
endif()
add_custom_target(windows_runtime ALL ${runtime_commands}
  COMMENT "Laying the Windows libraries and Qt's plugins beside the programs")
