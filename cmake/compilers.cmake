# Hoopforge: the compiler and standard-library choices shared by every target

# Our warning set holds everywhere; warnings stop the build only where we build
# (the test command and CI turn this on), never for packagers and users, whose
# compilers and flags may warn where ours do not.
option(HOOPFORGE_WERROR "Treat warnings in our own targets as errors" OFF)

if(MSVC)
    set(hoopforge_warning_flags /W4)
    set(hoopforge_error_flag /WX)
else()
    set(hoopforge_warning_flags -Wall -Wextra -Wpedantic)
    set(hoopforge_error_flag -Werror)
endif()
if(HOOPFORGE_WERROR)
    list(APPEND hoopforge_warning_flags ${hoopforge_error_flag})
    # GCC 12 at -O3 warns that std::string's copies may overlap themselves
    # wherever it inlines basic_string::_M_replace (assigning a one-character
    # literal, "x" + string): a false positive inside libstdc++ (GCC bugs 105329
    # and 105651), shown but never an error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        list(APPEND hoopforge_warning_flags -Wno-error=restrict)
    endif()
endif()

# Our own targets build warning-free; system headers are not ours to fix.
function(hoopforge_warnings target)
    target_compile_options(${target} PRIVATE ${hoopforge_warning_flags})
endfunction()

if(HOOPFORGE_SANITIZE)
    if(MSVC)
        add_compile_options(/fsanitize=address) # MSVC has no UndefinedBehaviorSanitizer
    else()
        include(CheckLinkerFlag)
        check_linker_flag(CXX -fsanitize=address,undefined HOOPFORGE_HAVE_SANITIZERS)
        if(NOT HOOPFORGE_HAVE_SANITIZERS)
            message(FATAL_ERROR "HOOPFORGE_SANITIZE: this compiler has no AddressSanitizer and UndefinedBehaviorSanitizer for ${CMAKE_SYSTEM_NAME}")
        endif()
        add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        add_link_options(-fsanitize=address,undefined)
    endif()
endif()

# Debian's prebuilt C++ libraries (Qt, GoogleTest, Google Benchmark) are built
# for the host with libstdc++: a build against libc++ or for another system
# cannot link them, so there the window and the benchmarks are off by default
# and GoogleTest is built from its sources.
include(CheckCXXSymbolExists)
check_cxx_symbol_exists(_LIBCPP_VERSION version HOOPFORGE_LIBCXX)
if(HOOPFORGE_LIBCXX OR CMAKE_CROSSCOMPILING)
    set(hoopforge_prebuilt_libraries OFF)
else()
    set(hoopforge_prebuilt_libraries ON)
endif()
