# The page's own files beside the linked game in the output folder: the web
# app manifest, the icons, and the service worker stamped with a version
# taken from the built files, so that every new build installs a new
# offline copy and the old one is dropped.
#
#   velmora_web_page_files(<target>)   after add_executable(<target>) of the page
set(VELMORA_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(velmora_web_page_files target)
  set(out $<TARGET_FILE_DIR:${target}>)
  set(icons icon-180.png icon-192.png icon-512.png icon-maskable-512.png)
  list(TRANSFORM icons PREPEND ${VELMORA_WEB_PAGE_DIR}/icons/ OUTPUT_VARIABLE icon_files)
  # Every build (cheap: copies when different, one digest): a changed icon
  # or manifest reaches the folder without a relink.
  add_custom_target(${target}_page_files ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon_files} ${out}/icons/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_WEB_PAGE_DIR}/manifest.webmanifest ${out}/
    COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${out} -DSOURCE=${VELMORA_WEB_PAGE_DIR}/sw.js
            -P ${VELMORA_WEB_PAGE_DIR}/StampServiceWorker.cmake
    VERBATIM)
  add_dependencies(${target}_page_files ${target})
  # The link reads the shell page: a change to it relinks.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_PAGE_DIR}/shell.html)
endfunction()
