# The Windows test programs, run under Wine from the native test tree. One fixture starts a
# virtual display and a fresh Wine prefix for the whole run and stops them at its end.
set(KEMBRO_RIG ${PROJECT_SOURCE_DIR}/scripts/wine-rig)
set(KEMBRO_RIG_DIR ${CMAKE_BINARY_DIR}/wine)

add_test(NAME wine_rig_start COMMAND ${KEMBRO_RIG} start ${KEMBRO_RIG_DIR})
set_tests_properties(wine_rig_start PROPERTIES FIXTURES_SETUP wine LABELS wine TIMEOUT 180)
add_test(NAME wine_rig_stop COMMAND ${KEMBRO_RIG} stop ${KEMBRO_RIG_DIR})
set_tests_properties(wine_rig_stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)
# A second prefix beside the first, with a server of its own and drive S: in both mapped to one
# host folder, for the tests of two machines that save into one shared folder (PAIR below).
add_test(NAME wine_share_start COMMAND ${KEMBRO_RIG} share ${KEMBRO_RIG_DIR})
# Both start the first prefix's server anew, so no other program may run in the rig meanwhile.
set_tests_properties(wine_share_start PROPERTIES FIXTURES_SETUP wine_share FIXTURES_REQUIRED wine LABELS wine
                     TIMEOUT 180 RESOURCE_LOCK "desktop;named-objects")
add_test(NAME wine_share_stop COMMAND ${KEMBRO_RIG} unshare ${KEMBRO_RIG_DIR})
set_tests_properties(wine_share_stop PROPERTIES FIXTURES_CLEANUP wine_share FIXTURES_REQUIRED wine LABELS wine
                     RESOURCE_LOCK "desktop;named-objects")

