# The version: 1.0.<number of commits>, so that a package built from a later
# commit upgrades one built from an earlier one. A source tree without its
# history (an exported tree, a shallow clone) cannot count them and is
# 1.0.0, with a warning. Included before project(), which takes KP_VERSION.

set(KP_VERSION 1.0.0)
set(_kp_why "git is not installed")
find_program(KP_GIT_EXECUTABLE git)
if(KP_GIT_EXECUTABLE)
  set(_kp_git ${KP_GIT_EXECUTABLE} -C ${CMAKE_CURRENT_SOURCE_DIR})
  execute_process(COMMAND ${_kp_git} rev-parse --show-toplevel --is-shallow-repository
                  OUTPUT_VARIABLE _kp_repo RESULT_VARIABLE _kp_rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" _kp_repo "${_kp_repo}")
  list(LENGTH _kp_repo _kp_n)
  set(_kp_why "the source tree is not a git checkout")
  if(_kp_rc EQUAL 0 AND _kp_n EQUAL 2)
    list(GET _kp_repo 0 _kp_top)
    list(GET _kp_repo 1 _kp_shallow)
    file(REAL_PATH "${_kp_top}" _kp_top)
    file(REAL_PATH "${CMAKE_CURRENT_SOURCE_DIR}" _kp_src)
    if(NOT _kp_top STREQUAL _kp_src)
      # A tree unpacked inside another checkout: that history is not ours.
    elseif(_kp_shallow STREQUAL "true")
      set(_kp_why "the checkout is shallow (git fetch --unshallow counts every commit)")
    else()
      execute_process(COMMAND ${_kp_git} rev-list --count HEAD
                      OUTPUT_VARIABLE _kp_count RESULT_VARIABLE _kp_rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(_kp_rc EQUAL 0 AND _kp_count MATCHES "^[0-9]+$")
        set(KP_VERSION 1.0.${_kp_count})
        set(_kp_why "")
      else()
        set(_kp_why "the checkout has no commit")
      endif()
      # A new commit or another checkout configures again, for a new version.
      foreach(_kp_file HEAD logs/HEAD)
        execute_process(COMMAND ${_kp_git} rev-parse --path-format=absolute --git-path ${_kp_file}
                        OUTPUT_VARIABLE _kp_path ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(_kp_path AND EXISTS "${_kp_path}")
          set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kp_path}")
        endif()
      endforeach()
    endif()
  endif()
endif()
if(_kp_why)
  message(WARNING "kitchenprint: version ${KP_VERSION}: ${_kp_why}")
endif()
