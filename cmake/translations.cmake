# The app's texts are written in Spanish; translations/ holds one catalogue per other language.
# update_translations refreshes the catalogues from the sources (lupdate); the build compiles
# them (lrelease) into brindle_app's resources under :/i18n, where the app looks at start.
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(BRINDLE_TS_FILES "${PROJECT_SOURCE_DIR}/translations/brindle_go_en.ts")
# Every source under src/, wherever its folder or module, so moving files keeps them covered.
file(GLOB_RECURSE BRINDLE_TR_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.qml")

qt_add_lupdate(brindle_app
  TS_FILES ${BRINDLE_TS_FILES}
  SOURCES ${BRINDLE_TR_SOURCES}
  INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src"
  OPTIONS -source-language es -no-obsolete -locations none)

set_source_files_properties(${BRINDLE_TS_FILES} PROPERTIES OUTPUT_LOCATION "${CMAKE_BINARY_DIR}/i18n")
qt_add_lrelease(brindle_app TS_FILES ${BRINDLE_TS_FILES} OPTIONS -silent QM_FILES_OUTPUT_VARIABLE BRINDLE_QM_FILES)
qt_add_resources(brindle_app "brindle_translations" PREFIX "/i18n" BASE "${CMAKE_BINARY_DIR}/i18n"
  FILES ${BRINDLE_QM_FILES})
