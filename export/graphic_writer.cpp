// SPDX-License-Identifier: Apache-2.0
#include "export/graphic_writer.h"

#include "export/drawing_markup.h"
#include "export/export_file.h"
#include "export/network_svg.h"
#include "export/network_vml.h"
#include "export/page_frame.h"

namespace varo {

Outcome WriteGraphic(const CNetwork& network, const std::string& path, const Feedback& feedback) {
  const DrawingMarkup markup = DrawingMarkupFor(path);
  ExportFile file(path, ExportFile::Content::kText, feedback);
  file.Put(HtmlPageHead(HtmlEscape(network.title), markup));
  file.Put(HtmlTitleParagraph(""));
  if (markup == DrawingMarkup::kVml) {
    WriteNetworkVml(network, 0.0, file);
  } else {
    WriteNetworkImage(network, file);
  }
  file.Put(HtmlPageTail());
  return file.Commit();
}

}  // namespace varo
