#include "framework/app/args.h"
#include "installer_name.h"
#include "update_commands.h"
#include "update_folder.h"
#include "framework/text/utf8.h"

namespace orvik::shell {

std::expected<std::string, std::string> orvik_update_begin(UpdateSlot& slot,
                                                           std::string_view filename,
                                                           std::uint64_t total) {
  const auto name = clean_installer_name(filename);
  if (!name) return std::unexpected(name.error());
  if (const auto kind = installer_kind_of(*name); !kind) return std::unexpected(kind.error());

  // Held while the file is emptied, so that no launch can come between the check and the change.
  auto state = slot.lock_unlaunched();
  if (!state) return std::unexpected(state.error());
  const std::string folder_path = update_folder_path();
  const auto folder = open_update_folder(folder_path);
  if (!folder) return std::unexpected(folder.error());
  if (auto created = create_installer_file(folder->get(), *name); !created) {
    return std::unexpected(created.error());
  }
  std::string path = folder_path + "/" + *name;
  (*state)->path = path;
  (*state)->total = total;
  (*state)->received = 0;
  return fw::text::utf8_lossy(path);
}

void run_orvik_update_begin(fw::InvokeRequest&& request) {
  const auto slot = fw::args::state<UpdateSlot>(request, "slot");
  if (!slot) return request.responder.reject(slot.error());
  const auto filename = fw::args::required_text(request, "filename");
  if (!filename) return request.responder.reject(filename.error());
  const auto total = fw::args::optional_u64(request, "total");
  if (!total) return request.responder.reject(total.error());
  const auto path = orvik_update_begin(**slot, *filename, total->value_or(0));
  if (!path) return request.responder.reject(path.error());
  request.responder.resolve(*path);
}

}  // namespace orvik::shell
