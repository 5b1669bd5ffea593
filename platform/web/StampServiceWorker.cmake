# cmake -DOUT_DIR=<bin> -DSOURCE=<sw.js> -P StampServiceWorker.cmake
# Writes OUT_DIR/sw.js with its version set to a digest of the page's files
# (and of the worker's own source), so the version changes exactly when
# something the offline copy holds changes.
set(parts "")
foreach(name velmora.html velmora.js velmora.wasm velmora.worker.js velmora.data manifest.webmanifest)
  if(EXISTS ${OUT_DIR}/${name})
    file(SHA256 ${OUT_DIR}/${name} digest)
    string(APPEND parts "${name}=${digest};")
  endif()
endforeach()
file(SHA256 ${SOURCE} source_digest)
string(APPEND parts "sw.js=${source_digest}")
string(SHA256 version "${parts}")
string(SUBSTRING ${version} 0 16 VELMORA_WEB_VERSION)
configure_file(${SOURCE} ${OUT_DIR}/sw.js @ONLY)
# The build's record that this is done (configure_file keeps an unchanged file's time).
file(TOUCH ${OUT_DIR}/sw.js)
