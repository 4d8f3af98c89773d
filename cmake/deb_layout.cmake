# Run by cpack on each package's staged files before it is made (CPACK_PRE_BUILD_SCRIPTS).
# Every package gets fixed modes, whatever the umask it is built under. The .deb also gets
# what Debian's rules ask of a package: the manual pages compressed, and the copyright file
# and lintian's overrides in their folders; and the editor support where Vim, Neovim and
# Emacs look for it. The archives otherwise stay as installed.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(here ${CMAKE_CURRENT_LIST_DIR}/deb)
set(editors ${CMAKE_CURRENT_LIST_DIR}/../editors)
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)

# Folders 0755; files 0755 when their owner may run them, else 0644.
function(fix_modes)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
  foreach(entry ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${entries})
    if(IS_SYMLINK ${entry})
      continue()
    elseif(IS_DIRECTORY ${entry})
      file(CHMOD ${entry} PERMISSIONS ${runnable})
    else()
      execute_process(COMMAND test -x ${entry} RESULT_VARIABLE not_runnable)
      if(not_runnable EQUAL 0)
        file(CHMOD ${entry} PERMISSIONS ${runnable})
      else()
        file(CHMOD ${entry} PERMISSIONS ${readable})
      endif()
    endif()
  endforeach()
endfunction()

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  fix_modes()
  return()
endif()

find_program(GZIP gzip REQUIRED)
file(GLOB pages ${root}/share/man/man*/*.[0-9])
if(NOT pages)
  message(FATAL_ERROR "no manual pages staged under ${root}/share/man")
endif()
# -n leaves out the name and time, so that the same page always compresses to the same bytes.
execute_process(COMMAND ${GZIP} -9nf ${pages} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the manual pages failed: ${status}")
endif()

# Copied, not installed: an install would put the files under the DESTDIR cpack staged with.
file(COPY ${here}/copyright DESTINATION ${root}/share/doc/${CPACK_PACKAGE_NAME}
     FILE_PERMISSIONS ${readable})
set(overrides ${root}/share/lintian/overrides)
file(COPY ${here}/lintian-overrides DESTINATION ${overrides} FILE_PERMISSIONS ${readable})
file(RENAME ${overrides}/lintian-overrides ${overrides}/${CPACK_PACKAGE_NAME})

# Vim reads /usr/share/vim/vimfiles, Neovim /usr/share/nvim/site (with its Lua set-up of the
# language server), Emacs /usr/share/emacs/site-lisp: each finds the files with no set-up.
set(vim_parts ${editors}/vim/syntax ${editors}/vim/ftdetect ${editors}/vim/autoload
              ${editors}/vim/ale_linters)
file(COPY ${vim_parts} DESTINATION ${root}/share/vim/vimfiles)
file(COPY ${vim_parts} ${editors}/nvim/lua DESTINATION ${root}/share/nvim/site)
file(COPY ${editors}/emacs/wd-mode.el DESTINATION ${root}/share/emacs/site-lisp)

fix_modes()
