#include <vector>

#include "framework/app/args.h"
#include "lenient_base64.h"
#include "update_commands.h"
#include "update_folder.h"

namespace orvik::shell {

std::expected<UpdateProgress, std::string> orvik_update_chunk(UpdateSlot& slot,
                                                              std::string_view data) {
  // Decoded before the state is touched: a malformed chunk never reaches the file.
  std::vector<unsigned char> bytes;
  if (auto decoded = decode_lenient_base64(data, bytes); !decoded) {
    return std::unexpected(decoded.error());
  }
  auto state = slot.lock_unlaunched();
  if (!state) return std::unexpected(state.error());
  if (!(*state)->path) return std::unexpected(std::string("no download in progress"));
  if (auto appended = append_to_installer(*(*state)->path, bytes.data(), bytes.size()); !appended) {
    return std::unexpected(appended.error());
  }
  (*state)->received += bytes.size();
  return make_update_progress((*state)->received, (*state)->total);
}

void run_orvik_update_chunk(fw::InvokeRequest&& request) {
  const auto slot = fw::args::state<UpdateSlot>(request, "slot");
  if (!slot) return request.responder.reject(slot.error());
  const auto data = fw::args::required_text(request, "data");
  if (!data) return request.responder.reject(data.error());
  const auto progress = orvik_update_chunk(**slot, *data);
  if (!progress) return request.responder.reject(progress.error());
  // The lock is released by now; every page hears of the progress, the caller among them.
  [[maybe_unused]] const auto emitted = emit_update_progress(request.app, *progress);
  request.responder.resolve(progress->received);
}

}  // namespace orvik::shell
