// SPDX-License-Identifier: Apache-2.0
#include "app/navigation.h"

#include "app/registry.h"
#include "app/window_document.h"

namespace varo {

// Sorts the registry's commands into its folders and answers what stands at a position and how it
// looks. The constructor stores pointers to the registry's own commands, so a command added later
// does not appear in an existing model. Lookups by position check their range first, while looks
// come from the command's rules and the document.
NavigationModel::NavigationModel(const Registry& registry) : registry_(registry) {
  const std::vector<Folder>& folders = registry.Folders();
  items_.resize(folders.size());
  for (const Command& command : registry.Entries())
    for (size_t f = 0; f < folders.size(); ++f)
      if (folders[f].id == command.folder) items_[f].push_back(&command);
}

std::string_view NavigationModel::FolderText(int folder) const {
  if (folder < 0 || folder >= FolderCount()) return {};
  return registry_.Folders()[size_t(folder)].text;
}

int NavigationModel::ItemCount(int folder) const {
  if (folder < 0 || folder >= FolderCount()) return 0;
  return int(items_[size_t(folder)].size());
}

const Command* NavigationModel::At(int folder, int item) const {
  // ItemCount is 0 for an unknown folder, so this one test covers both indexes.
  if (item < 0 || item >= ItemCount(folder)) return nullptr;
  return items_[size_t(folder)][size_t(item)];
}

std::optional<NavigationPosition> NavigationModel::PositionOf(std::string_view id) const {
  for (int folder = 0; folder < FolderCount(); ++folder)
    for (int item = 0; item < ItemCount(folder); ++item)
      if (items_[size_t(folder)][size_t(item)]->id == id) return NavigationPosition{folder, item};
  return std::nullopt;
}

ItemLook LookOf(const Command& command, const WindowDocument& document) {
  if (command.look == LookRule::kAlwaysActive) return ItemLook::kActive;
  return CommandReady(command, document) ? ItemLook::kActive : ItemLook::kGreyed;
}

ItemLook InitialLook(ComputationItem item) {
  // The model is a temporary, but the pointer it returns leads to a command held by the default
  // registry.
  const Command* command = NavigationModel(DefaultRegistry()).At(kComputationFolder, item);
  return command ? LookOf(*command, WindowDocument{}) : ItemLook::kGreyed;
}

}  // namespace varo
