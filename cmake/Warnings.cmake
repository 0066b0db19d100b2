# One warning policy for every target of the project.
function(marrowkick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# The core's libraries are held to more: no shadowed names and no warning left.
function(marrowkick_core_warnings target)
  marrowkick_warnings(${target})
  target_compile_options(${target} PRIVATE -Wshadow -Werror)
endfunction()
