# The WebAssembly build's own parts, beside the two WASI programs:
#   numerant.wasm   the engine behind the C interface, for JavaScript: no
#                   imports, no start function, nothing but the exports
#   the npm package js/ with the module inside, packed as npm packs it
#   the page        web/ with the package, ready to serve
# and the tests of all three (node and headless Chromium).

set(NUMERANT_WASM_EXPORTS
  numerant_convert numerant_message_count numerant_message_text numerant_read_number
  numerant_version numerant_run_capacity numerant_run)
list(TRANSFORM NUMERANT_WASM_EXPORTS PREPEND "-Wl,--export=" OUTPUT_VARIABLE NUMERANT_WASM_EXPORT_FLAGS)
add_executable(numerant_engine_wasm ${NUMERANT_ENGINE_SOURCES} cli/front_end.cpp
               ${NUMERANT_C_INTERFACE_SOURCES})
target_link_libraries(numerant_engine_wasm PRIVATE numerant_flags)
target_compile_options(numerant_engine_wasm PRIVATE -O2 -fno-rtti)
target_compile_definitions(numerant_engine_wasm PRIVATE ${NUMERANT_SOFT_FPU_DEFINE})
# A library, not a command: no C start-up, no entry point. __heap_base
# tells the caller where the memory above the module's own data begins:
# its scratch space for texts and results.
target_link_options(numerant_engine_wasm PRIVATE -nostartfiles -Wl,--no-entry
  ${NUMERANT_WASM_EXPORT_FLAGS} -Wl,--export=__heap_base -Wl,--strip-all)
set_target_properties(numerant_engine_wasm PROPERTIES OUTPUT_NAME numerant
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
