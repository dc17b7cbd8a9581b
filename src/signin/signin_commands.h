// The page's sign-in commands. The state command checks its page on the GTK thread and reads the
// record on the blocking pool; the others are tasks on the async runtime whose jobs run on the
// blocking pool.
#pragma once

#include "framework/app/invoke.h"
#include "framework/app/window.h"

namespace orvik::shell {

// The calling window; "no" unless it is the own main page; {"signed_in": bool}, false also
// when the shared sign-in is off or the secret store cannot be read. Returns before the
// record is read; the answer follows from the blocking pool.
void run_orvik_signin_state(fw::InvokeRequest&& request);

// The calling window, then `access`; "no" unless the own main page; false when the shared
// sign-in is off; else the mint job's answer.
void run_orvik_signin_mint(fw::InvokeRequest&& request);

// The calling window, then `ticket`; as the mint command, with the share job.
void run_orvik_signin_share(fw::InvokeRequest&& request);

// No page check: whether a record was removed, false when the shared sign-in is off, or the
// forget job's error word.
void run_orvik_signin_forget(fw::InvokeRequest&& request);

// The calling window; "no" unless the own main page; the forget job, then (unless it failed,
// and also when the shared sign-in is off) this shell takes the new marker as seen, clears the
// window's browsing data and returns it to the panel's built-in address.
void run_orvik_signin_forget_here(fw::InvokeRequest&& request);

// The local steps of forget-here after its job, on `window`.
void forget_here_locally(const fw::Window& window);

}  // namespace orvik::shell
