// SPDX-License-Identifier: Apache-2.0
#pragma once
// Encodes blocks of UTF-8 text to GBK or UTF-8 (or takes blocks of bytes as they are)
// and writes them to an open file on a thread of its own, so that the export
// writer producing them goes on meanwhile. One block waits in hand at a time:
// handing over the next waits until the thread has taken the previous one.
//
// A file that will be synced is handed to the disk as it grows, so that the
// sync finds little left to wait for; others are left to the kernel, which
// writes them back when it suits it.
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/language.h"

namespace varo {

class BlockWriter {
 public:
  // encode: blocks are UTF-8 text to be written in the encoding given with
  // CR LF; otherwise they are written as they are.
  BlockWriter(int fd, bool startSyncEarly, bool encode = true, FileEncoding encoding = FileEncoding::kGbk);
  ~BlockWriter();  // waits for the blocks in hand to be written
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Takes the block's text; `block` is left empty, reusing an earlier
  // buffer. After a failure blocks are dropped.
  void Write(std::string& block);

  // Waits until every block handed over is written. The errno of the first
  // failure, or 0.
  int Finish();

 private:
  void Run();
  int WriteEncoded(const std::string& block);  // errno, or 0

  const int fd_;
  const bool startSyncEarly_;
  const bool encode_;
  const FileEncoding encoding_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string inHand_;
  bool hasBlock_ = false;  // inHand_ holds a block not yet taken
  bool busy_ = false;      // the thread is writing a block
  bool stopping_ = false;
  int error_ = 0;
  // Touched by the thread alone.
  off_t written_ = 0;
  off_t syncStarted_ = 0;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace varo
