#!/usr/bin/env bash
# Sets up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUBO_SANITIZE=ON >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Tests with real windows need an X display: without one, a virtual one (Xvfb) on a free display
# number serves this run and goes with it.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
fi
"${display[@]}" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
# The render thread's suites, the technique manager's threads, the texture loads on the loader's
# worker, the macro texts interned by loader threads, the material instances' rebuilds beside loads
# the device resources the loader hands the renderer, the mesh resources shared between loader
# threads, the skeletal pose cache and the idle-key release once more under ThreadSanitizer, in a
# build of their own (the driver's own threads in the window tests are not ours).
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUBO_TSAN=ON -DZUBO_BUILD_BENCH=OFF >/dev/null
cmake --build "$tsan" --target engine_render_thread_tests engine_device_proxy_tests engine_material_tests \
  engine_render_texture_tests engine_render_tests engine_world_model_tests engine_world_anim_tests
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" \
  -L 'engine_render_thread|engine_device_proxy|engine_render_texture' -E 'TextureGLTest'
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" \
  -L 'engine_material|^engine_render$' -R 'TechniqueMgrThreads|PreloadEffectCache|MacroThreads|MaterialInstanceThreads|RendererResourcesTest'
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" \
  -L '^engine_world_model$' -R 'LastReleaseRacingAFindIsSafe|MeshLoadThreads'
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" \
  -L '^engine_world_anim$' -R 'WorkersStoreAndReadAtOnce|OtherThreadsNeverFreeIdleKeys'
