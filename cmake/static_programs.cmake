# Start-up link tuning of the package's programs (docs/performance.md). Sets
# SPC_STATIC_OPTIONS (the link options of a program that loads no shared library, empty where
# such a link cannot be made), SPC_SHARED_PROGRAMS and SPC_START_ORDER.
# A program that loads no shared library is linked wholly static: no loader, no libc and libm
# to map and bind at each start (docs/performance.md). CHARTPLT loads cairo; the sanitizers
# and the fuzzer need the dynamic link.
# GCC links a -static program with crtbeginT.o, which registers the frame tables: the unwinder
# then sorts every frame description at a start's first exception (700 us, and each hand-off
# is one). The programs take crtbegin.o instead (a specs file) and a frame table header, so
# that the unwinder finds frames through the program header as in any other program. Where a
# test program that throws does not link and run so, they are static PIEs.
# lld links the functions a start runs side by side (scripts/start-order.sh): fewer pages of
# code to fault in at each start. Without lld, ld links them in its own order.
set(SPC_SHARED_PROGRAMS CHARTPLT)
set(SPC_STATIC_OPTIONS)
set(SPC_START_ORDER ${CMAKE_SOURCE_DIR}/programs/start-order.txt)
if(NOT SPC_SANITIZE AND NOT SPC_FUZZ)
  set(static_libraries ON)
  foreach(lib ${SPC_CURSES_LIBRARIES} ${SPC_SIXEL} ${SPC_PNG_LIBRARIES})
    if(NOT lib MATCHES "\\.a$" AND NOT lib STREQUAL "m")
      set(static_libraries OFF)
    endif()
  endforeach()
  if(static_libraries)
    include(CheckCXXSourceCompiles)
    include(CheckCXXSourceRuns)
    set(order)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld)
    check_cxx_source_compiles("int main() { return 0; }" SPC_HAVE_LLD)
    if(SPC_HAVE_LLD AND EXISTS ${SPC_START_ORDER})
      set(order -fuse-ld=lld -Wl,--symbol-ordering-file=${SPC_START_ORDER}
                -Wl,--no-warn-symbol-ordering)
    endif()
    file(WRITE ${CMAKE_BINARY_DIR}/static-start.specs "*startfile:\ncrt1.o%s crti.o%s crtbegin.o%s\n\n")
    set(plain -static -specs=${CMAKE_BINARY_DIR}/static-start.specs -Wl,--eh-frame-hdr ${order})
    set(CMAKE_REQUIRED_LINK_OPTIONS ${plain})
    check_cxx_source_runs("
      #include <stdexcept>
      #include <string>
      static std::string start = \"start\";
      [[gnu::noinline]] void Throw(int n) { if (n > 0) throw std::runtime_error(start); }
      int main(int argc, char**) {
        try { Throw(argc); } catch (const std::runtime_error& e) { return e.what() != start; }
        return 1;
      }" SPC_HAVE_PLAIN_STATIC)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie ${order})
    check_cxx_source_compiles("int main() { return 0; }" SPC_HAVE_STATIC_PIE)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(SPC_HAVE_PLAIN_STATIC)
      set(SPC_STATIC_OPTIONS ${plain})
    elseif(SPC_HAVE_STATIC_PIE)
      set(SPC_STATIC_OPTIONS -static-pie ${order})
    endif()
  endif()
endif()
