# x86-64: SSE2 is the baseline every such processor has; one copy of the unfilter loops is built
# for AVX2 and one of the shrink's for AVX2 and FMA, which the table (simd_sets_x86.cpp) hands out
# only where the processor has them. GCC for Windows cannot align the stack to 32 bytes (GCC bug
# 54412), so there no spilled vector may be moved as if it were.
target_sources(tnwl_pictures_arch PRIVATE
  x86/simd_sets_x86.cpp
  x86/lanczos_kernels_avx2.cpp
  x86/lanczos_kernels_sse2.cpp
  x86/png_samples_sse2.cpp
  x86/png_unfilter_avx2.cpp
  x86/png_unfilter_sse2.cpp
)
set_source_files_properties(x86/lanczos_kernels_sse2.cpp x86/png_unfilter_sse2.cpp
                            x86/png_samples_sse2.cpp TARGET_DIRECTORY tnwl_pictures_arch PROPERTIES COMPILE_OPTIONS -O2)
set_source_files_properties(x86/lanczos_kernels_avx2.cpp TARGET_DIRECTORY tnwl_pictures_arch PROPERTIES COMPILE_OPTIONS
                            "-O2;-mavx2;-mfma;$<$<PLATFORM_ID:Windows>:-Wa,-muse-unaligned-vector-move>")
set_source_files_properties(x86/png_unfilter_avx2.cpp TARGET_DIRECTORY tnwl_pictures_arch PROPERTIES COMPILE_OPTIONS
                            "-O2;-mavx2;$<$<PLATFORM_ID:Windows>:-Wa,-muse-unaligned-vector-move>")
