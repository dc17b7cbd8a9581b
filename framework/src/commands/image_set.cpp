#include "framework/app/args.h"
#include "framework/commands/core_sets.h"
#include "resource_table.h"
#include "rgba_image.h"
#include "set_support.h"

namespace fw::commands {
namespace {

using support::Result;

// Bytes travel as a JSON array of integers 0 to 255.
std::expected<std::vector<std::uint8_t>, std::string> byte_list(const InvokeRequest& request,
                                                                std::string_view key) {
  auto value = args::required_value(request, key);
  if (!value) return std::unexpected(value.error());
  const Json& list = **value;
  if (!list.is_array()) {
    return std::unexpected(args::invalid_args(
        request, key, "invalid type: " + std::string(json_kind(list)) + ", expected a sequence of bytes"));
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(list.size());
  for (const Json& item : list) {
    if (!item.is_number_unsigned() || item.get<std::uint64_t>() > 255) {
      return std::unexpected(args::invalid_args(request, key, "expected a sequence of bytes (0 to 255)"));
    }
    bytes.push_back(static_cast<std::uint8_t>(item.get<std::uint64_t>()));
  }
  return bytes;
}

Result hold(const InvokeRequest& request, std::expected<RgbaImage, std::string> image) {
  if (!image) return std::unexpected(image.error());
  auto resources = support::page_resources(request);
  if (!resources) return std::unexpected(resources.error());
  auto shared = std::make_shared<RgbaImage>(std::move(*image));
  return Json(resources->table->add(resources->owner, std::move(shared)));
}

std::expected<std::shared_ptr<const RgbaImage>, std::string> held(const InvokeRequest& request) {
  auto rid = args::required_u64(request, "rid");
  if (!rid) return std::unexpected(rid.error());
  auto resources = support::page_resources(request);
  if (!resources) return std::unexpected(resources.error());
  if (auto image = resources->table->get<RgbaImage>(resources->owner, *rid)) return image;
  return std::unexpected("resource id " + std::to_string(*rid) + " is not an image");
}

Result new_image(const InvokeRequest& request) {
  auto rgba = byte_list(request, "rgba");
  if (!rgba) return std::unexpected(rgba.error());
  auto width = args::required_u64(request, "width");
  if (!width) return std::unexpected(width.error());
  auto height = args::required_u64(request, "height");
  if (!height) return std::unexpected(height.error());
  return hold(request, image_from_rgba(std::move(*rgba), *width, *height));
}

Result from_bytes(const InvokeRequest& request) {
  auto bytes = byte_list(request, "bytes");
  if (!bytes) return std::unexpected(bytes.error());
  const std::string_view encoded(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return hold(request, decode_image(encoded));
}

Result from_path(const InvokeRequest& request) {
  auto path = args::required_text(request, "path");
  if (!path) return std::unexpected(path.error());
  return hold(request, load_image_file(*path));
}

Result rgba(const InvokeRequest& request) {
  auto image = held(request);
  if (!image) return std::unexpected(image.error());
  return Json((*image)->rgba);
}

Result size(const InvokeRequest& request) {
  auto image = held(request);
  if (!image) return std::unexpected(image.error());
  return Json{{"width", (*image)->width}, {"height", (*image)->height}};
}

}  // namespace

CommandSet image_set() {
  CommandSet set{.name = "image", .commands = {}};
  set.commands.emplace("new", support::inline_command<new_image>);
  set.commands.emplace("from_bytes", support::inline_command<from_bytes>);
  set.commands.emplace("from_path", support::inline_command<from_path>);
  set.commands.emplace("rgba", support::inline_command<rgba>);
  set.commands.emplace("size", support::inline_command<size>);
  return set;
}

}  // namespace fw::commands
