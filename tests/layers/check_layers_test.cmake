# Runs the layer check on one small tree per case: each case writes files with their
# includes and expects the check to pass, or to fail naming the offending file and header.
cmake_minimum_required(VERSION 3.20)
include(${PROJECT_DIR}/cmake/layers.cmake)

# Three layers above a one-header interface: low, then mid on low, and side on low.
wdc_layer_rule(low/iface.h)
wdc_layer_rule(low DEPENDS low/iface.h)
wdc_layer_rule(mid DEPENDS low)
wdc_layer_rule(side DEPENDS low)
wdc_layer_rule(top DEPENDS mid)

set(failures "")

# check(name expected file:include... ): expected is "" when the check must pass, else a
# piece of the message it must fail with. An include written <...> is written so, any other
# with quotes.
function(check name expected)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(entry IN LISTS ARGN)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 path)
    list(LENGTH parts count)
    set(text "")
    if(count GREATER 1)
      list(GET parts 1 header)
      if(header MATCHES "^<")
        set(text "#include ${header}\n")
      else()
        set(text "#include \"${header}\"\n")
      endif()
    endif()
    file(WRITE ${tree}/${path} "${text}")
  endforeach()
  file(WRITE ${WORK}/${name}.rules "${WDC_LAYER_RULES}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DRULES=${WORK}/${name}.rules
                          -P ${PROJECT_DIR}/cmake/check_layers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}${name}: expected to pass, failed with\n${out}\n" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}${name}: expected to fail with \"${expected}\", passed\n" PARENT_SCOPE)
  else()
    string(FIND "${out}" "${expected}" at)
    if(at LESS 0)
      set(failures "${failures}${name}: expected \"${expected}\" in\n${out}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

check(downwards_and_within ""
      low/iface.h low/a.h:low/iface.h mid/b.h:low/a.h mid/b.cc:mid/b.h top/c.cc:mid/b.h)
check(through_a_layer_between ""
      low/a.h top/c.cc:low/a.h)
check(the_interface_header_alone ""
      low/iface.h low/iface.cc:low/iface.h)
check(upwards "src/low/a.cc: layer low may not include \"mid/b.h\" (layer mid)"
      mid/b.h low/a.cc:mid/b.h)
check(sideways "src/side/s.cc: layer side may not include \"mid/b.h\" (layer mid)"
      mid/b.h side/s.cc:mid/b.h)
check(interface_reaching_into_its_folder
      "src/low/iface.cc: layer low/iface.h may not include \"low/a.h\" (layer low)"
      low/a.h low/iface.h low/iface.cc:low/a.h)
check(folder_without_rule "src/extra/e.cc: its folder is no layer"
      extra/e.cc)
check(header_without_path "src/mid/b.cc: \"b.h\" must be included by its path from src/"
      mid/b.h mid/b.cc:b.h)
check(header_of_no_layer "src/mid/b.cc: \"extra/e.h\" belongs to no layer"
      mid/b.cc:extra/e.h)

# Brackets: the tree's headers are refused even where the layers allow them, whether named
# by a folder of the tree or of the rules; system headers pass, one named like a folder too.
set(quotes "must be included with quotes")
check(brackets_upwards "src/low/a.cc: <mid/b.h> is a header of src/ and ${quotes}"
      mid/b.h low/a.cc:<mid/b.h>)
check(brackets_downwards "src/top/c.cc: <mid/b.h> is a header of src/ and ${quotes}"
      mid/b.h top/c.cc:<mid/b.h>)
check(brackets_to_a_layer_not_in_the_tree "src/low/a.cc: <side/s.h> is a header of src/"
      low/a.cc:<side/s.h>)
check(brackets_to_an_interface_header "src/mid/b.cc: <low/iface.h> is a header of src/"
      low/iface.h mid/b.cc:<low/iface.h>)
check(system_headers ""
      mid/b.h low/a.cc:<cstdint> low/b.cc:<CLI/CLI.hpp> low/c.cc:<mid> low/d.cc:<sys/stat.h>)

# Climbing: refused in any form, even when it lands in the file's own layer.
check(climbing_sideways "src/low/a.cc: \"low/../mid/b.h\" must not climb with \"..\""
      mid/b.h low/a.cc:low/../mid/b.h)
check(climbing_within "src/low/b.cc: \"../low/a.h\" must not climb"
      low/a.h low/b.cc:../low/a.h)
check(climbing_at_the_end "src/mid/b.cc: \"mid/..\" must not climb"
      mid/b.cc:mid/..)
check(climbing_in_brackets "src/low/a.cc: <../mid/b.h> must not climb"
      mid/b.h low/a.cc:<../mid/b.h>)
check(dots_in_a_name ""
      low/a..h low/b.cc:low/a..h low/..c.h low/d.cc:low/..c.h)

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
