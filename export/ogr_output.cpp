// SPDX-License-Identifier: Apache-2.0
#include "export/ogr_output.h"

#include <cpl_error.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "core/texts.h"
#include "export/export_file.h"

namespace varo {

namespace {

// The driver's file goes to the export a block at a time: a drawing of
// the largest networks is hundreds of megabytes.
constexpr std::size_t kCopyBlockBytes = 1 << 20;

}  // namespace

QuietGdal::QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
QuietGdal::~QuietGdal() { CPLPopErrorHandler(); }

void RegisterGdalDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

OgrOutput::OgrOutput(const char* driver, const char* name, char** options) {
  if (!scratch_.ok()) return;
  RegisterGdalDrivers();
  file_ = scratch_.File(name);
  // SQLite (under the GeoPackage) keeps its journal beside the file while a
  // transaction is open: a signal then removes it too, and the folder.
  for (const char* companion : {"-journal", "-wal", "-shm"}) scratch_.File(std::string(name) + companion);
  GDALDriver* gdalDriver = GetGDALDriverManager()->GetDriverByName(driver);
  if (gdalDriver == nullptr) return;
  const QuietGdal quiet;
  CPLErrorReset();
  dataset_ = gdalDriver->Create(file_.c_str(), 0, 0, 0, GDT_Unknown, options);
}

OgrOutput::~OgrOutput() {
  if (dataset_ != nullptr) {
    const QuietGdal quiet;
    GDALClose(dataset_);
  }
}

std::string OgrOutput::Reason(const std::string& what) const {
  if (!scratch_.ok()) return scratch_.error();
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(message) : what;
}

Outcome OgrOutput::Commit(const std::string& path, const Feedback& feedback) {
  if (dataset_ == nullptr) return Outcome::CannotWrite(path, Reason(Text(TextId::kGdalCannotCreate)));
  if (feedback.IsCancelled()) return Outcome::Failure(Ending::kCancelled, path);
  {
    const QuietGdal quiet;
    CPLErrorReset();
    // Closing writes what the driver held back; an error it met on the way
    // is left as GDAL's last.
    GDALClose(dataset_);
    dataset_ = nullptr;
    if (CPLGetLastErrorType() >= CE_Failure) return Outcome::CannotWrite(path, Reason(Text(TextId::kGdalCannotFinish)));
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) return Outcome::CannotWrite(path, std::strerror(errno != 0 ? errno : EIO));
  ExportFile file(path, ExportFile::Content::kBytes, feedback);
  std::string block(kCopyBlockBytes, '\0');
  while (!file.Stopped()) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (in.gcount() > 0) file.Put(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    if (!in) break;
  }
  if (in.bad()) return Outcome::CannotWrite(path, std::strerror(EIO));
  return file.Commit();
}

}  // namespace varo
