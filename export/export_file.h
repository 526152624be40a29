// SPDX-License-Identifier: Apache-2.0
#pragma once
// The way every export file is written. The text goes, as it is produced, to
// a temporary file in the target's folder, encoded to GBK with CR LF line
// ends; only when all of it is written (and, when it replaces a file, on
// disk) does the temporary file replace the target. A failure therefore
// leaves whatever was at the target untouched and no temporary file behind.
//
// Only a regular file is replaced that way. A symbolic link is followed to
// the file it names, which is replaced while the link stays. A device or a
// pipe is written into as it is. A file in a folder where no temporary file
// can be made, or whose owner the new file could not keep, but which may
// itself be written, is written in place while a copy of its old content is
// kept in $TMPDIR (or /tmp): a failure, a cancel or a signal (SIGINT,
// SIGTERM, SIGHUP) writes the old content back; where no copy can be made,
// the file is not touched and the export fails, saying why.
//
// A cancelled export (its feedback asked once per block, and before the
// sync and the rename) stops as a failed one does: it removes its temporary
// file (or writes the old content back) and leaves the target as it was.
// Only a device or a pipe keeps what was written before the cancel.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/feedback.h"
#include "core/outcome.h"
#include "export/block_writer.h"
#include "export/text_sink.h"

namespace varo {

class ExportFile : public TextSink {
 public:
  enum class Content {
    kText,   // UTF-8 pieces, written as GBK (or UTF-8, TextFileEncoding) with CR LF line ends
    kGbkText,  // the same, GBK whatever encoding was chosen: files for programs
               // that read GBK alone (the CASS file, an observation file)
    kBytes,  // pieces written as they are (a workbook, a picture)
  };

  // Creates the temporary file; a failure to do so is reported by Commit.
  // Cancelled already, it opens nothing. Each block handed to the writing
  // thread is reported to feedback as the bytes handed so far.
  explicit ExportFile(std::string path, Content content = Content::kText, const Feedback& feedback = NoFeedback());
  ~ExportFile() override;
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // Pieces (UTF-8 text, or bytes) are gathered into blocks, and each block
  // is handed to a writing thread as soon as it fills, so memory stays small
  // whatever the network's size. After a failure or a cancel further pieces
  // are dropped.
  void Put(std::string_view utf8) override;
  bool Stopped() const override { return error_ != 0; }

  // Writes the rest, flushes it to disk if it replaces a file, and renames
  // the temporary file over the target. On failure the temporary file is removed and the status
  // names the file and the reason of the first error met; once cancelled,
  // it is removed and the status is kCancelled.
  Outcome Commit();

 private:
  int Open();  // errno, or 0
  int OpenInPlace(const std::string& path);            // a device or a pipe
  int OpenInPlaceKeepingOld(const std::string& path);  // a regular file
  int KeepOldContent(int reader);
  void ReleaseOldContent();
  void Flush();
  void Fail(int error);
  void Discard();

  std::string path_;        // as the caller named it
  Content content_;
  const Feedback& feedback_;
  long long handed_ = 0;    // bytes handed to the writer
  std::string targetPath_;  // path_, or the file that a symbolic link there points to
  std::string tempPath_;
  mode_t targetMode_ = 0;
  uid_t targetOwner_ = 0;
  gid_t targetGroup_ = 0;
  bool replacing_ = false;  // the target exists: sync before the rename
  bool inPlace_ = false;    // written into the target itself, no temporary file
  int fd_ = -1;
  int error_ = 0;  // errno of the first failure; ECANCELED once cancelled
  bool committed_ = false;
  std::string reason_;  // said instead of errno's text, when set
  // A regular file written in place: a copy of its old content, written
  // back on failure (see OpenInPlaceKeepingOld).
  bool keepsOld_ = false;
  bool oldLost_ = false;  // writing it back failed
  int backupFd_ = -1;
  int restoreFd_ = -1;  // the target again, for writing it back
  int nullFd_ = -1;     // /dev/null, for a signal to point the writer at
  off_t oldSize_ = 0;
  std::string pending_;  // UTF-8 not yet handed to the writer
  std::optional<BlockWriter> writer_;  // while the temporary file is open
};

}  // namespace varo
