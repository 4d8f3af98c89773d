# The layers of src/ and what each may include; cmake/check_layers.cmake checks them.
set(WDC_LAYER_RULES "")

# Records that the code of `layer` (a folder under src/, or one header) may include the
# headers of the layers given after DEPENDS and of every layer those depend on. A layer is
# declared after the ones it depends on.
function(wdc_layer_rule layer)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS")
  set(allowed ${ARG_DEPENDS})
  foreach(dep ${ARG_DEPENDS})
    list(APPEND allowed ${WDC_LAYER_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(WDC_LAYER_${layer} ${allowed} PARENT_SCOPE)
  string(REPLACE ";" "," allowed_text "${allowed}")
  set(WDC_LAYER_RULES "${WDC_LAYER_RULES}${layer}:${allowed_text}\n" PARENT_SCOPE)
endfunction()
