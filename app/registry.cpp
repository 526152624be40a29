// SPDX-License-Identifier: Apache-2.0
#include "app/registry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace varo {

// Keeps the commands in the order they were added and finds them by id, file kind or track step.
// Add checks a command before appending it, so a rejected one leaves the registry unchanged.
// Appending to the deque moves no earlier element, which keeps pointers from the lookups valid.
Registry::Registry(std::vector<Folder> folders) : folders_(std::move(folders)) {}

Registry& Registry::Add(Command command) {
  if (Find(command.id) != nullptr) throw std::invalid_argument("command registered twice: " + command.id);
  const bool knownFolder =
      command.folder.empty() ||
      std::any_of(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.id == command.folder; });
  if (!knownFolder) throw std::invalid_argument("command " + command.id + " in no folder of the registry");
  commands_.push_back(std::move(command));
  return *this;
}

const Command* Registry::Find(std::string_view id) const {
  for (const Command& command : commands_)
    if (command.id == id) return &command;
  return nullptr;
}

const Command* Registry::Reading(ObservationKind kind) const {
  for (const Command& command : commands_)
    if (command.reads == kind) return &command;
  return nullptr;
}

// Tracks are compared by address, so the caller must pass the same Track object the command was
// registered with.
const Command* Registry::Stepping(const Track& track, TrackState from) const {
  for (const Command& command : commands_)
    if (command.step && command.step->track == &track && command.step->from == from) return &command;
  return nullptr;
}

bool CommandReady(const Command& command, const WindowDocument& document) {
  // The rule is tested first, since calling an empty std::function throws.
  return command.ready && command.ready(document);
}

}  // namespace varo
