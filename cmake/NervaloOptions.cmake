# Compile options every target of the project shares, in one INTERFACE target.
option(NERVALO_WERROR "Treat warnings as errors" OFF)
option(NERVALO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(nervalo_options INTERFACE)
target_compile_features(nervalo_options INTERFACE cxx_std_20)
target_compile_options(nervalo_options INTERFACE -Wall -Wextra)
if(NERVALO_WERROR)
    target_compile_options(nervalo_options INTERFACE -Werror)
endif()
if(NERVALO_SANITIZE)
    target_compile_options(nervalo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
    target_link_options(nervalo_options INTERFACE -fsanitize=address,undefined)
endif()
