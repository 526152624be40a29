// SPDX-License-Identifier: Apache-2.0
#include "app/dispatcher.h"

namespace varo {

namespace {

Outcome Finish(const ItemDone& done, const Outcome& outcome) {
  if (done) done(outcome);
  return outcome;
}

// A command runs only when it is ready and has work; otherwise nothing happens.
Outcome Run(WorkflowWindow& view, const Command* command, std::optional<std::string> file, const ItemDone& done) {
  if (command == nullptr || !command->work || !CommandReady(*command, view.Document()))
    return Finish(done, Outcome::Failure(Ending::kNotReady, file.value_or(std::string())));
  return command->work(CommandRun{view, *command, std::move(file), done});
}

}  // namespace

Outcome OnNavItemClick(WorkflowWindow& view, int folder, int item, const ItemDone& done) {
  return Run(view, NavigationModel(view.Commands()).At(folder, item), std::nullopt, done);
}

Outcome RunCommand(WorkflowWindow& view, std::string_view id, const ItemDone& done) {
  return Run(view, view.Commands().Find(id), std::nullopt, done);
}

bool CommandReady(const WorkflowWindow& view, const WindowDocument& document, std::string_view id) {
  const Command* command = view.Commands().Find(id);
  return command != nullptr && CommandReady(*command, document);
}

Outcome ReadObservationFile(WorkflowWindow& view, std::optional<ObservationKind> kind, const std::string& path,
                            const ReadDone& done) {
  if (kind) {
    const Command* reading = view.Commands().Reading(*kind);
    if (reading == nullptr || !CommandReady(*reading, view.Document())) {
      const Outcome notReady = Outcome::Failure(Ending::kNotReady, path);
      if (done) done(notReady, std::nullopt);
      return notReady;
    }
  }
  return ReadFile(view, kind, path, done);
}

Outcome WriteOutput(WorkflowWindow& view, std::string_view id, const std::string& path, const ItemDone& done) {
  const Command* command = view.Commands().Find(id);
  if (command == nullptr || !command->exported) return Finish(done, Outcome::Failure(Ending::kNotReady, path));
  return Run(view, command, path, done);
}

Outcome WriteOutput(WorkflowWindow& view, OutputItem item, const std::string& path, const ItemDone& done) {
  const Command* command = NavigationModel(view.Commands()).At(kOutputFolder, item);
  return WriteOutput(view, command ? std::string_view(command->id) : std::string_view(), path, done);
}

}  // namespace varo