# kembro_wine_test(<name> <program> [E2E] [PAIR] [ENV NAME=VALUE...] [ARGS ...])
#   <program> is a path below a Windows build folder, for example tests/kembro_wine_tests.exe;
#   one test is added for each architecture, <name>_x64 and <name>_x86. End-to-end tests share
#   the desktop and hold its lock. All of them share the prefix's named objects (the program's
#   "JustOne_Kembro" mutex among them), so no two of them run at once. With PAIR the program
#   runs in both prefixes at once, as "<program> ARGS" in the first and "<program> --second
#   ARGS" in the second (scripts/wine-rig pair).
function(kembro_wine_test name program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "E2E;PAIR" "" "ENV;ARGS")
  foreach(arch x64 x86)
    if(arch STREQUAL "x64")
      set(dir ${KEMBRO_WIN64_DIR})
    else()
      set(dir ${KEMBRO_WIN32_DIR})
    endif()
    if(arg_PAIR)
      add_test(NAME ${name}_${arch}
               COMMAND ${KEMBRO_RIG} pair ${KEMBRO_RIG_DIR} ${arg_ENV} ${dir}/${program} ${arg_ARGS})
      set_tests_properties(${name}_${arch} PROPERTIES FIXTURES_REQUIRED "wine;wine_share" TIMEOUT 300)
    else()
      add_test(NAME ${name}_${arch}
               COMMAND ${KEMBRO_RIG} run ${KEMBRO_RIG_DIR} ${arg_ENV} ${dir}/${program} ${arg_ARGS})
      set_tests_properties(${name}_${arch} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
    endif()
    if(arg_E2E)
      set_tests_properties(${name}_${arch} PROPERTIES LABELS "wine;e2e" RESOURCE_LOCK "desktop;named-objects")
    else()
      set_tests_properties(${name}_${arch} PROPERTIES LABELS wine RESOURCE_LOCK named-objects)
    endif()
  endforeach()
endfunction()

# Seam contracts and other Windows-side unit tests on the Win32 implementations, in the
# Western code page and in the Cyrillic one (1251, which a Russian locale gives Wine).
kembro_wine_test(wine_unit tests/kembro_wine_tests.exe)
kembro_wine_test(wine_unit_ru tests/kembro_wine_tests.exe ENV LC_ALL=ru_RU.UTF-8)
# The web tests' output folder, where the Find window's screenshots go too, as the programs under
# Wine name it (drive Z: is the host's root; the rig takes no "/" in a variable's value). The
# rig's user writes there.
set(KEMBRO_WINE_WEB_OUT "${CMAKE_BINARY_DIR}/tests/web")
file(MAKE_DIRECTORY ${KEMBRO_WINE_WEB_OUT})
file(CHMOD ${KEMBRO_WINE_WEB_OUT} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_WRITE GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
string(REPLACE "/" "\\" KEMBRO_WINE_WEB_OUT "Z:${KEMBRO_WINE_WEB_OUT}")
# The real Kembro.exe, driven from outside as the browser and the user would; the Save dialog's
# layouts and its late presses in a run of their own, and so the index of saved pages.
kembro_wine_test(e2e tests/e2e/kembro_e2e.exe E2E ENV KEMBRO_WEB_OUT=${KEMBRO_WINE_WEB_OUT}
                 ARGS --gtest_filter=-DialogLayouts*:IndexOfSavedPages*:FindSavedPages*)
kembro_wine_test(e2e_layouts tests/e2e/kembro_e2e.exe E2E ARGS --gtest_filter=DialogLayouts*)
# The index of saved pages: saves and "/index" runs, KembroIndex.db read back by the runner;
# finds, their results pages read back and followed in a browser.
kembro_wine_test(e2e_index tests/e2e/kembro_e2e.exe E2E ARGS --gtest_filter=IndexOfSavedPages*:FindSavedPages*)
# Saves that run at one moment into one folder, and two runs for one Save dialog.
kembro_wine_test(e2e_concurrent tests/e2e/kembro_concurrent_saves.exe E2E)
# Saves of two machines at one moment into one shared folder, each machine a prefix of its own.
kembro_wine_test(e2e_shared_folder tests/e2e/kembro_shared_folder_saves.exe E2E PAIR)
# The settings window's language cases once more in the Cyrillic code page, and its cases of
# names that neither code page can write; titles in any script, with the stand-in's Unicode mode.
set(KEMBRO_E2E_RU_CASES "SettingsWindow.WithoutASettingsFile*:SettingsWindow.EnglishSwitches*")
string(APPEND KEMBRO_E2E_RU_CASES ":Sections/SettingsWindowLanguage.*")
string(APPEND KEMBRO_E2E_RU_CASES ":SettingsWindow.AFolderNameOutsideTheCodePage*:SettingsWindowInAWideFolder.*")
string(APPEND KEMBRO_E2E_RU_CASES ":UnicodeTitles.*:StandInBrowser.InUnicodeMode*")
string(APPEND KEMBRO_E2E_RU_CASES ":SettingsWindow.AFolderNameTheCodePageWrites*:FindWindowRun.*")
kembro_wine_test(e2e_ru tests/e2e/kembro_e2e.exe E2E ENV LC_ALL=ru_RU.UTF-8 KEMBRO_WEB_OUT=${KEMBRO_WINE_WEB_OUT}
                 ARGS --gtest_filter=${KEMBRO_E2E_RU_CASES})
# The double-byte Japanese code page (932, which a Japanese locale gives Wine): the settings
# window's language cases and its folder names, titles in any script (the stand-in's Unicode
# mode), the saves through the browser and the titles of every byte (its ANSI mode), the intake,
# the usage box and the history writer.
set(KEMBRO_E2E_JA_CASES "SettingsWindow.WithoutASettingsFile*:SettingsWindow.EnglishSwitches*")
string(APPEND KEMBRO_E2E_JA_CASES ":Sections/SettingsWindowLanguage.*:SettingsWindow.AFolderName*:SettingsWindowInAWideFolder.*")
string(APPEND KEMBRO_E2E_JA_CASES ":UnicodeTitles.*:StandInBrowser.InUnicodeMode*:StandInBrowser.LogsWhatItsSaveDialogReceives*")
string(APPEND KEMBRO_E2E_JA_CASES ":SaveThroughTheBrowser.*:BadInput.HostilePageTitles")
string(APPEND KEMBRO_E2E_JA_CASES ":UsageArguments.*:Formats/MissingConverter.*:SingleInstance.*:QuickSaveFolder.*:PageFile.*")
string(APPEND KEMBRO_E2E_JA_CASES ":Arguments/UsageBox.*:HistoryWriter.*")
kembro_wine_test(e2e_ja tests/e2e/kembro_e2e.exe E2E ENV LC_ALL=ja_JP.UTF-8 ARGS --gtest_filter=${KEMBRO_E2E_JA_CASES})
