// SPDX-License-Identifier: Apache-2.0
#pragma once
// A vector file written by one of GDAL's drivers (GeoPackage, GeoJSON,
// DXF). The driver writes to a file name: a file in a scratch folder of our
// own, whose bytes then go to the target the way every export does (a
// temporary file, then the rename). GDAL's messages are kept, not printed:
// the first error becomes the reason of the outcome.
#include <gdal_priv.h>

#include <memory>
#include <string>

#include "core/feedback.h"
#include "core/outcome.h"
#include "export/scratch_folder.h"

namespace varo {

class OgrOutput {
 public:
  // Creates the file `name` with the driver and its creation options (a
  // null-terminated list, or null); ok() tells whether it could.
  OgrOutput(const char* driver, const char* name, char** options = nullptr);
  ~OgrOutput();
  OgrOutput(const OgrOutput&) = delete;
  OgrOutput& operator=(const OgrOutput&) = delete;

  bool ok() const { return dataset_ != nullptr; }
  GDALDataset& Dataset() { return *dataset_; }
  // GDAL's last error message, or "what" where it gave none.
  std::string Reason(const std::string& what) const;

  // Closes the file and writes it to path; a failure names the file and
  // the reason, a cancel removes everything.
  Outcome Commit(const std::string& path, const Feedback& feedback);

 private:
  ScratchFolder scratch_;
  std::string file_;
  GDALDataset* dataset_ = nullptr;
};

// GDAL prints its messages on stderr unless told otherwise; while this
// lives, on this thread, it keeps them, and the export reports its own
// failure in words.
class QuietGdal {
 public:
  QuietGdal();
  ~QuietGdal();
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

// GDAL's drivers, registered once for the process.
void RegisterGdalDrivers();

// OGR's features are owned through this.
struct FeatureDeleter {
  void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using FeaturePtr = std::unique_ptr<OGRFeature, FeatureDeleter>;

}  // namespace varo
