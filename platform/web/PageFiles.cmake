# The page's own files beside the linked game in the output folder: the web
# app manifest, the icons, and the service worker stamped with a version
# taken from the built files, so that every new build installs a new
# offline copy and the old one is dropped.
#
#   velmora_web_page_files(<target>)   after add_executable(<target>) of the page
set(VELMORA_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(velmora_web_page_files target)
  get_target_property(out ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT out)
    set(out ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(icons icon-180.png icon-192.png icon-512.png icon-maskable-512.png)
  list(TRANSFORM icons PREPEND ${VELMORA_WEB_PAGE_DIR}/icons/ OUTPUT_VARIABLE icon_files)
  list(TRANSFORM icons PREPEND ${out}/icons/ OUTPUT_VARIABLE icon_copies)
  # Redone when the page relinks or one of its own files changes; the
  # worker's version then follows the files it caches.
  add_custom_command(
    OUTPUT ${out}/sw.js
    BYPRODUCTS ${out}/manifest.webmanifest ${icon_copies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon_files} ${out}/icons/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_WEB_PAGE_DIR}/manifest.webmanifest ${out}/
    COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${out} -DSOURCE=${VELMORA_WEB_PAGE_DIR}/sw.js
            -P ${VELMORA_WEB_PAGE_DIR}/StampServiceWorker.cmake
    DEPENDS ${target} $<TARGET_FILE:${target}> ${VELMORA_WEB_PAGE_DIR}/sw.js
            ${VELMORA_WEB_PAGE_DIR}/StampServiceWorker.cmake ${VELMORA_WEB_PAGE_DIR}/manifest.webmanifest ${icon_files}
    VERBATIM)
  add_custom_target(${target}_page_files ALL DEPENDS ${out}/sw.js)
  # The link reads the shell page: a change to it relinks.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_PAGE_DIR}/shell.html)
endfunction()
