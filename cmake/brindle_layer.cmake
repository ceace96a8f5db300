# A library sees only its own source folders and those of the libraries it links: its include
# root is a folder in the build tree holding links to its own folders alone. The includes keep
# naming their layer ("core/…", "features/sites/…"), and one that reaches up or sideways (core → a
# feature, a feature → another feature's internals) names a file its compiler cannot see. A
# feature others use shows them only its EXPORTS.
function(brindle_layer target)
  cmake_parse_arguments(L "" "" "DIRS;EXPORTS;LINKS" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  foreach(dir ${L_DIRS})
    _brindle_link("${root}" "${dir}")
  endforeach()
  if(L_EXPORTS)
    set(exported "${CMAKE_BINARY_DIR}/layers/${target}.exports")
    foreach(path ${L_EXPORTS})
      _brindle_link("${exported}" "${path}")
    endforeach()
    target_include_directories(${target} PRIVATE "${root}" INTERFACE "${exported}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  set_property(GLOBAL APPEND PROPERTY BRINDLE_LAYER_ROOTS "${root}")
endfunction()

function(_brindle_link root path)
  get_filename_component(parent "${root}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${path}" "${root}/${path}" SYMBOLIC)
endfunction()

# A library's QML module: its files sit at the module's root whatever folder they are kept in,
# so each sees the module's own types, C++ and QML, without an import.
function(brindle_qml_module target)
  cmake_parse_arguments(M "" "URI" "QML_FILES;SINGLETONS;DEPENDENCIES" ${ARGN})
  foreach(file ${M_QML_FILES})
    get_filename_component(name "${file}" NAME)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
  endforeach()
  foreach(file ${M_SINGLETONS})
    set_source_files_properties("${file}" PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endforeach()
  # The tools look for the other modules where the build puts them, and compile a file ahead of
  # time only once the types of every module it imports are written.
  qt_add_qml_module(${target}
    URI ${M_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    IMPORT_PATH "${QT_QML_OUTPUT_DIRECTORY}"
    DEPENDENCIES QtQuick ${M_DEPENDENCIES}
    QML_FILES ${M_QML_FILES}
    ${M_UNPARSED_ARGUMENTS})
  set_property(GLOBAL PROPERTY "BRINDLE_QML_MODULE_${M_URI}" ${target})
  foreach(uri ${M_DEPENDENCIES})
    get_property(used GLOBAL PROPERTY "BRINDLE_QML_MODULE_${uri}")
    if(used AND TARGET ${target}_qmlcache)
      add_dependencies(${target}_qmlcache ${used}_qmltyperegistration)
    elseif(used)
      add_dependencies(${target} ${used}_qmltyperegistration)
    endif()
  endforeach()
endfunction()
