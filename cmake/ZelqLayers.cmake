# The layers of the server, lowest first: one folder and one library each (ARCHITECTURE.md,
# "The layers"). A layer links only layers before it in this list, so the model (dimensions,
# tables, formulas) never reaches the network runtime above it.
#
# zelq_check_layers, called once every folder is read, stops the configure when a layer's
# library is missing (its folder gone, skipped or no longer defining it) or when a layer
# links itself or one above it: a dependency the picture does not allow never builds.
set(ZELQ_LAYER_FOLDERS
    base script server/core server/access server/dimensions server/tables server/formulas server/runtime
    server/commands)
set(ZELQ_LAYER_TARGETS
    zelq_base zelq_script zelq_core zelq_access zelq_dimensions zelq_tables zelq_formulas zelq_runtime
    zelq_commands)

function(zelq_check_layers)
  foreach(folder target IN ZIP_LISTS ZELQ_LAYER_FOLDERS ZELQ_LAYER_TARGETS)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "The layer ${folder} has no library ${target}: every layer above it needs it. "
                          "Restore the folder (or take it out of ZELQ_SKIP_DIRS).")
    endif()
  endforeach()
  set(index 0)
  foreach(target IN LISTS ZELQ_LAYER_TARGETS)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      list(FIND ZELQ_LAYER_TARGETS "${library}" at)
      if(at GREATER_EQUAL index)
        message(FATAL_ERROR "${target} links ${library}, a layer at or above its own: a layer links only the "
                            "layers below it (${ZELQ_LAYER_TARGETS}, lowest first). Declare an interface in "
                            "the lower layer and implement it in the higher one (server/core/include/zelq/core/DatabasePart.h).")
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
