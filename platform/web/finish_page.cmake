# Completes the page in PAGE after drownlight.js and drownlight.wasm are linked there: index.html
# and sw.js from their sources in SOURCE with the build's figures written in, the manifest and
# the icons (from ICONS, a host build's desktop icons), and drownlight.wasm precompressed for
# servers that send it so (gzip and Brotli, with GZIP and BROTLI).
#
# The build's name (DROWNLIGHT_PAGE_VERSION) is the start of a SHA-256 over everything the page
# serves, made before the name is written into index.html and sw.js.
set(icons 48 128 256)
foreach(size IN LISTS icons)
  file(COPY_FILE ${ICONS}/hicolor/${size}x${size}/apps/drownlight.png ${PAGE}/icon-${size}.png
       ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${SOURCE}/manifest.webmanifest ${PAGE}/manifest.webmanifest ONLY_IF_DIFFERENT)

set(all "")
foreach(f ${PAGE}/drownlight.js ${PAGE}/drownlight.wasm ${SOURCE}/index.html ${SOURCE}/sw.js
        ${SOURCE}/manifest.webmanifest)
  file(SHA256 ${f} digest)
  string(APPEND all "${digest}\n")
endforeach()
foreach(size IN LISTS icons)
  file(SHA256 ${PAGE}/icon-${size}.png digest)
  string(APPEND all "${digest}\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 16 DROWNLIGHT_PAGE_VERSION)
file(SIZE ${PAGE}/drownlight.wasm DROWNLIGHT_WASM_BYTES)
configure_file(${SOURCE}/index.html ${PAGE}/index.html @ONLY)
configure_file(${SOURCE}/sw.js ${PAGE}/sw.js @ONLY)

execute_process(COMMAND ${GZIP} -9 -n -c ${PAGE}/drownlight.wasm
                OUTPUT_FILE ${PAGE}/drownlight.wasm.gz RESULT_VARIABLE gzipped)
execute_process(COMMAND ${BROTLI} -q 11 -f -o ${PAGE}/drownlight.wasm.br ${PAGE}/drownlight.wasm
                RESULT_VARIABLE brotlied)
if(NOT gzipped EQUAL 0 OR NOT brotlied EQUAL 0)
  message(FATAL_ERROR "could not compress drownlight.wasm (gzip: ${gzipped}, brotli: ${brotlied})")
endif()
