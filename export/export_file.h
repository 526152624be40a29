#pragma once
// The way every export file is written. The text goes, as it is produced, to
// a temporary file in the target's folder, encoded to GBK with CR LF line
// ends; only when all of it is written (and, when it replaces a file, on
// disk) does the temporary file replace the target. A failure therefore
// leaves whatever was at the target untouched and no temporary file behind.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/io_status.h"
#include "export/block_writer.h"
#include "export/text_sink.h"

namespace varo {

// What is put into an export file: text, stored in GBK with CR LF line ends,
// or bytes stored as they are (a workbook).
enum class ExportContent { kGbkText, kBytes };

class ExportFile : public TextSink {
 public:
  // Creates the temporary file; a failure to do so is reported by Commit.
  explicit ExportFile(std::string path, ExportContent content = ExportContent::kGbkText);
  ~ExportFile() override;
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // Text (UTF-8) or bytes, as the content was declared. Pieces are gathered
  // into blocks, and each block is handed to a writing thread as soon as it
  // fills, so memory stays small whatever the network's size. After a
  // failure further pieces are dropped.
  void Put(std::string_view utf8) override;

  // Writes the rest, flushes it to disk if it replaces a file, and renames
  // the temporary file over the target. On failure the temporary file is removed and the status
  // names the file and the reason of the first error met.
  IoStatus Commit();

 private:
  void Flush();
  void Fail(int error);
  void Discard();

  std::string path_;        // as the caller named it
  ExportContent content_;
  std::string targetPath_;  // path_, or the file that a symbolic link there points to
  std::string tempPath_;
  mode_t targetMode_ = 0;
  bool replacing_ = false;  // the target exists: sync before the rename
  int fd_ = -1;
  int error_ = 0;  // errno of the first failure
  bool committed_ = false;
  std::string pending_;  // UTF-8 not yet handed to the writer
  std::optional<BlockWriter> writer_;  // while the temporary file is open
};

}  // namespace varo
