# The WebAssembly build's own parts, beside the two WASI programs:
#   numerant.wasm   the engine behind the C interface, for JavaScript: no
#                   imports, no start function, nothing but the exports
#   the npm package js/ with the module inside, packed as npm packs it
#   the page        web/ with the package, ready to serve
# and the tests of all three (node and headless Chromium).

set(NUMERANT_WASM_EXPORTS
  numerant_convert numerant_message_count numerant_message_text
  numerant_read_base numerant_read_number numerant_refusal_sentence numerant_decode_part
  numerant_report_number
  numerant_version numerant_arithmetic numerant_run_capacity numerant_run
  numerant_layout_count numerant_layout_name numerant_layout_value)
list(TRANSFORM NUMERANT_WASM_EXPORTS PREPEND "-Wl,--export=" OUTPUT_VARIABLE NUMERANT_WASM_EXPORT_FLAGS)

# An engine module: the engine, the front end and the C interface, as a
# library, not a command: a WASI reactor, whose _initialize (the static
# constructors; it has none) its user calls once, and no entry point. (A
# command's exports each run the C library's exit handlers after the call,
# a sixth of a short conversion.) __heap_base tells
# the caller where the memory above the module's own data and stack
# begins: its scratch space for texts and results; the layout functions
# (convert/c_layout.cpp) where the C structs' fields lie. The stack comes
# first, below the data: a stack that overflows, or that a trapping call
# left lowered, runs off the memory's start and traps, and never reaches the
# tables. __stack_pointer is exported so that a caller can set it back
# after a call that trapped.
function(numerant_add_engine_module target file)
  add_executable(${target} ${NUMERANT_LIBRARY_SOURCES} ${PROJECT_SOURCE_DIR}/convert/c_layout.cpp)
  target_link_libraries(${target} PRIVATE numerant_flags)
  # Link-time optimisation: the C interface, the front end and the engine
  # inlined into one another (a short conversion costs a fifth less).
  numerant_own_code(${target})
  target_compile_options(${target} PRIVATE ${NUMERANT_LIBRARY_OPTIMISATION} -flto -mmutable-globals)
  target_compile_definitions(${target} PRIVATE ${NUMERANT_SOFT_FPU_DEFINE} ${ARGN})
  target_link_options(${target} PRIVATE -flto -mmutable-globals -mexec-model=reactor -Wl,--no-entry
                      ${NUMERANT_WASM_EXPORT_FLAGS} -Wl,--export=__heap_base -Wl,--export=__stack_pointer
                      -Wl,--stack-first -Wl,-z,stack-size=65536 -Wl,--strip-all)
  get_filename_component(directory ${file} DIRECTORY)
  get_filename_component(name ${file} NAME_WE)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name}
                        RUNTIME_OUTPUT_DIRECTORY ${directory})
endfunction()
numerant_add_engine_module(numerant_engine_wasm ${PROJECT_BINARY_DIR}/numerant.wasm)

# The npm package: js/ with the engine inside (engine.js, the module as
# base64, so the package loads it itself anywhere), as `npm pack` leaves it:
# numerant-VERSION.tgz. Its version is the project's.
file(READ ${PROJECT_SOURCE_DIR}/js/package.json NUMERANT_PACKAGE_JSON)
string(JSON NUMERANT_PACKAGE_VERSION GET "${NUMERANT_PACKAGE_JSON}" version)
if(NOT NUMERANT_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "numerant: js/package.json has version ${NUMERANT_PACKAGE_VERSION}, "
                      "the project ${PROJECT_VERSION}")
endif()
find_program(NUMERANT_NODE node REQUIRED)
find_program(NUMERANT_NPM npm REQUIRED)
set(NUMERANT_PACKAGE_DIR ${PROJECT_BINARY_DIR}/js)
# What the package holds is package.json's "files": those js/ has are
# copied from there, and the build makes the rest (the engine, the CommonJS
# build and its declarations, the licence).
string(JSON NUMERANT_PACKAGE_FILE_COUNT LENGTH "${NUMERANT_PACKAGE_JSON}" files)
math(EXPR NUMERANT_PACKAGE_LAST_FILE "${NUMERANT_PACKAGE_FILE_COUNT} - 1")
set(NUMERANT_PACKAGE_FILES package.json)
foreach(index RANGE ${NUMERANT_PACKAGE_LAST_FILE})
  string(JSON file GET "${NUMERANT_PACKAGE_JSON}" files ${index})
  if(EXISTS ${PROJECT_SOURCE_DIR}/js/${file})
    list(APPEND NUMERANT_PACKAGE_FILES ${file})
  endif()
