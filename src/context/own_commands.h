// The names of the application's own commands, as pages invoke them.
#pragma once

#include <array>
#include <string_view>

namespace orvik::context {

inline constexpr std::array<std::string_view, 20> own_commands{
    "orvik_app_ready",
    "orvik_gate_open",
    "orvik_gate_show",
    "orvik_open_app_window",
    "orvik_open_window",
    "orvik_window_ctl",
    "orvik_update_begin",
    "orvik_update_chunk",
    "orvik_update_install",
    "tts_available",
    "tts_speak",
    "tts_stop",
    "orvik_signin_state",
    "orvik_signin_mint",
    "orvik_signin_share",
    "orvik_signin_forget",
    "orvik_signin_forget_here",
    // Permitted like the others, but no handler answers them: pages get "not found".
    "tiro_devtools",
    "tiro_private_window",
    "tiro_set_options",
};

}  // namespace orvik::context
