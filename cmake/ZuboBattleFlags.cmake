# What every build of the battle simulation's sources needs to step alike on every peer: no fused
# multiply-adds, and under the sanitizers float-to-integer conversions checked as well (GCC's
# `undefined` leaves them out).
function(zubo_battle_flags target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(ZUBO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=float-cast-overflow)
    target_compile_options(${target} PRIVATE -fno-sanitize-recover=float-cast-overflow)
  endif()
endfunction()
