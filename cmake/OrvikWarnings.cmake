# Strict warnings for the project's own targets only (third-party headers are system includes).
function(orvik_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()
