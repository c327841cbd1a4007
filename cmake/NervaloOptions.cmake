# Compile options every target of the project shares, in one INTERFACE target.
option(NERVALO_WERROR "Treat warnings as errors" OFF)
option(NERVALO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Editors and clang tools read the compile commands of every file.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_library(nervalo_options INTERFACE)
target_compile_features(nervalo_options INTERFACE cxx_std_20)
# -Wshadow and friends catch the slips a reviewer misses: a local hiding a member, a base deleted
# through a pointer without a virtual destructor, an overload hiding a virtual, a silent case fall-through.
target_compile_options(nervalo_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                                                 -Wimplicit-fallthrough)
if(NERVALO_WERROR)
    target_compile_options(nervalo_options INTERFACE -Werror)
endif()
if(NERVALO_SANITIZE)
    target_compile_options(nervalo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
    target_link_options(nervalo_options INTERFACE -fsanitize=address,undefined)
endif()