endforeach()
set(NUMERANT_PACKAGE_COPIES COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMERANT_PACKAGE_DIR}/bin)
foreach(file ${NUMERANT_PACKAGE_FILES})
  list(APPEND NUMERANT_PACKAGE_COPIES COMMAND ${CMAKE_COMMAND} -E copy
       ${PROJECT_SOURCE_DIR}/js/${file} ${NUMERANT_PACKAGE_DIR}/${file})
endforeach()
list(TRANSFORM NUMERANT_PACKAGE_FILES PREPEND ${PROJECT_SOURCE_DIR}/js/
     OUTPUT_VARIABLE NUMERANT_PACKAGE_SOURCES)
set(NUMERANT_TARBALL ${PROJECT_BINARY_DIR}/numerant-${PROJECT_VERSION}.tgz)
add_custom_command(OUTPUT ${NUMERANT_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${NUMERANT_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMERANT_PACKAGE_DIR}
  ${NUMERANT_PACKAGE_COPIES}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${NUMERANT_PACKAGE_DIR}/LICENSE
  # The declarations once more as CommonJS's, for require under TypeScript's
  # node16 resolution (the package is "type": "module").
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/js/index.d.ts
          ${NUMERANT_PACKAGE_DIR}/index.d.cts
  COMMAND ${NUMERANT_NODE} ${PROJECT_SOURCE_DIR}/js/tools/commonjs.mjs
          ${PROJECT_SOURCE_DIR}/js/api.js ${NUMERANT_PACKAGE_DIR}/index.cjs
  COMMAND ${NUMERANT_NODE} ${PROJECT_SOURCE_DIR}/js/tools/embed.mjs
          $<TARGET_FILE:numerant_engine_wasm> ${NUMERANT_PACKAGE_DIR}/engine.js
  COMMAND ${NUMERANT_NPM} pack --silent --pack-destination ${PROJECT_BINARY_DIR}
          ${NUMERANT_PACKAGE_DIR} > ${PROJECT_BINARY_DIR}/npm-pack.log
  DEPENDS numerant_engine_wasm ${NUMERANT_PACKAGE_SOURCES} ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/js/tools/embed.mjs ${PROJECT_SOURCE_DIR}/js/tools/commonjs.mjs
  COMMENT "npm pack: numerant-${PROJECT_VERSION}.tgz" VERBATIM)

# The canary of the JavaScript differential test: the engine with its
# rounding to 64 bits taking ties away from zero, packed the same way. The
# test must fail on it.
numerant_add_engine_module(numerant_engine_wasm_ties_away
  ${PROJECT_BINARY_DIR}/canary/numerant-ties-away.wasm NUMERANT_CANARY_TIES_AWAY=1)
set(NUMERANT_CANARY_PACKAGE_DIR ${PROJECT_BINARY_DIR}/canary/js)
add_custom_command(OUTPUT ${NUMERANT_CANARY_PACKAGE_DIR}/engine.js
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${NUMERANT_PACKAGE_DIR} ${NUMERANT_CANARY_PACKAGE_DIR}
  COMMAND ${NUMERANT_NODE} ${PROJECT_SOURCE_DIR}/js/tools/embed.mjs
          $<TARGET_FILE:numerant_engine_wasm_ties_away> ${NUMERANT_CANARY_PACKAGE_DIR}/engine.js
  DEPENDS numerant_engine_wasm_ties_away ${NUMERANT_TARBALL} VERBATIM)

# The page, ready to serve from any file server: web/ with the package
# beside it in numerant/. Nothing it loads comes from elsewhere.
set(NUMERANT_PAGE_DIR ${PROJECT_BINARY_DIR}/web)
set(NUMERANT_PAGE_FILES index.html page.js start_check.js style.css)
list(TRANSFORM NUMERANT_PAGE_FILES PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE NUMERANT_PAGE_SOURCES)
add_custom_command(OUTPUT ${NUMERANT_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${NUMERANT_PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMERANT_PAGE_DIR}/numerant
  COMMAND ${CMAKE_COMMAND} -E copy ${NUMERANT_PAGE_SOURCES} ${NUMERANT_PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${NUMERANT_PACKAGE_DIR}/index.js ${NUMERANT_PACKAGE_DIR}/api.js
          ${NUMERANT_PACKAGE_DIR}/engine.js ${NUMERANT_PACKAGE_DIR}/LICENSE ${NUMERANT_PAGE_DIR}/numerant
  DEPENDS ${NUMERANT_PAGE_SOURCES} ${NUMERANT_TARBALL}
  COMMENT "The page: web/" VERBATIM)
# One target for all three, so that no two targets run the rule that packs
# the package at once (each would, in a parallel build).
add_custom_target(numerant_javascript ALL
  DEPENDS ${NUMERANT_TARBALL} ${NUMERANT_CANARY_PACKAGE_DIR}/engine.js ${NUMERANT_PAGE_DIR}/index.html)

# The tests. A native build of this tree (tests/wasm/native_build.sh) gives
# the reference numerant-186 and runs the end-to-end suite on the WASI
# programs; the package's own tests run with node --test.
enable_testing()
set(NUMERANT_NATIVE_DIR ${PROJECT_BINARY_DIR}/native)
add_test(NAME wasm.NativeBuild
         COMMAND ${PROJECT_SOURCE_DIR}/tests/wasm/native_build.sh ${PROJECT_SOURCE_DIR}
                 ${NUMERANT_NATIVE_DIR} $<TARGET_FILE:numerant-8086> $<TARGET_FILE:numerant-186>)
set_tests_properties(wasm.NativeBuild PROPERTIES FIXTURES_SETUP native TIMEOUT 1200)
set(NUMERANT_NATIVE_REFERENCE ${NUMERANT_NATIVE_DIR}/numerant-186)

add_test(NAME wasi.EndToEnd
         COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${NUMERANT_NATIVE_DIR} -R "^e2e[.]"
                 --no-tests=error --output-on-failure --parallel 2)
set_tests_properties(wasi.EndToEnd PROPERTIES FIXTURES_REQUIRED native TIMEOUT 1800)

add_test(NAME wasm.EngineModule
         COMMAND ${NUMERANT_NODE} ${PROJECT_SOURCE_DIR}/tests/wasm/engine_check.mjs
                 $<TARGET_FILE:numerant_engine_wasm>)

add_test(NAME js.Tables COMMAND ${NUMERANT_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/convert.test.mjs)
set_tests_properties(js.Tables PROPERTIES ENVIRONMENT NUMERANT_PACKAGE=${NUMERANT_PACKAGE_DIR})
add_test(NAME js.ReadmeExamples COMMAND ${NUMERANT_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/readme.test.mjs)
set_tests_properties(js.ReadmeExamples PROPERTIES ENVIRONMENT NUMERANT_PACKAGE=${NUMERANT_PACKAGE_DIR})

add_test(NAME js.AgreesWithTheNativeProgram
         COMMAND ${NUMERANT_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/differential.test.mjs)
set_tests_properties(js.AgreesWithTheNativeProgram PROPERTIES FIXTURES_REQUIRED native
  ENVIRONMENT "NUMERANT_PACKAGE=${NUMERANT_PACKAGE_DIR};NUMERANT_REFERENCE_PROGRAM=${NUMERANT_NATIVE_REFERENCE}"
  # A skip is no pass: the comparison must have run.
  FAIL_REGULAR_EXPRESSION "# skipped [1-9]")

# The canary: the same test on the engine that rounds ties away from zero
# must fail, on a number the ties decide.
add_test(NAME canary.JsDifferentialCatchesTiesAwayFromEven
         COMMAND ${NUMERANT_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/differential.test.mjs)
set_tests_properties(canary.JsDifferentialCatchesTiesAwayFromEven PROPERTIES
  FIXTURES_REQUIRED native
  ENVIRONMENT "NUMERANT_PACKAGE=${NUMERANT_CANARY_PACKAGE_DIR};NUMERANT_REFERENCE_PROGRAM=${NUMERANT_NATIVE_REFERENCE}"
  PASS_REGULAR_EXPRESSION "convert differs from numerant-186 on standard output")

# js/ is the package's source, without the engine the build makes: npm pack
# there fails, saying how to build it, rather than pack a package that
# cannot import.
add_test(NAME js.SourceFolderDoesNotPack COMMAND ${NUMERANT_NPM} pack --dry-run
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/js)
set_tests_properties(js.SourceFolderDoesNotPack PROPERTIES
  PASS_REGULAR_EXPRESSION "numerant: engine[.]js is made by the build, and this folder is the source")

add_test(NAME js.InstalledFromTheTarball
         COMMAND ${PROJECT_SOURCE_DIR}/tests/wasm/package_install_check.sh ${NUMERANT_TARBALL}
                 ${PROJECT_SOURCE_DIR} ${NUMERANT_NATIVE_REFERENCE})
set_tests_properties(js.InstalledFromTheTarball PROPERTIES FIXTURES_REQUIRED native)

add_test(NAME js.SurvivesTraps COMMAND ${NUMERANT_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/engine.test.mjs)
set_tests_properties(js.SurvivesTraps PROPERTIES ENVIRONMENT NUMERANT_PACKAGE=${NUMERANT_PACKAGE_DIR})

add_test(NAME js.StartsWhereCompilingWaits
         COMMAND ${NUMERANT_NODE} --test ${PROJECT_SOURCE_DIR}/js/test/start.test.mjs)
set_tests_properties(js.StartsWhereCompilingWaits PROPERTIES ENVIRONMENT NUMERANT_PACKAGE=${NUMERANT_PACKAGE_DIR})

# The page in headless Chromium, driven by puppeteer-core, audited by
# axe-core: both from npm, installed with `npm ci --prefix web/test`, and
# looked for as each test starts (tests/wasm/with_page_tools.sh).
set(NUMERANT_WITH_PAGE_TOOLS ${PROJECT_SOURCE_DIR}/tests/wasm/with_page_tools.sh)
add_test(NAME web.PageInChromium
         COMMAND ${NUMERANT_WITH_PAGE_TOOLS} ${NUMERANT_NODE} --test --test-concurrency=1
                 ${PROJECT_SOURCE_DIR}/web/test/page.test.mjs)
set_tests_properties(web.PageInChromium PROPERTIES FIXTURES_REQUIRED native
  ENVIRONMENT "NUMERANT_PAGE_DIR=${NUMERANT_PAGE_DIR};NUMERANT_REFERENCE_PROGRAM=${NUMERANT_NATIVE_REFERENCE};NUMERANT_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots")
# The package bundled by esbuild, webpack and rollup and under a
# Content-Security-Policy, in Chromium; and its canary, a package whose
# bundles lose the wait for the engine.
add_test(NAME js.BundlesInChromium
         COMMAND ${NUMERANT_WITH_PAGE_TOOLS} ${NUMERANT_NODE} --test --test-concurrency=1
                 ${PROJECT_SOURCE_DIR}/web/test/bundle.test.mjs)
set_tests_properties(js.BundlesInChromium PROPERTIES ENVIRONMENT NUMERANT_PACKAGE=${NUMERANT_PACKAGE_DIR})
add_test(NAME canary.BundleTestSeesALostEngineWait
         COMMAND ${NUMERANT_WITH_PAGE_TOOLS} ${PROJECT_SOURCE_DIR}/tests/wasm/side_effects_canary.sh
                 ${NUMERANT_PACKAGE_DIR} ${PROJECT_SOURCE_DIR}/web/test/bundle.test.mjs)

add_test(NAME js.TypeDeclarations
         COMMAND ${PROJECT_SOURCE_DIR}/tests/wasm/types_check.sh ${NUMERANT_PACKAGE_DIR}
                 ${PROJECT_SOURCE_DIR})
